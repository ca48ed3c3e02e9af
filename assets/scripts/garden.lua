-- The garden screen: the park itself (the window type "GameWindow", which
-- draws the garden and takes the clicks on it), the tutorial's panel, the
-- item tooltip, and the HUD of scripts/garden_hud.lua over them. The main
-- loop opens it with DoMainWindow; the garden ends by popping it.

-- The tutorial's panel: the step's text and the way out of the tutorial.
-- "skip" (there while the panel shows) and "back" (the garden shows it after
-- a prompt was answered "no") stand in one place and open the skip prompt;
-- "yes" ends the tutorial, "no" goes back to the step. The last step ends
-- the tutorial by itself: there the HUD shows "close" in their place, which
-- ends it at once. The garden shows the panel at (20, 20) and parks it out
-- of sight at (2000, 2000).
local function AskToSkip()
  if CPP_SetupSkipWindow then
    EnableWindow("skip", false)
    CPP_SetupSkipWindow()
  end
end

local function KeepTutorial()
  if CPP_SetupSkipWindow then CPP_SetupSkipWindow() end
  EnableWindow("skip", true)
end

local function EndTutorial()
  if CPP_CloseDialogBox then CPP_CloseDialogBox() end
  EnableWindow("skip", true)
end

local function TutorialWindow()
  return Window {
    name = "TutorialWindow", x = 2000, y = 2000, w = 360, h = 160,
    Bitmap {name = "tutorialpanel", image = "ui/tutorial_panel", x = 0, y = 0},
    Text {name = "TutorialText", label = "# ", x = 30, y = 30, w = 300, h = 60,
          flags = kHAlignLeft, font = {"__DEFAULT", 17, kInk}},
    FrontButton {name = "skip", label = "tutorialskip", x = 105, y = 96, scale = 0.75, size = 16,
                 command = AskToSkip},
    FrontButton {name = "back", label = "tutorialskip", x = 105, y = 96, scale = 0.75, size = 16,
                 command = AskToSkip},
    FrontButton {name = "yes", label = "yes", x = 30, y = 96, scale = 0.75, size = 17, command = EndTutorial},
    FrontButton {name = "no", label = "no", x = 180, y = 96, scale = 0.75, size = 17, command = KeepTutorial},
    FrontButton {name = "close", label = "ok", x = 105, y = 96, scale = 0.75, size = 17, command = EndTutorial},
  }
end

-- The item tooltip: a small plate beside the pointer with the item's name.
-- The garden fits the plate to the name: it cuts "tooltipplate" just past
-- the text (keeping the text's left margin on the right) and sets the
-- plate's right end "tooltipend" there.
local function ToolTip()
  return Window {
    name = "ToolTip", x = 0, y = 0, w = 204, h = 32,
    Bitmap {name = "tooltipplate", image = "ui/hud/item_tooltip", x = 0, y = 0},
    Bitmap {name = "tooltipend", image = "ui/hud/item_tooltip_end", x = 188, y = 0},
    Text {name = "ToolTipText", label = "# ", x = 12, y = 0, w = 180, h = 30,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 15, kInk}},
  }
end

-- A word from the garden for the player (a save that failed, a saved garden
-- that could not be read): the garden stands still (it paused itself) until
-- the player closes the box.
function ShowGardenNotice()
  local text = gGardenNotice
  gGardenNotice = nil
  if text and text ~= "" then
    MessageBox("gardennoticetitle", text)
  end
  if CPP_SetPause then CPP_SetPause(false) end
end

MakeDialog {
  GameWindow {
    name = "GameWindow", x = 0, y = 0, w = 800, h = 600,
    function() ReadFile("scripts/garden_hud.lua") end,
    TutorialWindow(),
    ToolTip(),
  },
}
