-- The garden screen's sounds: picking an item up and putting it down, the
-- trash can, the HUD's message chime and its congratulations. Short and soft,
-- in the music's D major pentatonic, a little above the music in loudness.

-- Picking up: a light wooden pluck stepping up a fifth over a soft rising
-- breath, as if the item were lifted off the grass.
sound{name = "audio/sfx/beta_build/grab_itens", seconds = 0.45, peak = -3, rms = -12, draw = function(s)
  s:noise{t = 0, dur = 0.08, amp = 0.12, attack = 0.03, decay = 0.06, sustain = 0.3, release = 0.06, pink = true,
          lowpass = 2600, highpass = 500, seed = 11}
  s:tone{t = 0, dur = 0.08, freq = 330, glide = 620, amp = 0.32, attack = 0.004, decay = 0.08, sustain = 0.2,
         release = 0.05, wave = "sine"}
  s:pluck{t = 0.0, dur = 0.12, note = "D5", amp = 0.34, ring = 0.25, bright = 0.35, release = 0.12, pan = -0.1}
  s:pluck{t = 0.07, dur = 0.14, note = "A5", amp = 0.3, ring = 0.3, bright = 0.35, release = 0.14, pan = 0.1}
  s:reverb(0.35, 0.6, 0.4)
end}

-- Putting down: a soft thump on the lawn with a little rustle of grass and a
-- low wooden note settling.
sound{name = "audio/sfx/beta_build/drop_itens", seconds = 0.5, peak = -3, rms = -12, draw = function(s)
  s:tone{t = 0, dur = 0.05, freq = 190, glide = 85, amp = 0.6, attack = 0.002, decay = 0.1, sustain = 0,
         release = 0.06, wave = "sine"}
  s:noise{t = 0, dur = 0.05, amp = 0.16, attack = 0.002, decay = 0.07, sustain = 0, release = 0.05, pink = true,
          lowpass = 1400, highpass = 200, seed = 12}
  s:pluck{t = 0.01, dur = 0.16, note = "A4", amp = 0.3, ring = 0.3, bright = 0.25, release = 0.15}
  s:pluck{t = 0.01, dur = 0.16, note = "D4", amp = 0.2, ring = 0.3, bright = 0.2, release = 0.15}
  s:reverb(0.3, 0.7, 0.3)
end}

-- Into the trash can: a soft falling swish, the item landing with a dull
-- knock and the lid tapping shut twice.
sound{name = "audio/sfx/beta_build/delete_trashcan", seconds = 0.75, peak = -3, rms = -12, draw = function(s)
  s:noise{t = 0, dur = 0.16, amp = 0.2, attack = 0.05, decay = 0.12, sustain = 0.4, release = 0.08, pink = true,
          lowpass = 2200, highpass = 600, seed = 13, pan = -0.15}
  s:tone{t = 0.02, dur = 0.16, freq = 700, glide = 260, amp = 0.16, attack = 0.01, decay = 0.15, sustain = 0.2,
         release = 0.06, wave = "triangle"}
  s:tone{t = 0.2, dur = 0.05, freq = 150, glide = 90, amp = 0.5, attack = 0.002, decay = 0.09, sustain = 0,
         release = 0.05, wave = "sine"}
  s:noise{t = 0.2, dur = 0.03, amp = 0.12, attack = 0.001, decay = 0.04, sustain = 0, release = 0.03,
          lowpass = 1800, highpass = 300, seed = 14}
  local taps = {{0.34, "E4", 0.28}, {0.44, "E4", 0.18}}
  for k = 1, 2 do
    local t, n, a = taps[k][1], taps[k][2], taps[k][3]
    s:pluck{t = t, dur = 0.06, note = n, amp = a, ring = 0.1, bright = 0.3, release = 0.06, pan = 0.15}
    s:noise{t = t, dur = 0.008, amp = a * 0.5, attack = 0.0005, decay = 0.01, sustain = 0, release = 0.01,
            lowpass = 4000, highpass = 1200, seed = 14 + k, pan = 0.15}
  end
  s:reverb(0.35, 0.65, 0.3)
end}

-- A message in the HUD: two gentle bell notes, a fourth apart, over a soft
-- harp note, ringing out briefly.
sound{name = "audio/sfx/beta_build/mesage_in_game", seconds = 1.2, peak = -3, rms = -12, draw = function(s)
  s:pluck{t = 0, dur = 0.6, note = "D4", amp = 0.22, ring = 0.9, bright = 0.3, release = 0.4}
  s:bell{t = 0, dur = 0.2, note = "E5", amp = 0.28, decay = 0.5, sustain = 0.2, release = 0.5, pan = -0.15,
         ratio = 3.5, index = 1.0}
  s:bell{t = 0.18, dur = 0.35, note = "A5", amp = 0.3, decay = 0.6, sustain = 0.2, release = 0.6, pan = 0.15,
         ratio = 3.5, index = 1.0}
  s:delay(0.18, 0.2, 0.15)
  s:reverb(0.55, 0.55, 0.35)
end}

-- Congratulations: a harp runs up the pentatonic scale into a ringing chord
-- of bells over a warm pad, then settles.
sound{name = "audio/sfx/beta_build/congratulations", seconds = 2.6, peak = -3, rms = -12, draw = function(s)
  local run = {"D5", "E5", "F#5", "A5", "B5", "D6"}
  for k = 1, 6 do
    local t = (k - 1) * 0.09
    s:pluck{t = t, dur = 0.3, note = run[k], amp = 0.24, ring = 0.6, bright = 0.5, release = 0.3, lowpass = 6000,
            pan = -0.3 + k * 0.1}
  end
  local chord = {{"D5", -0.25}, {"F#5", 0}, {"A5", 0.25}, {"D6", 0.1}}
  for k = 1, 4 do
    s:bell{t = 0.54 + (k - 1) * 0.03, dur = 0.9, note = chord[k][1], amp = 0.16, decay = 1.0, sustain = 0.25,
           release = 0.9, pan = chord[k][2], ratio = 3.5, index = 1.1}
  end
  s:pad{t = 0.5, dur = 1.0, note = "D4", amp = 0.09, attack = 0.2, decay = 0.4, sustain = 0.8, release = 0.9,
        detune = 6, lowpass = 2200}
  s:pad{t = 0.5, dur = 1.0, note = "A4", amp = 0.07, attack = 0.2, decay = 0.4, sustain = 0.8, release = 0.9,
        detune = 6, lowpass = 2200}
  s:pluck{t = 0.54, dur = 1.0, note = "D3", amp = 0.26, ring = 1.4, bright = 0.2, release = 0.8}
  s:delay(0.18, 0.22, 0.15)
  s:reverb(0.65, 0.5, 0.4)
end}
