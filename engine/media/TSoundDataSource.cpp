/*
 * Turns sound files into 16-bit PCM data sources read by byte offset under the sound lock.
 * Builders are kept in a map by extension. CreateSoundDataSource takes the builder for the name's
 * extension, or else the first registered extension whose file exists. The ogg builder decodes
 * with libvorbisfile, either streaming from the engine file or from a copy of the whole compressed
 * file in memory, through two sets of callbacks. For in-memory loads, short sounds, or all sounds
 * when "keepogguncompressed" is enabled, are fully decoded into a TMemDataSource.
 */
#include "engine/media/TSoundDataSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TSoundManager.h"

namespace {

// Consecutive holes in the data that a read skips before it gives up.
constexpr int kMaxHoles = 64;

// --- decoding straight from an open engine file ---

size_t FileReadCallback(void* destination, size_t size, size_t count, void* data) {
    auto* file = static_cast<TFile*>(data);
    if (size == 0 || count == 0) return 0;
    // Caps the request to a multiple of size that fits an int. For example, size 4 and count 10
    // ask for 40 bytes.
    size_t want = std::min<size_t>(size * count, INT_MAX / size * size);
    int got = FileRead(file, destination, static_cast<int>(want));
    if (got <= 0) return 0;
    // A partial element is read again next time.
    size_t partial = size_t(got) % size;
    // For example, 10 bytes read with size 4 give 2 elements, and the file steps back 2 bytes.
    if (partial) FileSeek(file, -static_cast<int>(partial), kSeekCurrent);
    return size_t(got) / size;
}

int FileSeekCallback(void* data, ogg_int64_t offset, int whence) {
    // FileSeek takes an int, so offsets beyond that range are refused.
    if (offset < INT_MIN || offset > INT_MAX) return -1;
    // An unknown whence is treated as seeking from the start.
    int origin = whence == SEEK_CUR ? kSeekCurrent : whence == SEEK_END ? kSeekEnd : kSeekStart;
    return FileSeek(static_cast<TFile*>(data), static_cast<int>(offset), origin) == 0 ? 0 : -1;
}

int FileCloseCallback(void* data) {
    // Once the decoder is open, clearing it closes the engine file through this call.
    FileClose(static_cast<TFile*>(data));
    return 0;
}

long FileTellCallback(void* data) { return FileTell(static_cast<TFile*>(data)); }

const ov_callbacks kFileCallbacks = {FileReadCallback, FileSeekCallback, FileCloseCallback, FileTellCallback};

// --- decoding from the compressed file's bytes in memory ---

struct CompressedImage {
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};

void FreeImage(CompressedImage* image) {
    std::free(image->bytes);
    delete image;
}

size_t ImageReadCallback(void* destination, size_t size, size_t count, void* data) {
    auto* image = static_cast<CompressedImage*>(data);
    if (size == 0) return 0;
    size_t left = size_t(image->size - image->position);
    // Only whole elements are copied.
    size_t n = std::min(size * count, left / size * size);
    if (n == 0) return 0;  // an empty file has no bytes to copy from
    std::memcpy(destination, image->bytes + image->position, n);
    image->position += static_cast<int32_t>(n);
    return n / size;
}

int ImageSeekCallback(void* data, ogg_int64_t offset, int whence) {
    auto* image = static_cast<CompressedImage*>(data);
    ogg_int64_t position;
    switch (whence) {
        case SEEK_SET:
            position = offset;
            break;
        case SEEK_CUR:
            position = image->position + offset;
            break;
        case SEEK_END:
            position = image->size + offset;
            break;
        default:
            return -1;
    }
    // Out-of-range seeks are clamped to [0, size] instead of failing.
    image->position = static_cast<int32_t>(std::clamp<ogg_int64_t>(position, 0, image->size));
    return 0;
}

int ImageCloseCallback(void* data) {
    FreeImage(static_cast<CompressedImage*>(data));
    return 0;
}

long ImageTellCallback(void* data) { return static_cast<CompressedImage*>(data)->position; }

const ov_callbacks kImageCallbacks = {ImageReadCallback, ImageSeekCallback, ImageCloseCallback, ImageTellCallback};

std::map<TString, TSoundDataSourceBuilder*>& Builders() {
    // The map is built on first use, so builders registered during static initialisation find it
    // ready.
    static std::map<TString, TSoundDataSourceBuilder*> builders;
    return builders;
}

}  // namespace

// --- TOggDataSource ---

TOggDataSource::~TOggDataSource() {
    if (mDecoder) {
        ov_clear(mDecoder);  // closes the file or frees the image
        std::free(mDecoder);
    }
}

bool TOggDataSource::Open(TString name, bool stream) {
    // A second Open on the same source is refused.
    if (mDecoder) return false;  // a source opens once
    TFile* file = FileOpen(name.CStr(), kFileReadBinary);
    // The bare name is tried first, then the name with ".ogg" appended.
    if (file == nullptr) file = FileOpen((name + ".ogg").CStr(), kFileReadBinary);
    if (file == nullptr) return false;

    auto* decoder = static_cast<OggVorbis_File*>(std::calloc(1, sizeof(OggVorbis_File)));
    CompressedImage* image = nullptr;
    int result = -1;
    if (decoder == nullptr) {
        // Reported below like any other failure to open.
    } else if (stream) {
        result = ov_open_callbacks(file, decoder, nullptr, 0, kFileCallbacks);
    } else {
        image = new CompressedImage;
        FileSeek(file, 0, kSeekEnd);
        // When the size is not positive or malloc fails, the image stays empty, and opening it
        // fails below.
        int size = FileTell(file);
        FileSeek(file, 0, kSeekStart);
        if (size > 0) image->bytes = static_cast<uint8_t*>(std::malloc(size_t(size)));
        if (image->bytes) image->size = std::max(0, FileRead(file, image->bytes, size));
        // From here the engine file is closed; only the image holds the data.
        FileClose(file);
        file = nullptr;
        result = ov_open_callbacks(image, decoder, nullptr, 0, kImageCallbacks);
    }
    if (result != 0) {
        // A failed open leaves its data source to the caller.
        Log("OGG file could not be opened");
        // On failure libvorbisfile has not taken the file or image, so both are released here.
        std::free(decoder);
        if (file) FileClose(file);
        if (image) FreeImage(image);
        return false;
    }

    mDecoder = decoder;
    vorbis_info* info = ov_info(decoder, -1);
    // The rate is clamped to 32 bits; a missing or non-positive rate gives 0.
    mSampleRate = info && info->rate > 0 ? static_cast<uint32_t>(std::min<long>(info->rate, UINT32_MAX)) : 0;
    mChannels = info && info->channels > 0 ? info->channels : 0;
    double total = ov_time_total(decoder, -1);
    mDuration = total > 0 ? total : 0.0;
    ogg_int64_t samples = ov_pcm_total(decoder, -1);
    // The size is samples × channels × 2 bytes. For example, 44100 stereo samples give 176400
    // bytes.
    mByteSize = samples > 0 ? uint64_t(samples) * uint64_t(mChannels) * 2u : 0;
    ov_pcm_seek(decoder, 0);
    mPosition = 0;
    return true;
}

uint32_t TOggDataSource::Read(uint8_t* destination, uint32_t offset, uint32_t count) {
    TSoundLock lock;
    if (mDecoder == nullptr || count == 0) return 0;
    // A byte offset is converted to a sample frame. For example, offset 8000 in stereo seeks to
    // frame 2000.
    if (offset != mPosition) {
        mPosition = offset;
        if (mChannels > 0) ov_pcm_seek(mDecoder, offset / (uint32_t(mChannels) * 2u));
    }
    uint32_t delivered = 0;
    int holes = 0;
    while (delivered < count) {
        // Each request is capped at 2^30 bytes so that it fits ov_read's int length.
        int want = static_cast<int>(std::min<uint32_t>(count - delivered, 1u << 30));
        int section = 0;
        // The arguments ask for little-endian, 2-byte, signed samples.
        long got = ov_read(mDecoder, reinterpret_cast<char*>(destination + delivered), want, 0, 2, 1, &section);
        // A hole in the data is skipped; an error counts as the end. Neither
        // delivers bytes.
        if (got == OV_HOLE && ++holes < kMaxHoles) continue;
        if (got <= 0) break;
        holes = 0;
        delivered += static_cast<uint32_t>(got);
    }
    mPosition += delivered;
    return delivered;
}

// --- TMemDataSource ---

TMemDataSource::TMemDataSource(std::shared_ptr<TSoundDataSource> source)
    : mChannels(source->GetChannels()), mSampleRate(source->GetSampleRate()), mDuration(source->GetDuration()) {
    // The size is the file's claim: memory grows with what really decodes,
    // so a damaged header cannot ask for gigabytes up front.
    const uint32_t claimed = static_cast<uint32_t>(source->GetByteSize());
    // Capacity doubles from 1 MiB steps up to the claim. For example, a 5 MiB claim grows through
    // 1, 2 and 4 MiB to 5 MiB.
    constexpr uint32_t kStep = 1u << 20;
    uint32_t capacity = 0;
    while (mByteSize < claimed) {
        if (mByteSize == capacity) {
            uint32_t grown = capacity + std::min(claimed - capacity, std::max(capacity, kStep));
            auto* bigger = static_cast<uint8_t*>(std::realloc(mData, grown));
            // On failure the bytes already decoded are kept and the buffer stays valid.
            if (bigger == nullptr) {
                Log("Sound data of %u bytes does not fit in memory", claimed);
                break;
            }
            mData = bigger;
            capacity = grown;
        }
        // The source's position already equals mByteSize, so each read continues without seeking.
        uint32_t got = source->Read(mData + mByteSize, mByteSize, capacity - mByteSize);
        if (got == 0) break;  // a source that ends early gives a shorter sound
        mByteSize += got;
    }
}

TMemDataSource::~TMemDataSource() { std::free(mData); }

uint32_t TMemDataSource::Read(uint8_t* destination, uint32_t offset, uint32_t count) {
    TSoundLock lock;
    // An offset at or past the end returns 0 bytes.
    if (offset >= mByteSize) return 0;
    uint32_t n = std::min(count, mByteSize - offset);
    std::memcpy(destination, mData + offset, n);
    return n;
}

// --- builders ---

std::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Build(TString name, bool stream) {
    auto ogg = std::make_shared<TOggDataSource>();
    if (!ogg->Open(name, stream)) return nullptr;
    // Streaming requests always keep the ogg source.
    if (stream) return ogg;
    // Sounds under 2 s, or every sound when the setting is on, are decoded whole into memory.
    if (ogg->GetDuration() < 2.0 || IsEnabled(Setting("keepogguncompressed")))
        return std::make_shared<TMemDataSource>(ogg);
    return ogg;
}

void TOggDataSourceBuilder::Register() {
    // The builder is static, so the map's raw pointer stays valid for the program's life.
    static TOggDataSourceBuilder builder;
    RegisterSoundDataSourceBuilder("ogg", &builder);
}

void RegisterSoundDataSourceBuilder(TString extension, TSoundDataSourceBuilder* builder) {
    // Registering an extension again replaces its builder.
    Builders()[extension] = builder;
}

std::shared_ptr<TSoundDataSource> CreateSoundDataSource(TString name, bool stream) {
    int dot = name.FindChar('.', TString::kBackwards);
    int slash = name.FindChar('/', TString::kBackwards);
    // A dot counts only after the last slash, so "v1.2/boom" has no extension.
    if (dot >= 0 && dot > slash) {
        auto it = Builders().find(name.Substring(dot + 1));
        if (it != Builders().end()) return it->second->Build(name, stream);
    }
    // Probing follows the map's key order, and the first existing file wins.
    for (const auto& [extension, builder] : Builders())
        if (FileExists((name + "." + extension).CStr())) return builder->Build(name, stream);
    return nullptr;
}
