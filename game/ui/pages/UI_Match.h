#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The matchmaking scene's page: a lobby counter climbs to the number of fighters while opponents'
// names turn up one by one (they become the opponents' names), a picture flickers between the
// arenas and a strip of arena cards scrolls past; then the arena last shown is loaded.
class UI_Match : public BaseWindow {
public:
    Ref<ui::Text> ui_name_text;   // the opponent who joined last
    Ref<ui::Text> ui_num_text;    // "fighters so far/fighters in a match"
    Ref<ui::Image> ui_top_map_img;  // the arena currently picked
    Ref<ui::RectTransform> ui_sprite_holder;  // one picture per arena, in arena order
    Ref<ui::RectTransform> ui_back_maps;      // the scrolling strip with the card template "oneMap"

    bool isMatchDone = false;
    int mapRandomNum = 0;  // the arena picked, from 0

    static constexpr int kArenas = 3;

    void Awake() override;
    void OnShow() override;
    void OnDestroy() override { isMatchDone = true; }

    static std::string GetRandomName();
    void NextScene();

private:
    Routine DoMatchThing();
    Routine ScrollMaps();
    Routine MatchMap();
    Routine CountPlayerNum();
    std::vector<std::shared_ptr<const ui::Sprite>> Pictures() const;
    void ShowCount(int count);
};

}  // namespace knockabout
