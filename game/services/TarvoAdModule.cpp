/*
 * Passes two ad ids from GM's gameSetting to the Tarvo singleton, then calls Tarvo::Init, which
 * reads neither id.
 */
#include "game/services/TarvoAdModule.h"

#include "game/core/GM.h"
#include "game/services/Tarvo.h"

namespace knockabout {

void TarvoAdModule::Init() {
    const GameSetting& setting = GM::Instance()->gameSetting;
    Tarvo& tarvo = Tarvo::Instance();
    tarvo.interAdId = setting.tarvo_interAdId;
    tarvo.videoAdId = setting.tarvo_videoAdId;
    tarvo.Init();
}

}  // namespace knockabout
