/*
 * ClassId returns its own address as the identifier; IsKindOf matches only that, and Release and
 * Restore do nothing.
 */
#include "engine/foundation/TAsset.h"

TClassId TAsset::ClassId() { return reinterpret_cast<TClassId>(&TAsset::ClassId); }

const char* TAsset::GetClassName() const { return "TAsset"; }

bool TAsset::IsKindOf(TClassId id) const { return id == ClassId(); }

TAsset::~TAsset() = default;

void TAsset::Release() {}

void TAsset::Restore() {}
