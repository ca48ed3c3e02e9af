// The particle operators as a stack machine: each case pushes constant
// operands, runs one operator step on a small record and looks at what it
// left on the stack and in the record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/media/TParticleFunction.h"
#include "tests/harness/TestHarness.h"

namespace {

using Values = std::vector<std::vector<float>>;

// Used to see how comparisons, expiry and record keys treat a NaN operand.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A program of one push per operand, then the operator.
TParticleProgram Program(const Values& operands, std::shared_ptr<TParticleFunction> op) {
    TParticleProgram program;
    for (const std::vector<float>& v : operands) {
        std::shared_ptr<TParticleFunction> push;
        // The operand's length picks the pushed type. Every operand needs one to four floats,
        // because any other length falls into the four-float case and reads v[0..3].
        switch (v.size()) {
            case 1:
                push = std::make_shared<FPush<float>>(v[0]);
                break;
            case 2:
                push = std::make_shared<FPush<TVec2>>(TVec2(v[0], v[1]));
                break;
            case 3:
                push = std::make_shared<FPush<TVec3>>(TVec3(v[0], v[1], v[2]));
                break;
            default:
                push = std::make_shared<FPush<TVec4>>(TVec4(v[0], v[1], v[2], v[3]));
                break;
        }
        // Push steps take no operands from the stack.
        program.push_back(TParticleStep{push, 0});
    }
    // The operator consumes every pushed value; the count is stored in a uint8_t.
    program.push_back(TParticleStep{std::move(op), uint8_t(operands.size())});
    return program;
}

// Takes the value on top of the stack, if any, without consuming it.
class FCapture : public TParticleFunction {
public:
    // Declares that it pushes nothing, so it leaves the stack exactly as the operator left it.
    uint8_t GetResultSize(uint8_t, const uint8_t*) override { return 0; }
    bool Execute(TParticleView&, TParticleContext& c) override {
        result.clear();
        // mMark is the number of values on the stack. With none, result stays empty, which is how
        // an operator that pushes nothing shows up. Otherwise the top value's floats are found
        // through its entries in mOffsets and mSizes.
        if (c.mMark == 0) return true;
        const int top = c.mMark - 1;
        const float* data = &c.mStack->mData[c.mStack->mOffsets[top]];
        result.assign(data, data + c.mStack->mSizes[top]);
        return true;
    }
    std::vector<float> result;
};

struct Outcome {
    bool completed;
    std::vector<float> result;  // empty when nothing was pushed
    bool alive;
};

class ParticleFunctionTest : public ::testing::Test {
protected:
    void SetUp() override { InitLog(testharness::TestDir().c_str()); }

    // The capture step runs only if every earlier step succeeded, so a failing operator brings
    // back an empty result. The record, view and random generator are shared by every call in a
    // test, so writes to record remain visible to later calls and checks.
    Outcome Execute(const Values& operands, std::shared_ptr<TParticleFunction> op, uint32_t elapsed = 0) {
        TParticleProgram program = Program(operands, std::move(op));
        auto capture = std::make_shared<FCapture>();
        program.push_back(TParticleStep{capture, 0});
        view.mRecord = record;
        view.mRecordFloats = recordFloats;
        view.mElapsed = elapsed;
        const bool completed = RunParticleProgram(program, view, nullptr, &random);
        return Outcome{completed, capture->result, view.mAlive};
    }

    // Each float holds its own index, so a value read back names the slot it came from. Only the
    // first recordFloats floats belong to the record; floats 10 and 11 sit just past it so that a
    // write which spills can be seen.
    float record[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int recordFloats = 10;
    TParticleView view;
    TRandom random;
};

// Takes ownership of the raw object the factory returns.
std::shared_ptr<TParticleFunction> Make(TParticleFunctionFactory factory) {
    return std::shared_ptr<TParticleFunction>(factory());
}

struct Case {
    const char* what;
    TParticleFunctionFactory factory;
    Values operands;
    std::vector<float> expected;  // empty: the program stops at the operator
    uint32_t elapsed = 0;
};

TEST_F(ParticleFunctionTest, OperatorTable) {
    // Traced examples. Time scale with 250 elapsed multiplies by 0.25, so 10 becomes 2.5. Fade
    // takes a time, a start value, then (duration, value) pairs: time 1500 over 0, then 1000 to 1,
    // then 1000 to 3, is halfway through the second segment, giving 1 + 0.5 * 2 = 2. Vindex is
    // 1-based, so 2 picks 6 from (5, 6, 7), while 0 and 4 stop. Index reads record[base + key -
    // 1], so (2, 3) reads record[4] = 4 and (-1, 1) would reach record[-1].
    const Case cases[] = {
        {"add vectors", &FAdd::Create, {{1, 2}, {10, 20}}, {11, 22}},
        {"sub vectors", &FSub::Create, {{1, 2, 3}, {1, 1, 1}}, {0, 1, 2}},
        {"vector times scalar", &FMul::Create, {{1, 2, 3, 4}, {2}}, {2, 4, 6, 8}},
        {"scalar times vector stops", &FMul::Create, {{2}, {1, 2}}, {}},
        {"vector over scalar", &FDiv::Create, {{2, 4}, {2}}, {1, 2}},
        {"over a vector stops", &FDiv::Create, {{2, 4}, {2, 2}}, {}},
        {"negate", &FUnm::Create, {{1, -2}}, {-1, 2}},
        {"negate of two operands stops", &FUnm::Create, {{1}, {2}}, {}},
        {"less", &FLt::Create, {{1}, {2}}, {1}},
        {"not less", &FLt::Create, {{2}, {2}}, {0}},
        {"less with NaN", &FLt::Create, {{kNaN}, {2}}, {0}},
        {"less or equal", &FLe::Create, {{2}, {2}}, {1}},
        {"less or equal with NaN", &FLe::Create, {{2}, {kNaN}}, {0}},
        {"compare vectors stops", &FLt::Create, {{1, 2}, {2}}, {}},
        {"time scale", &FTimeScale::Create, {{10, -20}}, {2.5f, -5}, 250},
        {"age", &FAge::Create, {}, {40}, 40},
        {"vec of scalars", &FVec::Create, {{1}, {2}, {3}}, {1, 2, 3}},
        {"vec of five stops", &FVec::Create, {{1}, {2}, {3}, {4}, {5}}, {}},
        {"distance", &FDistance::Create, {{0, 0}, {3, 4}}, {5}},
        {"range of equal ends", &FRange::Create, {{2, 3}, {2, 3}}, {2, 3}},
        {"range of unequal sizes stops", &FRange::Create, {{2, 3}, {2}}, {}},
        {"pick of one", &FPick::Create, {{7, 8}}, {7, 8}},
        {"pick of none stops", &FPick::Create, {}, {}},
        {"fade before start", &FFade::Create, {{-5}, {0}, {1000}, {1}}, {0}},
        {"fade midway", &FFade::Create, {{500}, {0}, {1000}, {1}}, {0.5f}},
        {"fade held at end", &FFade::Create, {{1500}, {0}, {1000}, {1}}, {1}},
        {"fade second segment", &FFade::Create, {{1500}, {0}, {1000}, {1}, {1000}, {3}}, {2}},
        {"fade of vectors", &FFade::Create, {{1}, {0, 10}, {2}, {2, 20}}, {1, 15}},
        {"fade of one value", &FFade::Create, {{3}, {4}}, {4}},
        {"fade zero duration passed over", &FFade::Create, {{0}, {0}, {0}, {5}, {10}, {15}}, {5}},
        {"fade odd count holds", &FFade::Create, {{500}, {2}, {1000}}, {2}},
        {"alpha", &FAlpha::Create, {{0.1f, 0.2f, 0.3f}, {0.5f}}, {0.1f, 0.2f, 0.3f, 0.5f}},
        {"alpha of a colour", &FAlpha::Create, {{1, 1, 1, 1}, {0.25f}}, {1, 1, 1, 0.25f}},
        {"alpha without a value after stops", &FAlpha::Create, {{1, 1, 1}}, {}},
        {"rotation", &F2dRotation::Create, {{0}}, {1, 0}},
        {"vindex", &FVIndex::Create, {{5, 6, 7}, {2}}, {6}},
        {"vindex 0 stops", &FVIndex::Create, {{5, 6, 7}, {0}}, {}},
        {"vindex n+1 stops", &FVIndex::Create, {{5, 6, 7}, {4}}, {}},
        {"index", &FIndex::Create, {{2}, {3}}, {4}},
        {"index negative base stops", &FIndex::Create, {{-1}, {1}}, {}},
    };
    // An empty expected only requires the program to fail; results are compared float by float
    // within 1e-5.
    for (const Case& c : cases) {
        const Outcome run = Execute(c.operands, Make(c.factory), c.elapsed);
        if (c.expected.empty()) {
            EXPECT_FALSE(run.completed) << c.what;
            continue;
        }
        ASSERT_TRUE(run.completed) << c.what;
        ASSERT_EQ(run.result.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(run.result[i], c.expected[i], 1e-5f) << c.what;
    }
}

// GetResultSize takes an operand count and each operand's size, here a 3-float value and a scalar.
// What is checked is the size each operator declares, not what it pushes at run time.
TEST_F(ParticleFunctionTest, DeclaredSizes) {
    const uint8_t vec3AndScalar[2] = {3, 1};
    EXPECT_EQ(Make(&FMul::Create)->GetResultSize(2, vec3AndScalar), 3);
    EXPECT_EQ(Make(&FVec::Create)->GetResultSize(2, vec3AndScalar), 1) << "declared 1 whatever it pushes";
    EXPECT_EQ(Make(&FAlpha::Create)->GetResultSize(2, vec3AndScalar), 4);
    EXPECT_EQ(Make(&FFade::Create)->GetResultSize(2, vec3AndScalar), 1);
    EXPECT_EQ(Make(&FAssign::Create)->GetResultSize(2, vec3AndScalar), 0);
    EXPECT_STREQ(Make(&FAdd::Create)->GetClassName(), "FAdd");
    EXPECT_TRUE(Make(&FAdd::Create)->IsKindOf(FAdd::ClassId()));
    EXPECT_TRUE(Make(&FAdd::Create)->IsKindOf(TParticleFunction::ClassId()));
    EXPECT_FALSE(Make(&FAdd::Create)->IsKindOf(FSub::ClassId()));
    // A member handle reports the base class name rather than one of its own.
    EXPECT_STREQ(FGetParticleParam(0x20000).GetClassName(), "TParticleFunction");
}

TEST_F(ParticleFunctionTest, CyclesShareTheirCounterAcrossParticles) {
    // One operator object is reused for every run, so its counter is shared across particles and
    // advances once per run.
    auto open = Make(&FOpenCycle::Create);
    std::vector<float> got;
    // An open cycle (0, 10, 4) steps by (10 - 0) / 4 = 2.5 and wraps before it reaches the end.
    for (int i = 0; i < 6; ++i) got.push_back(Execute({{0}, {10}, {4}}, open).result.at(0));
    EXPECT_EQ(got, (std::vector<float>{0, 2.5f, 5, 7.5f, 0, 2.5f}));

    auto closed = Make(&FClosedCycle::Create);
    got.clear();
    // A closed cycle (0, 9, 4) includes its end, stepping by 9 / (4 - 1) = 3, then wraps back to
    // the start.
    for (int i = 0; i < 5; ++i) got.push_back(Execute({{0}, {9}, {4}}, closed).result.at(0));
    EXPECT_EQ(got, (std::vector<float>{0, 3, 6, 9, 0}));

    auto single = Make(&FClosedCycle::Create);
    // A count of 1 leaves no step between start and end, so the value must stay at 2.
    EXPECT_EQ(Execute({{2}, {9}, {1}}, single).result, std::vector<float>{2}) << "a cycle of one stays on its start";
}

TEST_F(ParticleFunctionTest, ExpireClearsAliveAndRandomValuesStayInRange) {
    // Expire pushes its operand back and clears alive for any value that is not 0.
    Outcome run = Execute({{1}}, Make(&FExpire::Create));
    EXPECT_FALSE(run.alive);
    EXPECT_EQ(run.result, std::vector<float>{1});
    run = Execute({{kNaN}}, Make(&FExpire::Create));
    EXPECT_FALSE(run.alive) << "a NaN counts as not 0";
    run = Execute({{0}}, Make(&FExpire::Create));
    EXPECT_TRUE(run.alive);

    // Random operators are run 50 times on the same generator, so bounds are checked rather than
    // exact values: range per component, radius by the length of the 2-D result, and pick by
    // membership.
    for (int i = 0; i < 50; ++i) {
        const std::vector<float> r = Execute({{1, 10}, {2, 20}}, Make(&FRange::Create)).result;
        ASSERT_EQ(r.size(), 2u);
        EXPECT_TRUE(r[0] >= 1 && r[0] <= 2 && r[1] >= 10 && r[1] <= 20);
        const std::vector<float> p = Execute({{5}}, Make(&F2dRadius::Create)).result;
        ASSERT_EQ(p.size(), 2u);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0f, 1e-4f);
        const float picked = Execute({{1}, {2}, {3}}, Make(&FPick::Create)).result.at(0);
        EXPECT_TRUE(picked == 1 || picked == 2 || picked == 3);
    }
}

TEST_F(ParticleFunctionTest, RecordWritesStayInsideTheRecord) {
    // assign (value, base, size) copies the value's floats.
    Outcome run = Execute({{7, 8}, {3}, {2}}, Make(&FAssign::Create));
    EXPECT_TRUE(run.completed);
    EXPECT_TRUE(run.result.empty()) << "assign pushes nothing";
    EXPECT_EQ(record[3], 7);
    EXPECT_EQ(record[4], 8);
    // Past the record's last float, or before its first: refused, untouched.
    EXPECT_FALSE(Execute({{1, 2, 3}, {8}, {3}}, Make(&FAssign::Create)).completed);
    EXPECT_FALSE(Execute({{1}, {-1}, {1}}, Make(&FAssign::Create)).completed);
    EXPECT_EQ(record[8], 8);
    EXPECT_EQ(record[9], 9);
    EXPECT_EQ(record[10], 10) << "the float after the record";

    // New index takes base, key and value and writes record[base + key - 1], so (0, 6) writes
    // record[5] and leaves 42 on the stack. Key 11 lands past the record, key 0 lands before it,
    // and a NaN key is refused.
    run = Execute({{0}, {6}, {42}}, Make(&FNewIndex::Create));
    EXPECT_EQ(run.result, std::vector<float>{42});
    EXPECT_EQ(record[5], 42);
    EXPECT_FALSE(Execute({{0}, {11}, {42}}, Make(&FNewIndex::Create)).completed);
    EXPECT_FALSE(Execute({{0}, {0}, {42}}, Make(&FNewIndex::Create)).completed);
    EXPECT_FALSE(Execute({{0}, {kNaN}, {42}}, Make(&FNewIndex::Create)).completed);
    EXPECT_EQ(record[10], 10);

    // Reading past the record logs the key.
    EXPECT_FALSE(Execute({{4}, {7}}, Make(&FIndex::Create)).completed);
    EXPECT_NE(testharness::ReadFile(GetLogPath().CStr()).find("Out of range parameter index [7]"), std::string::npos);
    // A member handle reaching past the record pushes nothing.
    EXPECT_FALSE(Execute({}, std::make_shared<FGetParticleParam>(9u | 2u << 16)).completed);
    EXPECT_EQ(Execute({}, std::make_shared<FGetParticleParam>(8u | 2u << 16)).result, (std::vector<float>{8, 9}));
}

TEST_F(ParticleFunctionTest, DebugLogsOperandsAndLeavesTheStack) {
    // Debug consumes its two operands and pushes nothing, so the capture step finds the earlier 9.
    TParticleProgram program = Program({{1, 2}, {3}}, Make(&FDebug::Create));
    program.back().mOperandCount = 2;
    auto capture = std::make_shared<FCapture>();
    // A value pushed before the statement is on top again afterwards.
    program.insert(program.begin(), TParticleStep{std::make_shared<FPush<float>>(9.0f), 0});
    program.push_back(TParticleStep{capture, 0});
    view.mRecord = record;
    view.mRecordFloats = recordFloats;
    EXPECT_TRUE(RunParticleProgram(program, view, nullptr, &random));
    EXPECT_EQ(capture->result, std::vector<float>{9});
    // Each operand is logged in parentheses with six decimals, its components separated by commas.
    EXPECT_NE(testharness::ReadFile(GetLogPath().CStr()).find("Particle Values: (1.000000,2.000000) (3.000000) "),
              std::string::npos);
}

TEST_F(ParticleFunctionTest, StackLimitsStopTheProgram) {
    // 255 values fit; the 256th push stops the program.
    TParticleProgram program;
    // At most 255 values fit on the stack. Each run starts from an empty stack, so the same
    // program can be rerun with one push more.
    for (int i = 0; i < 255; ++i) program.push_back(TParticleStep{std::make_shared<FPush<float>>(1.0f), 0});
    view.mRecord = record;
    view.mRecordFloats = recordFloats;
    EXPECT_TRUE(RunParticleProgram(program, view, nullptr, &random));
    program.push_back(TParticleStep{std::make_shared<FPush<float>>(1.0f), 0});
    EXPECT_FALSE(RunParticleProgram(program, view, nullptr, &random));

    // 1020 floats fit; one more does not (102 pushes of the 10-float record).
    program.clear();
    // Each handle 0 | 10 << 16 pushes the whole 10-float record, and 102 of them make 1020 floats.
    // Only 103 values are then on the stack, so it is the extra float that fails.
    for (int i = 0; i < 102; ++i)
        program.push_back(TParticleStep{std::make_shared<FGetParticleParam>(0u | 10u << 16), 0});
    EXPECT_TRUE(RunParticleProgram(program, view, nullptr, &random));
    program.push_back(TParticleStep{std::make_shared<FPush<float>>(1.0f), 0});
    EXPECT_FALSE(RunParticleProgram(program, view, nullptr, &random));

    // A step asking for more operands than the stack holds does not run.
    program.clear();
    program.push_back(TParticleStep{std::make_shared<FPush<float>>(1.0f), 0});
    // FAdd asks for two operands while only one value is on the stack.
    program.push_back(TParticleStep{Make(&FAdd::Create), 2});
    EXPECT_FALSE(RunParticleProgram(program, view, nullptr, &random));
    // A short second operand is not read past the stack.
    EXPECT_FALSE(Execute({{1, 2, 3}, {1}}, Make(&FAdd::Create)).completed);
}

}  // namespace
