-- The garden's pause menu (the tool bar's menu button; the game presses it
-- when its window loses the focus). Its result: "resume", or "mainmenu" to
-- leave for the main menu.
MakeDialog {
  FrontPanel {
    name = "pausemenu",
    FrontText {name = "title", label = "pausetitle", x = 30, y = 36, w = 420, h = 40, size = 28, color = kLeaf},
    FrontButton {name = "resume", label = "pauseresume", x = 140, y = 96, size = 20, close = true, default = true,
                 cancel = true},
    FrontButton {name = "options", label = "pauseoptions", x = 140, y = 166, size = 20,
                 command = function() DoModal("scripts/options.lua") end},
    FrontButton {name = "mainmenu", label = "pausequit", x = 140, y = 236, size = 20, close = true},
  },
}
