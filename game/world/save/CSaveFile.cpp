// CSaveFile: the save file's bytes, written from and parsed into the plain
// record of a garden, with every check a damaged or foreign file needs.
#include "game/world/save/CSaveFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>

#include "engine/foundation/TByteReader.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemKinds.h"
#include "game/world/screen/CGardenTime.h"

namespace save {

namespace {

// The category of the fixed scenery (entry, turnstiles, walls, roads).
constexpr int32_t kFixedCategory = 32;
constexpr int32_t kMaxMessageStages = 19;
// The cells the item passes save from.
constexpr int32_t kSavedFirstColumn = 2, kSavedLastColumn = 74, kSavedFirstRow = 4, kSavedLastRow = 76;
// Statistics are counts and percentages: a value beyond this is damage,
// and week counts plus a few weeks must not overflow.
constexpr int32_t kMaxStatistic = 1000000000;
// No visitor's stay reaches an hour past the clock.
constexpr int32_t kLongestStay = 3600000;
// An item's attractiveness is a weight of the values files, a few dozen
// points, negative for a dying plant: at this bound the records of a whole
// garden (kMaxItemRecords) add up to less than 2^31.
constexpr int32_t kMaxAttractiveness = 100000;
static_assert(int64_t(kMaxAttractiveness) * kMaxItemRecords < INT32_MAX);
// A visitor's happiness moves by one a reaction, within a stay of less than
// an hour.
constexpr int32_t kMaxHappiness = 1000000;
// The pointer's last position is in window coordinates, which the window
// system keeps within 16 bits.
constexpr int32_t kMinPointer = -32768, kMaxPointer = 32767;

// A saved deadline moved back with the clock: 0 and below ("none", or due
// long ago) stay, and a moved deadline stays above 0.
int32_t Rebased(int32_t deadline, int32_t shift) {
    if (deadline <= 0) return deadline;
    return deadline - shift > 0 ? deadline - shift : 1;
}

template <typename T>
void Clamp(T* value, T lo, T hi, const char* what, std::vector<std::string>* notes) {
    if (*value >= lo && *value <= hi) return;
    const T was = *value;
    *value = *value < lo ? lo : hi;
    if (notes) notes->push_back(std::string(what) + " " + std::to_string(was) + " taken as " + std::to_string(*value));
}

const char* const kKindTexts[] = {"", "Tools", "Plant", "Building", "Hole", "Garbage"};

// The footprint of a kind in cells, from the catalogue.
garden::Footprint KindFootprint(int32_t classCode, int32_t category, int32_t id) {
    if (classCode == CItem::kBuilding) {
        if (const kinds::BuildKind* kind = kinds::FindBuildKind(category, id))
            return garden::Footprint{kind->footprintColumns, kind->footprintRows};
    }
    if (classCode == CItem::kPlant || classCode == CItem::kHole) return garden::Footprint{2, 2};
    return garden::Footprint{1, 1};
}

bool IsKnownKind(int32_t classCode, int32_t category, int32_t id) {
    switch (classCode) {
        case CItem::kTool:
            return kinds::FindToolKind(category, id) != nullptr;
        case CItem::kPlant:
            return kinds::FindPlantKind(category, id) != nullptr;
        case CItem::kBuilding:
            return kinds::FindBuildKind(category, id) != nullptr;
        case CItem::kHole:
            return kinds::IsHoleCategory(category) && id == 0;
        case CItem::kLitter:
            return kinds::FindLitterKind(category) != nullptr && id == 0;
        default:
            return false;
    }
}

bool IsKnownSize(int32_t size) {
    switch (size) {
        case 0:
        case garden::kSizeOneCell:
        case garden::kSizeTile:
        case garden::kSizeWide:
        case garden::kSizeSmallFountain:
        case garden::kSizeEntry:
        case garden::kSizeBigFountain:
        case garden::kSizeWall:
            return true;
        default:
            return false;
    }
}

bool Fits(int32_t x, int32_t y, garden::Footprint f) {
    return garden::IsInGrid(x, y) && x + f.columns <= garden::kGridSize && y + f.rows <= garden::kGridSize;
}

// A record over a tool record's cell where the game never writes one: a
// tool lies only on free ground, a hole, a road or high grass, never on
// another tool, and a building is put down only where no tool lies. Tools do
// lie on roads; fixed scenery is made by the garden, not placed from its
// records; and the last record may be the item in the HUD's hand, saved at
// the cell it came from whatever lies there since. The reason, or empty.
std::string OverToolCell(const std::vector<CItemRecord>& items) {
    if (items.size() < 2) return std::string();
    const size_t kept = items.size() - 1;  // the last may be the hand's
    auto at = [](const CItemRecord& r) {
        return " (" + std::string(KindText(r.classCode)) + " " + std::to_string(r.category) + "/" +
               std::to_string(r.id) + " at " + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
    };
    std::vector<bool> toolCells(size_t(garden::kGridSize) * garden::kGridSize, false);
    for (size_t i = 0; i < kept; ++i) {
        if (items[i].classCode != CItem::kTool) continue;
        const size_t cell = size_t(garden::CellIndex(items[i].x, items[i].y));
        if (toolCells[cell]) return "a tool over another tool's cell" + at(items[i]);
        toolCells[cell] = true;
    }
    for (size_t i = 0; i < kept; ++i) {
        const CItemRecord& r = items[i];
        if (r.classCode != CItem::kBuilding || r.category == CItemBuild::kFixed || r.id == CItemBuild::kRoad) continue;
        const garden::Footprint f = KindFootprint(r.classCode, r.category, r.id);
        for (int32_t x = r.x; x < r.x + f.columns; ++x)
            for (int32_t y = r.y; y < r.y + f.rows; ++y)
                if (garden::IsInGrid(x, y) && toolCells[size_t(garden::CellIndex(x, y))])
                    return "a building over a tool's cell" + at(r);
    }
    return std::string();
}

// The garden and the streets around it, where visitors walk in and out
// (street points lie up to 100 pixels off the garden's edges).
bool InWorld(int32_t x, int32_t y) {
    constexpr int32_t kStreets = 200;
    auto in = [](int32_t v) { return v >= -kStreets && v <= garden::kWorldPixels + kStreets; };
    return in(x) && in(y);
}

// Records passed over for one reason: how many, and the first of them.
class Dropped {
public:
    explicit Dropped(std::string what) : mWhat(std::move(what)) {}
    void Add(const std::string& first) {
        if (mCount++ == 0) mFirst = first;
    }
    void Note(std::vector<std::string>* notes) const {
        if (mCount > 0 && notes)
            notes->push_back(std::to_string(mCount) + " " + mWhat + " passed over (the first " + mFirst + ")");
    }

private:
    std::string mWhat;
    int32_t mCount = 0;
    std::string mFirst;
};

// Plants stand in the ground layer, one to a block of 2 x 2 cells, and never
// in the lake: a plant record in the upper layer, over a lake cell or over a
// block an earlier plant record takes is passed over, so the garden keeps
// the first plant of a block. Its block is the one placement marks: a flower
// or bush anchored off its tile's anchor stands in the row below the block's
// top.
void ClearPlantsOutOfPlace(CSaveFile* f, std::vector<std::string>* notes) {
    Dropped upper("plant records in the upper layer"), lake("plant records over the lake"),
        overPlant("plant records over another plant");
    std::vector<bool> taken(size_t(garden::kCellCount), false);
    std::vector<CItemRecord> kept;
    kept.reserve(f->items.size());
    for (CItemRecord& r : f->items) {
        if (r.classCode != CItem::kPlant) {
            kept.push_back(std::move(r));
            continue;
        }
        const std::string at = "at " + std::to_string(r.x) + ", " + std::to_string(r.y);
        const bool lower =
            (r.category == CItemPlant::kFlower || r.category == CItemPlant::kBush) && (r.x % 2 != 0 || r.y % 2 != 0);
        const int32_t top = lower ? r.y - 1 : r.y;
        std::vector<size_t> block;
        bool onLake = false, onPlant = false;
        for (int32_t x = r.x; x <= r.x + 1; ++x)
            for (int32_t y = top; y <= top + 1; ++y) {
                if (!garden::IsInGrid(x, y)) continue;
                const size_t cell = size_t(garden::CellIndex(x, y));
                block.push_back(cell);
                onLake = onLake || garden::IsLake(x, y);
                onPlant = onPlant || taken[cell];
            }
        if (r.upperLayer) {
            upper.Add(at);
        } else if (onLake) {
            lake.Add(at);
        } else if (onPlant) {
            overPlant.Add(at);
        } else {
            for (size_t cell : block) taken[cell] = true;
            kept.push_back(std::move(r));
        }
    }
    f->items = std::move(kept);
    for (const Dropped* d : {&upper, &lake, &overPlant}) d->Note(notes);
}

// A record finds its visitor by id among the pool's: a record of an id
// outside the pool, or a second one of an id, finds none the game kept.
void DropVisitorsOutOfPool(CSaveFile* f, std::vector<std::string>* notes) {
    Dropped outside("visitor records of an id outside 1-" + std::to_string(kVisitorPoolSize)),
        repeated("second visitor records of an id");
    std::vector<bool> seen(size_t(kVisitorPoolSize) + 1, false);
    std::vector<CNpcRecord> kept;
    for (const CNpcRecord& n : f->npcs) {
        const std::string id = "of id " + std::to_string(n.id);
        if (n.id < 1 || n.id > kVisitorPoolSize) {
            outside.Add(id);
        } else if (seen[size_t(n.id)]) {
            repeated.Add(id);
        } else {
            seen[size_t(n.id)] = true;
            kept.push_back(n);
        }
    }
    f->npcs = std::move(kept);
    outside.Note(notes);
    repeated.Note(notes);
}

// --- the two directions ------------------------------------------------------
//
// The records' field tables below are written once, as templates over the
// direction: a Writer puts each field's bytes out, a Parser reads them into
// the field and checks the bounds the table gives. Both have the same
// calls; what only reading needs (bounds, checks across fields) the Writer
// passes over.

// The values a read integer may take; outside them the file is refused.
struct Bounds {
    int32_t lo;
    int32_t hi;
    const char* what;
};

class Writer {
public:
    static constexpr bool kReads = false;

    bool Failed() const { return false; }
    void Marker(const char* word) {
        mOut.WriteBytes(word, std::strlen(word));
        mOut.WriteU8('*');
    }
    void Text(const TString& text, const char* what) {
        if (!IsWritableText(text) && mError.empty())
            mError = std::string(what) + " \"" + std::string(text.CStr(), size_t(text.Length())).substr(0, 40) +
                     "\" could not be read back";
        mOut.WriteText(text);
        mOut.WriteU8('*');
    }
    void Word(const TString& text, const char* what) { Text(text, what); }
    void I32(int32_t v) { mOut.WriteI32(v); }
    void I32(int32_t v, Bounds) { mOut.WriteI32(v); }
    void Flag(bool v) { mOut.WriteU8(v ? 1 : 0); }
    void Byte(uint8_t v) { mOut.WriteU8(v); }
    // A trailer after the file's end: its marker and the value, or nothing.
    void Trailer(const char* word, const std::optional<int32_t>& v) {
        if (!v) return;
        Marker(word);
        I32(*v);
    }

    // A count, then that many records.
    template <typename T, typename Each>
    void Counted(const std::vector<T>& list, int32_t, const char*, Each each) {
        I32(int32_t(list.size()));
        for (const T& r : list) each(r);
    }
    // An optional group: "begin", each record after its "item" marker,
    // "end"; none of it when the list is empty. The marker that follows
    // the group comes last, either way.
    template <typename T, typename Each>
    void Group(const std::vector<T>& list, const char* begin, const char* item, const char* end, const char* follow,
               size_t, const char*, Each each) {
        if (!list.empty()) {
            Marker(begin);
            for (const T& r : list) {
                Marker(item);
                each(r);
            }
            Marker(end);
        }
        Marker(follow);
    }

    TByteWriter mOut;
    std::string mError;
};

class Parser {
public:
    static constexpr bool kReads = true;

    Parser(const uint8_t* data, size_t size) : mIn(data, size) {}

    bool Failed() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }

    void Fail(const std::string& why) {
        if (mError.empty()) mError = why + " at byte " + std::to_string(mAt);
    }
    void Mark() { mAt = mIn.Position(); }

    void Marker(const char* word) {
        if (Failed()) return;
        TString m;
        Text(m, "marker");
        if (m != word) Fail(std::string("\"") + word + "*\" expected");
    }
    // A text of any bytes that ends with "*" within the limit (a damaged
    // one reads as a failure, so as a marker it matches nothing).
    void Text(TString& text, const char* what) {
        if (Failed()) {
            text = TString();
            return;
        }
        Mark();
        const size_t start = mIn.Position();
        text = ReadSaveMarker(mIn);
        // The bytes read are the text and its "*": none missing, no zero byte.
        if (size_t(text.Length()) + 1 != mIn.Position() - start) Fail(std::string("unreadable ") + what);
    }
    // A text that must be a plain word.
    void Word(TString& text, const char* what) {
        Text(text, what);
        if (!IsPlainWord(text)) Fail(std::string("the ") + what + " is not a plain word");
    }
    void I32(int32_t& v) {
        Mark();
        v = mIn.ReadI32();
        if (mIn.Failed()) Fail("the file ends early");
    }
    void I32(int32_t& v, Bounds bounds) {
        I32(v);
        Range(v, bounds.lo, bounds.hi, bounds.what);
    }
    void Flag(bool& v) {
        uint8_t b = 0;
        Byte(b);
        if (b > 1) Fail("a flag other than 0 or 1");
        v = b == 1;
    }
    void Byte(uint8_t& v) {
        Mark();
        v = mIn.ReadU8();
        if (mIn.Failed()) Fail("the file ends early");
    }
    void Range(int32_t v, int32_t lo, int32_t hi, const char* what) {
        if (v < lo || v > hi) Fail(std::string(what) + " " + std::to_string(v) + " out of range");
    }

    template <typename T, typename Each>
    void Counted(std::vector<T>& list, int32_t max, const char* what, Each each) {
        int32_t count = 0;
        I32(count, Bounds{0, max, what});
        for (int32_t i = 0; i < count && !Failed(); ++i) {
            list.emplace_back();
            each(list.back());
        }
    }
    template <typename T, typename Each>
    void Group(std::vector<T>& list, const char* begin, const char* item, const char* end, const char* follow,
               size_t max, const char* tooMany, Each each) {
        TString m;
        Text(m, "marker");
        if (Failed()) return;
        if (m != begin) {
            // No group: the marker that follows it comes at once.
            if (m != follow) Fail(std::string("\"") + begin + "*\" or \"" + follow + "*\" expected");
            return;
        }
        TString next;
        Text(next, "marker");
        if (!Failed() && next != item) Fail(std::string("\"") + item + "*\" expected");
        while (!Failed() && next == item) {
            if (list.size() >= max) {
                Mark();
                Fail(tooMany);
                return;
            }
            list.emplace_back();
            each(list.back());
            if (Failed()) return;
            Text(next, "marker");
        }
        if (!Failed() && next != end) Fail(std::string("\"") + item + "*\" or \"" + end + "*\" expected");
        Marker(follow);
    }

    // A trailer after the file's end: none when the bytes end, else its
    // marker and a whole integer. Other bytes there are refused as bytes
    // after the end; a marker cut short, or no whole integer, as well.
    void Trailer(const char* word, std::optional<int32_t>& v) {
        if (Failed() || mIn.AtEnd()) return;
        Mark();
        const size_t start = mIn.Position();
        const TString m = ReadSaveMarker(mIn);
        if (m != word || size_t(m.Length()) + 1 != mIn.Position() - start) {
            Fail("bytes after the end");
            return;
        }
        int32_t value = 0;
        I32(value);
        if (!Failed()) v = value;
    }

    void End() {
        if (!Failed() && !mIn.AtEnd()) {
            Mark();
            Fail("bytes after the end");
        }
    }

private:
    TByteReader mIn;
    std::string mError;
    size_t mAt = 0;
};

// --- the records' fields, in file order ---------------------------------------
//
// `R` is the record, const when writing.

template <typename Io, typename R>
void SceneFields(Io& io, R& s) {
    io.Marker("GameWindowBegin");
    io.Flag(s.tutorialOn);
    io.I32(s.pointerX);
    io.I32(s.pointerY);
    io.I32(s.cameraX, Bounds{0, garden::kWorldPixels, "camera x"});
    io.I32(s.cameraY, Bounds{0, garden::kWorldPixels, "camera y"});
    io.I32(s.gameClock, Bounds{0, INT32_MAX, "game clock"});
    io.I32(s.weekEndTime);
    io.Marker("GameWindowEnd");
}

template <typename Io, typename T>
void HoleFields(Io& io, T& t) {
    io.Flag(t.big);
    io.I32(t.spare);
    io.I32(t.closeDeadline);
    io.I32(t.replacedClass, Bounds{0, 5, "replaced class code"});
    io.I32(t.replacedCategory);
    io.I32(t.replacedId);
    io.I32(t.replacedStage);
}

template <typename Io, typename T>
void PlantFields(Io& io, T& t) {
    auto& bonus = t.bonus;
    io.Flag(bonus.flowerBonusOpen);
    io.Flag(bonus.treeBonusOpen);
    io.Flag(bonus.extraStageOpen);
    io.I32(bonus.maxBonusFlowers);
    io.I32(bonus.maxBonusTrees);
    io.I32(bonus.maxExtraStageTrees);
    io.I32(bonus.bonusFlowerCount);
    io.I32(bonus.bonusTreeCount);
    io.I32(bonus.extraStageCount);
    io.I32(bonus.nextBonusTime);
    io.I32(bonus.nextExtraStageTime);
    io.Flag(t.bonusOffered);
    io.Flag(t.flowerBonus);
    io.Flag(t.treeBonus);
    io.Flag(t.extraStage);
    io.Flag(t.guestPresent);
    io.Flag(t.orchidPresent);
    io.I32(t.guestKind, Bounds{0, 7, "guest kind"});
    io.I32(t.orchidId);
    io.Word(t.waterBalloonAnimation, "animation");
    io.Word(t.treeAreaAnimation, "animation");
    io.I32(t.waterBalloonFrame, Bounds{0, 100000, "frame"});
    io.I32(t.previousStage);
    for (auto& v : t.savedCounters) io.I32(v);
    io.I32(t.savedCounter);
    io.I32(t.growDeadline);
    io.I32(t.waterDeadline);
    io.I32(t.dieDeadline);
    io.I32(t.irrigationCount, Bounds{0, 1000, "irrigation count"});
    io.Flag(t.dead);
    io.Flag(t.irrigated);
    io.Flag(t.thirsty);
    io.Flag(t.watered);
    io.Flag(t.grown);
    io.Flag(t.thirstHeld);
    io.Flag(t.waterBalloonVisible);
    if constexpr (Io::kReads) {
        if (t.orchidPresent && !kinds::FindPlantKind(CItemPlant::kOrchid, t.orchidId)) io.Fail("unknown orchid");
    }
}

template <typename Io, typename T>
void ToolFields(Io& io, T& t) {
    io.Flag(t.kept);
    io.I32(t.quantity);
    io.I32(t.capacity);
    io.I32(t.initialCount);
}

template <typename Io, typename T>
void BuildingFields(Io& io, T& t) {
    io.Word(t.irrigationAnimation, "animation");
    io.Word(t.vendorAnimation, "animation");
    io.Word(t.smokeAnimation, "animation");
    io.Flag(t.broken);
    io.Flag(t.awaitingRepair);
    io.I32(t.reserved1);
    io.I32(t.breakDeadline);
    io.I32(t.interactions);
    io.I32(t.interactionsAtCheck);
    io.I32(t.interactionClass);
    io.I32(t.quietDeadline);
    io.I32(t.reserved2);
    io.I32(t.irrigationDeadline);
    io.I32(t.irrigatedPlants, Bounds{0, garden::kCellCount, "irrigated plants"});
    io.Flag(t.irrigationIdle);
    io.Flag(t.irrigationRunning);
    io.Flag(t.irrigationFirstArm);
    io.Flag(t.reserved4);
    io.Flag(t.occupied);
    io.I32(t.reserved5);
    io.Flag(t.firstRefreshPending);
    io.Flag(t.inUse);
}

// What the item record as a whole must be: a known kind whose text matches
// its class code, known sizes, its footprint inside the grid, an asset name
// of the kind's.
void CheckItem(Parser& p, const CItemRecord& r, const TString& kind, const TString& spare) {
    if (spare.Length() != 0) p.Fail("a spare text that is not empty");
    if (!(kind == TString(KindText(r.classCode))) || kind.Length() == 0)
        p.Fail(std::string("kind \"") + kind.CStr() + "\" does not match class code " + std::to_string(r.classCode));
    if (!p.Failed() && !IsKnownKind(r.classCode, r.category, r.id))
        p.Fail("unknown kind " + std::to_string(r.classCode) + "/" + std::to_string(r.category) + "/" +
               std::to_string(r.id));
    if (!IsKnownSize(r.first[3]) || !IsKnownSize(r.second[3])) p.Fail("unknown size value");
    if (!p.Failed()) {
        garden::Footprint own = KindFootprint(r.classCode, r.category, r.id);
        if (r.classCode == CItem::kPlant && (r.category == CItemPlant::kFlower || r.category == CItemPlant::kBush))
            own.rows += 1;  // grown flowers and bushes stand one row lower
        // The item's own footprint from its anchor; the cell's occupant may
        // be a bigger item anchored elsewhere.
        if (!Fits(r.x, r.y, own)) p.Fail("a footprint outside the grid");
    }
    if (r.classCode == CItem::kTool) p.Range(r.state, 0, 3, "fill state");
    if (!p.Failed() && !IsAssetOfKind(r.animationName, r.classCode, r.category, r.id))
        p.Fail(std::string("asset name \"") + r.animationName.CStr() + "\" is not one of the kind's");
}

// One item record: the kind text (the class code's), the cell, the item,
// the layer marker, then the tail of the class code.
template <typename Io, typename R>
void ItemFields(Io& io, R& r) {
    // Written from the class code; read, it is matched against it.
    TString kind = Io::kReads ? TString() : TString(KindText(r.classCode));
    io.Word(kind, "kind");
    io.I32(r.x, Bounds{0, garden::kGridSize - 1, "column"});
    io.I32(r.y, Bounds{0, garden::kGridSize - 1, "row"});
    for (auto& v : r.first) io.I32(v);
    for (auto& v : r.second) io.I32(v);
    io.Flag(r.digOrdered);
    io.Flag(r.refreshMark);
    io.I32(r.visitorId, Bounds{-1, INT32_MAX, "visitor id"});
    io.Text(r.animationName, "asset name");
    io.Word(r.currentAnimation, "animation");
    io.I32(r.frame, Bounds{0, 100000, "frame"});
    io.I32(r.classCode);
    io.I32(r.category);
    io.I32(r.id);
    io.I32(r.attractiveness);
    io.I32(r.stage, Bounds{0, 6, "stage"});
    io.I32(r.shapeCode);
    TString spare;  // always empty
    io.Text(spare, "spare text");
    io.I32(r.lastShapeCode);
    io.I32(r.state);
    io.Flag(r.updatePending);
    io.I32(r.linkedX, Bounds{-1, garden::kGridSize - 1, "linked column"});
    io.I32(r.linkedY, Bounds{-1, garden::kGridSize - 1, "linked row"});
    io.I32(r.useStateA);
    io.I32(r.useStateB);
    io.I32(r.zone);
    io.I32(r.spareWord);
    io.Flag(r.reservedFlag);
    io.I32(r.reservations);
    io.Flag(r.closing);
    TString layer = Io::kReads ? TString() : TString(r.upperLayer ? "ItemExtra" : "ItemFirst");
    io.Text(layer, "marker");
    if constexpr (Io::kReads) {
        if (io.Failed()) return;
        if (layer == "ItemExtra")
            r.upperLayer = true;
        else if (layer != "ItemFirst")
            io.Fail("\"ItemFirst*\" or \"ItemExtra*\" expected");
        CheckItem(io, r, kind, spare);
        if (io.Failed()) return;
    }
    switch (r.classCode) {
        case CItem::kHole:
            HoleFields(io, r.hole);
            break;
        case CItem::kPlant:
            PlantFields(io, r.plant);
            break;
        case CItem::kTool:
            ToolFields(io, r.tool);
            break;
        case CItem::kLitter:
            io.Word(r.garbageAnimation, "animation");
            break;
        case CItem::kBuilding:
            BuildingFields(io, r.building);
            break;
        default:
            break;
    }
}

// What the item records must be together, checked as each is read, so a
// damaged list is refused at the record that breaks it: each piece of the
// fixed scenery once, at most one record (the hand's) outside the saved
// area.
class ItemListCheck {
public:
    // The reason the record cannot follow those before it, or empty.
    const char* Add(const CItemRecord& r) {
        // The fixed scenery is made by the garden, not placed from its
        // records: each of its pieces is written once.
        if (r.category == kFixedCategory && !mFixedPlaces.emplace(r.x, r.y, r.upperLayer).second)
            return "a second record of the fixed scenery at one place";
        // The garden's items are saved from columns 2 to 74 and rows 4 to
        // 76; only the item in the HUD's hand may lie elsewhere.
        if ((r.x < kSavedFirstColumn || r.x > kSavedLastColumn || r.y < kSavedFirstRow || r.y > kSavedLastRow) &&
            ++mOutside > 1)
            return "a second item record outside the saved area";
        return "";
    }

private:
    std::set<std::tuple<int32_t, int32_t, bool>> mFixedPlaces;
    int32_t mOutside = 0;
};

// The gardener, with the tool he carries.
template <typename Io, typename R>
void PlayerFields(Io& io, R& p) {
    io.Marker("Player");
    io.Flag(p.carrying);
    if (p.carrying) {
        io.I32(p.classCode);
        io.I32(p.category);
        io.I32(p.id);
        io.I32(p.state, Bounds{0, 3, "fill state"});
        ToolFields(io, p.tool);
        if constexpr (Io::kReads) {
            if (!io.Failed() && (p.classCode != CItem::kTool || !kinds::FindToolKind(p.category, p.id)))
                io.Fail("the gardener carries an unknown kind");
        }
    }
    io.Word(p.animation, "animation");
    io.I32(p.x);
    io.I32(p.y);
    if constexpr (Io::kReads) {
        if (!InWorld(p.x, p.y)) io.Fail("the gardener stands outside the world");
    }
}

template <typename Io, typename R>
void VisitorValueFields(Io& io, R& v) {
    io.I32(v.totalWish, Bounds{0, INT32_MAX, "total wish"});
    io.I32(v.spawnLevel, Bounds{0, 1, "spawn level"});
    // The group's release counter: -1 until its first step is released,
    // never above 3.
    io.I32(v.levelStep, Bounds{-1, 3, "level step"});
    io.I32(v.spawnCount, Bounds{0, 1000000, "spawn count"});
}

template <typename Io, typename R>
void NpcFields(Io& io, R& r) {
    io.I32(r.id, Bounds{1, INT32_MAX, "visitor id"});
    io.I32(r.temperament, Bounds{0, 4, "temperament"});
    io.I32(r.facing, Bounds{0, 3, "facing"});
    io.I32(r.stayDeadline);
    io.I32(r.zoneIndex);
    io.I32(r.zoneCounter);
    io.I32(r.happiness);
    io.I32(r.x);
    io.I32(r.y);
    if constexpr (Io::kReads) {
        if (!InWorld(r.x, r.y)) io.Fail("a visitor stands outside the world");
    }
}

template <typename Io, typename R>
void MessageFields(Io& io, R& m) {
    int32_t copy = m.criteriaCount;  // a copy of the criteria count, not read back
    io.I32(copy);
    io.I32(m.criteriaMet);
    io.I32(m.messageId, Bounds{0, 17, "message id"});
    io.I32(m.displayMode);
    // A message runs through at most 19 stages (the free items'), and its
    // stage counts up to its count.
    io.I32(m.criteriaCount, Bounds{0, kMaxMessageStages, "message stage count"});
    io.I32(m.weekTarget);
    if constexpr (Io::kReads) io.Range(m.criteriaMet, 0, m.criteriaCount, "message stage");
}

template <typename Io, typename R>
void HudFields(Io& io, R& h) {
    io.Marker("MapGUIbegin");
    io.Flag(h.congratulationsShown);
    io.Flag(h.congratulationsPending);
    io.I32(h.bronzeAwards);
    io.I32(h.money);
    io.I32(h.moneyShown);
    io.Flag(h.newItemMessagesRegistered);
    io.Flag(h.certificateMessagesRegistered);
    for (auto& slot : h.shopSlots) {
        io.Flag(slot[0]);
        io.Flag(slot[1]);
    }
    for (auto& store : h.stores) io.Flag(store);
    io.Counted(h.messages, CHudSaveValues::kMaxMessages, "message count", [&](auto& m) { MessageFields(io, m); });
    auto freeItem = [&](auto& item) {
        io.I32(item.itemId);
        io.I32(item.threshold);
    };
    io.Counted(h.freeItems, CHudSaveValues::kFreeItems, "free-item count", freeItem);
    io.Counted(h.freeVisitorItems, CHudSaveValues::kFreeVisitorItems, "free-item count", freeItem);
    io.Marker("MapGUIend");
    io.Marker("OverviewMainBegin");
    for (auto& certificate : h.certificates) {
        io.Byte(certificate[0]);
        // The medal bytes are flags; another value is brought back to one
        // by ClampValues, as the bronze count is.
        for (int32_t i = 1; i < 10; ++i) io.Byte(certificate[i]);
    }
    for (auto& price : h.salePrices) io.I32(price);
    io.Marker("OverviewMainEnd");
}

// The whole file.
template <typename Io, typename F>
void FileFields(Io& io, F& f) {
    io.Marker("FileBegin");
    io.Marker("SceneBegin");
    SceneFields(io, f.scene);
    ItemListCheck itemList;  // reading only
    io.Group(f.items, "ItemsBegin", "Items", "ItemsEnd", "CharsBegin", size_t(kMaxItemRecords),
             "more item records than a garden holds", [&](auto& r) {
                 ItemFields(io, r);
                 if constexpr (Io::kReads) {
                     if (const char* fault = itemList.Add(r); !io.Failed() && *fault) io.Fail(fault);
                 }
             });
    if constexpr (Io::kReads) {
        // Nothing over a tool's cell that the game never puts there.
        if (!io.Failed())
            if (const std::string fault = OverToolCell(f.items); !fault.empty()) io.Fail(fault);
    }
    PlayerFields(io, f.player);
    VisitorValueFields(io, f.visitors);
    io.Group(f.npcs, "NpcBegin", "Npc", "NpcEnd", "CharsEnd", 1000, "too many visitors",
             [&](auto& r) { NpcFields(io, r); });
    io.Marker("SceneEnd");
    io.Marker("InterfaceBegin");
    io.Marker("StatisticsBegin");
    io.Flag(f.newWeek);
    for (auto& v : f.statistics) io.I32(v);
    io.Marker("StatisticsEnd");
    HudFields(io, f.hud);
    io.Marker("InterfaceEnd");
    io.Marker("FileEnd");
    // After the end, where a reader of the older layout never looks.
    io.Trailer("NeedsArisen", f.needsArisen);
}

}  // namespace

const char* KindText(int32_t classCode) { return classCode >= 1 && classCode <= 5 ? kKindTexts[classCode] : ""; }

TString ReadSaveMarker(TByteReader& in) {
    char buffer[kMaxText];
    for (int32_t i = 0; i < kMaxText; ++i) {
        if (in.AtEnd()) return TString();
        uint8_t b = in.ReadU8();
        if (b == '*') return TString(buffer, i);
        buffer[i] = char(b);
    }
    return TString();
}

bool IsWritableText(const TString& text) {
    if (text.Length() >= kMaxText) return false;
    for (int i = 0; i < text.Length(); ++i)
        if (text.CStr()[i] == '*') return false;
    return true;
}

bool IsPlainWord(const TString& text) {
    for (int i = 0; i < text.Length(); ++i) {
        char c = text.CStr()[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool IsAssetOfKind(const TString& asset, int32_t classCode, int32_t category, int32_t id) {
    auto is = [&](const char* name) { return name && asset == TString(name); };
    switch (classCode) {
        case CItem::kTool: {
            return kinds::FindToolKind(category, id) && kinds::ToolKindHasAsset(category, asset.CStr());
        }
        case CItem::kPlant: {
            const kinds::PlantKind* kind = kinds::FindPlantKind(category, id);
            if (!kind) return false;
            TString own = CItemPlant::OwnAssetOf(category, id);
            return is(kind->animation) || (own.Length() > 0 && asset == own);
        }
        case CItem::kBuilding: {
            const kinds::BuildKind* kind = kinds::FindBuildKind(category, id);
            if (!kind) return false;
            if (!kind->hasLook || !kind->animation) return asset.Length() == 0;
            return is(kind->animation);
        }
        case CItem::kHole:
            return is(kinds::kHoleAnimation) || is(kinds::kClosingHoleAnimation);
        case CItem::kLitter: {
            const kinds::LitterKind* kind = kinds::FindLitterKind(category);
            return kind && is(kind->animation);
        }
        default:
            return false;
    }
}

bool WriteSaveFile(const CSaveFile& f, std::vector<uint8_t>* bytes, std::string* error) {
    Writer w;
    FileFields(w, f);
    if (!w.mError.empty()) {
        if (error) *error = w.mError;
        return false;
    }
    *bytes = w.mOut.Bytes();
    return true;
}

int32_t RebaseClock(CSaveFile* f) {
    if (f->scene.gameClock <= CGardenTime::kClockRebase) return 0;
    const int32_t shift = CGardenTime::kClockRebase;
    f->scene.gameClock -= shift;
    f->scene.weekEndTime = Rebased(f->scene.weekEndTime, shift);
    for (CItemRecord& r : f->items) {
        r.hole.closeDeadline = Rebased(r.hole.closeDeadline, shift);
        CPlantTail& p = r.plant;
        for (int32_t* t :
             {&p.bonus.nextBonusTime, &p.bonus.nextExtraStageTime, &p.growDeadline, &p.waterDeadline, &p.dieDeadline})
            *t = Rebased(*t, shift);
        CBuildingTail& b = r.building;
        for (int32_t* t : {&b.breakDeadline, &b.quietDeadline, &b.irrigationDeadline}) *t = Rebased(*t, shift);
    }
    for (CNpcRecord& n : f->npcs) n.stayDeadline = Rebased(n.stayDeadline, shift);
    return shift;
}

void ClampValues(CSaveFile* f, std::vector<std::string>* notes) {
    Clamp(&f->scene.pointerX, kMinPointer, kMaxPointer, "the pointer's x", notes);
    Clamp(&f->scene.pointerY, kMinPointer, kMaxPointer, "the pointer's y", notes);
    for (int32_t& v : f->statistics) Clamp(&v, -kMaxStatistic, kMaxStatistic, "a statistic", notes);
    // Every need left unmet arose first.
    if (f->needsArisen)
        Clamp(&*f->needsArisen, std::max(0, f->statistics[kNeedsUnmetStatistic]), kMaxStatistic, "the needs that arose",
              notes);
    for (CItemRecord& r : f->items) {
        Clamp(&r.attractiveness, -kMaxAttractiveness, kMaxAttractiveness, "an item's attractiveness", notes);
        if (r.classCode == CItem::kTool) Clamp(&r.tool.quantity, 0, INT32_MAX, "a tool's quantity", notes);
        // Counts the game only moves by one.
        CItemPlant::BonusState& bonus = r.plant.bonus;
        for (int32_t* count : {&bonus.bonusFlowerCount, &bonus.bonusTreeCount, &bonus.extraStageCount})
            Clamp(count, -kMaxStatistic, kMaxStatistic, "a plant bonus count", notes);
        for (int32_t* count : {&r.building.interactions, &r.building.interactionsAtCheck})
            Clamp(count, -kMaxStatistic, kMaxStatistic, "a building's count of visitors", notes);
    }
    if (f->player.carrying) Clamp(&f->player.tool.quantity, 0, INT32_MAX, "the carried tool's quantity", notes);
    const int32_t latest = CGardenTime::After(f->scene.gameClock, kLongestStay);
    for (CNpcRecord& n : f->npcs) {
        Clamp(&n.stayDeadline, INT32_MIN, latest, "a visitor's stay deadline", notes);
        Clamp(&n.happiness, -kMaxHappiness, kMaxHappiness, "a visitor's happiness", notes);
    }
    // Each certificate and award wins its bronze medal once.
    Clamp(&f->hud.bronzeAwards, 0, int32_t(kCertificateCount), "the count of bronze medals", notes);
    // A medal's byte (criteria reached, done, awarded) is a flag: any other
    // value reads as set.
    int32_t medalBytes = 0;
    for (auto& certificate : f->hud.certificates)
        for (int32_t i = 1; i < 10; ++i)
            if (certificate[i] > 1) {
                certificate[i] = 1;
                ++medalBytes;
            }
    if (medalBytes > 0) notes->push_back(std::to_string(medalBytes) + " medal bytes other than 0 or 1 taken as 1");
    ClearPlantsOutOfPlace(f, notes);
    DropVisitorsOutOfPool(f, notes);
}

bool ParseSaveFile(const uint8_t* data, size_t size, CSaveFile* file, std::string* error) {
    *file = CSaveFile();
    Parser p(data, size);
    FileFields(p, *file);
    p.End();
    if (p.Failed()) {
        if (error) *error = p.Error();
        *file = CSaveFile();
        return false;
    }
    return true;
}

}  // namespace save
