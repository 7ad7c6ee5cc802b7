/*
 * Hands out rising render-queue numbers; the one after 2900 is 2500.
 */
#include "game/match/GameModeBase.h"

namespace knockabout {

int GameModeBase::GetRenderQ() {
    ++_renderQ;
    if (_renderQ > 2900) _renderQ = 2500;
    return _renderQ;
}

}  // namespace knockabout
