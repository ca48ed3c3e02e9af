#pragma once
// CSaveFile: the player's garden as the save file holds it, field by field,
// apart from the garden's objects. The file is a stream of markers (an ASCII
// word and "*"), texts (bytes and "*", shorter than 100 bytes, no "*"),
// little-endian 32-bit integers and single bytes, in a fixed order and with
// no header, count or checksum:
//   FileBegin SceneBegin GameWindow{...} [Items{...}] Chars{...} SceneEnd
//   InterfaceBegin Statistics{...} MapGUI{...} OverviewMain{...}
//   InterfaceEnd FileEnd [NeedsArisen i32]
// The last part is a trailer after the end, which older files lack and a
// reader of the layout above stops short of: the needs the visitors felt.
// WriteSaveFile turns a CSaveFile into those bytes; ParseSaveFile takes
// bytes apart and checks all of them before anything is used: every marker
// in its place, no short read and nothing after the end but the trailer
// (its marker and a whole integer, nothing past them), counts within
// their tables, cells and linked cells inside the grid, known kinds whose
// text matches the class code, footprints inside the grid, asset names
// only those of the kind, animation names plain words, positions inside
// the world. Both run one field table a record (CSaveFile.cpp), which
// names the fields once, in file order, with the bounds the reader checks.
// The garden side (CSaveGame.cpp) fills a CSaveFile
// from the garden and applies a parsed one to it. Plain data and pure
// functions: any thread, no display.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/TString.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorRecordLink.h"

class TByteReader;

namespace save {

// A text must be shorter than this and hold no "*" to be read back.
constexpr int32_t kMaxText = 100;
// The statistics block: the new-week flag and 74 integers.
constexpr int32_t kStatisticsInts = 74;
// The statistic that counts the needs left unmet, which the needs that
// arose (the trailer) are never below.
constexpr int32_t kNeedsUnmetStatistic = 51;

// The GameWindow group: the garden screen's own values.
struct CSceneValues {
    bool tutorialOn = false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    int32_t gameClock = 0;
    int32_t weekEndTime = 0;
};

// An item record's tail: the item kind's own saved state, the item's own
// struct where the item keeps it as it is, with what the save derives
// from the item besides.
using CHoleTail = CHoleSavedState;
using CToolTail = CToolSavedState;

struct CPlantTail : CPlantSavedState {
    // The plants' class-wide bonus state, carried by every plant record.
    CItemPlant::BonusState bonus;
    bool guestPresent = false;
    bool orchidPresent = false;
    int32_t guestKind = 0;
    int32_t orchidId = 0;
    TString waterBalloonAnimation;
    TString treeAreaAnimation;
    int32_t waterBalloonFrame = 0;
    bool waterBalloonVisible = false;
};

struct CBuildingTail : CBuildingSavedState, CBuildingRecordedState {
    TString irrigationAnimation;
    TString vendorAnimation;
    TString smokeAnimation;
};

// One item record ("Items*" and the fields). The kind text follows the
// class code; the tail used is the class code's.
struct CItemRecord {
    int32_t x = 0;  // column
    int32_t y = 0;  // row
    // The cell's occupant record (modes 0, 1) or the item's own (2, 3):
    // class code, category, id, size value.
    int32_t first[4] = {0, 0, 0, 0};
    // The cell's under-layer record (modes 0, 1) or occupant record (2, 3).
    int32_t second[4] = {0, 0, 0, 0};
    bool digOrdered = false;
    bool refreshMark = false;
    int32_t visitorId = -1;
    TString animationName;     // the asset the main sprite was built from
    TString currentAnimation;  // the animation it plays
    int32_t frame = 0;
    int32_t classCode = 0;
    int32_t category = 0;
    int32_t id = 0;
    int32_t attractiveness = 0;
    int32_t stage = 0;
    int32_t shapeCode = 0;
    int32_t lastShapeCode = 0;
    int32_t state = 0;
    bool updatePending = false;
    int32_t linkedX = -1;
    int32_t linkedY = -1;
    int32_t useStateA = 0;
    int32_t useStateB = 0;
    int32_t zone = -1;
    int32_t spareWord = -1;
    bool reservedFlag = false;
    int32_t reservations = 0;
    bool closing = false;
    // "ItemExtra" (the upper layer) rather than "ItemFirst" (the ground).
    bool upperLayer = false;
    CHoleTail hole;
    CPlantTail plant;
    CToolTail tool;
    TString garbageAnimation;
    CBuildingTail building;
};

// The gardener's record: the tool he carries (its kind, fill state and
// tail) when carrying.
struct CPlayerRecord {
    bool carrying = false;
    int32_t classCode = 0;
    int32_t category = 0;
    int32_t id = 0;
    int32_t state = 0;
    CToolTail tool;
    TString animation;
    int32_t x = 0;  // world pixels
    int32_t y = 0;
};

// The visitor manager's four values.
struct CVisitorValues {
    int32_t totalWish = 0;
    int32_t spawnLevel = 0;
    int32_t levelStep = 0;
    int32_t spawnCount = 0;
};

// One visitor record (nine integers): the visitor's saved fields and where
// he stands, in world pixels.
struct CNpcRecord : CVisitorSavedState {
    int32_t x = 0;
    int32_t y = 0;
};

struct CSaveFile {
    CSceneValues scene;
    std::vector<CItemRecord> items;
    CPlayerRecord player;
    CVisitorValues visitors;
    std::vector<CNpcRecord> npcs;
    bool newWeek = false;
    int32_t statistics[kStatisticsInts] = {};
    CHudSaveValues hud;
    // The trailer: the needs the visitors felt, for all time. None in a
    // file written before it was kept; none written when absent.
    std::optional<int32_t> needsArisen;
};

// Reads the next marker or text: the bytes up to the first "*" (consumed,
// not part of the text), at most 100 reads; after 100 bytes without "*", or
// at the end of the data, the empty text (what was read stays consumed).
TString ReadSaveMarker(TByteReader& in);

// Whether a text can be written and read back: shorter than 100 bytes, no "*".
bool IsWritableText(const TString& text);
// Whether a text is a plain word: letters, digits and "_" only (or empty).
bool IsPlainWord(const TString& text);

// The file's bytes; false (and a reason) when a text could not be read
// back, in which case nothing should be written.
bool WriteSaveFile(const CSaveFile& file, std::vector<uint8_t>* bytes, std::string* error);
// Takes the bytes apart into `file`; false with the reason (and its byte
// offset) for anything the game does not write.
bool ParseSaveFile(const uint8_t* data, size_t size, CSaveFile* file, std::string* error);

// Item records a file may hold: one a cell and layer, and the item in the
// HUD's hand. A file with more is refused.
constexpr int32_t kMaxItemRecords = 2 * 80 * 80 + 1;
// Bytes a save file may take: far more than kMaxItemRecords records need.
constexpr int32_t kMaxFileBytes = 16 << 20;

// A parsed file whose game clock is past CGardenTime::kClockRebase: the
// clock and every saved deadline move back by kClockRebase (a deadline of 0
// or below, "none", stays; one that would fall to 0 or below becomes 1, due
// as before). Returns the shift, 0 when the clock was left.
int32_t RebaseClock(CSaveFile* file);
// Values the game never writes but that are only out of range are brought
// into it: the pointer within 16-bit window coordinates, statistics and the
// counts that move by one (plant bonuses, a building's visitors) within
// +-10^9, an item's attractiveness within +-10^5, tool quantities not below
// 0, a visitor's stay ending at most an hour after the saved clock and his
// happiness within +-10^6, the needs that arose within the needs unmet (or
// 0) and 10^9, bronze medals 0 to 12 (negative money and sale
// prices are the HUD's). Records the game never makes but the garden can do
// without are passed over: plant records in the upper layer, over the lake
// or over an earlier plant's block, and visitor records of an id outside the
// pool or of an id already read. Each change is a line in notes.
void ClampValues(CSaveFile* file, std::vector<std::string>* notes);

// The asset names the kind's main sprite may be built from.
bool IsAssetOfKind(const TString& asset, int32_t classCode, int32_t category, int32_t id);
// The kind text of a class code ("Tools", "Plant", "Building", "Hole",
// "Garbage"), empty for others.
const char* KindText(int32_t classCode);

}  // namespace save
