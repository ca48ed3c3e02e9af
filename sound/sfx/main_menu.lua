-- The main menu's sounds.
-- The swap into the garden: a soft breath of air rising into two bell notes.
sound{name = "audio/sfx/beta_build/main_buttons_swap_overview", seconds = 1.1, peak = -3, rms = -12, draw = function(s)
  s:noise{t = 0, dur = 0.35, amp = 0.25, attack = 0.18, decay = 0.2, sustain = 0.6, release = 0.3, pink = true,
          lowpass = 1800, highpass = 300, seed = 3}
  s:bell{t = 0.16, dur = 0.3, note = "A5", amp = 0.3, decay = 0.5, sustain = 0.2, release = 0.5, pan = -0.2,
         ratio = 3.5, index = 1.2}
  s:bell{t = 0.3, dur = 0.4, note = "D6", amp = 0.32, decay = 0.6, sustain = 0.2, release = 0.6, pan = 0.2,
         ratio = 3.5, index = 1.2}
  s:reverb(0.6, 0.5, 1.2)
end}
