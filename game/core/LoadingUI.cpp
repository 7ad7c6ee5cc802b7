/*
 * Fetches the game's asset groups and moves on to the "Launcher" scene once one whole pass has
 * succeeded. Awake sets the download root and initialises the services before Start begins the
 * Download routine. That routine builds a list per attempt and shares it through loadList, from
 * which Update refreshes the shown percentage while the routine waits. A failed pass is counted,
 * logged and repeated after a delay, with no limit on the attempts.
 */
#include "game/core/LoadingUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/GM.h"
#include "game/services/Analysis.h"
#include "game/services/Analytics.h"

namespace knockabout {

const std::vector<std::string>& LoadingUI::Labels() {
    static const std::vector<std::string> labels{"players",      "weapons",     "ui",          "weapon_icon", "hats",
                                                 "outfit_icons", "player_icon", "level_scene", "audios"};
    return labels;
}

// The cast cuts off the fraction instead of rounding: 0.999 reads "99%", so "100%" appears only
// when percent reaches 1.
std::string LoadingUI::PercentText(float percent) { return std::to_string(static_cast<int>(percent * 100)) + "%"; }

void LoadingUI::Awake() {
    AssetDownloader::Instance().SetRemoteRoot(AssetDownloader::ConfiguredRemoteRoot());
    GM::Instance()->Init();
    Analysis::Instance().SendEvent("GameStart", "1");
    Analytics::GameInit();
}

void LoadingUI::Start() { StartRoutine(Download()); }

void LoadingUI::Update() {
    if (loadList) ShowProgress();
}

void LoadingUI::ShowProgress() {
    percent = loadList->PercentComplete();
    progressText = PercentText(percent);
}

Routine LoadingUI::Download() {
    while (true) {
        // Every attempt starts from a new list and asks for all labels again, including groups
        // that succeeded in the last pass.
        loadList = std::make_shared<DownloadList>();
        for (const std::string& label : Labels()) loadList->Add(AssetDownloader::Instance().PreDownload(label));
        auto all = loadList->LoadAll();
        co_await all;
        // The list may finish after this frame's Update: show where it ended.
        ShowProgress();
        Log::Info("加载");
        if (all->Result()) break;
        ++failedLists;
        Log::Warning("Asset download failed (", failedLists, " in a row), retrying in ", kRetryDelaySeconds,
                     " s: ", all->Error());
        // Failures below the threshold reach only the log. From then on the text is renewed on
        // each failure and stays up during the retry until a pass succeeds.
        if (failedLists >= kFailuresBeforeNotice) errorText = "Download failed, retrying: " + all->Error();
        co_await WaitForSecondsRealtime{kRetryDelaySeconds};
    }
    errorText.clear();
    World::Current().LoadScene("Launcher");
    Log::Info("加载完成");
}

KNOCKABOUT_COMPONENT(LoadingUI) {
    r.Field("percent", &LoadingUI::percent);
    r.Field("progressText", &LoadingUI::progressText);
    r.Field("errorText", &LoadingUI::errorText);
    r.Field("failedLists", &LoadingUI::failedLists);
}

}  // namespace knockabout
