#pragma once
// Sound data sources: 16-bit signed little-endian interleaved PCM at any
// byte offset, with the format and the length. Ogg Vorbis is the one format:
// TOggDataSource decodes it with vorbisfile, from the open file (streamed)
// or from a copy of the compressed file in memory; TMemDataSource holds a
// whole sound already decoded. Builders are registered by file extension.
#include <cstdint>
#include <memory>

#include "engine/foundation/TString.h"

struct OggVorbis_File;

class TSoundDataSource {
public:
    TSoundDataSource() = default;
    virtual ~TSoundDataSource() = default;
    TSoundDataSource(const TSoundDataSource&) = delete;
    TSoundDataSource& operator=(const TSoundDataSource&) = delete;

    // Copies up to count bytes from the byte offset; returns how many.
    virtual uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) = 0;
    virtual uint64_t GetByteSize() = 0;
    virtual uint32_t GetSampleRate() = 0;
    virtual int32_t GetChannels() = 0;
    virtual double GetDuration() = 0;
};

class TOggDataSource : public TSoundDataSource {
public:
    TOggDataSource() = default;
    ~TOggDataSource() override;

    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override;
    uint64_t GetByteSize() override { return mByteSize; }
    uint32_t GetSampleRate() override { return mSampleRate; }
    int32_t GetChannels() override { return mChannels; }
    double GetDuration() override { return mDuration; }
    // Opens the file under the name, else the name + ".ogg": streamed from
    // the file, or else from a copy of the compressed bytes in memory. False
    // when no file opens ("OGG file could not be opened" is logged when one
    // opened but holds no Ogg Vorbis stream).
    virtual bool Open(TString name, bool stream);

private:
    uint32_t mSampleRate = 0;
    int32_t mChannels = 0;
    double mDuration = 0.0;
    uint64_t mByteSize = 0;
    OggVorbis_File* mDecoder = nullptr;
    uint32_t mPosition = 0;
};

class TMemDataSource : public TSoundDataSource {
public:
    // Decodes the whole source into memory; the source is released after.
    explicit TMemDataSource(std::shared_ptr<TSoundDataSource> source);
    ~TMemDataSource() override;

    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override;
    uint64_t GetByteSize() override { return mByteSize; }
    uint32_t GetSampleRate() override { return mSampleRate; }
    int32_t GetChannels() override { return mChannels; }
    double GetDuration() override { return mDuration; }

private:
    uint8_t* mData = nullptr;
    uint32_t mByteSize = 0;
    int32_t mChannels = 0;
    uint32_t mSampleRate = 0;
    double mDuration = 0.0;
};

class TSoundDataSourceBuilder {
public:
    virtual ~TSoundDataSourceBuilder() = default;
    // Empty on failure.
    virtual std::shared_ptr<TSoundDataSource> Build(TString name, bool stream) = 0;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
public:
    // Streamed on demand; otherwise sounds under 2 seconds (all of them with
    // the setting "keepogguncompressed") are decoded into memory and longer
    // ones decode from their compressed bytes in memory.
    std::shared_ptr<TSoundDataSource> Build(TString name, bool stream) override;
    // Registers the one Ogg builder under "ogg".
    static void Register();
};

// Process-wide, never emptied; the builder must outlive the process's use.
void RegisterSoundDataSourceBuilder(TString extension, TSoundDataSourceBuilder* builder);
// The builder of the name's extension, else the first registered extension
// (in map order) for which name + "." + extension exists; empty when none
// applies or the file cannot be opened.
std::shared_ptr<TSoundDataSource> CreateSoundDataSource(TString name, bool stream);
