#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDownloader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The loading scene's page: starts the game manager, brings every asset group into the download
// cache with a progress bar, then goes on to the launcher. A failed download starts a new list
// after a short pause, for as long as it takes; after a few failures in a row the page says so.
class LoadingUI : public BaseWindow {
public:
    static constexpr float kRetryDelaySeconds = 1.0f;  // real time between a failed list and the next
    static constexpr int kFailuresBeforeNotice = 3;     // failed lists in a row before the error line shows

    std::shared_ptr<DownloadList> loadList;  // the running download; none before it starts
    float percent = 0;                       // 0..1
    int failedLists = 0;                     // failed lists in a row
    Ref<ui::Image> ui_progressbar;           // its fill amount shows the progress
    Ref<ui::Text> ui_progress_text;          // "<integer percent>%"
    Ref<ui::Text> ui_error_text;             // empty until downloads keep failing

    // The groups, in the order they are requested.
    static const std::vector<std::string>& Labels();
    static std::string PercentText(float percent);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine Download();
    void ShowProgress();
    void ShowError(const std::string& line);
};

}  // namespace knockabout
