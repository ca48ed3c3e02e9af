// A whole garden run: twenty minutes of a furnished garden's visitors on
// the garden's real random draw from a fixed seed. The books must balance
// at every tick: the visitors inside are those who entered minus those who
// left, the garden never holds more than its limit allowed when they came
// in, and no cell ever holds two visitors.
#include <algorithm>
#include <map>
#include <set>

#include "game/world/items/CItem.h"
#include "game/world/items/ItemCells.h"
#include "game/world/values/CValuesFile.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::SeededTime;
using visitorstest::VisitorsFixture;

class GardenRunTest : public VisitorsFixture {
protected:
    // Statues, a fountain, benches and cans, and the lemonade kiosk unless
    // the player buys it later; the decorations worth 30 each, reported as
    // the item code reports them.
    void Furnish(CNPCActionManager* manager, bool withKiosk = true) {
        garden->CreateFixedScenery();
        hud.unlockedSlots.clear();
        const struct {
            int32_t column, row, category, id;
        } pieces[] = {{30, 20, 30, 47}, {44, 16, 30, 48}, {20, 30, 30, 49}, {50, 30, 30, 40}, {26, 14, 31, 52},
                      {46, 24, 31, 52}, {34, 17, 31, 53}, {22, 22, 31, 54}, {40, 22, 31, 53}};
        manager->Init();
        if (withKiosk) OpenLemonadeKiosk(manager);
        for (const auto& p : pieces) {
            garden->PlaceItem(p.row, p.column, CItem::kBuilding, p.category, p.id, 0);
            CMapCell* anchor = Cell(p.column, p.row);
            CItem* item = anchor->GetItem(0);
            ASSERT_NE(item, nullptr);
            if (p.category != 30) continue;
            item->attractiveness = 30;
            manager->UpdateTotalWish(item, true);
            manager->UpdateAttractiveness(item, true);
            manager->UpdateZoneAttractiveness(anchor);
        }
    }
    // The lemonade stand and the bench unlocked in the shop (as the new-item
    // messages do) and a lemonade kiosk bought and placed by the gate.
    void OpenLemonadeKiosk(CNPCActionManager* manager) {
        hud.unlockedSlots = {"lemonade", "bench"};
        manager->SelectNeedsRow();
        garden->PlaceItem(12, 38, CItem::kBuilding, 33, 61, 0);
        ASSERT_NE(Cell(38, 12)->GetItem(0), nullptr);
    }
    // An empty garden in place of the one played.
    void NewGarden() {
        CNPCActionManager::Release();
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(grid[i], 0, true);
        garden.reset();
        CPathManager::Release();
        CPathManager::Instance();
        CStatistics::Instance().Reset();
        garden = std::make_unique<CGameWindowState>();
        garden->tutorial.on = false;
        grid = garden->grid.cells;
        hud.calls.clear();
    }
    int32_t Count(const std::string& call) const {
        return int32_t(std::count(hud.calls.begin(), hud.calls.end(), call));
    }
};

TEST_F(GardenRunTest, TwentyMinutesOfVisitorsKeepTheBooks) {
    SeededTime time(20261214);
    time.Install();
    garden->CreateFixedScenery();
    CNPCActionManager* manager = Manager();
    manager->Init();
    // A garden that holds a handful at once.
    manager->totalWish = 100;
    manager->UpdateTicketWish();
    ASSERT_GT(manager->maxVisitors, 2);
    ASSERT_EQ(manager->visitors.size(), 48u);

    CStatistics& stats = CStatistics::Instance();
    int32_t mostInside = 0;
    int64_t walkTicks = 0, standTicks = 0;
    std::set<int32_t> everInside;
    constexpr int32_t kFrame = 20;
    for (int32_t t = 0; t < 20 * 60 * 1000; t += kFrame) {
        time.Advance(kFrame);
        garden->clock.gameClock = time.clock;
        manager->Update(grid);
        // Books and occupancy.
        int32_t inside = 0;
        std::map<CMapCell*, int32_t> occupied;
        for (CNpc* v : manager->visitors) {
            if (v->state && v->state != CActionWalkOutSide::Instance()) ++inside;
            if (v->cell) {
                ++occupied[v->cell];
                ASSERT_EQ(v->cell->visitor, v) << "visitor " << v->id << " at " << t;
            }
            if (v->wishes.wishMode == CNpc::kWandering) everInside.insert(v->id);
            if (v->wishes.wishMode == CNpc::kWandering && v->look.action == CNpc::kWalk) ++walkTicks;
            if (v->wishes.wishMode == CNpc::kWandering && v->look.action != CNpc::kWalk) ++standTicks;
        }
        ASSERT_EQ(stats.visitors.inPark, stats.visitors.entered - stats.visitors.left) << t;
        ASSERT_EQ(stats.visitors.inPark, inside) << t;
        for (const auto& [cell, count] : occupied) ASSERT_EQ(count, 1) << t;
        mostInside = std::max(mostInside, inside);
        ASSERT_LE(inside, manager->maxVisitors) << t;
        // Draw every row: the draw runs without a display.
        if (t % 1000 == 0)
            for (int32_t row = 0; row < 80; ++row) manager->DrawVisitorsOnRow(row);
    }
    EXPECT_GE(stats.visitors.entered, 10);
    EXPECT_GE(stats.visitors.left, 5);
    EXPECT_GE(mostInside, 2);
    EXPECT_GE(everInside.size(), 5u);
    // Wanderers mostly walk: the search slot keeps none waiting long.
    EXPECT_GT(walkTicks, 2 * standTicks);
    // Every visitor who entered paid the ticket once.
    int32_t tickets = 0;
    for (const std::string& call : hud.calls)
        if (call == "ShowSaleDollar(ticket)") ++tickets;
    EXPECT_EQ(tickets, stats.visitors.entered);
}

TEST_F(GardenRunTest, AFurnishedGardensVisitorsAdmireBuySitAndThrowLitterAway) {
    SeededTime time(7);
    time.Install();
    CNPCActionManager* manager = Manager();
    Furnish(manager);
    ASSERT_GT(manager->totalWish, 0);
    ASSERT_EQ(manager->needsRow, 2);

    CStatistics& stats = CStatistics::Instance();
    constexpr int32_t kFrame = 20;
    int32_t sitting = 0;
    // How long each visitor has been throwing its litter away: no throw
    // keeps a visitor standing for good.
    std::map<CNpc*, int32_t> throwing;
    for (int32_t t = 0; t < 20 * 60 * 1000; t += kFrame) {
        time.Advance(kFrame);
        garden->clock.gameClock = time.clock;
        manager->Update(grid);
        std::map<CMapCell*, int32_t> occupied;
        for (CNpc* v : manager->visitors) {
            if (v->cell) {
                ASSERT_EQ(++occupied[v->cell], 1) << t;
            }
            if (v->look.action == CNpc::kSit) ++sitting;
            int32_t& since = throwing[v];
            since = v->state == CActionDropGarbage::Instance() ? since + kFrame : 0;
            ASSERT_LT(since, 10000) << "visitor " << v->id << " still throwing its litter at " << t;
        }
        ASSERT_EQ(stats.visitors.inPark, stats.visitors.entered - stats.visitors.left) << t;
        if (t % 1000 == 0)
            for (int32_t row = 0; row < 80; ++row) manager->DrawVisitorsOnRow(row);
    }
    const int32_t lemonades = Count("ShowSaleDollar(lemonade)");
    EXPECT_GT(stats.visitors.satisfied, 0) << "visitors admired what they saw";
    EXPECT_GT(stats.visitors.needsArisen, 0);
    EXPECT_GT(lemonades, 0) << "lemonade sold";
    EXPECT_GT(sitting, 0) << "someone sat on a bench";
    EXPECT_GT(stats.visitors.garbageThrown, 0) << "litter thrown away";
}

// A first kiosk pays for itself within minutes at the shop's starting
// price, and a dearer lemonade sells visibly less. As a player would, the
// garden is played a few minutes before the lemonade stand is unlocked and
// bought; the same seeded garden is played once at each price. Prices come
// from the game's own values file.
TEST_F(GardenRunTest, AFirstKioskPaysForItselfWithinMinutesAndADearerPriceSellsLess) {
    const CValuesFile gui("::" + visitorstest::SourceAssets() + "/scripts/values/guiActionValues.lua");
    const CValuesTable prices = gui.Global("GUIActionManager").Table("Prices");
    const int32_t kioskCost = prices.Int("lemonadeKioskPrice"), startPrice = prices.Int("initPriceLemonade");
    ASSERT_GT(kioskCost, 0);
    ASSERT_GT(startPrice, 0);
    constexpr int32_t kDearPrice = 12, kBoughtAt = 3 * 60000, kPlayed = 10 * 60000;
    int32_t sold[2] = {}, paidBackAfter = -1;
    for (int32_t run = 0; run < 2; ++run) {
        const int32_t price = run == 0 ? startPrice : kDearPrice;
        SeededTime time(7);
        time.Install();
        hud.salePrices["lemonade"] = price;
        CNPCActionManager* manager = Manager();
        Furnish(manager, false);
        ASSERT_EQ(manager->needsRow, 0);
        for (int32_t t = 0; t < kBoughtAt + kPlayed; t += 20) {
            if (t == kBoughtAt) {
                ASSERT_GE(CStatistics::Instance().visitors.inPark, 3) << "visitors came in before the kiosk";
                OpenLemonadeKiosk(manager);
            }
            time.Advance(20);
            garden->clock.gameClock = time.clock;
            manager->Update(grid);
            if (run == 0 && paidBackAfter < 0 && t % 1000 == 0 &&
                Count("ShowSaleDollar(lemonade)") * price >= kioskCost)
                paidBackAfter = (t - kBoughtAt) / 1000;
        }
        sold[run] = Count("ShowSaleDollar(lemonade)");
        NewGarden();
    }
    RecordProperty("soldAtStartPrice", sold[0]);
    RecordProperty("soldDear", sold[1]);
    RecordProperty("paidBackSeconds", paidBackAfter);
    EXPECT_GE(paidBackAfter, 0) << sold[0] << " lemonades at " << startPrice << " do not pay " << kioskCost;
    EXPECT_LE(paidBackAfter, 5 * 60) << "the kiosk pays back only after " << paidBackAfter << " s";
    EXPECT_LE(sold[1] * 3, sold[0] * 2) << sold[1] << " at " << kDearPrice << " against " << sold[0];
}

}  // namespace
