#pragma once
// Shared internals of the DirectX stand-in.
#include <vector>

#include "platform/directx/DDraw.h"
#include "platform/directx/DxTest.h"

namespace dx {

// Display modes the stand-in offers (test table or SDL's modes).
std::vector<test::Mode> DisplayModes();
// Marks every live surface lost (device loss).
void LoseAllSurfaces();

namespace test {
// What TestCooperativeLevel answers during an injected device loss (DD_OK
// when the device is not lost).
HRESULT LostAnswer();
}  // namespace test

namespace detail {
// The last presentation, for test read-back.
extern IDirectDrawSurface7* gPresentedPrimary;
extern RECT gPresentedRect;
extern int gPresentCount;
extern int gVerticalBlankWaits;
extern test::TexelFits gTexelFits;
extern bool gTexelFit;
}  // namespace detail

}  // namespace dx
