-- Helpers for the music recipes: the pentatonic scale, chords and a simple
-- step sequencer over beats.
local M = {}

-- The loudness every music track is brought to (RMS, dBFS). The game plays
-- music and effects through the same volume curve at the same default level,
-- so the music sits well under the effects: a click, a grab or a drop is
-- clearly heard over it, and the small rewarding effects (coins, a payment,
-- the turnstile, a growth step) stand out.
M.LEVEL = -21.5

-- The major pentatonic scale from a root (MIDI number): degree 1 is the root;
-- degrees run on into higher and lower octaves.
function M.pentatonic(root)
  local steps = {0, 2, 4, 7, 9}
  return function(degree)
    local d = degree - 1
    local octave = math.floor(d / 5)
    return root + octave * 12 + steps[d - octave * 5 + 1]
  end
end

-- Calls fn(time, step) for each step of a pattern string where "x" marks a
-- hit and "." a rest, one step per `stepLen` seconds from `start`.
function M.steps(pattern, start, stepLen, fn)
  for k = 1, string.len(pattern) do
    if string.sub(pattern, k, k) == "x" then fn(start + (k - 1) * stepLen, k) end
  end
end

return M
