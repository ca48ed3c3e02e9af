// How soon a new garden earns its first certificate: a scripted player sows
// and waters real plants on the garden's clock, with the shipped plant and
// interface values, while the controller evaluates and shows its messages.
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

// What the player does, in game-clock milliseconds. The tutorial has the
// four daisies sown and the elm planted; once it is over the player buys
// daisy seeds and sows one flower after another, and waters every thirsty
// plant a little after its balloon shows, or (a player who shops and reads
// diplomas in between) goes round with the can every few minutes.
struct Player {
    int32_t tutorialSeeds = 90000;  // the tutorial's four daisies
    int32_t tutorialTree = 180000;  // its elm
    int32_t tutorialEnds = 300000;
    int32_t sowEvery = 12000;  // dig, sow, water: one flower at a time
    int32_t moreFlowers = 16;  // two packets of daisy seeds
    int32_t moreTrees = 2;     // elm sprouts bought with the seeds
    int32_t waterAfter = 20000;
    int32_t waterRound = 0;  // when set: every thirsty plant is watered at these intervals only
    // The first daisies of the tutorial's bed die young (a minute after
    // sowing: never watered); the player waters the bed round them as it
    // grows.
    int32_t lostFlowers = 0;
};

struct Pace {
    const char* who;
    Player player;
    int32_t earliest, latest;  // minutes
};

class GardeningPacing : public CertificatesFixture {
protected:
    void TearDown() override {
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(garden->grid.cells[i], 0, true);
        CItemPlant::ResetBonus();
        CPlantHooks::Get() = CPlantHooks();
        CPathManager::Release();
        CertificatesFixture::TearDown();
    }

    struct Planted {
        CItemPlant* plant;
        int32_t x, y;
        int32_t thirstySince;
        bool counted = false;
    };

    void Plant(int32_t category, int32_t id, int32_t x, int32_t y) {
        auto* plant = new CItemPlant(category, id);
        garden->grid.GetCell(x, y)->SetItem(plant, 1);
        plant->OccupyCells(y, x, garden->grid.cells);
        plant->CreateSprites(garden->grid.GetCell(x, y));
        plant->updatePending = true;
        planted.push_back({plant, x, y, -1});
    }

    // Plays the garden until the Gardening certificate's message shows;
    // answers that moment in ms, or -1 when it has not come in `limit`.
    int32_t PlayUntilTheFirstCertificate(const Player& p, int32_t limit) {
        CPathManager::Instance();
        CItemPlant::ResetBonus();
        garden->tutorial.on = true;
        garden->tutorial.step = TString("SeedFourHoles");
        hud->mMessages.RegisterUnlockMessages();
        int32_t flowers = 0, trees = 0, earned = -1;
        died = 0;
        constexpr int32_t kFrame = 100;
        for (int32_t t = 0; t <= limit && earned < 0; t += kFrame) {
            time.clock = garden->clock.gameClock = t;
            time.frame = kFrame;
            if (t == p.tutorialSeeds)
                for (; flowers < 4; ++flowers) Plant(20, 80, 20 + 2 * flowers, 30);
            if (t == p.tutorialTree) Plant(21, 90, 20, 40 + 3 * trees++);
            if (t == p.tutorialEnds) garden->tutorial.on = false;
            if (t == p.tutorialSeeds + 60000)
                for (int32_t lost = 0; lost < p.lostFlowers; ++lost) {
                    CItemPlant* plant = planted[size_t(lost)].plant;
                    plant->dead = plant->thirsty = true;
                    plant->state = CItemPlant::kThirsty;
                }
            if (t > p.tutorialEnds && (t - p.tutorialEnds) % p.sowEvery == 0) {
                if (trees < 1 + p.moreTrees)
                    Plant(21, 90, 20, 40 + 3 * trees++);
                else if (flowers < 4 + p.moreFlowers)
                    Plant(20, 80, 20 + 2 * (flowers % 10), 30 + 4 * (flowers / 10)), ++flowers;
            }
            int32_t wish = 0;
            for (Planted& at : planted) {
                CItemPlant* plant = at.plant;
                if (plant->thirsty && !plant->dead) {
                    if (at.thirstySince < 0) at.thirstySince = t;
                    const bool round = p.waterRound > 0 && t % p.waterRound == 0;
                    if (p.waterRound > 0 ? round : t - at.thirstySince >= p.waterAfter) {
                        plant->watered = true;
                        at.thirstySince = -1;
                    }
                }
                plant->Update(plant->StandsLower() ? at.y + 1 : at.y, at.x, garden->grid.cells);
                if (plant->grown && !plant->dead) wish += plant->attractiveness;
                if (plant->dead && !at.counted) {
                    at.counted = true;
                    ++died;
                }
            }
            // The garden's attraction, as the visitors would add it up.
            CVisitorSaveValues values = visitors.GetSaveValues();
            values.totalWish = wish;
            visitors.SetSaveValues(values);
            if (!garden->tutorial.on) {
                hud->mMessages.EvaluateCertificates();
                hud->Update(false, TVec2(), nullptr);
            }
            if (hud->mCertificates.m_certificateStatus[0].m_unlocked) earned = t;
        }
        for (Planted& at : planted)
            items::ClearLayer(*garden->grid.GetCell(at.x, at.plant->StandsLower() ? at.y + 1 : at.y), 0, true);
        planted.clear();
        garden->grid.ClearBonusFlowers();
        garden->grid.ClearGrownTrees();
        garden->grid.ClearExtraStageTrees();
        return earned;
    }

    std::vector<Planted> planted;
    int32_t died = 0;  // plants that died of thirst in the last play
};

// A player who follows the tutorial and then keeps sowing earns the
// Gardening certificate 8 to 12 minutes into the new garden, and not before
// the tutorial's flowers have bloomed and the player's own joined them; a
// relaxed player, one who waters only every eight minutes while shopping
// and reading in between, and one who lets a daisy of the tutorial's bed
// die and waters the grown bed round it, no later; none of them loses a
// plant he waters. None has the bronze medal yet.
TEST_F(GardeningPacing, TheFirstCertificateComesAboutTenMinutesIn) {
    Player relaxed;
    relaxed.sowEvery = 20000;
    relaxed.waterAfter = 40000;
    Player busy = relaxed;
    busy.waterRound = 480000;
    Player deadInBed = relaxed;
    deadInBed.lostFlowers = 1;
    const Pace paces[] = {{"attentive", Player(), 8, 12},
                          {"relaxed", relaxed, 8, 12},
                          {"busy", busy, 8, 12},
                          {"a dead daisy in the grown bed", deadInBed, 8, 12}};
    for (const Pace& pace : paces) {
        for (int32_t play = 0; play < 4; ++play) {
            const int32_t earned = PlayUntilTheFirstCertificate(pace.player, 20 * 60 * 1000);
            RecordProperty(std::string(pace.who) + "EarnedAtSecond" + std::to_string(play), earned / 1000);
            EXPECT_GE(earned, pace.earliest * 60 * 1000) << pace.who;
            EXPECT_LE(earned, pace.latest * 60 * 1000) << pace.who << " (-1: not earned in 20 minutes)";
            EXPECT_FALSE(hud->mCertificates.IsMedalAwarded(0, kMedalBronze)) << pace.who;
            EXPECT_EQ(died, pace.player.lostFlowers) << pace.who << ": plants died of thirst";
            // The next play starts a new garden.
            CGUIActionManager::Shutdown();
            hud = CGUIActionManager::Instance();
            hud->BindWidgets();
            CStatistics::Instance().Reset();
        }
    }
}

}  // namespace
