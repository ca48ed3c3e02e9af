#pragma once
// Runs sound recipes and writes Ogg Vorbis files.
//
// Besides the shared recipe globals (tools/recipe/RecipeLua.h), a recipe calls
//   sound{name = "audio/sfx/x", seconds = 0.4, loop = false, tail = 6,
//         peak = -2, rms = -12, quality = 0.4, draw = function(s) ... end}
// which synthesises <name>.ogg (stereo, 44100 Hz). A looping sound keeps what
// rings past its end and mixes it into its start, so it loops without a seam.
// The finished sound has no DC offset and its peak is at most `peak` dBFS;
// with `rms` it is brought to that loudness (RMS, dBFS) first, its peaks
// rounded off below `peak` by a soft limiter.
// The sound `s` offers, each voice taking a table of
//   t (start, s), dur (s), freq (Hz) or note ("C4" or a MIDI number),
//   glide (end frequency), amp, pan (-1..1), vibrato = {rate, semitones},
//   lowpass, highpass (Hz), attack, decay, sustain, release:
//   s:tone{..., wave = "sine" | "triangle" | "saw" | "square"}
//   s:pluck{..., ring = seconds to fade, bright = 0..1}
//   s:bell{..., ratio = 3.5, index = 2}
//   s:pad{..., detune = cents}
//   s:noise{..., pink = false, seed = 1}
// and the effects over everything so far:
//   s:delay(seconds, feedback, mix) s:reverb(size, damping, mix)
//   s:lowpass(hz) s:gain(g)
// Globals: note("A4") -> 69, hz(69) -> 440.
#include <string>

#include "tools/recipe/Generator.h"

namespace soundgen {

class Soundgen : public recipe::Generator {
public:
    using recipe::Generator::Generator;
    bool RunRecipeText(const std::string& text, const std::string& chunkName) override;
};

}  // namespace soundgen
