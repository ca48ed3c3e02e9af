-- The entry's turnstile turning for a visitor: a soft wooden ratchet that
-- clicks three times as the arms go round and settles with a gentle knock.
sound{name = "audio/sfx/beta_build/turnstile", seconds = 0.7, peak = -3, rms = -13.5, draw = function(s)
  local clicks = {0, 0.09, 0.18}
  for k = 1, 3 do
    local t = clicks[k]
    s:noise{t = t, dur = 0.012, amp = 0.35, attack = 0.001, decay = 0.012, sustain = 0, release = 0.01,
            lowpass = 3200, highpass = 900, pink = true, seed = k, pan = -0.1 + 0.1 * k}
    s:pluck{t = t, dur = 0.05, note = 74 - k, amp = 0.55, ring = 0.1, bright = 0.2, release = 0.05}
  end
  -- the arms come to rest
  s:tone{t = 0.3, dur = 0.06, freq = 180, glide = 120, amp = 0.22, attack = 0.002, decay = 0.08, sustain = 0,
         release = 0.05, wave = "sine"}
  s:pluck{t = 0.3, dur = 0.08, note = "G3", amp = 0.3, ring = 0.12, bright = 0.15, release = 0.08}
  s:reverb(0.25, 0.7, 0.25)
end}
