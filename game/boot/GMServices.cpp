#include "game/core/GM.h"

#include <string>

#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/services/ADManager.h"
#include "game/services/Analysis.h"
#include "game/services/Analytics.h"

namespace knockabout {

// The run's wiring to the services. Start-up, from the loading page: the settings, the save, the
// services and the sounds come up in this order before the main page.
void GM::Init() {
    Time::SetTargetFrameRate(60);
    gameSetting = GameSetting::Load();
    ADManager::Instance().Init();
    GameData::Instance().Init();
    const GameDataStruct& save = GameData::Instance().data;
    Analytics::Had(save.havePlayers, save.haveOutfits, save.haveWeapons);
    const std::string version = gameSetting.Get("app_version");
    Analysis::BASE_URL = gameSetting.Get("log_baseUrl");
    Analysis::Instance().Init(gameSetting.Get("host_appId"), "engine", "platform", version, "channel");
    Analysis::Instance().Init(gameSetting.anaid, "engine", "platform", version, "channel");
    SoundManager::Instance()->Init();
    Analysis::Instance().SendEvent("GameInMainUI", "1");
    RollOverDate();
    todyTime = GameData::Instance().data.todyTime;
}

// Gaining or losing focus writes the save; losing it reports the time played.
void GM::OnApplicationFocus(bool focused) {
    GameData::Instance().Save();
    if (focused) {
        _onceTime = 0;
    } else {
        Analysis::Instance().SendEvent("Game_Focus_Time", Log::Concat(Time::TimeSinceStart()));
        Analysis::Instance().SendEvent("Focus总游戏时长", Log::Concat(_onceTime));
    }
}

}  // namespace knockabout
