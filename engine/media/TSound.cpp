/*
 * Plays sound files as shared assets. Get makes a key from the base name, the memory flag and the
 * group. It returns the sound already registered under that key, or builds one whose TSoundData
 * holds a source from CreateSoundDataSource. Play wraps that source in a new stream and instance
 * and keeps the instance in the data's set. The data is also the stream's notify target and drops
 * the instance from the set when the stream reports. Stop and the destructor stop every stream
 * still pointing at the data. Static initialisation registers asset-map loaders for the ogg and
 * spx extensions.
 */
#include "engine/media/TSound.h"

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TAssetMap.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/media/TSoundManager.h"

namespace {

// A sound shorter than this fits the stream buffer and plays once from it.
constexpr float kBufferSeconds = 2.0f;

}  // namespace

// Removing the instance from the set drops the data's reference to it.
void TSoundData::OnStreamNotify(TSoundStream* stream) {
    stream->ClearPendingNotify();
    if (std::shared_ptr<TSoundInstance> instance = stream->GetInstance()) mInstances.erase(instance);
}

// The address of this function serves as the class's unique id.
TClassId TSound::ClassId() { return reinterpret_cast<TClassId>(&TSound::ClassId); }

const char* TSound::GetClassName() const { return "TSound"; }

bool TSound::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

TSound::TSound() : mData(std::make_shared<TSoundData>()) { mData->mOwner = this; }

TSound::~TSound() {
    // The lock is held while the owner is cleared and every playing copy is stopped. Only after
    // that is the data released.
    TSoundLock lock;
    mData->mOwner = nullptr;
    Stop();
    mData.reset();
}

std::shared_ptr<TSound> TSound::Create(TString key) {
    auto sound = std::make_shared<TSound>();
    if (TAssetManager* assets = TAssetManager::Get()) assets->Register(key, sound);
    return sound;
}

std::shared_ptr<TSound> TSound::Get(TString name, bool memory, int group) {
    if (name.Length() == 0) return nullptr;
    TString base = name;
    int query = name.FindChar('?');
    // For example, "sfx/boom.ogg?group=3" with memory set gives the base "sfx/boom.ogg", group 3
    // and the key "sfx/boom.ogg;1;3". "group=" is searched for anywhere in the name.
    if (query >= 0) {
        int at = name.Find("group=");
        if (at >= 0) group = name.Substring(at + 6).ToInt();
        base = name.Substring(0, query);
    }
    TString key = TString::Format("%s;%d;%d", base.CStr(), memory ? 1 : 0, group);
    if (TAssetManager* assets = TAssetManager::Get())
        if (std::shared_ptr<TSound> found = AssetCast<TSound>(assets->Find(key))) return found;

    std::shared_ptr<TSound> sound = Create(key);
    sound->mData->mName = base;
    sound->mData->mGroup = group;
    // Without the memory flag the source streams from the file.
    sound->mData->mSource = CreateSoundDataSource(base, !memory);
    if (!sound->mData->mSource) {
        Log("TSound::Get: No valid sound file found: %s", base.CStr());
        return nullptr;
    }
    return sound;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
    if (!mData || !mData->mSource) {
        Log("Play of uninitialized sound");
        return nullptr;
    }
    if (CurrentSoundManager() == nullptr) {
        Log("No Sound Manager");
        return nullptr;
    }
    const std::shared_ptr<TSoundDataSource>& source = mData->mSource;
    // Each play gets its own spooler over the shared source and is tied to the data for
    // notifications.
    std::shared_ptr<TSoundStream> stream = TSoundStream::Create(new TStreamSpooler(source), loop, mData->mGroup, mData);
    auto instance = std::make_shared<TSoundInstance>(stream.get());
    instance->SetSound(std::static_pointer_cast<TSound>(shared_from_this()));
    mData->mInstances.insert(instance);

    uint32_t channels = static_cast<uint32_t>(source->GetChannels());
    // A channel count that does not fit 16 bits is passed as 0. The sample format is 16-bit.
    stream->CreateBuffer(source->GetSampleRate(), static_cast<uint16_t>(channels > 0xFFFF ? 0 : channels), 16,
                         kBufferSeconds);
    // A sound that fits the buffer plays once from it; anything else is
    // refilled while it plays.
    stream->Play(!loop && stream->GetBufferSeconds() > source->GetDuration());
    stream->SetInstance(instance);
    return instance;
}

bool TSound::Stop() {
    if (!mData) return false;
    // A copy: stopping a stream tells the data, which edits the set.
    std::set<std::shared_ptr<TSoundInstance>> instances = mData->mInstances;
    for (const std::shared_ptr<TSoundInstance>& instance : instances) {
        TSoundLock lock;
        mData->mInstances.erase(instance);
        TSoundStream* stream = instance->GetStream();
        if (stream && stream->GetNotify() == mData) stream->Stop(false);
    }
    return !instances.empty();
}

bool TSound::Pause(bool pause) {
    // With no instances the call reports false and does nothing.
    if (!mData || mData->mInstances.empty()) return false;
    for (const std::shared_ptr<TSoundInstance>& instance : mData->mInstances)
        if (TSoundStream* stream = instance->GetStream()) stream->Pause(pause);
    return true;
}

float TSound::GetLength() const {
    return mData && mData->mSource ? static_cast<float>(mData->mSource->GetDuration()) : 0.0f;
}

TString TSound::GetName() const { return mData ? mData->mName : TString(); }

int TSound::GetGroup() const { return mData ? mData->mGroup : 0; }

int TSound::GetPlayingCount() const { return mData ? static_cast<int>(mData->mInstances.size()) : 0; }

namespace {

// Asset maps load ".ogg" and ".spx" names as sounds decoded into memory; the
// group comes from the name's "?group=N" flag, 0 without one.
int GroupOfFlags(const TString& flags) {
    // The number after "group=" is read as the group.
    const int at = flags.Find("group=");
    return at >= 0 ? flags.Substring(at + 6).ToInt() : 0;
}
TString SoundMapKey(TString name, TString flags) {
    return TString::Format("%s;%d;%d", name.CStr(), 0, GroupOfFlags(flags));
}
std::shared_ptr<TAsset> LoadSoundAsset(TString loadName, TString) { return TSound::Get(loadName, true, -1); }

// Runs once at static initialisation. It registers the same loader for both extensions.
const bool gSoundAssetLoaders = [] {
    for (const char* extension : {"ogg", "spx"})
        TAssetMap::RegisterLoader(extension, TAssetMap::Loader{TSound::ClassId(), SoundMapKey, LoadSoundAsset});
    return true;
}();

}  // namespace
