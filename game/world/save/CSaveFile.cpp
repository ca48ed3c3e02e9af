// CSaveFile: the save file's bytes, written from and parsed into the plain
// record of a garden, with every check a damaged or foreign file needs.
#include "game/world/save/CSaveFile.h"

#include <cstdio>
#include <set>
#include <tuple>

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

// --- writing -------------------------------------------------------------

class Writer {
public:
    void Marker(const char* word) {
        mOut.WriteText(TString(word));
        mOut.WriteU8('*');
    }
    void Text(const TString& text, const char* what) {
        if (!IsWritableText(text) && mError.empty())
            mError = std::string(what) + " \"" + std::string(text.CStr(), size_t(text.Length())).substr(0, 40) +
                     "\" could not be read back";
        mOut.WriteText(text);
        mOut.WriteU8('*');
    }
    void I32(int32_t v) { mOut.WriteI32(v); }
    void U8(bool v) { mOut.WriteU8(v ? 1 : 0); }
    void Byte(uint8_t v) { mOut.WriteU8(v); }

    TByteWriter mOut;
    std::string mError;
};

void WriteItem(Writer& w, const CItemRecord& r) {
    w.Marker("Items");
    w.Text(TString(KindText(r.classCode)), "kind");
    w.I32(r.x);
    w.I32(r.y);
    for (int32_t v : r.first) w.I32(v);
    for (int32_t v : r.second) w.I32(v);
    w.U8(r.digOrdered);
    w.U8(r.refreshMark);
    w.I32(r.visitorId);
    w.Text(r.animationName, "asset name");
    w.Text(r.currentAnimation, "animation");
    w.I32(r.frame);
    w.I32(r.classCode);
    w.I32(r.category);
    w.I32(r.id);
    w.I32(r.attractiveness);
    w.I32(r.stage);
    w.I32(r.shapeCode);
    w.Text(TString(), "spare text");
    w.I32(r.lastShapeCode);
    w.I32(r.state);
    w.U8(r.updatePending);
    w.I32(r.linkedX);
    w.I32(r.linkedY);
    w.I32(r.useStateA);
    w.I32(r.useStateB);
    w.I32(r.zone);
    w.I32(r.spareWord);
    w.U8(r.reservedFlag);
    w.I32(r.reservations);
    w.U8(r.closing);
    w.Marker(r.upperLayer ? "ItemExtra" : "ItemFirst");
    switch (r.classCode) {
        case CItem::kHole: {
            const CHoleTail& t = r.hole;
            w.U8(t.big);
            w.I32(t.spare);
            w.I32(t.closeDeadline);
            w.I32(t.replacedClass);
            w.I32(t.replacedCategory);
            w.I32(t.replacedId);
            w.I32(t.replacedStage);
            break;
        }
        case CItem::kPlant: {
            const CPlantTail& t = r.plant;
            w.U8(t.flowerBonusOpen);
            w.U8(t.treeBonusOpen);
            w.U8(t.extraStageOpen);
            w.I32(t.maxBonusFlowers);
            w.I32(t.maxBonusTrees);
            w.I32(t.maxExtraStageTrees);
            w.I32(t.bonusFlowerCount);
            w.I32(t.bonusTreeCount);
            w.I32(t.extraStageCount);
            w.I32(t.nextBonusTime);
            w.I32(t.nextExtraStageTime);
            w.U8(t.bonusOffered);
            w.U8(t.flowerBonus);
            w.U8(t.treeBonus);
            w.U8(t.extraStage);
            w.U8(t.guestPresent);
            w.U8(t.orchidPresent);
            w.I32(t.guestKind);
            w.I32(t.orchidId);
            w.Text(t.waterBalloonAnimation, "animation");
            w.Text(t.treeAreaAnimation, "animation");
            w.I32(t.waterBalloonFrame);
            w.I32(t.previousStage);
            for (int32_t v : t.savedCounters) w.I32(v);
            w.I32(t.savedCounter);
            w.I32(t.growDeadline);
            w.I32(t.waterDeadline);
            w.I32(t.dieDeadline);
            w.I32(t.irrigationCount);
            w.U8(t.dead);
            w.U8(t.irrigated);
            w.U8(t.thirsty);
            w.U8(t.watered);
            w.U8(t.grown);
            w.U8(t.thirstHeld);
            w.U8(t.waterBalloonVisible);
            break;
        }
        case CItem::kTool:
            w.U8(r.tool.kept);
            w.I32(r.tool.quantity);
            w.I32(r.tool.capacity);
            w.I32(r.tool.initialCount);
            break;
        case CItem::kLitter:
            w.Text(r.garbageAnimation, "animation");
            break;
        case CItem::kBuilding: {
            const CBuildingTail& t = r.building;
            w.Text(t.irrigationAnimation, "animation");
            w.Text(t.vendorAnimation, "animation");
            w.Text(t.smokeAnimation, "animation");
            w.U8(t.broken);
            w.U8(t.awaitingRepair);
            w.I32(t.reserved1);
            w.I32(t.breakDeadline);
            w.I32(t.interactions);
            w.I32(t.interactionsAtCheck);
            w.I32(t.interactionClass);
            w.I32(t.quietDeadline);
            w.I32(t.reserved2);
            w.I32(t.irrigationDeadline);
            w.I32(t.irrigatedPlants);
            w.U8(t.irrigationIdle);
            w.U8(t.irrigationRunning);
            w.U8(t.irrigationFirstArm);
            w.U8(t.reserved4);
            w.U8(t.occupied);
            w.I32(t.reserved5);
            w.U8(t.firstRefreshPending);
            w.U8(t.inUse);
            break;
        }
        default:
            break;
    }
}

void WriteHud(Writer& w, const CHudSaveValues& h) {
    w.Marker("MapGUIbegin");
    w.U8(h.congratulationsShown);
    w.U8(h.congratulationsPending);
    w.I32(h.bronzeAwards);
    w.I32(h.money);
    w.I32(h.moneyShown);
    w.U8(h.newItemMessagesRegistered);
    w.U8(h.certificateMessagesRegistered);
    for (const auto& slot : h.shopSlots) {
        w.U8(slot[0]);
        w.U8(slot[1]);
    }
    for (bool store : h.stores) w.U8(store);
    w.I32(int32_t(h.messages.size()));
    for (const CHudSavedMessage& m : h.messages) {
        w.I32(m.criteriaCount);  // a copy of the criteria count, not read back
        w.I32(m.criteriaMet);
        w.I32(m.messageId);
        w.I32(m.displayMode);
        w.I32(m.criteriaCount);
        w.I32(m.weekTarget);
    }
    for (const auto* list : {&h.freeItems, &h.freeVisitorItems}) {
        w.I32(int32_t(list->size()));
        for (const CHudFreeItem& item : *list) {
            w.I32(item.itemId);
            w.I32(item.threshold);
        }
    }
    w.Marker("MapGUIend");
    w.Marker("OverviewMainBegin");
    for (const auto& certificate : h.certificates)
        for (uint8_t b : certificate) w.Byte(b);
    for (int32_t price : h.salePrices) w.I32(price);
    w.Marker("OverviewMainEnd");
}

// --- reading -------------------------------------------------------------

class Parser {
public:
    Parser(const uint8_t* data, size_t size) : mIn(data, size) {}

    bool Failed() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }

    void Fail(const std::string& why) {
        if (mError.empty()) mError = why + " at byte " + std::to_string(mAt);
    }
    void Mark() { mAt = mIn.Position(); }

    // A marker: a text whose bytes are all there (a damaged one reads as
    // a failure, so it matches nothing).
    TString Marker() { return Text("marker"); }
    void Expect(const char* word) {
        if (Failed()) return;
        TString m = Marker();
        if (!(m == TString(word))) Fail(std::string("\"") + word + "*\" expected");
    }
    int32_t I32() {
        Mark();
        int32_t v = mIn.ReadI32();
        if (mIn.Failed()) Fail("the file ends early");
        return v;
    }
    bool Flag() {
        Mark();
        uint8_t v = mIn.ReadU8();
        if (mIn.Failed()) Fail("the file ends early");
        if (v > 1) Fail("a flag other than 0 or 1");
        return v == 1;
    }
    uint8_t Byte() {
        Mark();
        uint8_t v = mIn.ReadU8();
        if (mIn.Failed()) Fail("the file ends early");
        return v;
    }
    // A text of any bytes that ends with "*" within the limit.
    TString Text(const char* what) {
        if (Failed()) return TString();
        Mark();
        size_t start = mIn.Position();
        TString t = ReadSaveMarker(mIn);
        // The bytes read are the text and its "*": none missing, no zero byte.
        if (size_t(t.Length()) + 1 != mIn.Position() - start) Fail(std::string("unreadable ") + what);
        return t;
    }
    // A text that must be a plain word.
    TString Word(const char* what) {
        TString t = Text(what);
        if (!IsPlainWord(t)) Fail(std::string("the ") + what + " is not a plain word");
        return t;
    }
    void Range(int32_t v, int32_t lo, int32_t hi, const char* what) {
        if (v < lo || v > hi) Fail(std::string(what) + " " + std::to_string(v) + " out of range");
    }

    void Scene(CSaveFile* f);
    void Item(CItemRecord* r);
    void Chars(CSaveFile* f);
    void Interface(CSaveFile* f);
    void End() {
        if (!Failed() && !mIn.AtEnd()) {
            Mark();
            Fail("bytes after the end");
        }
    }

    TByteReader mIn;

private:
    std::string mError;
    size_t mAt = 0;
};

void Parser::Scene(CSaveFile* f) {
    Expect("GameWindowBegin");
    CSceneValues& s = f->scene;
    s.tutorialOn = Flag();
    s.pointerX = I32();
    s.pointerY = I32();
    s.cameraX = I32();
    s.cameraY = I32();
    s.gameClock = I32();
    s.weekEndTime = I32();
    Range(s.cameraX, 0, garden::kWorldPixels, "camera x");
    Range(s.cameraY, 0, garden::kWorldPixels, "camera y");
    Range(s.gameClock, 0, INT32_MAX, "game clock");
    Expect("GameWindowEnd");
    if (Failed()) return;
    TString m = Marker();
    if (m == TString("ItemsBegin")) {
        Expect("Items");
        std::set<std::tuple<int32_t, int32_t, bool>> fixedPlaces;
        int32_t outside = 0;
        while (!Failed()) {
            // One item a cell and layer, and the one in the HUD's hand.
            if (f->items.size() >= size_t(kMaxItemRecords)) {
                Mark();
                Fail("more item records than a garden holds");
                return;
            }
            f->items.emplace_back();
            Item(&f->items.back());
            if (Failed()) return;
            // The fixed scenery is made by the garden, not placed from its
            // records: each of its pieces is written once.
            const CItemRecord& r = f->items.back();
            if (r.category == kFixedCategory && !fixedPlaces.emplace(r.x, r.y, r.upperLayer).second) {
                Fail("a second record of the fixed scenery at one place");
                return;
            }
            // The garden's items are saved from columns 2 to 74 and rows 4
            // to 76; only the item in the HUD's hand may lie elsewhere.
            if ((r.x < kSavedFirstColumn || r.x > kSavedLastColumn || r.y < kSavedFirstRow || r.y > kSavedLastRow) &&
                ++outside > 1) {
                Fail("a second item record outside the saved area");
                return;
            }
            TString next = Marker();
            if (next == TString("ItemsEnd")) break;
            if (!(next == TString("Items"))) Fail("\"Items*\" or \"ItemsEnd*\" expected");
        }
        if (Failed()) return;
        if (const std::string overlap = OverToolCell(f->items); !overlap.empty()) {
            Fail(overlap);
            return;
        }
    } else {
        // No item group: the chars group follows at once.
        if (!(m == TString("CharsBegin"))) {
            Fail("\"ItemsBegin*\" or \"CharsBegin*\" expected");
            return;
        }
        Chars(f);
        return;
    }
    Expect("CharsBegin");
    Chars(f);
}

void Parser::Item(CItemRecord* r) {
    TString kind = Word("kind");
    r->x = I32();
    r->y = I32();
    for (int32_t& v : r->first) v = I32();
    for (int32_t& v : r->second) v = I32();
    r->digOrdered = Flag();
    r->refreshMark = Flag();
    r->visitorId = I32();
    r->animationName = Text("asset name");
    r->currentAnimation = Word("animation");
    r->frame = I32();
    r->classCode = I32();
    r->category = I32();
    r->id = I32();
    r->attractiveness = I32();
    r->stage = I32();
    r->shapeCode = I32();
    TString spare = Text("spare text");
    r->lastShapeCode = I32();
    r->state = I32();
    r->updatePending = Flag();
    r->linkedX = I32();
    r->linkedY = I32();
    r->useStateA = I32();
    r->useStateB = I32();
    r->zone = I32();
    r->spareWord = I32();
    r->reservedFlag = Flag();
    r->reservations = I32();
    r->closing = Flag();
    TString layer = Marker();
    if (Failed()) return;
    if (layer == TString("ItemExtra"))
        r->upperLayer = true;
    else if (!(layer == TString("ItemFirst")))
        Fail("\"ItemFirst*\" or \"ItemExtra*\" expected");
    if (spare.Length() != 0) Fail("a spare text that is not empty");
    // The record as a whole.
    if (!(kind == TString(KindText(r->classCode))) || kind.Length() == 0)
        Fail(std::string("kind \"") + kind.CStr() + "\" does not match class code " + std::to_string(r->classCode));
    Range(r->x, 0, garden::kGridSize - 1, "column");
    Range(r->y, 0, garden::kGridSize - 1, "row");
    if (!Failed() && !IsKnownKind(r->classCode, r->category, r->id))
        Fail("unknown kind " + std::to_string(r->classCode) + "/" + std::to_string(r->category) + "/" +
             std::to_string(r->id));
    if (!IsKnownSize(r->first[3]) || !IsKnownSize(r->second[3])) Fail("unknown size value");
    if (!Failed()) {
        garden::Footprint own = KindFootprint(r->classCode, r->category, r->id);
        if (r->classCode == CItem::kPlant && (r->category == CItemPlant::kFlower || r->category == CItemPlant::kBush))
            own.rows += 1;  // grown flowers and bushes stand one row lower
        // The item's own footprint from its anchor; the cell's occupant may
        // be a bigger item anchored elsewhere.
        if (!Fits(r->x, r->y, own)) Fail("a footprint outside the grid");
    }
    Range(r->linkedX, -1, garden::kGridSize - 1, "linked column");
    Range(r->linkedY, -1, garden::kGridSize - 1, "linked row");
    Range(r->visitorId, -1, INT32_MAX, "visitor id");
    Range(r->frame, 0, 100000, "frame");
    Range(r->stage, 0, 6, "stage");
    if (r->classCode == CItem::kTool) Range(r->state, 0, 3, "fill state");
    if (!Failed() && !IsAssetOfKind(r->animationName, r->classCode, r->category, r->id))
        Fail(std::string("asset name \"") + r->animationName.CStr() + "\" is not one of the kind's");
    if (Failed()) return;
    switch (r->classCode) {
        case CItem::kHole: {
            CHoleTail& t = r->hole;
            t.big = Flag();
            t.spare = I32();
            t.closeDeadline = I32();
            t.replacedClass = I32();
            t.replacedCategory = I32();
            t.replacedId = I32();
            t.replacedStage = I32();
            Range(t.replacedClass, 0, 5, "replaced class code");
            break;
        }
        case CItem::kPlant: {
            CPlantTail& t = r->plant;
            t.flowerBonusOpen = Flag();
            t.treeBonusOpen = Flag();
            t.extraStageOpen = Flag();
            t.maxBonusFlowers = I32();
            t.maxBonusTrees = I32();
            t.maxExtraStageTrees = I32();
            t.bonusFlowerCount = I32();
            t.bonusTreeCount = I32();
            t.extraStageCount = I32();
            t.nextBonusTime = I32();
            t.nextExtraStageTime = I32();
            t.bonusOffered = Flag();
            t.flowerBonus = Flag();
            t.treeBonus = Flag();
            t.extraStage = Flag();
            t.guestPresent = Flag();
            t.orchidPresent = Flag();
            t.guestKind = I32();
            t.orchidId = I32();
            t.waterBalloonAnimation = Word("animation");
            t.treeAreaAnimation = Word("animation");
            t.waterBalloonFrame = I32();
            t.previousStage = I32();
            for (int32_t& v : t.savedCounters) v = I32();
            t.savedCounter = I32();
            t.growDeadline = I32();
            t.waterDeadline = I32();
            t.dieDeadline = I32();
            t.irrigationCount = I32();
            t.dead = Flag();
            t.irrigated = Flag();
            t.thirsty = Flag();
            t.watered = Flag();
            t.grown = Flag();
            t.thirstHeld = Flag();
            t.waterBalloonVisible = Flag();
            Range(t.guestKind, 0, 7, "guest kind");
            if (t.orchidPresent && !kinds::FindPlantKind(CItemPlant::kOrchid, t.orchidId)) Fail("unknown orchid");
            Range(t.waterBalloonFrame, 0, 100000, "frame");
            Range(t.irrigationCount, 0, 1000, "irrigation count");
            break;
        }
        case CItem::kTool:
            r->tool.kept = Flag();
            r->tool.quantity = I32();
            r->tool.capacity = I32();
            r->tool.initialCount = I32();
            break;
        case CItem::kLitter:
            r->garbageAnimation = Word("animation");
            break;
        case CItem::kBuilding: {
            CBuildingTail& t = r->building;
            t.irrigationAnimation = Word("animation");
            t.vendorAnimation = Word("animation");
            t.smokeAnimation = Word("animation");
            t.broken = Flag();
            t.awaitingRepair = Flag();
            t.reserved1 = I32();
            t.breakDeadline = I32();
            t.interactions = I32();
            t.interactionsAtCheck = I32();
            t.interactionClass = I32();
            t.quietDeadline = I32();
            t.reserved2 = I32();
            t.irrigationDeadline = I32();
            t.irrigatedPlants = I32();
            t.irrigationIdle = Flag();
            t.irrigationRunning = Flag();
            t.irrigationFirstArm = Flag();
            t.reserved4 = Flag();
            t.occupied = Flag();
            t.reserved5 = I32();
            t.firstRefreshPending = Flag();
            t.inUse = Flag();
            Range(t.irrigatedPlants, 0, garden::kCellCount, "irrigated plants");
            break;
        }
        default:
            break;
    }
}

void Parser::Chars(CSaveFile* f) {
    Expect("Player");
    CPlayerRecord& p = f->player;
    p.carrying = Flag();
    if (p.carrying) {
        p.classCode = I32();
        p.category = I32();
        p.id = I32();
        p.state = I32();
        p.kept = Flag();
        p.quantity = I32();
        p.capacity = I32();
        p.initialCount = I32();
        if (!Failed() && (p.classCode != CItem::kTool || !kinds::FindToolKind(p.category, p.id)))
            Fail("the gardener carries an unknown kind");
        Range(p.state, 0, 3, "fill state");
    }
    p.animation = Word("animation");
    p.x = I32();
    p.y = I32();
    if (!InWorld(p.x, p.y)) Fail("the gardener stands outside the world");
    CVisitorValues& v = f->visitors;
    v.totalWish = I32();
    v.spawnLevel = I32();
    v.levelStep = I32();
    v.spawnCount = I32();
    Range(v.totalWish, 0, INT32_MAX, "total wish");
    Range(v.spawnLevel, 0, 1, "spawn level");
    // The group's release counter: -1 until its first step is released,
    // never above 3.
    Range(v.levelStep, -1, 3, "level step");
    Range(v.spawnCount, 0, 1000000, "spawn count");
    if (Failed()) return;
    TString m = Marker();
    if (m == TString("NpcBegin")) {
        TString next = Marker();
        if (!(next == TString("Npc"))) Fail("\"Npc*\" expected");
        while (!Failed() && next == TString("Npc")) {
            if (f->npcs.size() >= 1000) {
                Fail("too many visitors");
                break;
            }
            CNpcRecord r;
            r.id = I32();
            r.temperament = I32();
            r.facing = I32();
            r.stayDeadline = I32();
            r.zoneIndex = I32();
            r.zoneCounter = I32();
            r.happiness = I32();
            r.x = I32();
            r.y = I32();
            Range(r.id, 1, INT32_MAX, "visitor id");
            Range(r.temperament, 0, 4, "temperament");
            Range(r.facing, 0, 3, "facing");
            if (!InWorld(r.x, r.y)) Fail("a visitor stands outside the world");
            f->npcs.push_back(r);
            if (Failed()) break;
            next = Marker();
        }
        if (!Failed() && !(next == TString("NpcEnd"))) Fail("\"NpcEnd*\" expected");
        Expect("CharsEnd");
    } else if (!(m == TString("CharsEnd"))) {
        Fail("\"NpcBegin*\" or \"CharsEnd*\" expected");
    }
}

void Parser::Interface(CSaveFile* f) {
    Expect("StatisticsBegin");
    f->newWeek = Flag();
    for (int32_t& v : f->statistics) v = I32();
    Expect("StatisticsEnd");
    Expect("MapGUIbegin");
    CHudSaveValues& h = f->hud;
    h.congratulationsShown = Flag();
    h.congratulationsPending = Flag();
    h.bronzeAwards = I32();
    h.money = I32();
    h.moneyShown = I32();
    h.newItemMessagesRegistered = Flag();
    h.certificateMessagesRegistered = Flag();
    for (auto& slot : h.shopSlots) {
        slot[0] = Flag();
        slot[1] = Flag();
    }
    for (bool& store : h.stores) store = Flag();
    int32_t count = I32();
    Range(count, 0, CHudSaveValues::kMaxMessages, "message count");
    for (int32_t i = 0; i < count && !Failed(); ++i) {
        CHudSavedMessage m;
        I32();  // the copy of the criteria count
        m.criteriaMet = I32();
        m.messageId = I32();
        m.displayMode = I32();
        m.criteriaCount = I32();
        m.weekTarget = I32();
        Range(m.messageId, 0, 17, "message id");
        // A message runs through at most 19 stages (the free items'), and
        // its stage counts up to its count.
        Range(m.criteriaCount, 0, kMaxMessageStages, "message stage count");
        Range(m.criteriaMet, 0, m.criteriaCount, "message stage");
        h.messages.push_back(m);
    }
    const int32_t limits[2] = {CHudSaveValues::kFreeItems, CHudSaveValues::kFreeVisitorItems};
    std::vector<CHudFreeItem>* lists[2] = {&h.freeItems, &h.freeVisitorItems};
    for (int32_t l = 0; l < 2 && !Failed(); ++l) {
        count = I32();
        Range(count, 0, limits[l], "free-item count");
        for (int32_t i = 0; i < count && !Failed(); ++i) {
            CHudFreeItem item;
            item.itemId = I32();
            item.threshold = I32();
            lists[l]->push_back(item);
        }
    }
    Expect("MapGUIend");
    Expect("OverviewMainBegin");
    for (auto& certificate : h.certificates) {
        certificate[0] = Byte();
        for (int32_t i = 1; i < 10; ++i) certificate[i] = Flag() ? 1 : 0;
    }
    for (int32_t& price : h.salePrices) price = I32();
    Expect("OverviewMainEnd");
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
    w.Marker("FileBegin");
    w.Marker("SceneBegin");
    w.Marker("GameWindowBegin");
    const CSceneValues& s = f.scene;
    w.U8(s.tutorialOn);
    w.I32(s.pointerX);
    w.I32(s.pointerY);
    w.I32(s.cameraX);
    w.I32(s.cameraY);
    w.I32(s.gameClock);
    w.I32(s.weekEndTime);
    w.Marker("GameWindowEnd");
    if (!f.items.empty()) {
        w.Marker("ItemsBegin");
        for (const CItemRecord& r : f.items) WriteItem(w, r);
        w.Marker("ItemsEnd");
    }
    w.Marker("CharsBegin");
    const CPlayerRecord& p = f.player;
    w.Marker("Player");
    w.U8(p.carrying);
    if (p.carrying) {
        w.I32(p.classCode);
        w.I32(p.category);
        w.I32(p.id);
        w.I32(p.state);
        w.U8(p.kept);
        w.I32(p.quantity);
        w.I32(p.capacity);
        w.I32(p.initialCount);
    }
    w.Text(p.animation, "gardener animation");
    w.I32(p.x);
    w.I32(p.y);
    w.I32(f.visitors.totalWish);
    w.I32(f.visitors.spawnLevel);
    w.I32(f.visitors.levelStep);
    w.I32(f.visitors.spawnCount);
    if (!f.npcs.empty()) {
        w.Marker("NpcBegin");
        for (const CNpcRecord& r : f.npcs) {
            w.Marker("Npc");
            for (int32_t v :
                 {r.id, r.temperament, r.facing, r.stayDeadline, r.zoneIndex, r.zoneCounter, r.happiness, r.x, r.y})
                w.I32(v);
        }
        w.Marker("NpcEnd");
    }
    w.Marker("CharsEnd");
    w.Marker("SceneEnd");
    w.Marker("InterfaceBegin");
    w.Marker("StatisticsBegin");
    w.U8(f.newWeek);
    for (int32_t v : f.statistics) w.I32(v);
    w.Marker("StatisticsEnd");
    WriteHud(w, f.hud);
    w.Marker("InterfaceEnd");
    w.Marker("FileEnd");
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
        for (int32_t* t : {&p.nextBonusTime, &p.nextExtraStageTime, &p.growDeadline, &p.waterDeadline, &p.dieDeadline})
            *t = Rebased(*t, shift);
        CBuildingTail& b = r.building;
        for (int32_t* t : {&b.breakDeadline, &b.quietDeadline, &b.irrigationDeadline}) *t = Rebased(*t, shift);
    }
    for (CNpcRecord& n : f->npcs) n.stayDeadline = Rebased(n.stayDeadline, shift);
    return shift;
}

void ClampValues(CSaveFile* f, std::vector<std::string>* notes) {
    for (int32_t& v : f->statistics) Clamp(&v, -kMaxStatistic, kMaxStatistic, "a statistic", notes);
    for (CItemRecord& r : f->items)
        if (r.classCode == CItem::kTool) Clamp(&r.tool.quantity, 0, INT32_MAX, "a tool's quantity", notes);
    if (f->player.carrying) Clamp(&f->player.quantity, 0, INT32_MAX, "the carried tool's quantity", notes);
    const int32_t latest = CGardenTime::After(f->scene.gameClock, kLongestStay);
    for (CNpcRecord& n : f->npcs) Clamp(&n.stayDeadline, INT32_MIN, latest, "a visitor's stay deadline", notes);
}

bool ParseSaveFile(const uint8_t* data, size_t size, CSaveFile* file, std::string* error) {
    *file = CSaveFile();
    Parser p(data, size);
    p.Expect("FileBegin");
    p.Expect("SceneBegin");
    p.Scene(file);
    p.Expect("SceneEnd");
    p.Expect("InterfaceBegin");
    p.Interface(file);
    p.Expect("InterfaceEnd");
    p.Expect("FileEnd");
    p.End();
    if (p.Failed()) {
        if (error) *error = p.Error();
        *file = CSaveFile();
        return false;
    }
    return true;
}

}  // namespace save
