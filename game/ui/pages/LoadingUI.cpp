/*
 * Downloads the asset groups before the game moves on. Awake sets the download source and starts
 * the managers, Start launches the Download routine, and that routine shares loadList with Update,
 * which redraws the bar from it. The routine loops until a whole list succeeds and only then loads
 * the launcher scene.
 */
#include "game/ui/pages/LoadingUI.h"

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

// Cuts the fraction off, so 0.999 gives "99%" and "100%" appears only at 1.
std::string LoadingUI::PercentText(float percent) { return std::to_string(static_cast<int>(percent * 100)) + "%"; }

void LoadingUI::Awake() {
    BaseWindow::Awake();
    // Must be set before Start, whose routine begins requesting the groups.
    AssetDownloader::Instance().SetRemoteRoot(AssetDownloader::ConfiguredRemoteRoot());
    GM::Instance()->Init();
    Analysis::Instance().SendEvent("GameStart", "1");
    Analytics::GameInit();
}

void LoadingUI::Start() { StartRoutine(Download()); }

void LoadingUI::Update() {
    // Null until Download has made its first list.
    if (loadList) ShowProgress();
}

void LoadingUI::ShowProgress() {
    percent = loadList->PercentComplete();
    if (ui_progressbar) ui_progressbar->fillAmount = percent;
    if (ui_progress_text) ui_progress_text->text = PercentText(percent);
}

void LoadingUI::ShowError(const std::string& line) {
    if (ui_error_text) ui_error_text->text = line;
}

Routine LoadingUI::Download() {
    while (true) {
        // Each try builds a fresh list and requests all the groups again.
        loadList = std::make_shared<DownloadList>();
        for (const std::string& label : Labels()) loadList->Add(AssetDownloader::Instance().PreDownload(label));
        auto all = loadList->LoadAll();
        co_await all;
        // The list may finish after this frame's Update: show where it ended.
        ShowProgress();
        Log::Info("加载");
        if (all->Result()) break;
        // Counts up across tries; from the third failure the page shows the error text up to its
        // first "; ", or all of it if there is none.
        ++failedLists;
        Log::Warning("Asset download failed (", failedLists, " in a row), retrying in ", kRetryDelaySeconds,
                     " s: ", all->Error());
        // One line fits the page: the first failed group; the log has them all.
        if (failedLists >= kFailuresBeforeNotice)
            ShowError("下载失败，正在重试 Download failed, retrying: " + all->Error().substr(0, all->Error().find("; ")));
        co_await WaitForSecondsRealtime{kRetryDelaySeconds};
    }
    World::Current().LoadScene("Launcher");
    Log::Info("加载完成");
}

KNOCKABOUT_COMPONENT(LoadingUI) {
    r.Base<BaseWindow>()
        .Field("percent", &LoadingUI::percent)
        .Field("failedLists", &LoadingUI::failedLists)
        .Field("ui_progressbar", &LoadingUI::ui_progressbar)
        .Field("ui_progress_text", &LoadingUI::ui_progress_text)
        .Field("ui_error_text", &LoadingUI::ui_error_text);
}

}  // namespace knockabout
