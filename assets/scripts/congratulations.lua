-- The celebration shown once per garden when every certificate and award
-- has its bronze medal. The HUD pauses the garden and opens it; closing it
-- resumes the garden.
local function ResumeGarden()
  if CPP_SetPause then CPP_SetPause(false) end
end

MakeDialog {
  FrontPanel {
    name = "congratulations",
    FrontText {name = "title", label = "congratstitle", x = 30, y = 36, w = 420, h = 40, size = 28, color = kLeaf},
    FrontText {name = "body", label = "congratsbody", x = 40, y = 92, w = 400, h = 150, size = 18,
               flags = kHAlignCenter + kVAlignCenter},
    FrontButton {name = "resume", label = "congratsresume", x = 140, y = 256, size = 20, close = true, default = true,
                 cancel = true, command = ResumeGarden},
  },
}
