#pragma once
// CZone: a garden zone, a group of full-grown trees with the cells around
// them. While it exists it brings the group to life on timers: an orchid
// grows on each tree, a monkey comes to each tree, rabbits appear on cells
// under three or more trees, and wild high grass grows back on free ground.
// The world controller holds the zones and updates each once per tick; the
// garden itself forms none, so whoever forms a zone sets its members, their
// cells, the cells' `zone`, the grass and rabbit times and pending flags.
//
// Ownership: a zone owns its members and the rabbits it placed; a member
// owns its orchid and its monkey, and refers to its tree and cells. The
// destructor frees the vectors' storage only: Dissolve takes the zone apart
// first. Main thread only.
#include <cstdint>
#include <vector>

class CAnimalBase;
class CItem;
class CMapCell;

// One tree of a zone.
struct CZoneMember {
    std::vector<CMapCell*> cells;  // the tree's part of the zone
    CItem* tree = nullptr;
    CItem* orchid = nullptr;  // owned
    // The cell whose row and column the orchid's update gets.
    CMapCell* cell = nullptr;
    CAnimalBase* animal = nullptr;  // the monkey, owned
};

class CZone {
public:
    // The orchid's category and ids, wild high grass's category and id.
    static constexpr int32_t kOrchidCategory = 24;
    static constexpr int32_t kFirstOrchidId = 120;
    static constexpr int32_t kLastOrchidId = 122;
    static constexpr int32_t kGrassCategory = 23;
    static constexpr int32_t kGrassId = 111;
    // The waits of the orchid and the animal walks, game-clock ms.
    static constexpr int32_t kOrchidWait = 10000;
    static constexpr int32_t kAnimalWait = 30000;

    CZone() = default;
    ~CZone() = default;
    CZone(const CZone&) = delete;
    CZone& operator=(const CZone&) = delete;

    // One tick: the wild-grass pass when due, the animal and orchid walks,
    // the rabbit pass when due, then the orchids' updates.
    void Update(CMapCell* grid);
    // Takes the tree's member out of the zone with its orchid and monkey (and
    // the wild grass on its cells when the tree is left in no zone); nothing
    // when the tree is not a member.
    void RemoveMember(CItem* tree, CMapCell* grid);
    // Takes the whole zone apart: the trees leave it, its cells forget it,
    // the members with their orchids and monkeys and the rabbits go; wild
    // grass on cells of trees left in no zone is removed from `layer`.
    void Dissolve(CMapCell* grid, int32_t layer);

    // The share chance of the walks: count against the number of members.
    bool ShareChancePasses(int32_t count) const;
    // The rabbit chance of a cell of this zone: every member's tree must
    // pass by the size of its watcher list.
    bool RabbitChancePasses() const;

    std::vector<CZoneMember*> members;
    std::vector<CAnimalBase*> animals;  // the rabbits
    int32_t memberCount = 0;
    int32_t orchidsDone = 0;
    int32_t animalsDone = 0;
    int32_t animalCount = 0;
    int32_t animalCursor = 0;
    int32_t orchidCount = 0;
    int32_t orchidCursor = 0;
    bool orchidTimerArmed = false;
    bool animalTimerArmed = false;
    int32_t denseCells = 0;
    int32_t grassTime = 0;
    int32_t animalDeadline = 0;
    int32_t rabbitTime = 0;
    int32_t orchidDeadline = 0;
    bool grassPending = false;
    bool animalSpawning = false;
    bool rabbitPending = false;
    bool orchidSpawning = false;

private:
    // One walk (orchids or monkeys) over the members, one per deadline.
    struct Walk {
        int32_t& done;
        int32_t& count;
        int32_t& cursor;
        bool& armed;
        bool& spawning;
        int32_t& deadline;
        int32_t wait;
        bool orchid;
    };
    Walk OrchidWalk();
    Walk AnimalWalk();
    void StartWalk(Walk walk) const;
    void WalkStep(Walk walk, CMapCell* grid);
    // Whether a member of any zone of the tree, for this tree, holds an
    // orchid (or a monkey).
    bool TreeHasGuest(CItem* tree, bool orchid) const;
    // The cell under the tree's sprite (the member's cell without one).
    static CMapCell* TreeCell(const CZoneMember* member, CMapCell* grid);
    void GrassPass(CMapCell* grid);
    void RabbitPass();
    // Whether the tree is left in no zone.
    static bool InNoZone(CItem* tree);
    // The cell's wild high grass of layer 1 is removed from `layer`.
    static void RemoveWildGrass(CMapCell* cell, CMapCell* grid, int32_t layer);
    static void DropZone(CItem* tree, CZone* zone);
};
