-- The garden HUD's money and click sounds.

-- A re-targeted order: a small wooden tick with a tiny bell on top, so the
-- player hears the arrow land without it standing out over the garden.
sound{name = "audio/sfx/beta_build/click_cenario_04", seconds = 0.3, peak = -4, rms = -17, draw = function(s)
  s:tone{t = 0, dur = 0.03, freq = 900, glide = 520, amp = 0.35, attack = 0.001, decay = 0.03, sustain = 0,
         release = 0.02, wave = "sine"}
  s:pluck{t = 0, dur = 0.06, note = "A5", amp = 0.3, ring = 0.12, bright = 0.4, release = 0.1}
  s:bell{t = 0.01, dur = 0.04, note = "E7", amp = 0.08, decay = 0.08, sustain = 0, release = 0.08, ratio = 3.5,
         index = 0.6, pan = 0.15}
  s:reverb(0.25, 0.6, 0.3)
end}

-- The counter counting up: small coins tinkling on a pentatonic figure, four
-- per bar of 0.6 s. It loops while the counter runs, so what rings past the
-- end is folded onto the start and the figure's notes are spaced evenly
-- across the seam.
local coinNotes = {"E6", "G6", "A6", "D7"}
sound{name = "audio/sfx/beta_build/coin_05", seconds = 0.6, loop = true, tail = 0.5, peak = -3, rms = -13,
      draw = function(s)
  for k = 1, 4 do
    local t = (k - 1) * 0.15
    local pan = (math.mod(k, 2) == 0) and 0.2 or -0.2
    s:bell{t = t, dur = 0.03, note = coinNotes[k], amp = 0.22, decay = 0.18, sustain = 0, release = 0.2,
           ratio = 2.76, index = 0.8, lowpass = 6000, pan = pan}
    s:tone{t = t, dur = 0.012, freq = 3200, amp = 0.05, attack = 0.001, decay = 0.012, sustain = 0, release = 0.01,
           wave = "triangle", pan = pan}
  end
  s:reverb(0.3, 0.5, 0.3)
end}

-- A visitor pays: a soft wooden knock of the till and a rising three-note
-- chime of coins.
sound{name = "audio/sfx/beta_build/money", seconds = 0.9, peak = -3, rms = -13, draw = function(s)
  s:pluck{t = 0, dur = 0.08, note = "C5", amp = 0.3, ring = 0.15, bright = 0.3, release = 0.1}
  local chime = {{0.05, "G6", -0.15}, {0.14, "C7", 0.1}, {0.23, "E7", 0.2}}
  for k = 1, 3 do
    s:bell{t = chime[k][1], dur = 0.04, note = chime[k][2], amp = 0.24, decay = 0.35, sustain = 0, release = 0.4,
           ratio = 2.76, index = 0.8, lowpass = 7000, pan = chime[k][3]}
  end
  s:reverb(0.45, 0.55, 0.35)
end}
