/*
 * Runs A* over a Quel::GridNode and keeps every record alive in a vector of unique pointers, so
 * parent links stay valid until the search returns. Each pass takes the lowest-f record from the
 * open multimap, closes it, and stops when its node is the goal. A neighbour that is blocked or
 * already closed is skipped. One already open is re-keyed only on a strictly lower g.
 */
#pragma once
// The straightforward form of the garden's A* search, for comparison: the
// open set is a multimap scanned linearly for a node, the closed set a list
// scanned linearly. Quel::AStar must find exactly the same paths with the same
// number of expansions; the A* benchmark also times it as its baseline.
#include <map>
#include <memory>
#include <vector>

#include "game/shell/QuelAStar.h"

namespace astarref {

// status stays 0 only until Search returns. expansions counts every record taken off the open set,
// the goal's included.
struct Result {
    int status = 0;                 // 1 found, 2 no path
    std::vector<Quel::Node*> path;  // goal first
    size_t expansions = 0;
};

inline Result Search(const Quel::GridNode& grid, Quel::AStar::CostFunction cost, int context, Quel::Node* start,
                     Quel::Node* goal) {
    struct Record {
        float f = 0, h = 0;
        uint32_t g = 0;
        Quel::Node* node = nullptr;
        Record* parent = nullptr;
        uint32_t nodeCost = 0;
    };
    Result result;
    // A null start or goal reads as no path, with zero expansions.
    if (!start || !goal) {
        result.status = 2;
        return result;
    }
    std::vector<std::unique_ptr<Record>> records;
    // The cost function takes cell coordinates: the position is divided by 20 and truncated, so x
    // 45.0 gives cell 2.
    auto costOf = [&](const Quel::Node* n) {
        return cost(static_cast<int>(n->GetPosition().x / 20.0), static_cast<int>(n->GetPosition().y / 20.0), context);
    };
    auto newRecord = [&](Quel::Node* n) {
        records.push_back(std::make_unique<Record>());
        records.back()->node = n;
        records.back()->nodeCost = uint32_t(costOf(n));
        return records.back().get();
    };
    // Keyed by f, so begin() is the lowest f. Equal keys come out in insertion order, which fixes
    // the tie order the fast search must match.
    std::multimap<float, Record*> open;
    std::vector<Record*> closed;
    open.emplace(0.0f, newRecord(start));
    Quel::Node* neighbours[8];
    for (;;) {
        if (open.empty()) {
            result.status = 2;
            return result;
        }
        Record* current = open.begin()->second;
        open.erase(open.begin());
        closed.push_back(current);
        ++result.expansions;
        // The goal is tested when it is expanded, not when it is first reached, so a cheaper route
        // found later can still re-parent it.
        if (current->node == goal) {
            for (Record* r = current; r; r = r->parent) result.path.push_back(r->node);
            result.status = 1;
            return result;
        }
        // The neighbour array ends at its first null entry, and the loop stops there.
        grid.GetNeighbours(current->node, neighbours, true);
        for (Quel::Node* n : neighbours) {
            if (!n) break;
            if (costOf(n) == Quel::AStar::kBlockedCost) continue;
            bool isClosed = false;
            for (Record* c : closed) isClosed = isClosed || c->node == n;
            if (isClosed) continue;
            // The cost charged is the current node's own cost, paid on leaving it. From a start
            // costing 3, every neighbour gets g 3.
            const uint32_t g = current->g + current->nodeCost;
            bool found = false;
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->second->node != n) continue;
                found = true;
                // Only a strictly lower g re-parents a node. The erase and re-insert re-keys it
                // behind any records with an equal f.
                if (g < it->second->g) {
                    Record* r = it->second;
                    r->parent = current;
                    r->g = g;
                    r->f = r->h + float(g);
                    open.erase(it);
                    open.emplace(r->f, r);
                }
                break;
            }
            if (found) continue;
            Record* r = newRecord(n);
            r->parent = current;
            r->g = g;
            // h is the straight-line distance to the goal, set once when the record is made and
            // reused on re-keying.
            r->h = (n->GetPosition() - goal->GetPosition()).Length();
            r->f = r->h + float(g);
            open.emplace(r->f, r);
        }
    }
}

}  // namespace astarref
