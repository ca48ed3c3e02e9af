/*
 * Parses a packed ".anm" animation description from memory into TAnimationData and supplies the
 * fallback script. A file-local reader hands out little-endian integers, floats and
 * length-prefixed strings. Once any read would pass the end, the reader stays failed, so ReadAnm
 * can read a whole group of fields and check Ok() once afterwards. ReadAnm takes the sections in a
 * fixed order: the ANIM header, the IMGN image section, the FRMS frames with their anchors, then
 * an optional SCRP script. MakeDefaultScript fills the script when that last section is absent.
 */
#include "engine/media/TAnimationData.h"

#include <cstring>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TLog.h"

namespace {

// Little-endian reads that never pass the end of the data; the first short
// read marks the whole reader failed.
class AnmReader {
public:
    AnmReader(const unsigned char* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    bool Ok() const { return mOk; }
    // After a failure this reports 0, so any later Count of one or more records fails too.
    size_t Left() const { return mOk ? mSize - mPos : 0; }

    // The 4 bytes are consumed even when they differ. False can mean a mismatch or a short read,
    // and callers tell the two apart with Ok().
    bool Tag(const char tag[4]) {
        if (!Need(4)) return false;
        const bool same = std::memcmp(mBytes + mPos, tag, 4) == 0;
        mPos += 4;
        return same;
    }
    int32_t Int() {
        if (!Need(4)) return 0;
        const uint32_t v = ReadLE32(mBytes + mPos);
        mPos += 4;
        return int32_t(v);
    }
    float Float() {
        const int32_t bits = Int();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    TString String() {
        const int32_t n = Int();
        // A length below 1 gives an empty string after only its 4 length bytes are consumed. A
        // length longer than the rest of the data fails the reader.
        if (n < 1 || !Need(size_t(n))) return TString();
        TString s(reinterpret_cast<const char*>(mBytes + mPos), n);
        mPos += size_t(n);
        return s;
    }
    // A count of records of at least minSize bytes each: negative counts
    // are none; more than the remaining bytes can hold fails the reader.
    int32_t Count(size_t minSize) {
        const int32_t n = Int();
        if (n <= 0) return 0;
        // Dividing instead of multiplying keeps n * minSize from overflowing. Example: 100 bytes
        // left and minSize 56 allow 1 record, so a count of 2 fails.
        if (size_t(n) > Left() / minSize) mOk = false;
        return mOk ? n : 0;
    }

private:
    bool Need(size_t n) {
        // mPos only advances after Need succeeded, so mSize - mPos cannot wrap below zero.
        if (!mOk || mSize - mPos < n) mOk = false;
        return mOk;
    }

    const unsigned char* mBytes;
    size_t mSize;
    size_t mPos = 0;
    bool mOk = true;
};

// Smallest sizes a frame and an anchor take in the file.
constexpr size_t kMinFrameSize = 6 * 4 + 6 * 4 + 4 + 4;
// Two ints plus the name's length word.
constexpr size_t kMinAnchorSize = 3 * 4;

}  // namespace

bool TAnimationData::ReadAnm(const unsigned char* bytes, size_t size, const char* fileName) {
    AnmReader in(bytes, size);
    auto refuse = [&](const char* why) {
        Log("TAnimatedTexture::LoadAnm: %s: %s", fileName, why);
        return false;
    };
    if (!in.Tag("ANIM")) return refuse("not an animation file");
    // The second header word is read and not kept.
    in.Int();
    const int32_t version = in.Int();
    sequenceName = in.String();
    source = in.String();
    if (!in.Tag("IMGN")) return refuse(in.Ok() ? "no image section" : "file ends early");
    imageRegX = in.Int();
    imageRegY = in.Int();
    imageWidth = in.Int();
    imageHeight = in.Int();
    if (version == 1)
        for (int i = 0; i < 4; ++i) in.Float();
    imageName = in.String();
    maskName = in.String();
    if (!in.Tag("FRMS")) return refuse(in.Ok() ? "no frame section" : "file ends early");
    // The count is checked against the remaining bytes before resize, so a huge count cannot
    // allocate a huge vector.
    const int32_t count = in.Count(kMinFrameSize);
    if (!in.Ok()) return refuse("frame count larger than the file");
    frames.clear();
    frames.resize(size_t(count));
    maxFrameWidth = maxFrameHeight = 0;
    for (TAnimationFrame& f : frames) {
        f.regX = in.Int();
        f.regY = in.Int();
        f.x = in.Int();
        f.y = in.Int();
        f.width = in.Int();
        f.height = in.Int();
        f.alpha = version >= 2 ? in.Float() : 1.0f;
        f.a = in.Float();
        f.b = in.Float();
        f.c = in.Float();
        f.d = in.Float();
        f.tx = in.Float();
        f.ty = in.Float();
        f.name = in.String();
        const int32_t anchors = in.Count(kMinAnchorSize);
        // Breaking leaves later frames at their defaults, but the check after the loop clears
        // every frame anyway.
        if (!in.Ok()) break;
        f.anchors.resize(size_t(anchors));
        for (TFrameAnchor& anchor : f.anchors) {
            anchor.x = in.Int();
            anchor.y = in.Int();
            anchor.name = in.String();
        }
        if (!in.Ok()) break;
        // The maxima only take frames whose anchors were read completely.
        if (f.width > maxFrameWidth) maxFrameWidth = f.width;
        if (f.height > maxFrameHeight) maxFrameHeight = f.height;
    }
    if (!in.Ok()) {
        frames.clear();
        return refuse("file ends inside the frames");
    }
    // Testing Left() first stops Tag from failing the reader when the file ends right after the
    // frames. Both that case and a different tag get the default script.
    if (in.Left() < 4 || !in.Tag("SCRP")) {
        MakeDefaultScript();
        return true;
    }
    script = in.String();
    // On this failure the frames and image fields stay filled, but false is returned.
    if (!in.Ok()) return refuse("script cut short");
    return true;
}

void TAnimationData::MakeDefaultScript() {
    // Frame numbers are 1-based. Example: three frames give "function DoAnim()\n    delay(60);\n
    // frames{1,2,3};\nend\n". With no frames, the frames line is left out.
    TString text = "function DoAnim()\n    delay(60);\n";
    if (!frames.empty()) {
        text += "    frames{";
        for (size_t i = 0; i < frames.size(); ++i) text += TString::Format(i ? ",%zu" : "%zu", i + 1);
        text += "};\n";
    }
    text += "end\n";
    script = text;
}

const TAnimationFrame* TAnimationData::CurrentFrame() const {
    // Index -1 and any index past the frames give null.
    if (currentFrame < 0 || currentFrame >= GetFrameCount()) return nullptr;
    return &frames[size_t(currentFrame)];
}
