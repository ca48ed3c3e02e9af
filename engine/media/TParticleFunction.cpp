/*
 * Runs compiled particle programs and implements their operators. Each run gets a fresh stack and
 * context; for every step SetOperands marks the top values as operands, Execute reads them and
 * Push writes the result over them at mTop, and the loop cuts the stack back to one past that
 * result. Shared frames carry most arithmetic, and record access goes through TruncIndex and
 * RecordComponent. Any failed check returns false and ends the program for that particle.
 */
#include "engine/media/TParticleFunction.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"

namespace {

// The source named in operator failure reports.
constexpr char kParticleSource[] = "TParticleFunction.cpp";

// Truncates toward zero; NaN and magnitudes beyond any index become a value
// that every range test refuses.
int TruncIndex(float f) {
    // The negated range test also catches NaN, since every comparison with NaN is false; the
    // sentinel lies below every lower bound tested here. Example: 2.9 gives 2, -0.5 gives 0.
    if (!(f > -1.0e6f && f < 1.0e6f)) return -1000000;
    return int(f);
}

// 2^-32 as a float: a 32-bit draw times it lies in [0, 1].
float UnitFloat(TRandom& random) { return float(double(random.Next()) * 2.3283063671497593e-10); }

// The record component addressed by base and key (counted from 1), or -1.
int RecordComponent(const TParticleView& view, float base, float key) {
    const int b = TruncIndex(base);
    if (b < 0) return -1;
    // The base is taken modulo 256 and the key counts from 1, so key 1 names the base itself: base
    // 3, key 2 gives component 4, and base 259, key 2 gives it too.
    const int index = b % 256 + TruncIndex(key) - 1;
    return index >= 0 && index < view.mRecordFloats ? index : -1;
}

void ReportOutOfRange(float key, int line) {
    GetFailure().Report(TString::Format("Out of range parameter index [%d]", TruncIndex(key)).CStr(), line,
                        kParticleSource);
}

uint8_t SizeOf(uint8_t count, const uint8_t* sizes, int k) { return k < count && sizes ? sizes[k] : 0; }

}  // namespace

// ------------------------------------------------------------ context

bool TParticleContext::SetOperands(int n) {
    // Operands are the n values just below the mark: with mark 5 and n 2, mTop becomes 3 and the
    // operands are values 3 and 4; with n 0 the result goes on top of everything.
    if (n < 0 || mMark < n) return false;
    mTop = uint8_t(mMark - n);
    mOperandCount = uint8_t(n);
    return true;
}

bool TParticleContext::Push(const float* values, int n) {
    TParticleStack& s = *mStack;
    // Refused when the size does not fit a byte, when no value slot is left, or when the floats
    // would pass the end of mData.
    if (n < 1 || n > 255 || mTop >= mCapacity || int(s.mOffsets[mTop]) + n > TParticleStack::kMaxFloats) return false;
    s.mSizes[mTop] = uint8_t(n);
    s.mOffsets[mTop + 1] = uint16_t(s.mOffsets[mTop] + n);
    // The values may overlap the operands they were computed from.
    std::memmove(&s.mData[s.mOffsets[mTop]], values, size_t(n) * sizeof(float));
    // The result replaces the operands: values from mTop on are dropped, so two 3-float operands
    // at offsets 0 and 3 become one 3-float value at offset 0.
    s.mCount = mTop + 1;
    mTop = uint8_t(mTop + 1);
    mMark = mTop;
    return true;
}

bool TParticleContext::Readable(int k, int n) const {
    if (k < 0 || k >= mOperandCount || n < 0) return false;
    // Only the end of the span is checked against the end of the stack: operand k at offset 4 with
    // n 6 is readable when the stack holds at least 10 floats.
    return int(mStack->mOffsets[mTop + k]) + n <= int(mStack->mOffsets[mMark]);
}

// ------------------------------------------------------------ program loop

bool RunParticleProgram(const TParticleProgram& program, TParticleView& view, TLuaParticleSystem* system,
                        TRandom* random) {
    TParticleStack stack;
    stack.mOffsets[0] = 0;
    stack.mCount = 0;
    TParticleContext context;
    context.mSystem = system;
    context.mStack = &stack;
    context.mRandom = random;
    view.mAlive = true;
    for (const TParticleStep& step : program) {
        // A step whose operands are not all on the stack cannot run.
        if (!context.SetOperands(step.mOperandCount)) return false;
        if (!step.mFunction->Execute(view, context)) return false;
        // Cuts the stack back to mTop: after a push that is one past the result, while a step that
        // pushes nothing (FAssign, FDebug) leaves mTop at its first operand and so drops its
        // operands.
        context.mMark = context.mTop;
        stack.mCount = context.mMark;
    }
    // Success says nothing about life: a step may have cleared view.mAlive and the program still
    // runs to the end.
    return true;
}

// ------------------------------------------------------------ TFailure

void TFailure::Report(const char* message, int line, const char* file) { Log("%s(%d): %s", file, line, message); }

void TFailure::Report(const char* message) { Log("%s", message); }

TFailure& GetFailure() {
    static TFailure failure;
    return failure;
}

// ------------------------------------------------------------ base

TClassId TParticleFunction::ClassId() { return reinterpret_cast<TClassId>(&TParticleFunction::ClassId); }

const char* TParticleFunction::GetClassName() const { return "TParticleFunction"; }

bool TParticleFunction::IsKindOf(TClassId id) const { return id == ClassId(); }

// ------------------------------------------------------------ arithmetic

uint8_t FAdd::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FSub::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FMul::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FDiv::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FUnm::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FTimeScale::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FRange::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
uint8_t FPick::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 0); }
// Operand 0 is the time; the faded values have the size of operand 1.
uint8_t FFade::GetResultSize(uint8_t count, const uint8_t* sizes) { return SizeOf(count, sizes, 1); }
uint8_t FLt::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FLe::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FAge::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FExpire::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FVec::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FDistance::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FAlpha::GetResultSize(uint8_t, const uint8_t*) { return 4; }
uint8_t F2dRotation::GetResultSize(uint8_t, const uint8_t*) { return 2; }
uint8_t F2dRadius::GetResultSize(uint8_t, const uint8_t*) { return 2; }
uint8_t FDebug::GetResultSize(uint8_t, const uint8_t*) { return 0; }
uint8_t FVIndex::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FIndex::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FNewIndex::GetResultSize(uint8_t, const uint8_t*) { return 1; }
uint8_t FAssign::GetResultSize(uint8_t, const uint8_t*) { return 0; }

namespace {

// The frame of the two-operand component-wise operators: operand 1 is taken
// as the n floats that follow operand 0.
template <class Op>
bool Componentwise(TParticleContext& c, Op op) {
    // Operand 1 is not looked up by its own offset: n floats are read right after operand 0, and
    // Readable makes sure all 2n lie on the stack. Sizes are bytes, so n never passes the
    // 255-float buffer. Example: (1,2,3) and (4,5,6) add to (5,7,9).
    if (c.mOperandCount != 2) return false;
    const int n = c.Size(0);
    if (!c.Readable(0, 2 * n)) return false;
    const float* a = c.At(0);
    float result[255];
    for (int i = 0; i < n; ++i) result[i] = op(a[i], a[n + i]);
    return c.Push(result, n);
}

// Operand 0 scaled by the scalar operand 1.
template <class Op>
bool ByScalar(TParticleContext& c, Op op) {
    // The second operand must be a single float; (2,4) times 0.5 gives (1,2), and a zero divisor
    // gives infinities or NaN by float rules.
    if (c.mOperandCount != 2 || c.Size(1) != 1) return false;
    const int n = c.Size(0);
    const float* a = c.At(0);
    const float s = *c.At(1);
    float result[255];
    for (int i = 0; i < n; ++i) result[i] = op(a[i], s);
    return c.Push(result, n);
}

template <class Op>
bool Compare(TParticleContext& c, Op op) {
    // Both operands are single floats; true pushes 1, false 0, and a NaN operand makes both
    // comparisons false.
    if (c.mOperandCount != 2 || c.Size(0) != 1 || c.Size(1) != 1) return false;
    const float result = op(*c.At(0), *c.At(1)) ? 1.0f : 0.0f;
    return c.Push(&result, 1);
}

}  // namespace

bool FAdd::Execute(TParticleView&, TParticleContext& c) {
    return Componentwise(c, [](float a, float b) { return a + b; });
}

bool FSub::Execute(TParticleView&, TParticleContext& c) {
    return Componentwise(c, [](float a, float b) { return a - b; });
}

bool FMul::Execute(TParticleView&, TParticleContext& c) {
    return ByScalar(c, [](float a, float s) { return a * s; });
}

bool FDiv::Execute(TParticleView&, TParticleContext& c) {
    return ByScalar(c, [](float a, float s) { return a / s; });
}

bool FUnm::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount != 1) return false;
    const int n = c.Size(0);
    const float* a = c.At(0);
    float result[255];
    for (int i = 0; i < n; ++i) result[i] = -a[i];
    return c.Push(result, n);
}

bool FLt::Execute(TParticleView&, TParticleContext& c) {
    return Compare(c, [](float a, float b) { return a < b; });
}

bool FLe::Execute(TParticleView&, TParticleContext& c) {
    return Compare(c, [](float a, float b) { return a <= b; });
}

bool FTimeScale::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 1) return false;
    const int n = c.Size(0);
    const float* a = c.At(0);
    const float elapsed = float(view.mElapsed);
    float result[255];
    // A rate per second times the pass's milliseconds: 2 per second over 500 ms gives 1.
    for (int i = 0; i < n; ++i) result[i] = a[i] * elapsed / 1000.0f;
    return c.Push(result, n);
}

bool FAge::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 0) return false;
    const float age = float(view.mElapsed);
    return c.Push(&age, 1);
}

bool FExpire::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 1 || c.Size(0) != 1) return false;
    float result = 0.0f;
    if (*c.At(0) != 0.0f) {  // a NaN counts as not 0
        // Only marks the particle; the remaining steps still run.
        view.mAlive = false;
        result = 1.0f;
    }
    return c.Push(&result, 1);
}

bool FVec::Execute(TParticleView&, TParticleContext& c) {
    const int m = c.mOperandCount;
    // The result is the m floats starting at operand 0, so m single-float operands are joined: 1,
    // 2 and 3 give (1,2,3).
    if (m < 1 || m > 4 || !c.Readable(0, m)) return false;
    float result[4];
    std::memcpy(result, c.At(0), size_t(m) * sizeof(float));
    return c.Push(result, m);
}

bool FDistance::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount != 2) return false;
    const int n = c.Size(0);
    if (!c.Readable(0, 2 * n)) return false;
    const float* a = c.At(0);
    float sum = 0.0f;
    // Euclidean distance between operand 0 and the n floats after it: (0,0) and (3,4) give 5.
    for (int i = 0; i < n; ++i) sum += (a[i] - a[n + i]) * (a[i] - a[n + i]);
    const float result = std::sqrt(sum);
    return c.Push(&result, 1);
}

bool FRange::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount != 2 || c.Size(0) != c.Size(1) || !c.mRandom) return false;
    const int n = c.Size(0);
    const float* a = c.At(0);
    const float* b = c.At(1);
    float result[255];
    // Each component draws its own factor in [0, 1], so both ends can come out: 1 to 3 with a draw
    // of 0.5 gives 2.
    for (int i = 0; i < n; ++i) result[i] = a[i] + (b[i] - a[i]) * UnitFloat(*c.mRandom);
    return c.Push(result, n);
}

bool FPick::Execute(TParticleView&, TParticleContext& c) {
    const int count = c.mOperandCount;
    if (count < 1 || !c.mRandom) return false;
    int k = int(c.mRandom->NextReal() * count);
    // Keeps k a valid operand index should the product reach count.
    if (k >= count) k = count - 1;
    float result[255];
    const int n = c.Size(k);
    std::memcpy(result, c.At(k), size_t(n) * sizeof(float));
    return c.Push(result, n);
}

bool FFade::Execute(TParticleView&, TParticleContext& c) {
    // Operands: t, a0, d1, a1, d2, a2, ... Each value has the size of a0.
    const int count = c.mOperandCount;
    if (count < 2 || c.Size(0) < 1) return false;
    const int n = c.Size(1);
    float t = *c.At(0);
    if (t < 0.0f) t = 0.0f;
    float result[255];
    // Walks the segments, spending each duration from t: for t 1.5 with 0, 1, 10, 2, 20 the first
    // segment takes 1, leaving 0.5 of the 2-long second, so 0.25 of the way from 10 to 20 gives
    // 12.5. From t 3 on, 20 is held.
    for (int i = 1;; i += 2) {
        // With no value after operand i (only, perhaps, a duration), it is held.
        if (i + 2 >= count) {
            if (!c.Readable(i, n)) return false;
            std::memcpy(result, c.At(i), size_t(n) * sizeof(float));
            return c.Push(result, n);
        }
        const float d = *c.At(i + 1);
        // A duration of 0 or less never exceeds t, so that segment is skipped and the walk moves
        // to the next one.
        if (d > t) {
            if (!c.Readable(i, n) || !c.Readable(i + 2, n)) return false;
            const float f = t / d;
            const float* from = c.At(i);
            const float* to = c.At(i + 2);
            for (int k = 0; k < n; ++k) result[k] = from[k] + (to[k] - from[k]) * f;
            return c.Push(result, n);
        }
        t -= d;
    }
}

bool RunCycle(TParticleContext& c, uint32_t& counter, bool closed) {
    // Only the first component of each end is used, though their sizes must match.
    if (c.mOperandCount != 3 || c.Size(0) != c.Size(1)) return false;
    const float a = *c.At(0), b = *c.At(1), count = *c.At(2);
    const float steps = closed ? count - 1.0f : count;
    // A closed cycle of one value (or none) stays on its first value.
    const float f = steps > 0.0f ? float(counter) / steps : 0.0f;
    // Open with 0, 10 and count 4 gives 0, 2.5, 5, 7.5 on successive runs; closed gives 0, 3.33,
    // 6.67, 10.
    const float result = a + (b - a) * f;
    ++counter;
    // The negated test also wraps on a NaN count; a count of 1 or less wraps every time.
    if (!(float(counter) < count)) counter = 0;
    return c.Push(&result, 1);
}

bool FAlpha::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount < 1) return false;
    const int n = c.Size(0);
    if (n < 3 || !c.Readable(0, n + 1)) return false;
    const float* a = c.At(0);
    // The first three floats of operand 0 and the float right after it, usually operand 1: (r,g,b)
    // and 0.5 give (r,g,b,0.5).
    const float result[4] = {a[0], a[1], a[2], a[n]};
    return c.Push(result, 4);
}

bool F2dRotation::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount < 1 || c.Size(0) != 1) return false;
    const float a = *c.At(0);
    // An angle in radians becomes its (cos, sin) pair; extra operands are ignored and replaced by
    // the result.
    const float result[2] = {std::cos(a), std::sin(a)};
    return c.Push(result, 2);
}

bool F2dRadius::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount < 1 || c.Size(0) != 1 || !c.mRandom) return false;
    const float r = *c.At(0);
    const float u = UnitFloat(*c.mRandom);
    // The draw scales to an angle in [0, 2π]; radius 2 with a draw of 0.25 gives about (0, 2).
    const float angle = (u + u) * 3.1415927f;
    const float result[2] = {r * std::cos(angle), r * std::sin(angle)};
    return c.Push(result, 2);
}

bool FDebug::Execute(TParticleView&, TParticleContext& c) {
    TString text;
    for (int k = 0; k < c.mOperandCount; ++k) {
        text += "(";
        const float* a = c.At(k);
        for (int i = 0; i < c.Size(k); ++i) {
            if (i > 0) text += ",";
            text += TString::Format("%f", double(a[i]));
        }
        text += ") ";
    }
    // Logs every operand as a parenthesised list and pushes nothing, so the program loop drops the
    // operands.
    GetFailure().Report(TString::Format("Particle Values: %s", text.CStr()).CStr());
    return true;
}

bool FVIndex::Execute(TParticleView&, TParticleContext& c) {
    if (c.mOperandCount != 2 || c.Size(1) != 1) return false;
    const int j = TruncIndex(*c.At(1));
    if (j < 1 || j > c.Size(0)) return false;
    const float result = c.At(0)[j - 1];
    return c.Push(&result, 1);
}

bool FIndex::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 2 || c.Size(0) != 1 || c.Size(1) != 1) return false;
    const float base = *c.At(0), key = *c.At(1);
    // A negative base would name a parameter expression; this system has none.
    if (!(base >= 0.0f)) return false;
    const int index = RecordComponent(view, base, key);
    if (index < 0) {
        ReportOutOfRange(key, __LINE__);
        return false;
    }
    const float result = view.mRecord[index];
    return c.Push(&result, 1);
}

bool FNewIndex::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 3 || c.Size(0) != 1 || c.Size(1) != 1 || c.Size(2) != 1) return false;
    const float base = *c.At(0), key = *c.At(1), value = *c.At(2);
    // The same checks and addressing as FIndex; the stored value is also pushed so the write can
    // feed later steps.
    if (!(base >= 0.0f)) return false;
    const int index = RecordComponent(view, base, key);
    if (index < 0) {
        ReportOutOfRange(key, __LINE__);
        return false;
    }
    view.mRecord[index] = value;
    return c.Push(&value, 1);
}

bool FAssign::Execute(TParticleView& view, TParticleContext& c) {
    // (value, base, size): the value's floats go to the record from base on.
    if (c.mOperandCount != 3) return false;
    // Here the base is a 0-based record index, with no modulo or key; the third operand is not
    // read, and the value's own size sets the count. (5,6) with base 3 fills record[3] and
    // record[4].
    const int base = TruncIndex(*c.At(1));
    const int n = c.Size(0);
    if (base < 0 || base + n > view.mRecordFloats) return false;
    std::memcpy(view.mRecord + base, c.At(0), size_t(n) * sizeof(float));
    return true;
}

uint8_t FGetParticleParam::GetResultSize(uint8_t, const uint8_t*) { return uint8_t(GetSize()); }

bool FGetParticleParam::Execute(TParticleView& view, TParticleContext& c) {
    if (c.mOperandCount != 0) return false;
    const int base = GetBase(), size = GetSize();
    // Example: handle 0x00040003 gives base 3 and size 4, so record[3] to record[6] are pushed; a
    // negative base or a span past the record stops the program.
    if (base < 0 || size < 1 || base + size > view.mRecordFloats) return false;
    return c.Push(view.mRecord + base, size);
}
