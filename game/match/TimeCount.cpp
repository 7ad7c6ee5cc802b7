/*
 * Update runs the clock only between the countdown's end and the game's end, and rewrites the text
 * only when the whole second changes.
 */
#include "game/match/TimeCount.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/core/GM.h"

namespace knockabout {

using namespace engine;

std::string TimeCount::Format(int seconds) {
    int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest > 9 ? ":" : ":0") + std::to_string(rest);
}

void TimeCount::Start() {
    // A text assigned beforehand is kept; with neither that nor a child, the clock still runs
    // without a display.
    if (!timeText && transform()->childCount() > 0) timeText = transform()->GetChild(0)->GetComponent<ui::Text>();
    timeCount = static_cast<float>(totalTime);
    timeShow = totalTime;
    if (timeText) timeText->text = Format(timeShow);
}

void TimeCount::Update() {
    GM& gm = *GM::Instance();
    if (!gm.countDownOver || gm.isGameEnd) return;
    timeCount -= Time::DeltaTime();
    // Truncation towards zero: everything from just under 1 to just over -1 reads 0.
    int s = static_cast<int>(timeCount);
    if (s == timeShow) return;
    timeShow = s;
    // First true at -1, a full second after zero, so Format gets no negative number from here.
    if (s < 0) {
        gm.TimeOut();
        return;
    }
    if (timeText) timeText->text = Format(s);
}

KNOCKABOUT_COMPONENT(TimeCount) {
    r.Field("totalTime", &TimeCount::totalTime)
        .Field("timeShow", &TimeCount::timeShow)
        .Field("timeCount", &TimeCount::timeCount)
        .ReadOnly("text", [](TimeCount& t) { return t.timeText ? t.timeText->text : std::string(); });
}

}  // namespace knockabout
