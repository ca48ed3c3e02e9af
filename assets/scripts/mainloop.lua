-- The game's front end: the splash screen, then the main menu, until the
-- player quits. Run once at start; the function it returns becomes the main
-- script's coroutine, so the windows below may wait for the player.
--
-- The helpers defined here are globals of the main script: the front end's
-- window scripts (scripts/mainmenu.lua, options.lua, chooseplayer.lua,
-- newplayer.lua, and the small dialogs) build their windows with them.
-- Every text comes from the string table (strings.xml) by its label.

-- Colours of the front end (the art's palette: warm plum-brown ink, cream
-- paper, leaf green).
kInk = {0.30, 0.17, 0.16, 1}
kInkSoft = {0.45, 0.30, 0.24, 1}
kCream = {1.0, 0.97, 0.86, 1}
kLeaf = {0.21, 0.40, 0.15, 1}

kButtonWidth = 200
kButtonHeight = 52
-- A label keeps clear of the button's rounded ends.
kButtonInset = 14

-- A text from the string table, placed and aligned. Labels of texts are
-- string-table labels (the engine translates them); a literal text goes in
-- with "#" before it.
--   FrontText{name =, label = string label (or text = literal), x =, y =, w =, h =, size =, color =, flags =,
--             ellipsis = (one line, ending in "..." when the text is longer),
--             shrink = (a smaller size when the text's lines reach past h)}
function FrontText(t)
  return Text {
    name = t.name or "text",
    x = t.x or 0, y = t.y or 0, w = t.w, h = t.h,
    label = t.text and ("#" .. t.text) or t.label,
    flags = t.flags or (kHAlignCenter + kVAlignCenter),
    font = {"__DEFAULT", t.size or 20, t.color or kInk},
    ellipsis = t.ellipsis,
    shrink = t.shrink,
  }
end

-- A leaf-green pill button with a centred label from the string table.
--   FrontButton{name =, label =, x =, y =, scale =, sound =, command =, close =, default =, cancel =}
function FrontButton(t)
  local s = t.scale or 1
  return Button {
    name = t.name,
    x = t.x, y = t.y,
    scale = s,
    graphics = {"ui/button_normal", "ui/button_pressed", "ui/button_rollover"},
    sound = t.sound or "audio/sfx/button_press",
    rolloversound = "audio/sfx/button_rollover",
    close = t.close, default = t.default, cancel = t.cancel,
    command = t.command,
    FrontText {name = "label", label = t.label, x = kButtonInset * s, y = 0, w = (kButtonWidth - 2 * kButtonInset) * s,
               h = kButtonHeight * s - 3,
               size = t.size or 22 * s, color = kCream},
  }
end

-- A check box with its caption to the right.
function FrontCheckBox(t)
  return Group {
    Button {
      name = t.name, x = t.x, y = t.y, type = kToggle,
      graphics = {"ui/checkbox_off_normal", "ui/checkbox_on_normal", "ui/checkbox_off_rollover",
                  "ui/checkbox_on_rollover"},
      sound = "audio/sfx/button_press",
      command = t.command,
    },
    FrontText {name = t.name .. "label", label = t.label, x = t.x + 40, y = t.y, w = t.w or 260, h = 32,
               flags = kHAlignLeft + kVAlignCenter},
  }
end

-- A horizontal slider with its caption above it.
function FrontSlider(t)
  return Group {
    FrontText {name = t.name .. "label", label = t.label, x = t.x, y = t.y, w = 300, h = 26,
               flags = kHAlignLeft + kVAlignCenter},
    Slider {
      name = t.name, x = t.x, y = t.y + 30, w = 300, h = 28, hslider = true,
      railtop = "ui/slider_rail_start", railmid = "ui/slider_rail_middle", railbot = "ui/slider_rail_end",
      sliderimage = "ui/slider_thumb_normal", sliderrollimage = "ui/slider_thumb_rollover",
      yoffset = 0,
    },
  }
end

-- The parchment panel behind a dialog, centred on the screen; "scale"
-- makes a larger one for dialogs with more to hold. Its frame is about 30
-- pixels wide (at scale 1): keep children inside that.
kPanelWidth = 480
kPanelHeight = 340
kPanelX = (800 - kPanelWidth) / 2
kPanelY = (600 - kPanelHeight) / 2

function FrontPanel(t)
  local s = t.scale or 1
  local w, h = kPanelWidth * s, kPanelHeight * s
  local panel = {
    name = t.name or "panel",
    x = (800 - w) / 2, y = (600 - h) / 2, w = w, h = h,
    Bitmap {name = "panelimage", x = 0, y = 0, image = "ui/dialog_panel", scale = s},
  }
  for i = 1, table.getn(t) do
    table.insert(panel, t[i])
  end
  return (t.type or Window)(panel)
end

-- A name as the text of a label: the markup's escape character shows "<"
-- and "\" as they are, so a name is never read as markup.
function LiteralText(text)
  return (string.gsub(text, "([\\<])", "\\%1"))
end

-- A message box: a title (a string label), a text (already looked up) and
-- one button ("ok") or, for a question, two ("yes" and "no"). Return answers
-- "yes" unless safeAnswer is "no" (a question whose yes cannot be undone).
-- Returns the name of the button that closed it.
function MessageBox(title, text, question, safeAnswer)
  gMessageBoxTitle = title
  gMessageBoxText = text
  gMessageBoxQuestion = question
  gMessageBoxSafeNo = safeAnswer == "no"
  return DoModal("scripts/messagebox.lua")
end

-- Leaving a garden (for the menu, or quitting) saves it first, while it
-- still shows: a save that fails is told over it before it goes.
function SaveGardenBeforeLeaving()
  local problem = SaveGardenForLeaving and SaveGardenForLeaving() or ""
  if problem ~= "" then
    MessageBox("gardennoticetitle", problem)
  end
end

-- A game mode chosen from the main menu. The garden opens in its own screen
-- when this build has one; otherwise a short note, and back to the menu.
function StartGame(mode)
  gLoadingGame = nil
  if not GameWindow then
    MessageBox("notreadytitle", GetString("notreadytext"))
    EnableWindow("loading", false)
    return
  end
  SetCurrentGameMode(mode)
  SetLastGameMode(mode)
  gGameToStart = mode
  -- The menu goes (its music with it); the main loop opens the garden.
  PopModal("scripts/mainmenu.lua")
end

-- Without any gardener the game asks for one (the menu greets by name and
-- keeps scores per gardener).
function AskForFirstPlayer()
  if GetNumUsers() > 0 then
    return
  end
  gFirstPlayer = true
  DoModal("scripts/newplayer.lua")
  gFirstPlayer = nil
end

-- Ends the program: the window manager posts the quit request when this
-- message is delivered.
function QuitGame()
  SetCurrentGameMode(0)
  SetLastGameMode(0)
  PostMessage(CreateNamedMessage(kQuitNow, "quit"))
end

return function()
  -- No movie: the splash image alone.
  DisplaySplash(nil, "splash/splash", 2500)
  CPP_EnableCursor(true)
  -- A first start asks for the gardener's name over the menu (the menu's
  -- script asks): the dialog then has the menu behind it.
  while true do
    gGameToStart = nil
    DoMainWindow("scripts/mainmenu.lua")
    if not gGameToStart then
      break
    end
    -- A garden screen ends by popping itself; then the menu comes back.
    DoMainWindow("scripts/garden.lua")
    SetCurrentGameMode(0)
  end
  QuitGame()
end
