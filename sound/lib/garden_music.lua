-- The garden's music tracks: one calm piece from a description of its key,
-- tempo, chords, tunes and form. Soft pads hold the chords, a plucked bass
-- and a harp walk through them, a lead voice (bell, ocarina or harp) sings
-- the tunes, and the piece ends on its first chord, fading and ringing out.
-- Tracks play once each, one after another, so they do not loop; they are
-- brought to the loudness of the menu's music.
--
--   compose{name = "audio/music/x", bpm = 66, key = "G4", seed = 1,
--     chords = {{root = "G1", pad = {...}, tones = {...}}, ...}, chordBars = 2,
--     tunes = {a = {{degree, beats}, ...}, ...},   -- degree 0 is a rest
--     form = {{bars = 4, harp = "x...", tune = "a", lead = "bell",
--              octave = 0, level = {from, to}, bass = true}, ...},
--     ring = 8, echo = 0.75}
-- A section's level runs from `from` to `to` over its bars (1 when absent);
-- the tunes of a section follow one another and must fill its beats.
local M = include("music")
local G = {}

-- The arpeggio order the harp walks through a chord's four tones.
local ORDER = {1, 2, 3, 4, 3, 2, 4, 3}

local function leadNote(s, kind, t, dur, n, amp, r)
  if kind == "bell" then
    s:bell{t = t, dur = dur, note = n, amp = 0.16 * amp, attack = 0.004, decay = 1.2, sustain = 0.25,
           release = 1.4, ratio = 3.5, index = 1.4, pan = 0.1, lowpass = 5000}
    s:pluck{t = t, dur = dur, note = n - 12, amp = 0.07 * amp, ring = 1.2, bright = 0.4, pan = -0.2}
  elseif kind == "ocarina" then
    -- a breathy round tone: a sine with a slow vibrato, a little noise of
    -- breath at its start
    s:tone{t = t, dur = dur * 0.92, note = n, amp = 0.12 * amp, attack = 0.07, decay = 0.3, sustain = 0.8,
           release = 0.35, wave = "sine", vibrato = {4.6, 0.12}, pan = 0.12}
    s:tone{t = t, dur = dur * 0.92, note = n + 12, amp = 0.018 * amp, attack = 0.09, decay = 0.3, sustain = 0.7,
           release = 0.3, wave = "triangle", lowpass = 2500, pan = 0.12}
    s:noise{t = t, dur = 0.06, amp = 0.012 * amp, attack = 0.03, decay = 0.05, sustain = 0, release = 0.05,
            pink = true, lowpass = 3000, highpass = 800, seed = math.floor(r(1, 1000))}
  else
    s:pluck{t = t, dur = dur, note = n, amp = 0.2 * amp, ring = 2.2, bright = 0.45, pan = 0.15, release = 0.8,
            lowpass = 5000}
  end
end

local function beatsOf(tune)
  local sum = 0
  for k = 1, table.getn(tune) do sum = sum + tune[k][2] end
  return sum
end

function G.compose(d)
  local BEAT = 60 / d.bpm
  local BAR = 4 * BEAT
  local deg = M.pentatonic(note(d.key))
  local chordBars = d.chordBars or 2
  local nChords = table.getn(d.chords)
  local bars = 0
  for k = 1, table.getn(d.form) do bars = bars + d.form[k].bars end
  local ring = d.ring or 8

  for k = 1, table.getn(d.form) do
    local sec = d.form[k]
    local tunes = sec.tune and (type(sec.tune) == "table" and sec.tune or {sec.tune}) or {}
    local beats = 0
    for j = 1, table.getn(tunes) do
      local tune = d.tunes[tunes[j]]
      if not tune then error(d.name .. ": no tune '" .. tunes[j] .. "'") end
      beats = beats + beatsOf(tune)
    end
    if table.getn(tunes) > 0 and beats ~= sec.bars * 4 then
      error(string.format("%s: section %d has %g beats of tune for %d bars", d.name, k, beats, sec.bars))
    end
  end

  sound{name = d.name, seconds = bars * BAR + ring, peak = -3, rms = M.LEVEL, quality = 0.3, draw = function(s)
    local r = random(d.seed)
    local bar = 0
    for k = 1, table.getn(d.form) do
      local sec = d.form[k]
      local from, to = 1, 1
      if sec.level then from, to = sec.level[1], sec.level[2] end
      local last = (k == table.getn(d.form))
      for b = 0, sec.bars - 1 do
        local level = from + (to - from) * (sec.bars > 1 and b / (sec.bars - 1) or 0)
        local t0 = (bar + b) * BAR
        local ch = d.chords[math.mod(math.floor((bar + b) / chordBars), nChords) + 1]
        local final = last and b == sec.bars - 1
        if final then ch = d.chords[1] end
        if math.mod(bar + b, chordBars) == 0 or final then
          -- the chord: held to its end, or ringing out at the close
          local dur = final and BAR or (chordBars * BAR - 0.4)
          for j = 1, 4 do
            s:pad{t = t0, dur = dur, note = ch.pad[j], amp = 0.075 * level, attack = 1.6, decay = 1, sustain = 1,
                  release = final and ring * 0.8 or 2.2, pan = (j - 2.5) * 0.25, detune = 7, lowpass = 2400}
          end
          if sec.bass ~= false then
            s:pluck{t = t0, dur = chordBars * BAR, note = ch.root, amp = 0.34 * level, ring = final and 6 or 4,
                    bright = 0.25, lowpass = 700, release = 1.5}
          end
        elseif sec.bass ~= false then
          s:pluck{t = t0 + 2 * BEAT, dur = BAR, note = note(ch.root) + 12, amp = 0.2 * level, ring = 3,
                  bright = 0.25, lowpass = 900, release = 1}
        end
        if final then
          s:bell{t = t0 + BEAT, dur = BAR, note = deg(1) + 12, amp = 0.1 * level, attack = 0.004, decay = 2,
                 sustain = 0.2, release = ring * 0.7, ratio = 3.5, index = 1.1, pan = 0.1, lowpass = 4000}
        end
        if sec.harp then
          M.steps(sec.harp, t0, BEAT / 4, function(t, step)
            if r() < 0.12 and step > 1 then return end
            local n = ch.tones[ORDER[math.mod(step - 1, 8) + 1]]
            s:pluck{t = t + r(-0.008, 0.008), dur = 1, note = n, amp = (0.15 + r(0, 0.04)) * level, ring = 1.8,
                    bright = 0.55, pan = (math.mod(step, 2) == 0) and 0.35 or -0.35, release = 0.5}
          end)
        end
      end
      -- the section's tunes, one after another
      if sec.tune then
        local tunes = type(sec.tune) == "table" and sec.tune or {sec.tune}
        local t = bar * BAR
        local beatIndex = 0
        for j = 1, table.getn(tunes) do
          local tune = d.tunes[tunes[j]]
          for n = 1, table.getn(tune) do
            local dg, beats = tune[n][1], tune[n][2]
            local level = from + (to - from) * math.min(1, beatIndex / math.max(1, sec.bars * 4 - 1))
            if dg > 0 then
              leadNote(s, sec.lead or "bell", t, beats * BEAT, deg(dg) + 12 * (sec.octave or 0), level, r)
            end
            t = t + beats * BEAT
            beatIndex = beatIndex + beats
          end
        end
      end
      bar = bar + sec.bars
    end
    s:delay(BEAT * (d.echo or 0.75), 0.3, 0.2)
    s:reverb(0.82, 0.5, 1.6)
  end}
end

return G
