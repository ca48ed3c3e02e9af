/*
 * Allocate drops any owned buffer and both lists and clamps negative sizes to 0, then adopts the
 * caller's buffer or makes its own and queues each record on the free list; Clear does the same
 * release and resets every field.
 */
#include "engine/media/TParticleCollection.h"

#include <cstddef>

TParticleCollection::~TParticleCollection() { Clear(); }

void TParticleCollection::Allocate(int capacity, int floatsPerParticle, float* external) {
    if (mData) {
        // A caller's buffer is only forgotten, never deleted.
        if (!mExternal) delete[] mData;
        mData = nullptr;
    }
    mLive.clear();
    mFree.clear();
    if (capacity < 0) capacity = 0;
    if (floatsPerParticle < 0) floatsPerParticle = 0;
    mStride = floatsPerParticle * int(sizeof(float));
    mCapacity = capacity;
    if (external) {
        mData = external;
        mExternal = true;
    } else {
        const size_t floats = size_t(capacity) * size_t(floatsPerParticle);
        mData = floats > 0 ? new float[floats] : nullptr;
        mExternal = false;
    }
    for (int i = 0; i < capacity; ++i) mFree.push_back(mData + size_t(i) * size_t(floatsPerParticle));
    mCount = 0;
}

void TParticleCollection::Clear() {
    if (mData && !mExternal) delete[] mData;
    mData = nullptr;
    mCapacity = 0;
    mStride = 0;
    mExternal = false;
    mCount = 0;
    mLive.clear();
    mFree.clear();
}
