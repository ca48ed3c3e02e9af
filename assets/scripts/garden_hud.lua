-- The garden's HUD, run inside the garden screen's window by
-- scripts/garden.lua: the tool bar, the shop (its tray, end posts, scroll
-- buttons, the item slots in their groups, the new-item badges, the item
-- pictures), the shop tooltip with its item icons, the icon groups of the
-- messages, the dig-or-drop choice, the money and the warning note.
-- The game finds every widget by name (and checks its kind): names are the
-- game's own, misspellings included. Hidden widgets are shown by the HUD
-- when it needs them; the shop's groups start below the view (y 650 and
-- more) and slide in when the shop opens.
--
-- Commands call the HUD's "CPP_" functions when this build has them.

local function Call(name, a, b)
  return function()
    local f = _G[name]
    if f then f(a, b) end
  end
end

-- The 36 shop items in catalogue order: code name, widget stem, picture,
-- tooltip icon. The game's item catalogue (game/world/items/ItemCatalogue.cpp)
-- binds the widgets made here by the same stems, pictures and icons.
local kItems = {
  {"shovel", "Shovel", "ShovelImg", "ShovelIcon"},
  {"wateringcan", "WateringCan", "WateringImg", "WateringIcon"},
  {"irrigation", "Irrigator", "IrrigatiorImg", "IrrigationIcon"},
  {"squeege", "Squeege", "SqueegeImg", "SqueegeIcon"},
  {"garbagebag", "GarbageBag", "GarbageImg", "GarbageIcon"},
  {"trashcan", "TrashCan", "TrashImg", "TrashIcon"},
  {"brick", "Brick", "BrickImg", "BrickIcon"},
  {"recyclingcan", "RecyclingTrashCan", "TrashRecycleImg", "RecycleTrashgIcon"},
  {"seeddaisy", "SeedDaisy", "SeedDaisyImg", "FlowerDaisyIcon"},
  {"seedlupin", "SeedLupin", "SeedLupinImg", "FlowerLupinIcon"},
  {"seednarcissus", "SeedNarcissus", "SeedNarcissusImg", "FlowerNarcissusIcon"},
  {"seedrose", "SeedRose", "SeedRoseImg", "FlowerRoseIcon"},
  {"seedsunflower", "SeedSunflower", "SeedSunflowerImg", "FlowerSunflowerIcon"},
  {"seedtulip", "SeedTulip", "SeedTulipImg", "FlowerTulipsIcon"},
  {"seedzantedeschia", "SeedZantedeschia", "SeedZantedeschiaImg", "FlowerZantedeschiaIcon"},
  {"seedlily", "SeedLily", "SeedAfricanlilyImg", "FlowerAfricanlilyIcon"},
  {"seedgrass", "SeedGrass", "SeedGrassImg", "GrassIcon"},
  {"tree_elm", "TreeElm", "SproutElmImg", "TreeFieldIcon"},
  {"tree_palm", "TreePalm", "SproutPalmImg", "TreePalmIcon"},
  {"tree_jacaranda", "TreeJacaranda", "SproutJacarandaImg", "TreeJacarandaIcon"},
  {"tree_maple", "TreeMaple", "SproutMapleImg", "TreeSunsetIcon"},
  {"tree_cedar", "TreeCedar", "SproutCedarImg", "TreeCedarIcon"},
  {"seedbush", "SeedBush", "SeedBushImg", "BushIcon"},
  {"seed_bush_fern_sago_palm", "SeedBushFernSagoPalm", "SeedBushFernImg", "BushFernIcon"},
  {"seed_bush_hosta_gold", "SeedBushHostaGold", "SeedBushHostaImg", "BushHostaIcon"},
  {"lemonade", "Lemonade", "LemonadeImg", "LemonadeIcon"},
  {"hotdog", "HotDog", "HotDogImg", "HotDogIcon"},
  {"tshirt", "TShirt", "TshirtImg", "TShirtIcon"},
  {"toy", "Toy", "ToyImg", "ToyIcon"},
  {"bench", "Bench", "BenchImg", "BenchIcon"},
  {"bearstatue", "StatueBear", "StatueBearImg", "StatueBearIcon"},
  {"lionstatue", "StatueLion", "StatueLionImg", "StatueLionIcon"},
  {"peasantstatue", "StatuePeasant", "StatuePeasantImg", "StatuePeasantIcon"},
  {"well", "Well", "WellImg", "WellIcon"},
  {"smallfountain", "SmallFountain", "FountainSmallImg", "SmallFountainIcon"},
  {"bigfountain", "BigFountain", "FountainDolphinImg", "DolphinFountainIcon"},
}

-- The icons of the new-item messages.
local kMessageIcons = {
  "ShovelIconMsg", "SqueegeIconMsg", "GarbageBagIconMsg", "SeedBushIconMsg", "SeedBushFernIconMsg",
  "SeedBushHostaIconMsg", "SeedLilyIconMsg", "SeedNarcissusIconMsg", "SeedTulipIconMsg", "SeedLupinIconMsg",
  "SeedSunflowerIconMsg", "SeedRoseIconMsg", "SeedZantedeschiaIconMsg", "TreePalmIconMsg", "TreeElmIconMsg",
  "TreeCedarIconMsg", "TreeRedIconMsg", "TreeJacarandaIconMsg", "StatueBearIconMsg", "StatueLionIconMsg",
  "StatuePeasantIconMsg", "SmallFountainIconMsg", "BigFountainIconMsg", "LemonadeIconMsg", "HotDogIconMsg",
  "ToyIconMsg", "TShirtIconMsg", "BenchIconMsg", "TrashCanIconMsg", "IrrigatorIconMsg", "RecycleCanIconMsg",
}

-- The emblems of the certificate and award messages.
local kCertificateIcons = {
  "CertGardIconMsg", "CertLandIconMsg", "CertTourIconMsg", "CertAmbIconMsg", "AwardFlorIconMsg", "AwardBotIconMsg",
  "AwardGardIconMsg", "AwardLandIconMsg", "AwardPopIconMsg", "AwardQuaIconMsg", "AwardRecIconMsg", "AwardAmbIconMsg",
}

-- Slots sit 56 pixels apart in the shop tray; the shop's layout moves them.
local kSlotStep = 56

-- A group window holding the made children: Group{name =, x =, y =, w =, h =}, list, maker.
local function GroupOf(t, list, make)
  for i, v in ipairs(list) do
    table.insert(t, make(v, i))
  end
  return Window(t)
end

-- A button with its four looks (or three), named "<art>_<state>".
local function ArtButton(t)
  local looks = t.graphics
  if not looks then
    local art = t.art
    looks = {art .. "_normal", art .. "_pressed", art .. "_rollover"}
    if t.type == kToggle then
      looks = {art .. "_normal", art .. "_pressed", art .. "_rollover", art .. "_on_rollover"}
    end
  end
  return Button {
    name = t.name, x = t.x, y = t.y, type = t.type,
    graphics = looks,
    sound = "audio/sfx/button_press",
    command = t.command,
  }
end

-- The tool buttons, placed where the tutorial's pointers show them: the
-- shop (bottom left) with the certificates' overview above it, left of the
-- shop's tray; the drag and delete modes at the right edge; the pause menu
-- under the money.
local function ToolBar()
  return Group {
    ArtButton {name = "ShopButton", art = "ui/hud/ShopButton", x = 72, y = 534, command = Call("CPP_ShowShop")},
    ArtButton {name = "OverviewButton", art = "ui/hud/OverviewButton", x = 72, y = 474,
               command = function()
                 if CPP_ShowOverviewMain and CPP_ShowOverviewMain() and OpenOverviewMain then OpenOverviewMain() end
               end},
    ArtButton {name = "DragButton", art = "ui/hud/DragButton", x = 744, y = 484, type = kToggle,
               command = Call("CPP_StateDrag")},
    ArtButton {name = "TrashButton", art = "ui/hud/TrashButton", x = 744, y = 430, type = kToggle,
               command = Call("CPP_StateDelete")},
    ArtButton {name = "MenuButton", art = "ui/hud/MenuButton", x = 738, y = 58, command = function() OpenPauseMenu() end},
  }
end

-- The pause menu: the garden stops while it is open. "mainmenu" leaves for
-- the main menu: the garden saved (a save that fails is told over it) and
-- cleared, then its layer popped, which ends the main loop's garden. A
-- garden in its tutorial is never saved: the player is asked first, and
-- "no" (the answer Return gives) goes back to the garden.
function OpenPauseMenu()
  if CPP_SetPause then CPP_SetPause(true) end
  local answer = DoModal("scripts/pausemenu.lua")
  if answer == "mainmenu" and IsTutorialGardenOpen and IsTutorialGardenOpen() and
      MessageBox("quitverifytitle", GetString("menuverifytutorialtext"), true, "no") ~= "yes" then
    answer = "resume"
  end
  if answer == "mainmenu" then
    SaveGardenBeforeLeaving()
    QuitGardenToMenu()
    PopModal("scripts/garden.lua")
    return
  end
  if CPP_SetPause then CPP_SetPause(false) end
end

-- The overview (certificates, prices, remarks, and the statistics page it
-- swaps to) over the garden; closing it returns to the garden.
function OpenOverviewMain()
  DoModal("scripts/overview_main.lua")
end

-- The shop tray and its end posts (below the view until the shop opens).
local function ShopFrame()
  return Group {
    Bitmap {name = "Shop", image = "ui/hud/shop_panel", x = 159, y = 670},
    Bitmap {name = "BarLeft", image = "ui/hud/bar_left", x = 136, y = 670},
    Bitmap {name = "BarRight", image = "ui/hud/bar_right", x = 630, y = 670},
  }
end

-- The shop's scroll buttons: placed by the shop on the end posts. Each has
-- a greyed twin ("...Button2", no command) that the shop shows in its place
-- while a press would not move the list.
local function ScrollButtons()
  local buttons = {
    {"ScrollFFLeftButton", "CPP_DecreaseShopIndexFF"}, {"ScrollLeftButton", "CPP_DecreaseShopIndex"},
    {"ScrollRightButton", "CPP_IncreaseShopIndex"}, {"ScrollFFRightButton", "CPP_IncreaseShopIndexFF"},
  }
  local group = {}
  for _, b in ipairs(buttons) do
    local greyed = "ui/hud/" .. b[1] .. "_greyed"
    table.insert(group, ArtButton {name = b[1], art = "ui/hud/" .. b[1], x = 2000, y = 2000, command = Call(b[2])})
    table.insert(group, ArtButton {name = b[1] .. "2", graphics = {greyed, greyed, greyed}, x = 2000, y = 2000})
  end
  return Group(group)
end

-- A click on a shop slot buys: the hand takes the item as a purchase. Buy
-- mode is set by each click, not only when the shop opens, because the
-- shop stays open after an item is put down (which ends buy mode).
local function Buy(name)
  return function()
    local setBuyMode, buy = _G["CPP_SetBuyMode"], _G["CPP_BuyItem"]
    if setBuyMode then setBuyMode(true) end
    if buy then buy(name) end
  end
end

-- The item slots: the first button while the money reaches the price, the
-- second (greyed) in its place while it does not; both take the item.
local function ShopSlots()
  local first = GroupOf({name = "ToolGroup", x = 154, y = 650, w = 480, h = 60}, kItems, function(item, i)
    return ArtButton {name = item[2] .. "Button", art = "ui/shop/" .. item[2] .. "Button", x = (i - 1) * kSlotStep,
                      y = 0, command = Buy(item[1])}
  end)
  local second = GroupOf({name = "ToolGroup2", x = 154, y = 650, w = 480, h = 60}, kItems, function(item, i)
    local greyed = "ui/shop/" .. item[2] .. "Button_greyed"
    return ArtButton {name = item[2] .. "Button2", graphics = {greyed, greyed, greyed}, x = (i - 1) * kSlotStep,
                      y = 0, command = Buy(item[1])}
  end)
  return Group {first, second}
end

-- The new-item badges over the items that just reached the shop.
local function NewItemBadges()
  local badges = {}
  for n = 1, 7 do
    table.insert(badges, n)
  end
  return GroupOf({name = "NewShop", x = 154, y = 650, w = 480, h = 60}, badges, function(n)
    return Group {
      ArtButton {name = "NewShopItemButton0" .. n, art = "ui/hud/NewShopItemButton", x = (n - 1) * kSlotStep + 30,
                 y = 0},
      ArtButton {name = "NewShopItemButton0" .. n .. "_2", art = "ui/hud/NewShopItemButton2",
                 x = (n - 1) * kSlotStep + 30, y = 0},
    }
  end)
end

-- The item pictures over the slots: each item under its picture's name,
-- and under its stem's ("WateringCanImg"), showing the same picture.
local function ItemPictures()
  local names = {}
  for _, item in ipairs(kItems) do
    table.insert(names, {item[3], item[3]})
    if item[2] .. "Img" ~= item[3] then
      table.insert(names, {item[2] .. "Img", item[3]})
    end
  end
  return GroupOf({name = "ToolImageGroup", x = 154, y = 650, w = 480, h = 60}, names, function(p, i)
    return Bitmap {name = p[1], image = "ui/shop/" .. p[2], x = 4, y = 4}
  end)
end

-- The shop tooltip: a card with the item's name, its description, its icon
-- (the icons sit in the card, moved to their place when shown) and its
-- price beside the card's coin.
local function ShopToolTip()
  return Window {
    name = "ToolTipShop", x = 2000, y = 2000, w = 220, h = 96,
    Bitmap {name = "tooltipframe", image = "ui/hud/tooltip_frame", x = 0, y = 0},
    -- The game moves the title to (0, 5) and the description to (5, 25) in
    -- their parent when it shows them: an inner frame keeps them clear of
    -- the card's rim, the title in the band, the description under it.
    Window {
      name = "ToolTipLines", x = 8, y = 3, w = 146, h = 90,
      Text {name = "ToolTipTitleText", label = "# ", x = 0, y = 5, w = 146, h = 20,
            flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 16, kInk}},
      Text {name = "ToolTipDesText", label = "# ", x = 5, y = 25, w = 134, h = 60,
            flags = kHAlignCenter, font = {"__DEFAULT", 13, kInkSoft}},
    },
    Text {name = "ToolTipPriceText", label = "# ", x = 172, y = 60, w = 40, h = 22,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 15, kInk}},
    GroupOf({name = "ToolIconGroup", x = 0, y = 0, w = 220, h = 96}, kItems, function(item)
      return Bitmap {name = item[4], image = "ui/shop/" .. item[4], x = 155, y = 5}
    end),
  }
end

-- The icons the messages show; the certificates' and the medals' groups
-- are filled by the certificate messages.
local function MessageIcons()
  return Group {
    GroupOf({name = "ToolIconMsgGroup", x = 0, y = 0, w = 800, h = 600}, kMessageIcons, function(name)
      return Bitmap {name = name, image = "ui/shop/" .. name, x = 2000, y = 2000}
    end),
    GroupOf({name = "CertIconMsgGroup", x = 0, y = 0, w = 800, h = 600}, kCertificateIcons, function(name)
      return Bitmap {name = name, image = "ui/cert/" .. name, x = 2000, y = 2000}
    end),
    GroupOf({name = "MedalGroup", x = 0, y = 0, w = 800, h = 600},
            {"BronzeMedalSmall", "SilverMedalSmall", "GoldMedalSmall"}, function(name)
      return Bitmap {name = name, image = "ui/cert/" .. name, x = 2000, y = 2000}
    end),
  }
end

-- The message card: a new shop item (title, text and "SkipButton") or a
-- certificate, award or medal (title, the reward with its coins and
-- "ViewButton", which opens the diploma). The game fills, places and shows
-- its parts; both buttons close the message.
local function MessageWindow()
  -- A title keeps clear of the icon at the right and may take two lines
  -- (the medals' titles are long): the game breaks a long one into two
  -- even lines, centred like every other title.
  local function Title(name, size)
    return Text {name = name, label = "# ", x = 310, y = 42, w = 268, h = 62,
                 flags = kHAlignCenter + kVAlignTop, font = {"__DEFAULT", size, kLeaf}}
  end
  return Window {
    name = "MessageWindow", x = 2000, y = 2000, w = 720, h = 180,
    Bitmap {name = "messageframe", image = "ui/cert/message_frame", x = 0, y = 0},
    Title("TitleText1", 22),
    Title("TitleText2", 24),
    Title("TitleText3", 20),
    Text {name = "ToolText", label = "# ", x = 310, y = 50, w = 240, h = 90,
          flags = kHAlignLeft + kVAlignTop, font = {"__DEFAULT", 16, kInk}},
    Text {name = "ToolTipRewardText", label = "# ", x = 360, y = 98, w = 200, h = 26,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 18, kInk}},
    Bitmap {name = "RewardImg", image = "ui/cert/RewardImg", x = 420, y = 90},
    -- Each button under its title, centred on it: the card's middle, not
    -- its bottom rim.
    FrontButton {name = "ViewButton", label = "MessageView", x = 412, y = 132, scale = 0.6, size = 15,
                 command = Call("CPP_CloseDialogBox")},
    FrontButton {name = "SkipButton", label = "MessageSkip", x = 387, y = 108, scale = 0.6, size = 15,
                 command = Call("CPP_CloseDialogBox")},
  }
end

-- The dig-or-drop choice beside the gardener: two of these round buttons sit
-- on the choice's leaf pads (placed and shown by the HUD).
local function ChoiceButtons()
  local function Choice(name, call)
    return ArtButton {name = name, art = "ui/hud/" .. name, x = 2000, y = 2000, command = call}
  end
  return Group {
    Choice("DigButton", Call("CPP_StateDig")),
    Choice("DropButton", Call("CPP_StateDrop")),
    Choice("DestroyButton", Call("CPP_StateDestroy")),
    Choice("CancelButton", Call("CPP_StateCancel")),
  }
end

-- The money at the top right: the plate "MoneyCounter" (the HUD draws its
-- picture itself) under the amount "Money", which counts up coin by coin;
-- its box ends where the plate's light inset does (an amount too wide for
-- it is drawn smaller).
local function MoneyDisplay()
  return Window {
    name = "MoneyPanel", x = 640, y = 8, w = 150, h = 44,
    Bitmap {name = "MoneyCounter", image = "ui/hud/money_plate", x = 0, y = 0},
    Text {name = "Money", label = "# ", x = 42, y = 0, w = 92, h = 44,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 20, kInk}},
  }
end

-- The warning note that floats over the gardener's head (placed by the HUD,
-- out of sight until then).
local function WarningNote()
  return Window {
    name = "WarningMsg", x = 2000, y = 2000, w = 320, h = 72,
    Bitmap {name = "warningframe", image = "ui/hud/warning_frame", x = 0, y = 0},
    Text {name = "WarningMsgText", label = "# ", x = 68, y = 6, w = 240, h = 60,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 15, kInk}},
  }
end

MakeDialog {
  ShopFrame(),
  ShopSlots(),
  ItemPictures(),
  NewItemBadges(),
  ScrollButtons(),
  ToolBar(),
  ChoiceButtons(),
  MoneyDisplay(),
  WarningNote(),
  MessageWindow(),
  MessageIcons(),
  ShopToolTip(),
}
