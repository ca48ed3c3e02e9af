-- "Peace", the first of the garden's tracks: G major pentatonic at 66 beats a
-- minute, 40 bars (about 2.5 minutes). The harp opens alone, the bell sings
-- the tune, an ocarina answers, and the bell's slow closing tune fades into
-- the first chord.
local G = include("garden_music")

G.compose{name = "audio/music/music_peace", bpm = 66, key = "G4", seed = 66,
  chords = {
    {root = "G1", pad = {"G3", "B3", "D4", "A4"}, tones = {"D4", "G4", "B4", "D5"}},
    {root = "E2", pad = {"E3", "G3", "B3", "D4"}, tones = {"E4", "G4", "B4", "D5"}},
    {root = "C2", pad = {"E3", "G3", "C4", "D4"}, tones = {"C4", "E4", "G4", "D5"}},
    {root = "D2", pad = {"F#3", "A3", "D4", "E4"}, tones = {"D4", "F#4", "A4", "E5"}},
  },
  tunes = {
    a = {{3, 1.5}, {4, 0.5}, {5, 1}, {4, 1}, {3, 2}, {2, 1}, {1, 1},
         {2, 1.5}, {3, 0.5}, {4, 1}, {5, 1}, {4, 3}, {0, 1},
         {5, 1.5}, {6, 0.5}, {5, 1}, {4, 1}, {3, 2}, {4, 1}, {2, 1},
         {3, 1}, {2, 1}, {1, 1}, {2, 1}, {1, 3}, {0, 1}},
    b = {{4, 2}, {5, 2}, {6, 3}, {5, 1}, {4, 2}, {3, 2}, {2, 4},
         {3, 2}, {4, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 2}, {3, 1}, {2, 1}, {1, 4}},
    c = {{6, 4}, {5, 2}, {4, 2}, {3, 4}, {4, 2}, {2, 2}, {3, 4}, {2, 2}, {0, 2}, {1, 4}, {0, 4}},
  },
  form = {
    {bars = 4, harp = "x...x...x...x...", level = {0.6, 1}},
    {bars = 8, harp = "x.x.x.x.x.x.x.x.", tune = "a", lead = "bell"},
    {bars = 8, harp = "x.x.xx.xx.x.xx.x", tune = "b", lead = "ocarina"},
    {bars = 4, harp = "x...x.x.x...x.x."},
    {bars = 8, harp = "x.x.xx.xx.x.xx.x", tune = "a", lead = "bell"},
    {bars = 8, harp = "x...x...x...x...", tune = "c", lead = "bell", level = {1, 0.3}},
  }}
