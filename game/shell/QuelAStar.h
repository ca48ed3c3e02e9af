#pragma once
// Grid A* path finding for the garden's walkers. A GridNode grid is built once
// from a Lua table listing the walkable points; each search asks the game's
// cost function for the cost of every cell it touches (12 marks a cell as
// blocked). Requests (AStarListener objects) are served one at a time from a
// queue by one AStar, completely at once or in steps of 500 expansions per
// Update, and each gets its result through OnSearchDone exactly once.
//
// The walkers depend on the exact paths: neighbours are tried in the order
// up-left, up, up-right, left, right, down-left, down, down-right; the open
// record with the smallest f is expanded first, the one inserted first among
// equal f (a re-parented record goes behind those of equal f); a step costs
// the cost of the cell being left; diagonal steps are taken even between two
// blocked cells. The open and closed sets are kept in a heap and per-cell
// marks, so a search costs n log n, not n squared. Main thread only.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/foundation/TVec.h"

class TLuaTable;

namespace Quel {

// One walkable point of the grid: its cell's top-left corner in world units.
class Node {
public:
    explicit Node(const TVec2& position);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    TVec2 GetPosition() const { return mPosition; }
    void SetWalkable(bool walkable) { mWalkable = walkable; }
    bool IsWalkable() const { return mWalkable; }
    int32_t GetCost() const { return mCost; }

private:
    friend class AStar;
    friend class GridNode;

    TVec2 mPosition;
    // Rewritten by every search that looks at the node (cost not 12).
    bool mWalkable = true;
    // The cost function's value, stored when a search makes a record for it.
    int32_t mCost = 0;
    // The cell the cost function is asked about: the position divided by
    // the fixed cell size of 20 units, truncated.
    int mCostX, mCostY;
    // The node's cell in its grid (index row x width + column); a node made
    // outside a grid has none.
    uint32_t mCell = UINT32_MAX;
    uint32_t mRow = 0, mColumn = 0;
};

class GridNode {
public:
    // Keys "tileSize", "w", "h" (numbers, truncated) and "node", a list of
    // {x, y} points: one node per listed point, in the point's cell. A null
    // table gives an empty grid.
    explicit GridNode(const TLuaTable* table);
    virtual ~GridNode();
    GridNode(const GridNode&) = delete;
    GridNode& operator=(const GridNode&) = delete;

    // Null outside the grid (negative values are outside too) and for a
    // cell without a node.
    virtual Node* NodeAt(uint32_t row, uint32_t column) const;
    // Whether the node is this grid's node of its cell.
    bool Owns(const Node* node) const { return node->mCell < mNodes.size() && mNodes[node->mCell] == node; }
    virtual Node* NodeAtPoint(const TVec2& point) const;

    // Cell of a point: each quotient truncated toward zero, so points just
    // left of or above the origin land in row or column 0. A grid with tile
    // size 0 has no cells: the point lands outside.
    void PointToCell(const TVec2& point, int32_t* row, int32_t* column) const;
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    uint32_t GetTileSize() const { return mTileSize; }
    // A node for the cell (replacing one that was there); nothing outside.
    void CreateNode(uint32_t row, uint32_t column);
    // Fills the eight entries with the node's neighbours in the fixed order,
    // nulls after the last; without diagonals only the four straight ones.
    void GetNeighbours(const Node* node, Node* buffer[8], bool diagonals) const;

private:
    GridNode(uint32_t tileSize, uint32_t width, uint32_t height);

    TVec2 mOrigin;
    uint32_t mTileSize = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::vector<Node*> mNodes;  // owned; row-major
};

// One path request and its result. Implementations of OnSearchDone store the
// status they receive (and keep the path when it is 1).
class AStarListener {
public:
    static constexpr int32_t kPending = 0;
    static constexpr int32_t kFound = 1;
    static constexpr int32_t kNoPath = 2;

    AStarListener(Node* goal, Node* start, bool incremental) : mGoal(goal), mStart(start), mIncremental(incremental) {}
    // Drops the path pointer without freeing it: the path belongs to
    // whoever took it from the listener.
    virtual ~AStarListener() { mPath = nullptr; }
    AStarListener(const AStarListener&) = delete;
    AStarListener& operator=(const AStarListener&) = delete;

    // Status 1 with a new vector of the path's nodes from the goal back to
    // the start (the receiver owns it); status 2 with null.
    virtual void OnSearchDone(std::vector<Node*>* path, int32_t status) = 0;

    Node* mGoal;
    Node* mStart;
    bool mIncremental;
    std::vector<Node*>* mPath = nullptr;
    int32_t mStatus = kPending;
};

class AStar {
public:
    // The cost of the cell (x, y) of the fixed 20-unit cell size, for the
    // context given to the constructor; 12 means blocked.
    using CostFunction = int (*)(int x, int y, int context);
    static constexpr int kBlockedCost = 12;
    static constexpr int kStepBudget = 500;

    // The grid is not owned.
    AStar(GridNode* grid, int32_t costContext);
    virtual ~AStar();
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    void SetCostFunction(CostFunction function) { mCostFunction = function; }
    // Starts the request at once when the finder is idle, else queues it.
    void Request(AStarListener* request);
    // Advances an incremental search by one step of 500 expansions, or,
    // once the current request is answered, starts the next queued one.
    void Update();

    // The request being served or last served; null when idle.
    AStarListener* GetCurrentRequest() const { return mCurrent; }
    size_t GetQueueLength() const { return mQueue.size(); }
    // Records ever made (the pool grows only when a search needs more).
    size_t GetPoolSize() const { return mPool.size(); }
    // Records expanded by the current or last search.
    size_t GetClosedCount() const { return mClosedCount; }

private:
    struct Record {
        float f = 0.0f;
        uint32_t g = 0;
        float h = 0.0f;
        Node* node = nullptr;
        Record* parent = nullptr;
        // Order among equal f: the record's place in insertion order.
        uint32_t sequence = 0;
        bool open = false;
    };
    // A heap entry: f and the insertion number in one key that orders like
    // (f, sequence). Stale once its record was re-inserted or taken.
    struct OpenEntry {
        uint64_t key;
        Record* record;
    };
    // What a search knows of a node; valid while `search` is the current search.
    struct NodeMark {
        uint32_t search = 0;
        bool closed = false;
        Record* open = nullptr;
    };

    void Begin();
    // Runs at most `budget` expansions (negative: no limit); true when the
    // request was answered.
    bool Step(int64_t budget);
    // One expansion; true when the request was answered.
    bool Expand();
    void Deliver(std::vector<Node*>* path, int32_t status);
    int GetCost(const Node* node) const;
    // A record for the node, whose cost the caller has just asked for.
    Record* NewRecord(Node* node, int cost);
    void PushOpen(Record* record);
    Record* PopOpen();
    NodeMark& MarkOf(const Node* node);

    CostFunction mCostFunction = nullptr;
    int32_t mCostContext;
    Node* mGoal = nullptr;
    Node* mStart = nullptr;
    GridNode* mGrid;
    AStarListener* mCurrent = nullptr;
    // Whether the current request was answered.
    bool mDelivered = false;
    std::vector<Record*> mClosed;
    size_t mClosedCount = 0;
    std::vector<OpenEntry> mOpenHeap;
    size_t mOpenCount = 0;
    uint32_t mSequence = 0;
    Node* mNeighbours[8] = {};
    std::deque<Record> mPool;  // stable addresses
    size_t mPoolNext = 0;
    std::deque<AStarListener*> mQueue;
    uint32_t mSearch = 0;
    std::vector<NodeMark> mMarks;                             // one per grid cell
    std::unordered_map<const Node*, NodeMark> mForeignMarks;  // nodes outside the grid
};

}  // namespace Quel
