// Feeds arbitrary bytes to the PNG decoder through the file layer. A decode
// either fails or hands out a buffer of the promised shape.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/TMemoryFile.h"
#include "tests/fuzz/ImageFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterMemoryFile("fuzz.img", data, uint32_t(size));
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, side = 0;
    bool alpha = false;
    const bool ok = DecodePng("fuzz.img", &pixels, &width, &height, &side, nullptr, &alpha);
    return CheckDecodedImage(ok, pixels, width, height, side);
}
