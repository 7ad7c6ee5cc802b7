/*
 * Sends pointer input through canvases built from JSON templates and checks which object is hit,
 * which control reacts and what its listeners are told. Positions are canvas units with the origin
 * at the screen centre and y up, turned into pixels by Screen. Taps go through UiSystem, while
 * presses that move go through EventSystem as down, move and up with one pointer id. Most trees
 * get one frame before input, and listeners write into locals that the checks then read.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;
using nlohmann::json;

namespace {

json ImageC(const char* colour = "#FFFFFFFF") { return {{"type", "Image"}, {"color", colour}}; }
json ButtonC() { return {{"type", "Button"}}; }

}  // namespace

TEST_F(UiFixture, TapReachesTheTopMostButtonUnlessAFadeGroupCoversIt) {
    // Lower spans x -150 to 150 and Upper -50 to 250, so x = -100 touches only Lower and x = 50
    // lies in both.
    GameObject* canvas = Canvas(json::array({
        Rect("Lower", {0, 0}, {300, 100}, {ImageC(), ButtonC()}),
        Rect("Upper", {100, 0}, {300, 100}, {ImageC(), ButtonC()}),
    }));
    std::vector<std::string> clicks;
    // name is captured by value because the loop variable is gone by the time a click arrives.
    for (const char* name : {"Lower", "Upper"})
        canvas->transform()->Find(name)->gameObject()->GetComponent<Button>()->onClick.AddListener(
            [&clicks, name] { clicks.push_back(name); });
    Frames(1);

    EXPECT_EQ(UiSystem::TapAt(Screen({-100, 0})).clicked->name, "Lower");
    EXPECT_EQ(UiSystem::TapAt(Screen({50, 0})).clicked->name, "Upper");  // overlap: the later sibling is on top
    EXPECT_EQ(UiSystem::TapPath(world, "Canvas/Lower").clicked->name, "Upper");  // Lower's centre lies under Upper
    EXPECT_EQ(clicks, (std::vector<std::string>{"Lower", "Upper", "Upper"}));

    // An invisible full-screen fade group over both still eats the tap.
    Templates::Instantiate(Rect("Cover", {0, 0}, {1920, 1080}, {ImageC("#00000080"), {{"type", "CanvasGroup"}, {"alpha", 0.0}}}),
                           canvas->transform());
    clicks.clear();
    TapResult blocked = UiSystem::TapAt(Screen({-100, 0}));
    // hit is the object that took the pointer and clicked the one whose click ran, so a blocked
    // tap has the first without the second.
    EXPECT_EQ(blocked.hit->name, "Cover");
    EXPECT_EQ(blocked.clicked, nullptr);
    EXPECT_TRUE(clicks.empty());

    // With blocksRaycasts off the same cover lets the tap through, which shows that this flag and
    // not alpha decides.
    canvas->transform()->Find("Cover")->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiSystem::TapAt(Screen({-100, 0})).clicked->name, "Lower");

    // A fade group that turns controls off leaves them hit but unclicked.
    auto* lowerGroup = canvas->transform()->Find("Lower")->gameObject()->AddComponent<CanvasGroup>();
    lowerGroup->interactable = false;
    clicks.clear();
    UiSystem::TapAt(Screen({-100, 0}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFixture, ClickHandlersCanBeAddedRemovedAndReplaced) {
    GameObject* canvas = Canvas(json::array({Rect("B", {0, 0}, {200, 200}, {ImageC(), ButtonC()})}));
    auto* button = canvas->transform()->Find("B")->gameObject()->GetComponent<Button>();
    int a = 0, b = 0, c = 0;
    auto idA = button->onClick.AddListener([&] { ++a; });
    button->onClick.AddListener([&] { ++b; });
    UiSystem::TapPath(world, "Canvas/B");
    button->onClick.RemoveListener(idA);
    UiSystem::TapPath(world, "Canvas/B");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++c; });
    UiSystem::TapPath(world, "Canvas/B");
    // The first tap runs a and b, the second only b, the third only c, hence 1, 2, 1.
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 1}));

    // Pressed look while held; a release elsewhere is no click.
    EventSystem& events = EventSystem::Current();
    // The button reaches 100 units from the centre, so the move to x = 500 takes the pointer off
    // it before the release.
    events.PointerDown(0, Screen({0, 0}));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NE(button->GetComponent<Graphic>()->tint, Color::White());
    events.PointerMove(0, Screen({500, 0}));
    events.PointerUp(0, Screen({500, 0}));
    EXPECT_FALSE(button->IsPressed());
    // c still holds the count from the last tap, so the release outside added nothing.
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(UiSystem::TapPath(world, "Canvas/Missing").hit);
}

TEST_F(UiFixture, TogglesInAGroupKeepOneOn) {
    GameObject* canvas = Canvas(json::array({
        Rect("Group", {0, 0}, {10, 10}, {{{"type", "ToggleGroup"}}}),
        Rect("T1", {-200, 0}, {100, 100}, {ImageC(), {{"type", "Toggle"}, {"group", "/Canvas/Group"}, {"isOn", true}}}),
        Rect("T2", {200, 0}, {100, 100}, {ImageC(), {{"type", "Toggle"}, {"group", "/Canvas/Group"}, {"isOn", false}}}),
    }));
    Frames(1);
    auto* t1 = canvas->transform()->Find("T1")->gameObject()->GetComponent<Toggle>();
    auto* t2 = canvas->transform()->Find("T2")->gameObject()->GetComponent<Toggle>();
    std::vector<bool> changes;
    // Added after the first frame, so the list holds only what the taps cause.
    t1->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    UiSystem::TapPath(world, "Canvas/T2");
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    UiSystem::TapPath(world, "Canvas/T2");  // the only one on stays on
    EXPECT_TRUE(t2->isOn());
    // T1 reports a single change, off, when T2 is tapped; the second tap on T2 sends it nothing
    // more.
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(UiFixture, SliderFollowsThePointerAlongItsTrack) {
    GameObject* canvas = Canvas(json::array({Rect("S", {0, 0}, {400, 40}, {ImageC(), {{"type", "Slider"}, {"minValue", 0}, {"maxValue", 10}}})}));
    Frames(1);
    auto* slider = canvas->transform()->Find("S")->gameObject()->GetComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    EventSystem& events = EventSystem::Current();
    events.PointerDown(0, Screen({-100, 0}));
    // The track runs from x = -200 to 200, so -100 is a quarter of the way: 0.25 * 10 = 2.5.
    EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
    events.PointerMove(0, Screen({100, 0}));
    events.PointerMove(0, Screen({900, 0}));
    events.PointerUp(0, Screen({900, 0}));
    // x = 900 is far beyond the track's end, so the value is held at maxValue.
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // Four changes: 2.5 on the press, 7.5 and 10 on the moves, 3 from SetValue. The release at the
    // same spot adds none, and neither does setting wholeNumbers while the value is 10.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[1], 7.5f, 0.01f);
}

TEST_F(UiFixture, DraggingAScrollViewScrollsAndCancelsTheButtonUnderThePointer) {
    json cell = Rect("Cell", {0, -100}, {400, 200}, {ImageC(), ButtonC()});
    // Rect puts the RectTransform first, so components[0] is the one to re-anchor. The cell hangs
    // from the top of the content, its centre 100 below the edge.
    cell["components"][0]["anchorMin"] = {0.5, 1};
    cell["components"][0]["anchorMax"] = {0.5, 1};
    json content = Rect("Content", {0, 0}, {400, 1000}, {}, json::array({cell}));
    content["components"][0]["anchorMin"] = {0.5, 1};
    content["components"][0]["anchorMax"] = {0.5, 1};
    // With the pivot and anchors at the top, anchoredPosition y is the distance scrolled: 0 at the
    // top, 1000 - 400 = 600 at the bottom.
    content["components"][0]["pivot"] = {0.5, 1};
    GameObject* canvas = Canvas(json::array({Rect("View", {0, 0}, {400, 400},
                                                  {ImageC("#00000010"), {{"type", "RectMask"}},
                                                   {{"type", "ScrollRect"}, {"content", "View/Content"}, {"horizontal", false}}},
                                                  json::array({content}))}));
    Frames(1);
    auto* scroll = canvas->transform()->Find("View")->gameObject()->GetComponent<ScrollRect>();
    auto* button = canvas->transform()->Find("View/Content/Cell")->gameObject()->GetComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    std::vector<Vec2> positions;
    scroll->onValueChanged.AddListener([&](Vec2 p) { positions.push_back(p); });

    EventSystem& events = EventSystem::Current();
    // The cell covers y 0 to 200 at first, so the press lands on its button; only the drag keeps
    // the release from being a click.
    events.PointerDown(0, Screen({0, 100}));
    events.PointerMove(0, Screen({0, 150}));
    events.PointerMove(0, Screen({0, 300}));
    events.PointerUp(0, Screen({0, 300}));
    EXPECT_EQ(clicks, 0);
    auto* moved = scroll->content.Get();
    EXPECT_NEAR(moved->anchoredPosition().y, 200, 0.01f);  // dragged up by 200
    EXPECT_FALSE(positions.empty());
    // Normalized y runs from 1 at the top to 0 at the bottom: 200 of 600 scrolled leaves about
    // 0.667.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 200.0f / 600.0f, 1e-3f);

    // Dragging past the end stops at the bottom of the content.
    events.PointerDown(0, Screen({0, -150}));
    // The pointer moves 1650 up, which would put the content at 1850 without the limit.
    events.PointerMove(0, Screen({0, 1500}));
    events.PointerUp(0, Screen({0, 1500}));
    // At 600 the cell sits at y 600 to 800, above the view, whose top edge is at 200.
    EXPECT_NEAR(moved->anchoredPosition().y, 600, 0.01f);
    // The cell scrolled out of the viewport cannot be tapped where it was.
    EXPECT_EQ(UiSystem::TapAt(Screen({0, 100})).clicked, nullptr);
}

TEST_F(UiFixture, JoystickAppearsUnderTheFingerAndReportsItsDirection) {
    json handle = Rect("Handle", {0, 0}, {80, 80}, {ImageC()});
    json bg = Rect("Background", {0, 0}, {200, 200}, {ImageC("#FFFFFF60")}, json::array({handle}));
    GameObject* canvas = Canvas(json::array({Rect(
        "Area", {-600, -200}, {600, 500},
        {ImageC("#00000000"), {{"type", "Joystick"}, {"background", "Area/Background"}, {"handle", "Area/Background/Handle"}}},
        json::array({bg}))}));
    Frames(1);
    auto* stick = canvas->transform()->Find("Area")->gameObject()->GetComponent<Joystick>();
    EventSystem& events = EventSystem::Current();
    // The area spans x -900 to -300 and y -450 to 50, so the press is inside it but off its
    // centre. The same pointer id has to carry through to the release.
    events.PointerDown(3, Screen({-700, -250}));
    // The background moves to the finger, so the press itself gives no direction.
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_NEAR(ScreenRectOf(canvas->transform()->Find("Area/Background")).Center().x, Screen({-700, 0}).x, 0.5f);
    events.PointerMove(3, Screen({-650, -250}));
    // Half the background's width, 100 units, is full deflection, so 50 to the right reads 0.5.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3f);
    // 300 down is three times the radius and also leaves the area, yet the held stick keeps
    // following.
    events.PointerMove(3, Screen({-700, -550}));
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-3f);  // clamped to the rim
    EXPECT_NEAR(stick->Direction().Magnitude(), 1.0f, 1e-3f);
    events.PointerUp(3, Screen({-700, -550}));
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
}
