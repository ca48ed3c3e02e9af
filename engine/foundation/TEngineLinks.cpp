/*
 * Holds the four process-wide hook pointers behind their Get and Set pairs. Each pointer starts
 * null; Set overwrites it without taking ownership or locking, and Get returns whatever was set
 * last.
 */
#include "engine/foundation/TEngineLinks.h"

namespace {
TWindowManagerHooks* gWindowManagerHooks = nullptr;
TGameStateHooks* gGameStateHooks = nullptr;
TEngineHooks* gEngineHooks = nullptr;
TSoundHooks* gSoundHooks = nullptr;
}  // namespace

TWindowManagerHooks* TWindowManagerHooks::Get() { return gWindowManagerHooks; }
void TWindowManagerHooks::Set(TWindowManagerHooks* hooks) { gWindowManagerHooks = hooks; }

TGameStateHooks* TGameStateHooks::Get() { return gGameStateHooks; }
void TGameStateHooks::Set(TGameStateHooks* hooks) { gGameStateHooks = hooks; }

TEngineHooks* TEngineHooks::Get() { return gEngineHooks; }
void TEngineHooks::Set(TEngineHooks* hooks) { gEngineHooks = hooks; }

TSoundHooks* TSoundHooks::Get() { return gSoundHooks; }
void TSoundHooks::Set(TSoundHooks* hooks) { gSoundHooks = hooks; }
