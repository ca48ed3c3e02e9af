#pragma once
// The one reset list of the garden: every singleton that belongs to a garden
// forgets it here, in one place, when the garden ends, so a second garden in
// the same run starts fresh (ids, statistics, queues, paths, tutorial).
// Main thread only.

// Resets, in this order, the installed links of the people in the garden
// (HUD, visitors, animals, gardener), then the world's own singletons: the
// gardener's queue with its states, the path manager, the world controller,
// the camera, the statistics, the buildings' wall counters and turnstile
// offset, the plants' class-wide bonus counters and gates, the lake, the
// hand, the purse and the shop's prices. A library that adds a garden singleton adds
// its reset here or behind its link.
void ResetGarden();
