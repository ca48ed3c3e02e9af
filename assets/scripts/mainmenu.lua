-- The main menu: the animated title scene (drawn by the MainMenu window
-- itself), the greeting of the current gardener and the menu's buttons.

-- The garden opens after a short "loading" moment: the first press shows
-- the note and arms the menu, which presses "gamemode1" again a few updates
-- later; that second press starts the garden, which is game mode 2 (the
-- mode whose game the quit saves).
local function PlayGarden()
  if gLoadingGame then
    StartGame(2)
    return
  end
  gLoadingGame = true
  EnableWindow("loading", true)
  CPP_SetLoading(true)
end

-- The column of buttons goes while a dialog is open over the menu (a
-- gardener's, the storage message, the options): the dialog's panel would
-- leave the lowest button showing under it.
local function ShowColumn(on)
  for _, name in ipairs({"gamemode1", "options", "quit"}) do
    EnableWindow(name, on)
  end
  -- Hiscores and credits need their windows; a build without them leaves
  -- their buttons out.
  EnableWindow("hiscores", on and HiscoreWindow ~= nil)
  EnableWindow("credits", on and CreditsWindow ~= nil)
end

local function ChangePlayer()
  ShowColumn(false)
  DoModal("scripts/chooseplayer.lua")
  AskForFirstPlayer()
  ShowColumn(true)
  SetWelcomeName()
  EnableWindow("welcome", GetNumUsers() > 0)
  EnableWindow("changeplayer", GetNumUsers() > 0)
end

local function Options()
  ShowColumn(false)
  DoModal("scripts/options.lua")
  ShowColumn(true)
end

local function Quit()
  -- No game runs here: nothing to save, the program ends at once.
  PopModal("scripts/mainmenu.lua")
end

-- The column of buttons under the title; the note of a garden opening sits
-- on its own plate below the last one.
local kColumnX = 310
local kColumnY = 256
local kStep = 50
local kScale = 0.9

MakeDialog {
  -- The sky behind the scene: the garden's picture leaves it open, and the
  -- clouds drift between the two.
  Bitmap {name = "sky", x = 0, y = 0, image = "backgrounds/main_menu_sky_top"},
  Bitmap {name = "skylow", x = 0, y = 256, image = "backgrounds/main_menu_sky_low"},
  MainMenu {
    name = "mainmenu", x = 0, y = 0, w = 800, h = 600,
    Text {name = "welcome", label = "# ", x = 20, y = 8, w = 400, h = 40, ellipsis = true,
          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 22, kInk}},
    FrontButton {name = "changeplayer", label = "changeplayer", x = 20, y = 48, scale = 0.85, size = 17,
                 command = ChangePlayer},
    -- Return opens the garden; Escape is Quit (nothing to lose here); Tab
    -- and the arrows walk the buttons. The garden's button keeps the name the
    -- loading press presses and shows the garden's mode name.
    FrontButton {name = "gamemode1", label = "gamemode2", x = kColumnX, y = kColumnY, scale = kScale,
                 default = true, command = PlayGarden},
    FrontButton {name = "options", label = "options", x = kColumnX, y = kColumnY + kStep, scale = kScale,
                 command = Options},
    FrontButton {name = "hiscores", label = "hiscores", x = kColumnX, y = kColumnY + 2 * kStep, scale = kScale,
                 command = function() DoModal("scripts/hiscores.lua") end},
    FrontButton {name = "credits", label = "credits", x = kColumnX, y = kColumnY + 3 * kStep, scale = kScale,
                 command = function() DoModal("scripts/credits.lua") end},
    FrontButton {name = "quit", label = "quit", x = kColumnX, y = kColumnY + 4 * kStep, scale = kScale,
                 cancel = true, command = Quit},
    Window {
      name = "loading", x = 262, y = 558, w = 276, h = 42,
      Bitmap {name = "loadingplate", image = "ui/textfield_normal", x = 0, y = 0, scale = 1.15},
      FrontText {name = "loadingtext", label = "loading", x = 0, y = 0, w = 276, h = 41, size = 19},
    },
  },
}

EnableWindow("loading", false)
-- Once a run, before anything else: when the game's folder cannot keep its
-- files (a full disk, no permission), the player learns that nothing of
-- this run is kept, and why.
if not gStorageProblemTold then
  gStorageProblemTold = true
  local problem = GetStorageProblem()
  if problem ~= "" then
    ShowColumn(false)
    MessageBox("storagetitle", problem)
  end
end
-- A first start asks for the gardener's name over the menu.
if GetNumUsers() == 0 then
  ShowColumn(false)
  AskForFirstPlayer()
  ShowColumn(true)
  SetWelcomeName()
  EnableWindow("welcome", true)
  EnableWindow("changeplayer", true)
end
ShowColumn(true)
