-- A message box: title and text from the string table (set by MessageBox in
-- mainloop.lua), with "ok", or "yes" and "no" for a question. The name of the
-- button that closed it is the result of the modal call.
local buttons
if gMessageBoxQuestion then
  buttons = Group {
    FrontButton {name = "yes", label = "yes", x = 60, y = 256, scale = 0.8, close = true,
                 default = not gMessageBoxSafeNo},
    FrontButton {name = "no", label = "no", x = 260, y = 256, scale = 0.8, close = true, cancel = true,
                 default = gMessageBoxSafeNo},
  }
else
  buttons = FrontButton {name = "ok", label = "ok", x = 160, y = 256, scale = 0.8, close = true, default = true,
                         cancel = true}
end

MakeDialog {
  FrontPanel {
    name = "messagebox",
    FrontText {name = "title", label = gMessageBoxTitle, x = 30, y = 36, w = 420, h = 40, size = 28, color = kLeaf},
    -- A long text (a deep folder's path) is drawn smaller to keep all its
    -- lines between the title and the buttons.
    FrontText {name = "message", text = gMessageBoxText, x = 50, y = 96, w = 380, h = 140, size = 20,
               flags = kHAlignCenter + kVAlignCenter, shrink = true},
    buttons,
  },
}
