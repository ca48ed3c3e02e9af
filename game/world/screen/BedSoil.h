#pragma once
// BedSoil: the soil of the flower beds under what grows in them, as the
// draw pass shows it. Dug holes and sown holes join into one bed through
// their shapes; a flower or bush that grew from a sown hole (stage 2 on)
// leaves those shapes and stands on its own picture, which would leave the
// lawn showing in its tile and round the bed off round it. The draw pass
// lays a soil tile ("anim/bed_soil") under each such plant, joined to the
// bed tiles and grown plants beside it, and draws an open hole or sown hole
// next to a grown plant in its shape joined towards that plant too.
// Pictures only: they are not items, change no shape code and are never
// what the pointer aims at (the aim reads the items' own pictures). Main
// thread, inside the garden's draw pass.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/TString.h"

class CItem;
struct GardenGrid;

namespace Quel {
class AnimatedSprite;
}

class BedSoil {
public:
    // The garden's 40 x 40 tiles (2 x 2 cells) a side.
    static constexpr int32_t kTiles = 40;
    static constexpr const char* kAsset = "anim/bed_soil";

    BedSoil() = default;
    BedSoil(const BedSoil&) = delete;
    BedSoil& operator=(const BedSoil&) = delete;
    ~BedSoil();

    // Reads the ground items of the grid: which tiles are open bed (a hole
    // or sown hole showing its shape) and which hold a grown flower or bush.
    void Survey(const GardenGrid& grid);
    // Draws the soil under every grown flower and bush, before the ground
    // items.
    void DrawSoil();
    // Draws a ground item of the list pass: an open hole or sown hole beside
    // a grown plant joined towards it, any other item as itself.
    void DrawGround(CItem* item);

    // The soil's animation under the grown plant on a tile ("bedSoilLeft"),
    // empty when none lies there.
    TString SoilAt(int32_t tileX, int32_t tileY) const;
    // The animation a ground item is drawn with: its own, or its shape
    // joined towards the grown plants beside it.
    TString LookOf(const CItem* item) const;

private:
    enum Kind : uint8_t { kLawn, kOpen, kGrown };
    static int32_t TileOf(const CItem* item);
    Kind KindAt(int32_t tileX, int32_t tileY) const;
    // The sides (bit 0 left, 1 right, 2 up, 3 down) whose neighbour tile is
    // of a kind the mask holds.
    int32_t SidesTowards(int32_t tile, uint32_t kinds) const;
    // One sprite for each asset and animation, kept and placed at each draw.
    Quel::AnimatedSprite* Look(const TString& asset, const TString& animation);

    Kind mKinds[kTiles * kTiles] = {};
    std::vector<int32_t> mGrown;  // tiles under grown plants, in grid order
    std::map<std::string, Quel::AnimatedSprite*> mLooks;
};
