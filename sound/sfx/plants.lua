-- The plants' sounds.
-- A growth step, heard often: a tiny upward "bloop" of two soft plucks a
-- fifth apart over a short leafy rustle, quickly gone; a small reward, so just
-- over the music.
sound{name = "audio/sfx/beta_build/growing_plant_02", seconds = 0.5, peak = -2, rms = -14.5, draw = function(s)
  s:noise{t = 0, dur = 0.12, amp = 0.12, attack = 0.03, decay = 0.08, sustain = 0.3, release = 0.08, pink = true,
          lowpass = 2400, highpass = 500, seed = 5}
  s:tone{t = 0, dur = 0.09, freq = 300, glide = 520, amp = 0.22, attack = 0.005, decay = 0.08, sustain = 0,
         release = 0.03, wave = "sine"}
  s:pluck{t = 0.05, dur = 0.1, note = "G5", amp = 0.22, ring = 0.18, bright = 0.3, release = 0.12, pan = -0.1}
  s:pluck{t = 0.11, dur = 0.1, note = "D6", amp = 0.18, ring = 0.16, bright = 0.3, release = 0.12, pan = 0.1}
  s:reverb(0.3, 0.6, 0.35)
end}
