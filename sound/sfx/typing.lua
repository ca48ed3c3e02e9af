-- Four soft typing taps (a wooden key), a little different in pitch and body
-- so typed text does not sound like a machine gun.
local taps = {{1500, 0.9}, {1320, 1.0}, {1700, 0.85}, {1420, 0.95}}
for k = 1, 4 do
  local f, a = taps[k][1], taps[k][2]
  sound{name = string.format("audio/sfx/sfx_typing_%02d", k), seconds = 0.12, peak = -3, rms = -15, draw = function(s)
    s:noise{t = 0, dur = 0.004, amp = 0.3 * a, attack = 0.0005, decay = 0.004, sustain = 0, release = 0.01,
            highpass = 1800, lowpass = 7000, seed = k}
    s:tone{t = 0, dur = 0.01, freq = f, glide = f * 0.85, amp = 0.22 * a, attack = 0.0008, decay = 0.03, sustain = 0,
           release = 0.02}
    s:tone{t = 0, dur = 0.01, freq = f * 0.31, amp = 0.18 * a, attack = 0.001, decay = 0.04, sustain = 0,
           release = 0.02}
  end}
end
