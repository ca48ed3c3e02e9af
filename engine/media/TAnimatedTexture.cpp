/*
 * Loads an animation description, either XML or the binary .anm format, that names a sheet image,
 * an optional mask and a list of frame rectangles with registration points, transforms, alpha and
 * anchors. It then loads the image into texture data and draws one frame of the sheet at a time.
 * Get caches each animation in the asset manager under a name:image:mask key. Construction,
 * LoadDescription and LoadImage must run in that order, because the image paths are built from the
 * directory and names that the description sets. Draw, GetWidth and GetHeight all read the frame
 * that SetCurrentFrame last chose.
 */
#include "engine/media/TAnimatedTexture.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TTextureData.h"

namespace {

void AnimatedTextureClassTag() {}

TString Attribute(const TXmlNode* node, const char* name) {
    TString value;
    node->GetAttribute(value, name);
    return value;
}

// Up to six blank-separated numbers into a, b, c, d, tx, ty; the values not
// given keep what they hold.
void ReadTransform(const TString& text, TAnimationFrame& f) {
    float* values[6] = {&f.a, &f.b, &f.c, &f.d, &f.tx, &f.ty};
    const char* p = text.CStr();
    for (float* value : values) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        // A number ends at the next blank or tab, or at the end of the text; "1 0 0 1 5" sets a,
        // b, c, d and tx, and leaves ty as it was.
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t') ++end;
        *value = TString(p, int(end - p)).ToFloat();
        p = end;
    }
}

}  // namespace

// The address of the empty tag function is unique to this class, so it serves as the class id
// without any registry.
TClassId TAnimatedTexture::ClassId() { return reinterpret_cast<TClassId>(&AnimatedTextureClassTag); }
const char* TAnimatedTexture::GetClassName() const { return "TAnimatedTexture"; }
bool TAnimatedTexture::IsKindOf(TClassId id) const { return id == ClassId() || TTexture::IsKindOf(id); }

// "walk", "a.png" and "m.png" give the key "walk:a.png:m.png", so the same description loaded with
// another image is cached as a separate animation.
TString TAnimatedTexture::MakeCacheKey(TString name, TString image, TString mask) {
    return name + ":" + image + ":" + mask;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::AsAnimatedTexture(const std::shared_ptr<TAsset>& asset) {
    return AssetCast<TAnimatedTexture>(asset);
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(TString name, TString image, TString mask) {
    const TString key = MakeCacheKey(name, image, mask);
    TAssetManager* assets = TAssetManager::Get();
    // A cached hit is shared, current frame included, which is why an animated sprite sets its
    // frame again before every draw.
    if (assets)
        if (auto cached = AsAnimatedTexture(assets->Find(key))) return cached;
    TPlatformData* platform = TPlatformData::Get();
    auto animation =
        std::make_shared<TAnimatedTexture>(platform ? platform->CreateTextureData() : new TDxTextureData(), name);
    if (assets) assets->Register(key, animation);
    if (!animation->LoadDescription(image, mask) || !animation->LoadImage()) return nullptr;
    return animation;
}

TAnimatedTexture::TAnimatedTexture(TTextureData* data, TString name) : TTexture(data) {
    mAnimation.animationName = name;
}

bool TAnimatedTexture::LoadDescription(TString image, TString mask) {
    const TString name = mAnimation.animationName;
    TString file;
    // The name is tried as given, then with ".xml", then with ".anm"; if none of these files
    // exists, loading fails.
    if (FileExists(name.CStr()))
        file = name;
    else if (FileExists((name + ".xml").CStr()))
        file = name + ".xml";
    else if (FileExists((name + ".anm").CStr()))
        file = name + ".anm";
    else
        return false;
    bool ok;
    // The parser is chosen by whether ".xml" or ".anm" appears anywhere in the file name, ignoring
    // case.
    if (file.Find(".xml", TString::kNoCase) >= 0)
        ok = LoadXml(file.CStr());
    else if (file.Find(".anm", TString::kNoCase) >= 0)
        ok = LoadAnm(file.CStr());
    else
        return false;
    if (!ok) return false;
    // The directory keeps everything up to the last slash or backslash: "anims/hero/walk" gives
    // "anims/hero/", and a bare name gives an empty directory.
    const int slash = name.FindChar('/', TString::kBackwards), backslash = name.FindChar('\\', TString::kBackwards);
    const int last = slash > backslash ? slash : backslash;
    mAnimation.directory = last >= 0 ? name.Substring(0, last + 1) : TString();
    // Non-empty image and mask arguments override the names that the description gave.
    if (image.Length()) mAnimation.imageName = image;
    if (mask.Length()) mAnimation.maskName = mask;
    return true;
}

bool TAnimatedTexture::LoadXml(const char* fileName) {
    TAnimationData& a = mAnimation;
    const char* name = a.animationName.CStr();
    TXmlNode document;
    document.LoadFile(fileName);
    TXmlNode* sequence = document.FindChild("sequence");
    if (!sequence) {
        Log("Animation %s does not contain a sequence node", name);
        return false;
    }
    // Missing parts only clear ok, so parsing goes on and the frames and script that are present
    // still load.
    bool ok = true;
    a.sequenceName = Attribute(sequence, "name");
    a.source = Attribute(sequence, "source");
    if (TXmlNode* img = sequence->FindChild("img")) {
        a.imageName = Attribute(img, "name");
        a.maskName = Attribute(img, "mask");
        // The image registration is read only when regx is present, and regy is read together with
        // it.
        if (Attribute(img, "regx").Length()) {
            a.imageRegX = Attribute(img, "regx").ToInt();
            a.imageRegY = Attribute(img, "regy").ToInt();
        }
        a.imageWidth = Attribute(img, "w").ToInt();
        a.imageHeight = Attribute(img, "h").ToInt();
    } else {
        Log("Animation %s does not contain an img node", name);
        ok = false;
    }
    a.frames.clear();
    a.maxFrameWidth = a.maxFrameHeight = 0;
    if (TXmlNode* list = sequence->FindChild("framelist")) {
        std::vector<const TXmlNode*> frameNodes;
        for (const TXmlNode* child : list->Children())
            if (child->GetName() == "frame") frameNodes.push_back(child);
        if (frameNodes.empty()) {
            Log("Animation %s does not contain any frames!", name);
            ok = false;
        }
        a.frames.resize(frameNodes.size());
        for (size_t i = 0; i < frameNodes.size(); ++i) {
            const TXmlNode* node = frameNodes[i];
            TAnimationFrame& f = a.frames[i];
            f.x = Attribute(node, "x").ToInt();
            f.y = Attribute(node, "y").ToInt();
            f.width = Attribute(node, "w").ToInt();
            f.height = Attribute(node, "h").ToInt();
            f.name = Attribute(node, "name");
            const TString alpha = Attribute(node, "alpha");
            f.alpha = alpha.Length() ? alpha.ToFloat() : 1.0f;
            const TString regX = Attribute(node, "regx");
            // A frame without regx takes the previous frame's registration point; the first frame
            // keeps its initial values.
            if (regX.Length()) {
                f.regX = regX.ToInt();
                f.regY = Attribute(node, "regy").ToInt();
            } else if (i > 0) {
                f.regX = a.frames[i - 1].regX;
                f.regY = a.frames[i - 1].regY;
            }
            const TString xform = Attribute(node, "xform");
            // A partial xform fills only the values it lists and leaves the rest at the frame's
            // initial values, not at the previous frame's.
            if (xform.Length()) {
                ReadTransform(xform, f);
            } else if (i > 0) {
                const TAnimationFrame& p = a.frames[i - 1];
                f.a = p.a, f.b = p.b, f.c = p.c, f.d = p.d, f.tx = p.tx, f.ty = p.ty;
            }
            for (const TXmlNode* child : node->Children()) {
                if (child->GetName() != "anchor") continue;
                TFrameAnchor anchor;
                anchor.name = Attribute(child, "name");
                anchor.x = Attribute(child, "x").ToInt();
                anchor.y = Attribute(child, "y").ToInt();
                f.anchors.push_back(anchor);
            }
            // The largest width and height are tracked separately, so they can come from two
            // different frames.
            if (f.width > a.maxFrameWidth) a.maxFrameWidth = f.width;
            if (f.height > a.maxFrameHeight) a.maxFrameHeight = f.height;
        }
    } else {
        Log("Animation %s does not contain a framelist node", name);
        ok = false;
    }
    // The luascript attribute wins over the element's text; without any script node a default
    // script is made.
    if (TXmlNode* script = sequence->FindChild("script")) {
        a.script = Attribute(script, "luascript");
        if (a.script.Length() == 0) a.script = script->GetText();
    } else {
        a.MakeDefaultScript();
    }
    return ok;
}

bool TAnimatedTexture::LoadAnm(const char* fileName) {
    TFile* file = FileOpen(fileName, kFileReadBinary);
    if (!file) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    // The whole file is read in 4096-byte chunks until FileRead returns zero or less, and then
    // parsed from memory.
    for (int got; (got = FileRead(file, chunk, int(sizeof(chunk)))) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    FileClose(file);
    return mAnimation.ReadAnm(bytes.data(), bytes.size(), fileName);
}

bool TAnimatedTexture::LoadImage() {
    TTextureData* data = GetData();
    // The texture always gets alpha, and it is not taken from the image itself, since the mask
    // supplies it.
    data->mFlags = uint8_t((data->mFlags | kTexAlpha) & ~kTexAlphaFromImage);
    const TAnimationData& a = mAnimation;
    const TString colour = a.directory + a.imageName;
    const TString alpha = a.maskName.Length() ? a.directory + a.maskName : TString();
    // Paths under the description's directory are tried first, then the bare names as a fallback.
    if (data->Load(colour.CStr(), alpha.CStr())) return true;
    return data->Load(a.imageName.CStr(), a.maskName.CStr());
}

void TAnimatedTexture::SetCurrentFrame(int index) {
    // -1 is accepted, and any other index outside the frame range is ignored, so the previous
    // frame stays current.
    if (index >= -1 && index < GetFrameCount()) mAnimation.currentFrame = index;
}

const TAnimationFrame* TAnimatedTexture::GetFrame(int index) const {
    if (index < 0 || index >= GetFrameCount()) return nullptr;
    return &mAnimation.frames[size_t(index)];
}

TVec2 TAnimatedTexture::GetRegistrationPoint(int index) const {
    const TAnimationFrame* f = GetFrame(index);
    return f ? TVec2(float(f->regX), float(f->regY)) : TVec2(0, 0);
}

TRect TAnimatedTexture::GetFrameRect(int index) const {
    const TAnimationFrame* f = GetFrame(index);
    return f ? TRect(f->x, f->y, f->x + f->width, f->y + f->height) : TRect();
}

int TAnimatedTexture::GetWidth() const {
    const TAnimationFrame* f = mAnimation.CurrentFrame();
    return f ? f->width : 0;
}

int TAnimatedTexture::GetHeight() const {
    const TAnimationFrame* f = mAnimation.CurrentFrame();
    return f ? f->height : 0;
}

void TAnimatedTexture::Draw(const TDrawSpec& spec) {
    const TAnimationFrame* f = mAnimation.CurrentFrame();
    if (!f) return;
    TDrawSpec s = spec;
    // Unless the caller gives an origin, the frame's registration point is used, mirrored when
    // flipped: a width of 64 with regX 10 and FlipX gives an origin x of 54.
    if (!(s.flags & kDrawUseOrigin)) {
        s.flags |= kDrawUseOrigin;
        s.origin = TVec2(float((s.flags & kDrawFlipX) ? f->width - f->regX : f->regX),
                         float((s.flags & kDrawFlipY) ? f->height - f->regY : f->regY));
    }
    // The frame's own transform applies before the spec's transform.
    if (f->HasTransform())
        s.transform = TMat3::Multiply(TMat3(f->a, f->b, 0, f->c, f->d, 0, f->tx, f->ty, 1), s.transform);
    // A zero-width frame draws nothing; this check comes after the transform is set and costs
    // nothing to draw.
    if (f->width == 0) return;
    const TRect frame(f->x, f->y, f->x + f->width, f->y + f->height);
    if (!(s.flags & kDrawSourceRect)) {
        s.flags |= kDrawSourceRect;
        s.sourceRect = frame;
    } else {
        const TRect moved(s.sourceRect.left + f->x, s.sourceRect.top + f->y, s.sourceRect.right + f->x,
                          s.sourceRect.bottom + f->y);
        s.sourceRect.Intersect(moved, frame);
    }
    // The frame's alpha scales the caller's alpha rather than replacing it.
    s.alpha *= f->alpha;
    TTexture::Draw(s);
}
