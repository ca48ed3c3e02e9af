-- The gardener's work: digging, digging something up, sowing, planting a
-- sprout, laying and mending road, watering, cleaning with the squeegee,
-- drawing water at the well and emptying the garbage bag. Each is short and
-- soft: about -14 to -16 dBFS RMS in the file, a little under the garden's
-- other effects since they come often; earthy noise shaped into strokes
-- with a little plucked or wooden tone so it sits with the garden's music.
local LEVEL = -13

-- A crunch of earth: a burst of low pink noise with a dull thud under it.
local function crunch(s, t, amp, seed, pan)
  s:noise{t = t, dur = 0.09, amp = amp, attack = 0.004, decay = 0.1, sustain = 0, release = 0.06, pink = true,
          lowpass = 1800, highpass = 120, seed = seed, pan = pan or 0}
  s:tone{t = t, dur = 0.05, freq = 140, glide = 80, amp = amp * 0.9, attack = 0.002, decay = 0.07, sustain = 0,
         release = 0.04, wave = "sine"}
end

-- Loose earth falling: a short trickle of soft grains.
local function trickle(s, t, dur, amp, seed)
  s:noise{t = t, dur = dur, amp = amp, attack = 0.02, decay = dur, sustain = 0.2, release = 0.08, pink = true,
          lowpass = 3000, highpass = 700, seed = seed}
end

-- digging a hole: the blade goes in twice and the earth is tossed aside
sound{name = "audio/sfx/beta_build/cavando_02", seconds = 0.8, peak = -5, rms = LEVEL, draw = function(s)
  s:noise{t = 0, dur = 0.05, amp = 0.12, attack = 0.002, decay = 0.05, sustain = 0, release = 0.03,
          lowpass = 5000, highpass = 2000, seed = 2, pan = -0.1}
  crunch(s, 0.03, 0.5, 3, -0.1)
  crunch(s, 0.26, 0.42, 4, 0)
  trickle(s, 0.42, 0.22, 0.22, 5)
  s:pluck{t = 0.03, dur = 0.08, note = "D3", amp = 0.18, ring = 0.08, bright = 0.1, release = 0.06}
  s:reverb(0.2, 0.7, 0.15)
end}

-- digging something up: roots give with a soft tearing, a crunch and a pop
sound{name = "audio/sfx/beta_build/digging_destroy", seconds = 0.9, peak = -5, rms = LEVEL, draw = function(s)
  crunch(s, 0, 0.45, 11, -0.1)
  s:noise{t = 0.12, dur = 0.28, amp = 0.22, attack = 0.05, decay = 0.25, sustain = 0.3, release = 0.1, pink = true,
          lowpass = 2200, highpass = 400, seed = 12, pan = 0.1}
  s:tone{t = 0.4, dur = 0.06, freq = 420, glide = 220, amp = 0.3, attack = 0.003, decay = 0.08, sustain = 0,
         release = 0.05, wave = "sine"}
  trickle(s, 0.46, 0.3, 0.2, 13)
  s:pluck{t = 0.4, dur = 0.12, note = "A3", amp = 0.16, ring = 0.12, bright = 0.15, release = 0.1}
  s:reverb(0.25, 0.7, 0.18)
end}

-- sowing: a hand of seeds patters onto the soil, and a soft rising pluck
-- (a sparse patter: brought to a lower loudness so its ticks keep clear of the top)
sound{name = "audio/sfx/beta_build/sow_03", seconds = 0.7, peak = -5, rms = LEVEL - 4, draw = function(s)
  local r = random(21)
  for k = 1, 9 do
    local t = 0.04 + k * 0.035 + r(0, 0.02)
    s:noise{t = t, dur = 0.016, amp = 0.16 + r(0, 0.08), attack = 0.004, decay = 0.014, sustain = 0, release = 0.012,
            lowpass = 4500, highpass = 1800, seed = 20 + k, pan = r(-0.4, 0.4)}
  end
  s:pluck{t = 0.1, dur = 0.1, note = "G4", amp = 0.14, ring = 0.15, bright = 0.25, release = 0.1, pan = -0.1}
  s:pluck{t = 0.22, dur = 0.1, note = "D5", amp = 0.12, ring = 0.15, bright = 0.25, release = 0.1, pan = 0.1}
  s:reverb(0.3, 0.6, 0.25)
end}

-- planting a sprout: earth pressed down around it with two pats, then a
-- little upward bloop as it settles in
sound{name = "audio/sfx/beta_build/sprout_02", seconds = 0.8, peak = -5, rms = LEVEL, draw = function(s)
  for k = 0, 1 do
    s:noise{t = 0.02 + k * 0.16, dur = 0.05, amp = 0.3, attack = 0.003, decay = 0.06, sustain = 0, release = 0.04,
            pink = true, lowpass = 900, highpass = 100, seed = 30 + k}
    s:tone{t = 0.02 + k * 0.16, dur = 0.04, freq = 110, glide = 75, amp = 0.35, attack = 0.002, decay = 0.06,
           sustain = 0, release = 0.03, wave = "sine"}
  end
  s:tone{t = 0.38, dur = 0.12, freq = 260, glide = 520, amp = 0.2, attack = 0.01, decay = 0.1, sustain = 0,
         release = 0.05, wave = "sine"}
  s:pluck{t = 0.42, dur = 0.12, note = "C5", amp = 0.14, ring = 0.2, bright = 0.25, release = 0.12}
  s:reverb(0.3, 0.6, 0.25)
end}

-- laying or mending road: bricks set down with soft stony clacks and a
-- scrape as they are nudged into place
sound{name = "audio/sfx/beta_build/road_02", seconds = 0.8, peak = -5, rms = LEVEL, draw = function(s)
  local hits = {0, 0.18, 0.3}
  for k = 1, 3 do
    s:noise{t = hits[k], dur = 0.03, amp = 0.35, attack = 0.003, decay = 0.035, sustain = 0, release = 0.03,
            lowpass = 3000, highpass = 500, seed = 40 + k, pan = -0.15 + 0.15 * k}
    s:bell{t = hits[k], dur = 0.05, freq = 520 - k * 60, ratio = 2.7, index = 1.2, amp = 0.12, attack = 0.001,
           decay = 0.06, sustain = 0, release = 0.04}
  end
  s:noise{t = 0.42, dur = 0.16, amp = 0.12, attack = 0.03, decay = 0.14, sustain = 0.2, release = 0.06,
          lowpass = 2500, highpass = 500, seed = 45}
  s:reverb(0.2, 0.7, 0.15)
end}

-- watering: a gentle stream from the can's rose pattering on leaves and soil
-- (a bright, dense noise: a little lower so coding it keeps its peaks in range)
sound{name = "audio/sfx/beta_build/wateringcan_02", seconds = 1.0, peak = -5, rms = LEVEL - 2, draw = function(s)
  s:noise{t = 0.02, dur = 0.8, amp = 0.25, attack = 0.12, decay = 0.3, sustain = 0.8, release = 0.15,
          lowpass = 4200, highpass = 900, seed = 50}
  local r = random(51)
  for k = 1, 10 do
    s:tone{t = 0.06 + k * 0.07 + r(0, 0.03), dur = 0.025, freq = r(900, 1500), glide = r(1600, 2200), amp = 0.06,
           attack = 0.002, decay = 0.025, sustain = 0, release = 0.02, wave = "sine", pan = r(-0.3, 0.3)}
  end
  s:reverb(0.3, 0.6, 0.2)
end}

-- cleaning: two wipes of the squeegee, a soft rubbery squeak and a slosh
sound{name = "audio/sfx/beta_build/squeege", seconds = 0.9, peak = -5, rms = LEVEL, draw = function(s)
  for k = 0, 1 do
    local t = k * 0.36
    s:tone{t = t + 0.02, dur = 0.2, freq = 620 + k * 80, glide = 760 + k * 60, amp = 0.08, attack = 0.03,
           decay = 0.1, sustain = 0.6, release = 0.06, wave = "triangle", vibrato = {18, 0.6}, lowpass = 1800}
    s:noise{t = t, dur = 0.24, amp = 0.14, attack = 0.04, decay = 0.15, sustain = 0.4, release = 0.06,
            lowpass = 2600, highpass = 800, seed = 60 + k, pan = k == 0 and -0.2 or 0.2}
  end
  s:reverb(0.25, 0.6, 0.2)
end}

-- the well: a wooden creak as the handle turns and water gushing into the can
sound{name = "audio/sfx/beta_build/well", seconds = 1.1, peak = -5, rms = LEVEL, draw = function(s)
  s:tone{t = 0, dur = 0.22, freq = 190, glide = 240, amp = 0.12, attack = 0.02, decay = 0.1, sustain = 0.5,
         release = 0.08, wave = "saw", vibrato = {26, 1.2}, lowpass = 900}
  s:pluck{t = 0.2, dur = 0.06, note = "E3", amp = 0.16, ring = 0.06, bright = 0.1, release = 0.05}
  s:noise{t = 0.25, dur = 0.65, amp = 0.28, attack = 0.05, decay = 0.3, sustain = 0.7, release = 0.15,
          lowpass = 2400, highpass = 300, seed = 70}
  local r = random(71)
  for k = 1, 7 do
    s:tone{t = 0.3 + k * 0.08 + r(0, 0.03), dur = 0.04, freq = r(300, 500), glide = r(700, 900), amp = 0.08,
           attack = 0.003, decay = 0.04, sustain = 0, release = 0.03, wave = "sine"}
  end
  s:reverb(0.35, 0.6, 0.2)
end}

-- emptying the bag: a soft rustle, the thump of it landing in the can and
-- the lid knocking shut
sound{name = "audio/sfx/beta_build/trash", seconds = 0.8, peak = -5, rms = LEVEL, draw = function(s)
  s:noise{t = 0, dur = 0.22, amp = 0.16, attack = 0.03, decay = 0.18, sustain = 0.3, release = 0.05,
          lowpass = 5000, highpass = 1500, seed = 80}
  s:noise{t = 0.24, dur = 0.07, amp = 0.4, attack = 0.003, decay = 0.08, sustain = 0, release = 0.05, pink = true,
          lowpass = 700, highpass = 60, seed = 81}
  s:tone{t = 0.24, dur = 0.06, freq = 120, glide = 70, amp = 0.4, attack = 0.002, decay = 0.09, sustain = 0,
         release = 0.05, wave = "sine"}
  s:noise{t = 0.45, dur = 0.02, amp = 0.22, attack = 0.001, decay = 0.02, sustain = 0, release = 0.02,
          lowpass = 3000, highpass = 600, seed = 82}
  s:pluck{t = 0.45, dur = 0.06, note = "B3", amp = 0.2, ring = 0.08, bright = 0.15, release = 0.06}
  s:reverb(0.2, 0.7, 0.15)
end}
