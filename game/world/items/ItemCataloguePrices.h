#pragma once
// CShopPrices: what the shop's items cost. The world owns the prices: the
// buy, put-down and remove commands read them here, and the HUD only shows
// them. Each item for sale has its catalogue row's price key in the table
// "GUIActionManager"."Prices" of the values file below, read by the garden's
// values loader (a missing key reads 0, so such an item is free); an item
// that is not for sale has no price. Main thread only.
#include <cstdint>
#include <vector>

class CValuesFile;

namespace catalogue {
struct Item;
}

// The values file that holds the shop's prices (and the HUD's other numbers).
inline constexpr char kPriceValuesFile[] = "scripts/values/guiActionValues.lua";

class CShopPrices {
public:
    // The shipped file's prices, read on first use.
    static CShopPrices& Get();
    // The prices of a values file.
    static CShopPrices Read(const CValuesFile& file);

    // The price of an item, -1 for one not for sale; by code name, -1 too
    // for an unknown or null name.
    int32_t Of(const catalogue::Item& item) const;
    int32_t Of(const char* name) const;
    // Changes the price of an item for sale (a tuned garden, the tests); any
    // other name changes nothing.
    void Set(const char* name, int32_t price);
    // Back to the shipped file's prices (the garden's reset).
    void Reset();

private:
    // One price per item for sale, in the shop's order.
    std::vector<int32_t> mPrices;
};
