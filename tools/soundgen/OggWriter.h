#pragma once
// Ogg Vorbis encoding of the generated sounds (libvorbisenc, variable bit
// rate). The same samples give the same bytes: the stream serial is fixed and
// no time or encoder comment is written.
#include <string>
#include <vector>

namespace soundgen {

// Interleaved stereo samples (-1..1) at 44100 Hz to an Ogg Vorbis file image.
// quality: libvorbisenc's VBR quality (-0.1 .. 1). False on failure.
bool EncodeOgg(const std::vector<float>& stereo, double quality, std::string& out);

// Decodes an Ogg Vorbis file image to interleaved samples (tests and checks).
bool DecodeOgg(const std::string& data, std::vector<float>& samples, int& channels, long& rate);

}  // namespace soundgen
