-- The options: full screen, sound off, and the levels of the sound effects
-- and the music. The OptionsWindow shows the stored states when it opens and
-- plays the levels while the sliders move (the effects slider with a sample
-- effect); "Done" stores them. "Cancel" (and Escape) leaves everything as it
-- was when the window opened: the levels go back and a switched display or
-- sound-off box is switched back.
local fullScreenAtOpening
local muteAtOpening

-- A change the preferences could not keep (a full disk, a size limit, a
-- folder the game may not write in) is in force until the game ends; the
-- player is told so, and why.
local function TellNotKept()
  MessageBox("optionstitle", GetString("optionsnotkept", GetStorageReason()))
end

local function Done()
  if not SaveVolumes() then
    TellNotKept()
  end
  CloseWindow("done")
end

local function Cancel()
  RestoreVolumes()
  if GetButtonToggleState("fullscreen") ~= fullScreenAtOpening then
    ToggleFullScreen()
  end
  if GetButtonToggleState("mutebox") ~= muteAtOpening then
    ToggleSoundMute()
  end
  CloseWindow("cancel")
end

-- A larger panel than the other dialogs: two check boxes and two sliders
-- with their captions, and the buttons clear of them.
local kScale = 1.2

MakeDialog {
  FrontPanel {
    type = OptionsWindow,
    name = "options",
    scale = kScale,
    FrontText {name = "title", label = "optionstitle", x = 40, y = 34, w = 496, h = 40, size = 30, color = kLeaf},
    FrontCheckBox {name = "fullscreen", label = "fullscreen", x = 138, y = 90, w = 150,
                   command = function()
                     -- A display that refuses to switch keeps the box as it was.
                     if not ToggleFullScreen() then
                       SetButtonToggleState("fullscreen", not GetButtonToggleState("fullscreen"))
                     end
                   end},
    FrontText {name = "fullscreenhint", label = "fullscreenhint", x = 330, y = 90, w = 200, h = 32, size = 15,
               color = kInkSoft, flags = kHAlignLeft + kVAlignCenter},
    FrontCheckBox {name = "mutebox", label = "mute", x = 138, y = 130, command = function()
                     if not ToggleSoundMute() then
                       TellNotKept()
                     end
                   end},
    FrontSlider {name = "sfxlevelslider", label = "sfxlevel", x = 138, y = 174},
    FrontSlider {name = "musiclevelslider", label = "musiclevel", x = 138, y = 238},
    FrontButton {name = "done", label = "done", x = 108, y = 318, scale = 0.8, default = true, command = Done},
    FrontButton {name = "cancel", label = "cancel", x = 308, y = 318, scale = 0.8, cancel = true, command = Cancel},
  },
}
fullScreenAtOpening = GetButtonToggleState("fullscreen")
muteAtOpening = GetButtonToggleState("mutebox")
