#pragma once
// The particle expression machine. An effect's expressions are compiled once
// (TLuaParticleSystem) into flat lists of steps in postfix order; each step is
// an operator object that pops its operands from a value stack of float
// vectors and pushes its result, and may read or write the particle's record
// of floats. One operator object serves every particle that runs its program.
//
// Every read and write is bounds-checked: an operand outside the values on
// the stack, a push past the stack's room, or a record access outside the
// record's floats stops the particle's program for the pass instead of
// touching memory it does not own.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TLuaParticleSystem;
class TRandom;

// The particle a program runs on.
struct TParticleView {
    float* mRecord = nullptr;
    // The member layout: sizes in declaration order, their prefix offsets.
    const uint8_t* mMemberSizes = nullptr;
    const int* mMemberBases = nullptr;
    int mMemberCount = 0;
    // Floats in the record (the sum of the member sizes).
    int mRecordFloats = 0;
    // Milliseconds of this update pass; 0 while the init program runs.
    uint32_t mElapsed = 0;
    // Set before each run; FExpire clears it.
    bool mAlive = true;
};

// The value stack of one run: values of 1 to 255 floats lying end to end.
struct TParticleStack {
    static constexpr int kMaxValues = 255;
    static constexpr int kMaxFloats = 1020;

    float mData[kMaxFloats];
    uint8_t mSizes[kMaxValues];
    // mOffsets[i] is where value i starts; mOffsets[count] is the end.
    uint16_t mOffsets[kMaxValues + 1];
    int mCount = 0;
};

// What every step's Execute is handed.
struct TParticleContext {
    TLuaParticleSystem* mSystem = nullptr;
    TParticleStack* mStack = nullptr;
    // The generator of fRange, fPick and f2dRadius; without one they stop.
    TRandom* mRandom = nullptr;
    // Index of the step's first operand, where its result goes.
    uint8_t mTop = 0;
    // One past the last value on the stack.
    uint8_t mMark = 0;
    uint8_t mCapacity = TParticleStack::kMaxValues;
    uint8_t mOperandCount = 0;

    // Makes the top n values the current step's operands; false (nothing
    // changed) when fewer are on the stack.
    bool SetOperands(int n);
    // Pushes n floats as the value at mTop; false when they do not fit.
    bool Push(const float* values, int n);

    // Operand k of the current step: its size and its first float.
    int Size(int k) const { return mStack->mSizes[mTop + k]; }
    const float* At(int k) const { return &mStack->mData[mStack->mOffsets[mTop + k]]; }
    // True when n floats starting at operand k lie within the values on the
    // stack (they may run on into the operands after k).
    bool Readable(int k, int n) const;
};

class TParticleFunction;

struct TParticleStep {
    std::shared_ptr<TParticleFunction> mFunction;
    uint8_t mOperandCount = 0;
};

using TParticleProgram = std::vector<TParticleStep>;

class TParticleFunction {
public:
    static TClassId ClassId();

    virtual const char* GetClassName() const;
    virtual bool IsKindOf(TClassId id) const;
    virtual ~TParticleFunction() = default;
    virtual void Reserved() {}
    // The declared size of the result, from the operands' sizes.
    virtual uint8_t GetResultSize(uint8_t count, const uint8_t* sizes) = 0;
    // Consumes the operands and pushes the result if any; false stops the
    // particle's program for this pass.
    virtual bool Execute(TParticleView& view, TParticleContext& context) = 0;

    TString mName;
};

using TParticleFunctionFactory = TParticleFunction* (*)();

// Runs a program on one particle: alive is set, the stack starts empty, and
// the steps run in order until one fails. False when a step stopped it.
bool RunParticleProgram(const TParticleProgram& program, TParticleView& view, TLuaParticleSystem* system,
                        TRandom* random);

// The error reporter of the particle code: log lines.
class TFailure {
public:
    virtual ~TFailure() = default;
    // Logs "%s(%d): %s" with the file, the line and the message.
    virtual void Report(const char* message, int line, const char* file);
    // Logs the message as it is.
    virtual void Report(const char* message);
};
TFailure& GetFailure();

// The operators. Each class made by name has a factory (Create), which is
// also its class identifier.
template <class Derived>
class TParticleOperator : public TParticleFunction {
public:
    static TParticleFunction* Create() { return new Derived(); }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TParticleOperator::Create); }
    const char* GetClassName() const override { return Derived::kClassName; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
};

#define CINDREL_PARTICLE_OPERATOR(Name)                                        \
    class Name : public TParticleOperator<Name> {                              \
    public:                                                                    \
        static constexpr const char* kClassName = #Name;                       \
        uint8_t GetResultSize(uint8_t count, const uint8_t* sizes) override;   \
        bool Execute(TParticleView& view, TParticleContext& context) override; \
    }

CINDREL_PARTICLE_OPERATOR(FAdd);
CINDREL_PARTICLE_OPERATOR(FSub);
CINDREL_PARTICLE_OPERATOR(FMul);
CINDREL_PARTICLE_OPERATOR(FDiv);
CINDREL_PARTICLE_OPERATOR(FUnm);
CINDREL_PARTICLE_OPERATOR(FLt);
CINDREL_PARTICLE_OPERATOR(FLe);
CINDREL_PARTICLE_OPERATOR(FTimeScale);
CINDREL_PARTICLE_OPERATOR(FAge);
CINDREL_PARTICLE_OPERATOR(FExpire);
CINDREL_PARTICLE_OPERATOR(FVec);
CINDREL_PARTICLE_OPERATOR(FDistance);
CINDREL_PARTICLE_OPERATOR(FRange);
CINDREL_PARTICLE_OPERATOR(FPick);
CINDREL_PARTICLE_OPERATOR(FFade);
CINDREL_PARTICLE_OPERATOR(FAlpha);
CINDREL_PARTICLE_OPERATOR(F2dRotation);
CINDREL_PARTICLE_OPERATOR(F2dRadius);
CINDREL_PARTICLE_OPERATOR(FDebug);
CINDREL_PARTICLE_OPERATOR(FVIndex);
CINDREL_PARTICLE_OPERATOR(FIndex);
CINDREL_PARTICLE_OPERATOR(FNewIndex);
CINDREL_PARTICLE_OPERATOR(FAssign);

#undef CINDREL_PARTICLE_OPERATOR

// Component 0 of a + (b - a) x f for operands (a, b, count), f the counter
// over count (open: b is never reached) or over count - 1 (closed); the
// counter then moves on, wrapping at count.
bool RunCycle(TParticleContext& context, uint32_t& counter, bool closed);

// The two cycles keep a counter shared by every particle that runs the step.
template <class Derived, bool kClosed>
class TCycleOperator : public TParticleOperator<Derived> {
public:
    uint8_t GetResultSize(uint8_t, const uint8_t*) override { return 1; }
    bool Execute(TParticleView&, TParticleContext& context) override { return RunCycle(context, mCounter, kClosed); }

private:
    uint32_t mCounter = 0;
};

class FOpenCycle : public TCycleOperator<FOpenCycle, false> {
public:
    static constexpr const char* kClassName = "FOpenCycle";
};

class FClosedCycle : public TCycleOperator<FClosedCycle, true> {
public:
    static constexpr const char* kClassName = "FClosedCycle";
};

// Pushes a constant of 1 to 4 floats (float, TVec2, TVec3, TVec4).
template <class T>
class FPush : public TParticleFunction {
public:
    explicit FPush(const T& value) : mValue(value) {}
    uint8_t GetResultSize(uint8_t, const uint8_t*) override { return uint8_t(sizeof(T) / sizeof(float)); }
    bool Execute(TParticleView&, TParticleContext& context) override {
        return context.Push(reinterpret_cast<const float*>(&mValue), int(sizeof(T) / sizeof(float)));
    }
    const T& GetValue() const { return mValue; }

private:
    T mValue;
};

// Pushes a member's current floats. The handle holds the member's base in
// its low 16 bits (signed) and its size in the high 16 bits.
class FGetParticleParam : public TParticleFunction {
public:
    explicit FGetParticleParam(uint32_t handle) : mHandle(handle) {}
    uint8_t GetResultSize(uint8_t, const uint8_t*) override;
    bool Execute(TParticleView& view, TParticleContext& context) override;
    int GetBase() const { return int(int16_t(mHandle & 0xFFFFu)); }
    int GetSize() const { return int(mHandle >> 16); }

private:
    uint32_t mHandle;
};
