-- The options: full screen, sound off, and the levels of the sound effects
-- and the music. The OptionsWindow shows the stored states when it opens and
-- plays the levels while the sliders move; "Done" stores them.
local function Done()
  SaveVolumes()
  CloseWindow("done")
end

MakeDialog {
  FrontPanel {
    type = OptionsWindow,
    name = "options",
    FrontText {name = "title", label = "optionstitle", x = 30, y = 28, w = 420, h = 40, size = 30, color = kLeaf},
    FrontCheckBox {name = "fullscreen", label = "fullscreen", x = 90, y = 84, w = 160,
                   command = function()
                     -- A display that refuses to switch keeps the box as it was.
                     if not ToggleFullScreen() then
                       SetButtonToggleState("fullscreen", not GetButtonToggleState("fullscreen"))
                     end
                   end},
    FrontText {name = "fullscreenhint", label = "fullscreenhint", x = 262, y = 84, w = 200, h = 32, size = 15,
               color = kInkSoft, flags = kHAlignLeft + kVAlignCenter},
    FrontCheckBox {name = "mutebox", label = "mute", x = 90, y = 122, command = function() ToggleSoundMute() end},
    FrontSlider {name = "sfxlevelslider", label = "sfxlevel", x = 90, y = 164},
    FrontSlider {name = "musiclevelslider", label = "musiclevel", x = 90, y = 222},
    FrontButton {name = "done", label = "done", x = 160, y = 276, scale = 0.8, default = true, cancel = true,
                 command = Done},
  },
}
