#pragma once
// The sound manager's volume side: the master volume and the volumes of the
// play groups (effects 1000, music 1001, buttons 0). A sound's volume is the
// master volume times its group's volume. One instance, made when sound is
// started and deleted by the engine teardown; main thread only here.
#include <map>

class TSoundManager {
public:
    TSoundManager();
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // The sound manager, or null while there is none (the newest one made).
    static TSoundManager* Get();

    // Group -1 asks for the master volume; any other group gives the master
    // volume times the group's volume (1.0 for a group never set).
    float GetVolume(int group) const;
    void SetMasterVolume(float volume);
    void SetGroupVolume(int group, float volume);

private:
    float mMasterVolume = 1.0f;
    std::map<int, float> mGroupVolumes;
};
