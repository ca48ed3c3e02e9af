-- "Loving Zen", the main menu's music: a calm garden loop in D major
-- pentatonic at 72 beats a minute, 28 bars (about 93 s). Soft pads hold the
-- chords, a plucked harp walks through them, a bell sings the tune in the
-- middle, and everything rings on through a gentle echo and a warm room.
-- It is rendered as a loop: what rings past the end sounds at the start.
local M = include("music")

local BPM = 72
local BEAT = 60 / BPM
local BAR = 4 * BEAT
local BARS = 28
local deg = M.pentatonic(note("D4"))

-- Two bars per chord: D, Bm, G, A (as open, pentatonic-friendly voicings).
local chords = {
  {root = "D2", pad = {"A3", "D4", "F#4", "E5"}, tones = {"D4", "F#4", "A4", "E5"}},
  {root = "B1", pad = {"F#3", "B3", "D4", "A4"}, tones = {"B3", "D4", "F#4", "A4"}},
  {root = "G1", pad = {"D3", "B3", "D4", "F#4"}, tones = {"B3", "D4", "F#4", "B4"}},
  {root = "A1", pad = {"E3", "A3", "D4", "E4"}, tones = {"A3", "D4", "E4", "A4"}},
}

-- The tune, as (pentatonic degree above D4, beats); 0 is a rest. Eight bars,
-- played twice, the second time an octave-bright variation at the end.
local tune = {
  {8, 1.5}, {7, 0.5}, {6, 1}, {5, 1},   {4, 2}, {5, 1}, {6, 1},
  {7, 1.5}, {8, 0.5}, {9, 1}, {8, 1},   {7, 3}, {0, 1},
  {6, 1.5}, {7, 0.5}, {8, 1}, {6, 1},   {5, 2}, {4, 1}, {3, 1},
  {4, 1}, {5, 1}, {4, 1}, {2, 1},       {1, 3}, {0, 1},
}

sound{name = "audio/music/loving_zen", seconds = BARS * BAR, loop = true, tail = 9, peak = -3, rms = M.LEVEL, quality = 0.3,
  draw = function(s)
    local r = random(72)
    for bar = 0, BARS - 1 do
      local ch = chords[math.mod(math.floor(bar / 2), 4) + 1]
      local t0 = bar * BAR
      if math.mod(bar, 2) == 0 then
        for k = 1, 4 do
          s:pad{t = t0, dur = 2 * BAR - 0.4, note = ch.pad[k], amp = 0.075, attack = 1.6, decay = 1, sustain = 1,
                release = 2.2, pan = (k - 2.5) * 0.25, detune = 7, lowpass = 2400}
        end
        s:pluck{t = t0, dur = 2 * BAR, note = ch.root, amp = 0.34, ring = 4, bright = 0.25, lowpass = 700,
                release = 1.5}
      else
        s:pluck{t = t0 + 2 * BEAT, dur = BAR, note = note(ch.root) + 12, amp = 0.2, ring = 3, bright = 0.25,
                lowpass = 900, release = 1}
      end
      -- the harp walks the chord in eighths, leaving a few gaps; it rests in
      -- the first bars so the loop opens gently
      local pattern = (bar < 2 or bar >= BARS - 2) and "x...x...x...x..." or "x.x.xx.xx.x.xx.x"
      M.steps(pattern, t0, BEAT / 4, function(t, k)
        if r() < 0.12 and k > 1 then return end
        local order = {1, 2, 3, 4, 3, 2, 4, 3}
        local n = ch.tones[order[math.mod(k - 1, 8) + 1]]
        s:pluck{t = t + r(-0.008, 0.008), dur = 1, note = n, amp = 0.15 + r(0, 0.04), ring = 1.8, bright = 0.55,
                pan = (math.mod(k, 2) == 0) and 0.35 or -0.35, release = 0.5}
      end)
    end
    -- the bell tune over bars 8..23
    for pass = 0, 1 do
      local t = (8 + pass * 8) * BAR
      for k = 1, table.getn(tune) do
        local d, beats = tune[k][1], tune[k][2]
        if d > 0 then
          local n = deg(d)
          if pass == 1 and k >= 21 then n = n + 12 end
          s:bell{t = t, dur = beats * BEAT, note = n, amp = 0.16, attack = 0.004, decay = 1.2, sustain = 0.25,
                 release = 1.4, ratio = 3.5, index = 1.4, pan = 0.1, lowpass = 5000}
          s:pluck{t = t, dur = beats * BEAT, note = n - 12, amp = 0.07, ring = 1.2, bright = 0.4, pan = -0.2}
        end
        t = t + beats * BEAT
      end
    end
    s:delay(BEAT * 0.75, 0.32, 0.22)
    s:reverb(0.82, 0.5, 1.6)
  end}
