#pragma once
// TSound: the asset through which the program plays a sound file. TSound::Get
// gives the one shared sound for a name, a decoding choice and a play group;
// TSound::Play starts an independent playing copy (an instance with its own
// stream) and returns it. The sound keeps its playing copies alive until they
// finish or are stopped, so a caller may play a sound and drop the result.
#include <memory>
#include <set>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"
#include "engine/media/TSoundStream.h"

class TSound;

// What a sound shares with its streams (they hold it weakly).
class TSoundData : public TStreamNotify {
public:
    // Main thread, sound lock held: forgets the stream's news and drops its
    // instance from the playing set.
    void OnStreamNotify(TSoundStream* stream) override;

    std::set<std::shared_ptr<TSoundInstance>> mInstances;
    std::shared_ptr<TSoundDataSource> mSource;
    int mGroup = 0;
    TString mName;
    TSound* mOwner = nullptr;
};

class TSound : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    TSound();
    // Stops every playing copy.
    ~TSound() override;

    // The sound of a file; empty on failure. "?group=N" after the name
    // overrides the group. Without the memory flag the sound always streams
    // from its file; with it a short sound is decoded into memory.
    static std::shared_ptr<TSound> Get(TString name, bool memory, int group);
    // A new sound registered in the asset manager under the key.
    static std::shared_ptr<TSound> Create(TString key);

    // Empty (logged) without data or without a sound manager.
    std::shared_ptr<TSoundInstance> Play(bool loop);
    // True when there was a playing copy.
    bool Stop();
    bool Pause(bool pause);
    // Seconds; 0 without a data source.
    float GetLength() const;
    TString GetName() const;
    int GetGroup() const;
    int GetPlayingCount() const;

private:
    std::shared_ptr<TSoundData> mData;
};
