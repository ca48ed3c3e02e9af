#pragma once
// Ogg Vorbis files made on the spot for sound tests: a sine tone of a given
// length, rate and channel count, encoded with libvorbisenc. The same
// arguments give the same bytes.
#include <string>

namespace testharness {

std::string EncodeOggTone(double seconds, int sampleRate = 44100, int channels = 2, double frequency = 440.0,
                          float amplitude = 0.5f);

}  // namespace testharness
