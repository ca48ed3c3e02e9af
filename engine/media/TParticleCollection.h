#pragma once
// TParticleCollection: the particle store of a particle system. A fixed pool
// of equal-sized records of floats, a list of free records and a list of live
// ones with their count. The particle system moves records between the lists
// itself (splicing list nodes, so a birth or a death allocates nothing).
#include <list>

class TParticleCollection {
public:
    TParticleCollection() = default;
    virtual ~TParticleCollection();
    TParticleCollection(const TParticleCollection&) = delete;
    TParticleCollection& operator=(const TParticleCollection&) = delete;

    // Replaces the pool with `capacity` records of `floatsPerParticle`
    // floats: the given storage (kept by the caller) or, with null, storage
    // of its own. Every record goes to the free list, first record first;
    // nothing is live. A capacity below 1 leaves both lists empty.
    void Allocate(int capacity, int floatsPerParticle, float* external);
    // Frees owned storage and empties everything.
    void Clear();
    int GetCount() const { return mCount; }

    float* mData = nullptr;
    int mCapacity = 0;
    int mStride = 0;  // bytes per record
    bool mExternal = false;
    std::list<float*> mLive;  // newest first
    std::list<float*> mFree;
    int mCount = 0;
};
