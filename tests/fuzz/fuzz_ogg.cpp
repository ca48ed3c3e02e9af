// Feeds damaged Ogg Vorbis files to the sound data sources, streamed and
// decoded into memory: the input as a whole file, then a valid file with the
// input's bytes written over it (and cut short) so that damage also reaches
// past the headers. Every source that opens is read at several offsets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/TMemoryFile.h"
#include "engine/media/TSoundDataSource.h"
#include "tests/harness/OggFixture.h"

namespace {

std::string gValid;

void Exercise(const std::string& bytes) {
    static const char kEmpty = 0;
    RegisterMemoryFile("fuzz.ogg", bytes.empty() ? &kEmpty : bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (bool stream : {false, true}) {
        std::shared_ptr<TSoundDataSource> source = CreateSoundDataSource("fuzz.ogg", stream);
        if (!source) continue;
        uint8_t chunk[4096];
        uint64_t size = source->GetByteSize();
        for (uint64_t offset : {uint64_t(0), size / 2, size, size + 8, uint64_t(6)})
            source->Read(chunk, static_cast<uint32_t>(offset), sizeof chunk);
        for (uint32_t offset = 0; offset < 65536 && offset < size; offset += sizeof chunk)
            source->Read(chunk, offset, sizeof chunk);
        source->GetDuration();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gValid = testharness::EncodeOggTone(0.25, 22050, 1);
    TOggDataSourceBuilder::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Exercise(std::string(reinterpret_cast<const char*>(data), size));
    if (size == 0) return 0;
    std::string damaged = gValid;
    // The first byte may cut the file; then (position, value) triples.
    if (data[0] < 64) damaged.resize(damaged.size() * data[0] / 64);
    for (size_t i = 1; i + 2 < size && !damaged.empty(); i += 3) {
        size_t position = (size_t(data[i]) | size_t(data[i + 1]) << 8) * damaged.size() / 65536;
        damaged[position] = static_cast<char>(data[i + 2]);
    }
    Exercise(damaged);
    return 0;
}
