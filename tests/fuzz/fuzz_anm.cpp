// Feeds arbitrary bytes to the packed animation reader. An accepted file
// holds frames whose anchors and names were all inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/media/TAnimationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TAnimationData animation;
    if (!animation.ReadAnm(data, size, "fuzz.anm")) return 0;
    size_t bytes = 0;
    for (const TAnimationFrame& f : animation.frames) {
        bytes += size_t(f.name.Length()) + f.anchors.size() * 12;
        for (const TFrameAnchor& a : f.anchors) bytes += size_t(a.name.Length());
    }
    if (bytes > size) std::abort();
    return 0;
}
