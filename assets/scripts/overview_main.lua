-- The overview of the garden's certificates and awards ("OverviewMain"),
-- opened from the garden's tool bar over the whole screen: the twelve
-- thumbnails of what was won (with the best medal) over the watermarks of
-- what is still to win, a card on each watermark telling how to win it,
-- the prices visitors pay, and what visitors say. The game fills the
-- thumbnails and prices once the window exists ("CPP_InitMainOverview");
-- the window itself chooses the remarks and the cards. "Statistics" swaps
-- the page for scripts/overview_stat.lua in the same place; "Back to the
-- garden" closes it.
ReadFile("scripts/overview_page.lua")

-- The twelve certificates in record order: thumbnail button, emblem stem,
-- watermark, medal suffix, diploma script.
local kRecords = {
  {"CertificateGardening", "cert_gardening", "gardening_certificate_watermark", "CertGard"},
  {"AwardFloriculture", "awrd_floriculture", "floriculture_award_watermark", "AwardFlo"},
  {"AwardBotanic", "awrd_botanic", "botanic_award_watermark", "AwardBot"},
  {"CertificateLandscapeDesign", "cert_landscape", "landscape_certificate_watermark", "CertLand"},
  {"AwardGardenArts", "awrd_gardenarts", "garden_arts_award_watermark", "AwardGard"},
  {"AwardLandscapeDesign", "awrd_landscape", "landscape_design_award_watermark", "AwardLand"},
  {"CertificateTourism", "cert_tourism", "tourism_certificate_watermark", "CertTour"},
  {"AwardPopularity", "awrd_popularity", "popularity_award_watermark", "AwardPop"},
  {"AwardQualityServices", "awrd_qualitysvs", "quality_services_award_watermark", "AwardQua"},
  {"CertificateAmbiental", "cert_ambiental", "ambiental_certificate_watermark", "CertAmb"},
  {"AwardRecycling", "awrd_recycling", "recycling_award_watermark", "AwardRec"},
  {"AwardAmbientalPreservation", "awrd_ambientalpsv", "ambiental_preservation_award_watermark", "AwardPrv"},
}

-- The grid's top left corner on the page: three cards a row, 119 apart and
-- 86 down. The cards open to the left of the watermarks, so the grid keeps
-- to the right half.
local kGridX, kGridY = 420, 112

-- Where card i stands in the grid.
local function CardPlace(i)
  local column, row = i - 1, 0
  while column >= 3 do
    column, row = column - 3, row + 1
  end
  return 119 * column, 86 * row
end

-- The watermarks, each where its thumbnail stands, and over them the
-- thumbnails (the game places and shows them); a click opens the diploma of
-- that certificate or award.
local function Thumbnails()
  local group = {name = "CertificateGroup", x = kGridX, y = kGridY, w = 350, h = 338}
  for i, r in ipairs(kRecords) do
    local x, y = CardPlace(i)
    table.insert(group, Bitmap {name = r[3], image = "ui/overview/" .. r[3], x = x, y = y})
  end
  for _, r in ipairs(kRecords) do
    local stem = "ui/overview/thumb_" .. r[2]
    local diploma = "scripts/" .. r[2] .. ".lua"
    table.insert(group, Button {
      name = r[1], x = 0, y = 0,
      graphics = {stem .. "_normal", stem .. "_pressed", stem .. "_rollover"},
      sound = "audio/sfx/button_press",
      command = function()
        DiplomaFromHonours = true
        DoModal(diploma)
        DiplomaFromHonours = nil
      end,
    })
  end
  return Window(group)
end

-- The medals on the thumbnails: the game places each at its card's lower
-- right, (235, 51) from the group's corner for the first card.
local function MedalThumbs()
  local group = {name = "MedalThumbsGroup", x = kGridX - 155, y = kGridY - 9, w = 510, h = 350}
  for _, r in ipairs(kRecords) do
    for _, metal in ipairs({"Bronze", "Silver", "Gold"}) do
      table.insert(group, Bitmap {name = metal .. "MedalSmall" .. r[4], image = "ui/overview/" .. metal .. "MedalSmallThumb",
                                  x = 0, y = 0})
    end
  end
  return Window(group)
end

-- A price row's step buttons.
local function PriceStep(name, good, up, x, y)
  local art = up and "ui/overview/IncreasePriceButton_" or "ui/overview/DecreasePriceButton_"
  local call = up and "CPP_IncreaseOverviewPrice" or "CPP_DecreaseOverviewPrice"
  return Button {
    name = name, x = x, y = y,
    graphics = {art .. "normal", art .. "pressed", art .. "rollover"},
    sound = "audio/sfx/button_press",
    command = function() OverviewCall(call, good) end,
  }
end

-- The price panel: the ticket at the top, then one row per stand (the game
-- shows the rows of the stands already open, 38 apart from y 83). Each row
-- names its goods beside the picture, as the ticket's row does.
local kGoods = {
  {"Lemonade", "lemonade", "LemonadePrice", "PriceLemonadeOnButton", "OverviewLemonade"},
  {"HotDog", "hotdog", "HotdogPrice", "PriceHotDogOnButton", "OverviewHotDog"},
  {"Toy", "toy", "ToyPrice", "PriceToyOnButton", "OverviewToy"},
  {"Shirt", "shirt", "ShirtPrice", "PriceShirtOnButton", "OverviewShirt"},
}

local function PricePanel()
  local group = {
    name = "PriceGroup", x = 36, y = 96, w = 200, h = 250,
    Bitmap {name = "pricepanel", image = "ui/overview/price_panel", x = 0, y = 0},
    FrontText {name = "pricecaption", label = "OverviewPrices", x = 50, y = 10, w = 136, h = 24, size = 17,
              color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    Bitmap {name = "ticketplate", image = "ui/overview/PriceTicket", x = 23, y = 42},
    FrontText {name = "ticketcaption", label = "OverviewTicket", x = 60, y = 45, w = 48, h = 25, size = 13,
              flags = kHAlignLeft + kVAlignCenter},
    PriceStep("IncreaseTicketPriceButton", "ticket", true, 158, 41),
    PriceStep("DecreaseTicketPriceButton", "ticket", false, 158, 57),
  }
  for k, g in ipairs(kGoods) do
    local y = 83 + 38 * (k - 1)
    table.insert(group, Button {name = g[4], x = 23, y = y, graphics = {"ui/overview/" .. g[4], "ui/overview/" .. g[4], "ui/overview/" .. g[4]}})
    table.insert(group, PriceStep("Increase" .. g[1] .. "PriceButton", g[2], true, 158, y - 1))
    table.insert(group, PriceStep("Decrease" .. g[1] .. "PriceButton", g[2], false, 158, y + 15))
    table.insert(group, FrontText {name = g[1] .. "Caption", label = g[5], x = 57, y = y + 3, w = 52, h = 25,
                                  size = 11, flags = kHAlignLeft + kVAlignCenter})
  end
  -- The numbers over the plates' butter places (empty until the game
  -- writes a price; a stand not yet open shows none).
  for k, g in ipairs(kGoods) do
    table.insert(group, FrontText {name = g[3], text = "", x = 109, y = 83 + 38 * (k - 1) + 4, w = 35, h = 21,
                                  size = 15, color = kLeaf})
  end
  table.insert(group, FrontText {name = "TicketPrice", text = "", x = 109, y = 46, w = 35, h = 21, size = 15,
                                color = kLeaf})
  return Window(group)
end

-- The remarks: up to four bubbles in a row (the game shows the chosen ones);
-- a click shows what that visitor said in the field below.
local function Remarks()
  local group = {name = "ScrapGroup", x = 36, y = 382, w = 200, h = 56}
  for _, kind in ipairs({"Complement", "Complaint"}) do
    for n = 1, 4 do
      local name = string.format("%s%02d", kind, n)
      local art = "ui/overview/" .. kind .. "_"
      table.insert(group, Button {
        name = name, x = 10, y = 10,
        graphics = {art .. "normal", art .. "pressed", art .. "rollover"},
        sound = "audio/sfx/button_press",
        command = function() OverviewCall("CPP_ScrapID", name) end,
      })
    end
  end
  return Window(group)
end

local function RemarkText()
  return Window {
    name = "TextGroup", x = 36, y = 440, w = 300, h = 96,
    FrontText {name = "ScrapText", label = "OverviewRemarksHint", x = 10, y = 0, w = 280, h = 96, size = 15,
              color = kInkSoft, flags = kHAlignLeft + kVAlignTop},
  }
end

-- The certificate card and what it shows: the texts inside the card (the
-- game places them), the arrow, the three medals and the 29 row icons.
-- A one-line box ends a text too long for it in "..." (oneLine).
local function CardText(name, w, h, size, color, flags, oneLine)
  return FrontText {name = name, text = "", x = 0, y = 0, w = w, h = h, size = size, color = color,
                   flags = flags or (kHAlignLeft + kVAlignCenter), ellipsis = oneLine}
end

local function CertificateCard()
  local card = {
    name = "ToolTipCert", x = 0, y = 0, w = 280, h = 360,
    Bitmap {name = "cardimage", image = "ui/overview/ToolTipCert", x = 0, y = 0},
    CardText("ToolTipTitleText", 256, 28, 15, kLeaf, kHAlignCenter + kVAlignCenter, true),
    CardText("ToolTipDescText", 232, 60, 14, kInk, kHAlignLeft + kVAlignTop),
    CardText("ToolTipRewardText", 210, 20, 14, kInk, nil, true),
  }
  for r = 1, 4 do
    -- a row's name may take two lines (the rows are 35 apart)
    table.insert(card, CardText("ToolTipStaTitletext" .. r, 120, 32, 13, kInkSoft, kHAlignLeft + kVAlignTop))
    table.insert(card, CardText("ToolTipCurrStatext" .. r, 26, 20, 14, kInk, kHAlignRight + kVAlignTop))
    table.insert(card, CardText("ToolTipBarText" .. r, 8, 20, 14, kInkSoft, kHAlignCenter + kVAlignTop))
    table.insert(card, CardText("ToolTipTotalStatText" .. r, 45, 20, 14, kLeaf, kHAlignLeft + kVAlignTop))
  end
  return Window(card)
end

local kRowIcons = {
  "IconFlowerSeedShop", "IconBushSeedShop", "IconTreeSeedShop", "IconPlantShop", "IconStatueShop",
  "IconDecoBuildShop", "IconTrash", "IconRecycleTrash", "IconFlowers", "IconTree", "IconBush", "IconFlowersTypes",
  "IconTreeTypes", "IconBushTypes", "IconPlantTypes", "IconRoadBlock", "IconStatue", "IconFountain",
  "IconStatueTypes", "IconFountainTypes", "IconBuildingTypes", "IconTotalVisitors", "IconWeekVisitors",
  "IconCurrentVisitors", "IconSatisfaction", "IconRecycling", "IconNumberDeadPlants", "IconTrashComplaint",
  "IconDeadPlantComplaint",
}

local function CardPieces()
  local icons = {name = "IconGroup", x = 0, y = 0, w = 800, h = 600}
  for _, name in ipairs(kRowIcons) do
    table.insert(icons, Bitmap {name = name, image = "ui/overview/" .. name, x = 0, y = 0})
  end
  local medals = {name = "MedalTooltip", x = 0, y = 0, w = 800, h = 600}
  for _, metal in ipairs({"Bronze", "Silver", "Gold"}) do
    local name = metal .. "MedalSmallTooltip"
    table.insert(medals, Bitmap {name = name, image = "ui/overview/" .. name, x = 0, y = 0})
  end
  return Group {
    Bitmap {name = "ToolTipArrow", image = "ui/overview/ToolTipArrow", x = 0, y = 0},
    CertificateCard(),
    Window(medals),
    Window(icons),
  }
end

MakeDialog {
  OverviewMain {
    name = "OverviewMain", x = 0, y = 0, w = 800, h = 600,
    Bitmap {name = "page", image = "ui/overview/page", x = 0, y = 0},
    FrontText {name = "title", label = "OverviewTitle", x = 0, y = 30, w = 800, h = 40, size = 30, color = kLeaf},
    FrontText {name = "certcaption", label = "OverviewCertificates", x = kGridX, y = kGridY - 34, w = 350, h = 26,
              size = 17, color = kInkSoft},
    FrontText {name = "remarkscaption", label = "OverviewRemarks", x = 46, y = 358, w = 240, h = 24, size = 17,
              color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    Thumbnails(),
    MedalThumbs(),
    PricePanel(),
    Remarks(),
    RemarkText(),
    OverviewPageButtons("statistics", "OverviewToStatistics", "scripts/overview_stat.lua"),
    CardPieces(),
    function() OverviewCall("CPP_InitMainOverview") end,
  },
}
