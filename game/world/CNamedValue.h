#pragma once
// CNamedValue: a name with a number, the entry of the garden's item-name and
// goods tables.
#include <cstdint>

#include "engine/foundation/TString.h"

struct CNamedValue {
    CNamedValue(TString aName, int32_t aValue) : name(aName), value(aValue) {}
    TString name;
    int32_t value;
};
