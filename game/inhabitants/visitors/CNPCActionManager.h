#pragma once
// CNPCActionManager: the visitor manager, the single owner of the garden's
// visitors. It builds the pool of 48 visitors when a garden starts, releases
// them onto the streets on the timetable of
// "scripts/values/npcActionValues.lua", drives each visitor's state once per
// world tick, keeps the one-visitor-per-cell occupancy, draws the visitors
// row by row, and answers the garden's visitor questions: total wish,
// attractiveness and the visitor limit (CNPCActionManagerWish.cpp), zones and
// places (CNPCActionManagerZones.cpp).
//
// One instance per garden, created on first use, deleted by Release (the
// garden's teardown and reset); the next garden gets a fresh one, whose
// visitor ids start again at 1. Owns the visitors and the pool entries; the
// place lists hold cells of the garden's grid (not owned). Time and random
// numbers come from CGardenTime. Main thread only.
//
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/inhabitants/visitors/CNPCActionValues.h"
#include "game/inhabitants/visitors/CNpcValues.h"

class CItem;
class CMapCell;
class CNpc;

class CNPCActionManager {
public:
    static constexpr int32_t kPoolSize = 48;
    static constexpr int32_t kZones = 16;
    static constexpr int32_t kPlaces = 64;

    struct PoolEntry {
        CNpc* visitor = nullptr;  // not owned
    };
    struct PlaceRecord {
        // 0 road cells, 1 other occupied cells, 2 holes, 3 plants.
        std::vector<CMapCell*> lists[4];
        // Top-left, top-right, bottom-left, bottom-right.
        TVec2 corners[4];
    };
    struct PlaceRank {
        int32_t sizes[4] = {-1, -1, -1, -1};
        int32_t place = 0;
    };
    struct NeedEntry {
        int32_t chance = -1;
        int32_t need = -1;
    };

    static CNPCActionManager* Instance();
    // Whether the manager exists (without creating it).
    static bool Exists();
    // Deletes the manager, its visitors and the visitor states' singletons;
    // nothing when there is none.
    static void Release();

    // Set-up after the garden (new or loaded) is set up.
    void Init();
    // One world tick.
    void Update(CMapCell* cells);
    void LoadValues();
    // Reads the values from files already run (tests hand their own).
    void SetValues(const CNPCActionValues& managerValues, const CNpcValues& visitorValues);
    void CreateInitialVisitors();
    void CreateVisitor(int32_t type, int32_t group, const TVec2& tile, int32_t corner);
    void CreatePooledVisitor(int32_t type, int32_t group, int32_t corner);
    CNpc* FindVisitorById(int32_t id) const;
    // Clears the item from every visitor's candidates (the target's among
    // them); null changes nothing.
    void ForgetItem(CItem* item);
    void DrawVisitorsOnRow(int32_t row);

    // Release timetable.
    void ScheduleGroupAdvance();
    void ScheduleNextRelease();
    bool IsCatchingUp() const;
    void AdvanceGroupCounter(int32_t n);
    void AdvanceGroupIndex(int32_t n);

    // Attractiveness, total wish and the visitor limit.
    void BuildAttractiveTable();
    void UpdateTotalWish(CItem* item, bool placed);
    void UpdateAttractiveness(CItem* item, bool placed);
    void UpdateZoneAttractiveness(CMapCell* cell);
    void ZonesOfCell(CMapCell* cell);
    void UpdateTicketWish();
    // The purchase chance (percent) at a price; the visitor is not used.
    int32_t GetPurchaseChance(const CNpc* visitor, int32_t price) const;
    // Whether a visitor accepts the price of the good a kiosk sells for its
    // need (a need no kiosk serves costs nothing): the chance against a roll.
    bool BuysAtKiosk(int32_t need) const;
    // What the item is worth to a visitor of the type as a candidate: the
    // attractiveness of its kind, 0 for an item of no listed kind.
    int32_t CandidateValue(int32_t type, const CItem* item) const;

    // Zones and places.
    void BuildZones();
    void BuildPlaceLists();
    void ResetPlaceRanking();
    void RankZonePlaces(int32_t place);
    void RankAllPlaces();
    void ClassifyCell(CMapCell* cell);
    void UpdatePlaces(CMapCell* cell, bool added);
    int32_t PickZone(int32_t type, int32_t currentZone);
    int32_t GetPlaceRankField(int32_t zone, int32_t rank, int32_t field) const;
    int32_t GetZoneMinGridCode(int32_t zone) const;
    CMapCell* RandomPlaceCell(int32_t place);
    // A wandering visitor's next goal: picks its zone and a place in it by
    // the ranking and its record of the zone's places, and answers a random
    // cell of that place (the place's middle cell when it lists none).
    TVec2 PickWanderGoal(CNpc* visitor);

    // Needs and the served visitor (CNPCActionManagerNeeds.cpp).
    void SelectNeedsRow();
    void SortNeeds(int32_t type);
    bool ServesNeed(const CItem* item, int32_t need) const;
    bool UpdateServedVisitor();
    // Sight and approach (CNPCActionManagerSight.cpp). LookAhead: true when
    // the visitor has a target afterwards.
    bool LookAhead(CMapCell* cells, CNpc* visitor);
    bool ScanForTargets(const TVec2 view[2], const TVec2 nearRect[2], CMapCell* cells, CNpc* visitor);
    bool IsTargetCell(const CMapCell* cell, int32_t wishMode) const;
    CMapCell* AnchorCellOf(int32_t y, int32_t x, CMapCell* cells) const;
    bool ChooseApproachCells(CMapCell* cells, CNpc* visitor, CItem* item);

    std::vector<CNpc*> visitors;
    std::vector<PoolEntry*> visitorPool[2][4];
    TVec2 zoneCorners[kZones][4];
    std::vector<int32_t> touchedZones;
    PlaceRecord placeRecords[kPlaces];
    int32_t placeCellCounts[kPlaces][4] = {};
    PlaceRank placeRanking[kZones][4];
    int32_t groupCounter[2] = {-1, -1};
    int32_t groupIndex = 0;
    int32_t releaseIndex = 0;
    int32_t poolFillIndex = 0;
    int32_t savedGroupIndex = -1;
    int32_t savedGroupCounter = -1;
    int32_t savedReleaseIndex = -1;
    int32_t nextGroupTime = 0;
    CNPCActionValues values;
    CNpcValues npcValues;
    int32_t createdCount = 0;
    int32_t totalWish = 0;
    int32_t typeDelta[4] = {};
    int32_t zoneAttractiveness[4][kZones] = {};
    int32_t zoneVisitorCount[kZones] = {};
    int32_t attractivenessTable[4][5] = {};
    int32_t lastZone = 0;
    int32_t cellClasses = 0;
    int32_t needsTable[4][5] = {};
    NeedEntry sortedNeeds[4][5];
    int32_t needsRow = 0;
    int32_t maxVisitors = 1;
    int32_t nextReleaseTime = 0;
    bool releaseEnabled = true;
    bool releasePending = false;
    int32_t nextVisitorId = 0;
    // Whether a save file exists for the garden being played (the garden
    // screen's answer, kept by the link before Init).
    bool saveExists = false;
    // Whether the values were read (a loaded garden without items never
    // asked for them before its pool is built).
    bool valuesLoaded = false;

private:
    CNPCActionManager();
    ~CNPCActionManager();
    CNPCActionManager(const CNPCActionManager&) = delete;
    CNPCActionManager& operator=(const CNPCActionManager&) = delete;

    void ReleaseStep();
    void TickVisitor(CMapCell* cells, CNpc* visitor);
    void DeleteAllVisitors();
};
