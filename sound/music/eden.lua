-- "Eden", the second of the garden's tracks: F major pentatonic at 60 beats a
-- minute, 36 bars (about 2.5 minutes). An ocarina sings over the harp, the
-- harp takes the tune in the middle with a livelier line, and a bell closes,
-- fading into the first chord.
local G = include("garden_music")

G.compose{name = "audio/music/eden", bpm = 60, key = "F4", seed = 60, echo = 0.5,
  chords = {
    {root = "F1", pad = {"C3", "F3", "A3", "G4"}, tones = {"C4", "F4", "A4", "C5"}},
    {root = "D2", pad = {"D3", "A3", "C4", "F4"}, tones = {"D4", "F4", "A4", "C5"}},
    {root = "Bb1", pad = {"D3", "F3", "Bb3", "C4"}, tones = {"D4", "F4", "Bb4", "C5"}},
    {root = "C2", pad = {"E3", "G3", "C4", "D4"}, tones = {"C4", "E4", "G4", "D5"}},
  },
  tunes = {
    a = {{3, 2}, {4, 1}, {5, 1}, {4, 3}, {3, 1}, {2, 2}, {3, 1}, {1, 1}, {2, 4},
         {3, 2}, {5, 1}, {6, 1}, {5, 3}, {4, 1}, {3, 2}, {2, 1}, {3, 1}, {1, 4}},
    b = {{6, 0.5}, {5, 0.5}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {6, 1}, {5, 1},
         {4, 0.5}, {5, 0.5}, {6, 1}, {5, 1}, {4, 1}, {3, 3}, {0, 1},
         {4, 0.5}, {3, 0.5}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {4, 1}, {3, 1},
         {2, 1}, {3, 1}, {2, 1}, {1, 1}, {1, 3}, {0, 1}},
    c = {{5, 4}, {4, 2}, {3, 2}, {2, 3}, {3, 1}, {1, 4}, {3, 4}, {2, 2}, {1, 2}, {1, 4}, {0, 4}},
  },
  form = {
    {bars = 4, harp = "x.......x.......", level = {0.5, 1}},
    {bars = 8, harp = "x...x.x.x...x.x.", tune = "a", lead = "ocarina"},
    {bars = 8, harp = "x.x.x.x.x.x.x.x.", tune = "b", lead = "harp"},
    {bars = 8, harp = "x.x.xx.xx.x.xx.x", tune = "a", lead = "ocarina"},
    {bars = 8, harp = "x...x...x...x...", tune = "c", lead = "bell", level = {1, 0.3}},
  }}
