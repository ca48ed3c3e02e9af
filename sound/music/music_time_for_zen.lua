-- "Time for Zen", the third of the garden's tracks: A major pentatonic at 56
-- beats a minute, 32 bars (about 2.3 minutes), the slowest and sparest: long
-- bell notes over pads, an ocarina in the middle, a short bell coda fading
-- into the first chord.
local G = include("garden_music")

G.compose{name = "audio/music/music_time_for_zen", bpm = 56, key = "A4", seed = 56, ring = 10,
  chords = {
    {root = "A1", pad = {"E3", "A3", "C#4", "B4"}, tones = {"A3", "C#4", "E4", "B4"}},
    {root = "F#1", pad = {"C#3", "F#3", "A3", "E4"}, tones = {"F#3", "A3", "C#4", "E4"}},
    {root = "D2", pad = {"F#3", "A3", "D4", "E4"}, tones = {"D4", "F#4", "A4", "E5"}},
    {root = "E2", pad = {"B2", "E3", "A3", "B3"}, tones = {"E4", "A4", "B4", "E5"}},
  },
  tunes = {
    a = {{1, 2}, {2, 1}, {3, 1}, {4, 4}, {5, 2}, {4, 1}, {3, 1}, {2, 4},
         {3, 2}, {2, 1}, {1, 1}, {2, 2}, {4, 2}, {3, 3}, {2, 1}, {1, 4}},
    b = {{4, 3}, {5, 1}, {6, 4}, {5, 2}, {4, 2}, {3, 4}, {2, 3}, {3, 1},
         {4, 2}, {3, 2}, {2, 2}, {1, 2}, {2, 4}},
    c = {{3, 4}, {2, 2}, {1, 2}, {1, 4}, {0, 4}},
  },
  form = {
    {bars = 4, harp = "x.......x.......", level = {0.5, 1}},
    {bars = 8, harp = "x...x...x...x...", tune = "a", lead = "bell"},
    {bars = 8, harp = "x.x.x...x.x.x...", tune = "b", lead = "ocarina"},
    {bars = 8, harp = "x.x.xx.xx.x.xx.x", tune = "a", lead = "bell"},
    {bars = 4, harp = "x...x...x...x...", tune = "c", lead = "bell", level = {0.9, 0.3}},
  }}
