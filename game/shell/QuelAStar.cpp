#include "game/shell/QuelAStar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"

namespace Quel {

namespace {

// Truncates toward zero into a 32-bit cell number; a quotient that is not a
// number or does not fit lands outside every grid.
int32_t CellOf(float quotient) {
    if (!std::isfinite(quotient) || quotient <= -2147483648.0f || quotient >= 2147483647.0f) return INT32_MIN;
    return static_cast<int32_t>(quotient);
}

uint32_t TableCount(const TLuaTable* table, const char* key) {
    return table ? LuaNumberToInteger<uint32_t>(table->GetNumber(key, 0.0)) : 0;
}

// Entry `index` of the point table on top of L's stack as a number (0 when
// missing or not a number).
float PointCoordinate(lua_State* L, int index) {
    lua_pushnumber(L, index);
    lua_gettable(L, -2);
    const float value = float(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

// Heap order: smallest key first.
struct LaterEntry {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return b.key < a.key;
    }
};

// The float's bits turned into an unsigned number of the same order (every
// float but NaN; -0 and +0 never both occur, as f is never negative).
uint64_t OrderedBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

}  // namespace

// ---------------------------------------------------------------- Node

namespace {

// (int)(v / 20.0) for the cost function; a value out of the int range gives
// INT_MIN rather than an undefined conversion.
int CostCell(float v) {
    const double q = double(v) / 20.0;
    if (!std::isfinite(q) || q <= -2147483648.0 || q >= 2147483648.0) return INT32_MIN;
    return static_cast<int>(q);
}

}  // namespace

Node::Node(const TVec2& position) : mPosition(position), mCostX(CostCell(position.x)), mCostY(CostCell(position.y)) {}

// ---------------------------------------------------------------- GridNode

GridNode::GridNode(uint32_t tileSize, uint32_t width, uint32_t height)
    : mTileSize(tileSize), mWidth(width), mHeight(height) {
    const uint64_t cells = uint64_t(width) * height;
    if (cells > (uint64_t(1) << 26)) {
        Log("Quel::GridNode: a grid of %u x %u cells is too large; the grid stays empty", width, height);
        mWidth = mHeight = 0;
        return;
    }
    mNodes.assign(size_t(cells), nullptr);
}

GridNode::GridNode(const TLuaTable* table)
    : GridNode(TableCount(table, "tileSize"), TableCount(table, "w"), TableCount(table, "h")) {
    if (!table) return;
    std::unique_ptr<TLuaTable> list(table->GetTable("node"));
    if (!list) return;
    // The points are read on the Lua stack: a handle for each point, its key
    // and its table (each an entry in the registry) cost more than the grid.
    lua_State* L = list->GetState();
    TStackGuard guard(L);
    list->Push();
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // Stack: the list, the key, the point.
        float x = 0.0f, y = 0.0f;
        if (lua_istable(L, -1)) {
            x = PointCoordinate(L, 1);
            y = PointCoordinate(L, 2);
        }
        lua_pop(L, 1);
        int32_t row = 0, column = 0;
        PointToCell(TVec2(x, y), &row, &column);
        CreateNode(uint32_t(row), uint32_t(column));
    }
}

GridNode::~GridNode() {
    for (Node* node : mNodes) delete node;
}

Node* GridNode::NodeAt(uint32_t row, uint32_t column) const {
    if (row >= mHeight || column >= mWidth) return nullptr;
    return mNodes[size_t(row) * mWidth + column];
}

Node* GridNode::NodeAtPoint(const TVec2& point) const {
    int32_t row = 0, column = 0;
    PointToCell(point, &row, &column);
    return NodeAt(uint32_t(row), uint32_t(column));
}

void GridNode::PointToCell(const TVec2& point, int32_t* row, int32_t* column) const {
    if (mTileSize == 0) {
        *row = *column = INT32_MIN;
        return;
    }
    const float size = float(mTileSize);
    *row = CellOf(point.y / size);
    *column = CellOf(point.x / size);
}

void GridNode::CreateNode(uint32_t row, uint32_t column) {
    if (row >= mHeight || column >= mWidth) return;
    const size_t index = size_t(row) * mWidth + column;
    auto* node = new Node(mOrigin + TVec2(float(column) * float(mTileSize), float(row) * float(mTileSize)));
    node->mCell = uint32_t(index);
    node->mRow = row;
    node->mColumn = column;
    delete mNodes[index];
    mNodes[index] = node;
}

void GridNode::GetNeighbours(const Node* node, Node* buffer[8], bool diagonals) const {
    std::fill(buffer, buffer + 8, nullptr);
    int32_t row = 0, column = 0;
    if (Owns(node)) {
        row = int32_t(node->mRow);
        column = int32_t(node->mColumn);
    } else {
        PointToCell(node->GetPosition(), &row, &column);
    }
    int next = 0;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            if (!diagonals && dr != 0 && dc != 0) continue;
            // Unsigned wrap-around puts row -1 outside like any far row.
            if (Node* n = NodeAt(uint32_t(row) + uint32_t(dr), uint32_t(column) + uint32_t(dc))) buffer[next++] = n;
        }
    }
}

// ---------------------------------------------------------------- AStar

AStar::AStar(GridNode* grid, int32_t costContext) : mCostContext(costContext), mGrid(grid) {
    mClosed.assign(kStepBudget, nullptr);
    const size_t cells = grid ? size_t(grid->GetWidth()) * grid->GetHeight() : 0;
    mPool.resize((cells + 1) / 2);
    mMarks.resize(cells);
}

AStar::~AStar() = default;

int AStar::GetCost(const Node* node) const {
    return mCostFunction ? mCostFunction(node->mCostX, node->mCostY, mCostContext) : 0;
}

AStar::NodeMark& AStar::MarkOf(const Node* node) {
    NodeMark* mark;
    if (node->mCell < mMarks.size() && mGrid->Owns(node)) {
        mark = &mMarks[node->mCell];
    } else {
        mark = &mForeignMarks[node];
    }
    if (mark->search != mSearch) *mark = NodeMark{mSearch, false, nullptr};
    return *mark;
}

AStar::Record* AStar::NewRecord(Node* node, int cost) {
    node->mCost = cost;
    if (mPoolNext == mPool.size()) mPool.emplace_back();
    Record* record = &mPool[mPoolNext++];
    *record = Record{};
    record->node = node;
    return record;
}

void AStar::PushOpen(Record* record) {
    record->sequence = mSequence++;
    if (!record->open) ++mOpenCount;
    record->open = true;
    mOpenHeap.push_back(OpenEntry{OrderedBits(record->f) << 32 | record->sequence, record});
    std::push_heap(mOpenHeap.begin(), mOpenHeap.end(), LaterEntry());
}

AStar::Record* AStar::PopOpen() {
    while (!mOpenHeap.empty()) {
        std::pop_heap(mOpenHeap.begin(), mOpenHeap.end(), LaterEntry());
        const OpenEntry entry = mOpenHeap.back();
        mOpenHeap.pop_back();
        // An entry left behind by a re-insertion is skipped.
        if (entry.record->open && entry.record->sequence == uint32_t(entry.key)) {
            entry.record->open = false;
            --mOpenCount;
            return entry.record;
        }
    }
    return nullptr;
}

void AStar::Request(AStarListener* request) {
    if (!request) return;
    if (mCurrent) {
        mQueue.push_back(request);
        return;
    }
    mCurrent = request;
    Begin();
}

void AStar::Begin() {
    mOpenHeap.clear();
    mOpenCount = 0;
    mSequence = 0;
    mClosedCount = 0;
    mPoolNext = 0;
    mDelivered = false;
    // A new search number invalidates every node mark of the last search.
    if (++mSearch == 0) {
        std::fill(mMarks.begin(), mMarks.end(), NodeMark{});
        mSearch = 1;
    }
    mForeignMarks.clear();
    mGoal = mCurrent->mGoal;
    mStart = mCurrent->mStart;
    if (!mGoal || !mStart) {
        Deliver(nullptr, AStarListener::kNoPath);
        return;
    }
    Record* start = NewRecord(mStart, GetCost(mStart));
    MarkOf(mStart).open = start;
    PushOpen(start);
    if (mCurrent->mIncremental) {
        Update();
    } else {
        Step(-1);
    }
}

void AStar::Update() {
    if (!mCurrent) return;
    if (!mDelivered) {
        Step(kStepBudget);
        return;
    }
    mCurrent = nullptr;
    if (mQueue.empty()) return;
    mCurrent = mQueue.front();
    mQueue.pop_front();
    Begin();
}

void AStar::Deliver(std::vector<Node*>* path, int32_t status) {
    mDelivered = true;
    mCurrent->OnSearchDone(path, status);
}

bool AStar::Step(int64_t budget) {
    for (int64_t i = 0; budget < 0 || i < budget; ++i) {
        if (Expand()) return true;
    }
    return false;
}

bool AStar::Expand() {
    Record* current = PopOpen();
    if (!current) {
        Deliver(nullptr, AStarListener::kNoPath);
        return true;
    }
    if (mClosedCount < mClosed.size()) {
        mClosed[mClosedCount] = current;
    } else {
        mClosed.push_back(current);
    }
    ++mClosedCount;
    NodeMark& mark = MarkOf(current->node);
    mark.open = nullptr;
    mark.closed = true;

    if (current->node == mGoal) {
        auto* path = new std::vector<Node*>;
        for (Record* r = current; r; r = r->parent) path->push_back(r->node);
        Deliver(path, AStarListener::kFound);
        return true;
    }

    mGrid->GetNeighbours(current->node, mNeighbours, true);
    // The step cost is the cost of the cell being left, in unsigned arithmetic.
    const uint32_t g = current->g + uint32_t(current->node->mCost);
    for (Node* n : mNeighbours) {
        if (!n) break;
        const int cost = GetCost(n);
        n->SetWalkable(cost != kBlockedCost);
        if (!n->IsWalkable()) continue;
        NodeMark& m = MarkOf(n);
        if (m.closed) continue;
        if (Record* open = m.open) {
            if (g < open->g) {
                open->parent = current;
                open->g = g;
                open->f = open->h + float(g);
                PushOpen(open);  // behind the records of equal f
            }
            continue;
        }
        // The cost just asked for is the one the record keeps: the cost
        // function is asked once per neighbour look.
        Record* r = NewRecord(n, cost);
        r->parent = current;
        r->g = g;
        r->h = (n->GetPosition() - mGoal->GetPosition()).Length();
        r->f = r->h + float(g);
        m.open = r;
        PushOpen(r);
    }
    return false;
}

}  // namespace Quel
