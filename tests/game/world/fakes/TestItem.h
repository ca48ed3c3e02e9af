#pragma once
// A concrete garden item for the world's tests: the kind given at
// construction, virtual operations that do nothing, and a counter of
// deletions the test can watch.
#include "game/world/items/CItem.h"

namespace worldtest {

class TestItem : public CItem {
public:
    TestItem(int32_t klass, int32_t cat, int32_t kindId, int* deletions = nullptr) : mDeletions(deletions) {
        classCode = klass;
        category = cat;
        id = kindId;
    }
    ~TestItem() override {
        if (mDeletions) ++*mDeletions;
    }
    void LoadValues() override {}
    void CreateSprites(CMapCell*) override {}
    bool Update(int32_t, int32_t, CMapCell*) override { return true; }
    bool OccupyCells(int32_t, int32_t, CMapCell*) override { return true; }
    bool ContainsCell(int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool ConnectsTo(CMapCell*, CMapCell*, int32_t) override { return false; }

private:
    int* mDeletions;
};

}  // namespace worldtest
