-- The credits: who made the game and the libraries it uses, scrolling in a
-- loop over a parchment board. Done (or Return, or Escape) goes back.
MakeDialog {
  Window {
    name = "creditsscreen", x = 0, y = 0, w = 800, h = 600,
    Bitmap {name = "backdrop", image = "backgrounds/credits", x = 0, y = 0},
    CreditsWindow {
      name = "credits", x = 120, y = 52, w = 560, h = 440,
      file = "credits.txt",
      time = 70000, intropause = 1500,
      columnwidth = 250, columngap = 20,
      fontsize = 22,
      fontcolor = {0.29, 0.19, 0.21, 1},
      headercolor = {0.27, 0.5, 0.24, 1},
    },
    Button {
      name = "done", x = 300, y = 534, close = true, default = true, cancel = true,
      graphics = {"ui/button_normal", "ui/button_pressed", "ui/button_rollover"},
      Text {name = "label", label = "done", x = 0, y = 0, w = 200, h = 46, font = {"", 22, {1, 0.98, 0.92, 1}},
            flags = kHAlignCenter + kVAlignCenter},
    },
  },
}
