/*
 * Holds one shared engine reference: Publish replaces it and Current reads it back.
 */
#include "game/body/FighterRoster.h"

namespace knockabout {
namespace {

engine::Ref<FighterRoster> g_current;

}  // namespace

FighterRoster* FighterRoster::Current() { return g_current.Get(); }

void FighterRoster::Publish() { g_current = this; }

}  // namespace knockabout
