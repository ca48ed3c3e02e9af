-- The toolkit's button sounds: a soft wooden "pop" for a press and a tiny
-- high bell for the pointer rolling over a button, well under the press
-- since it plays on every hover.
sound{name = "audio/sfx/button_press", seconds = 0.4, peak = -3, rms = -15, draw = function(s)
  s:pluck{t = 0, dur = 0.1, note = "D5", amp = 0.45, ring = 0.25, bright = 0.35, release = 0.2}
  s:tone{t = 0, dur = 0.05, freq = 520, glide = 340, amp = 0.35, attack = 0.002, decay = 0.05, sustain = 0,
         release = 0.02, wave = "sine"}
  s:reverb(0.4, 0.6, 0.6)
end}

sound{name = "audio/sfx/button_rollover", seconds = 0.3, peak = -6, rms = -21, draw = function(s)
  s:bell{t = 0, dur = 0.05, note = "A6", amp = 0.3, decay = 0.15, sustain = 0.1, release = 0.15, ratio = 3.5,
         index = 0.8}
  s:reverb(0.3, 0.6, 0.5)
end}
