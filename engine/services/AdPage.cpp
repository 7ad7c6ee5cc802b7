/*
 * Builds the on-screen page for simulated ads out of UI nodes: a banner strip and one full-screen
 * ad that serves both rewarded videos and interstitials. Create attaches the page to a host object
 * and has Build make every node once, hidden; the other methods then only change texts, colours,
 * fills and visibility through the pointers Build stored. The page keeps no time of its own and
 * decides nothing: the remaining seconds come in through SetCountdown, and taps on its buttons go
 * out to provider_.
 */
#include "engine/services/AdPage.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/services/AdProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui::TextAnchor;

const std::string kSprites = "Assets/MyGame/Textures/UI/common/";

// Where a node sits in its parent. Anchors are fractions of the parent's rectangle, and size is
// added to the span between them: anchors from 0 to 1 across a parent 1280 wide with a size of -60
// give a width of 1220. Where the two anchors coincide, size is the full size.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 position;  // from the anchors, canvas units
    Vec2 size;      // beyond the anchors' span
};

constexpr Place Centered(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
// The inset is taken off both sides, hence the factor of two: Filling(14) in a 1280 by 720 parent
// gives 1252 by 692.
constexpr Place Filling(float inset = 0) { return {{0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset}}; }

GameObject* Node(const char* name, GameObject* parent, const Place& place) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return o;
}

// Without a sprite the image is a plain area of colour. Slicing keeps the 32-unit borders
// unstretched, so rounded corners hold their shape at any size. Purely decorative callers switch
// raycastTarget off on the returned image.
ui::Image* Picture(GameObject* o, const char* sprite, Color color, bool sliced = false) {
    auto* image = o->AddComponent<ui::Image>();
    if (sprite) image->SetSpriteAddress(kSprites + sprite);
    image->color = color;
    if (sliced) {
        image->type = ui::ImageType::Sliced;
        image->border = {32, 32, 32, 32};
    }
    return image;
}

ui::Text* Label(GameObject* o, const char* text, int size, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* label = o->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // Text must not catch taps, or a label lying on a button would take them from it.
    label->raycastTarget = false;
    return label;
}

ui::Button* Clickable(GameObject* o, std::function<void()> onClick) {
    auto* button = o->AddComponent<ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// The made-up games the ads advertise: a calm puzzle game for videos, a farm game for
// interstitials.
struct Creative {
    const char* title;
    const char* tagline;
    Color sky;
};
constexpr Creative kVideoCreative{"Bubble Harbour", "Pop, match and unwind: 500 levels by the sea", {0.36f, 0.68f, 0.96f, 1}};
constexpr Creative kInterstitialCreative{"Tiny Meadow Farm", "Grow, harvest and trade with your friends", {0.98f, 0.66f, 0.38f, 1}};

}  // namespace

// The provider is kept as a plain pointer and read at each button tap, so it has to outlive the
// page.
AdPage* AdPage::Create(GameObject* host, SimulatedAdProvider& provider) {
    auto* page = host->AddComponent<AdPage>();
    page->provider_ = &provider;
    page->Build();
    return page;
}

// Must have run before any other method of the page, since they all use the nodes stored here
// without checking them.
void AdPage::Build() {
    GameObject* root = gameObject();
    root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<ui::CanvasScaler>();
    root->AddComponent<ui::GraphicRaycaster>();

    // The banner: a strip along the screen edge with the banner's own picture in its middle. Built
    // first, so that a full-screen ad covers it.
    GameObject* strip = Node("Banner", root, {{0, 0}, {1, 0}, {0, 66}, {0, 132}});
    bannerBackground_ = Picture(strip, nullptr, Color::Clear());
    // Only the banner's own picture takes taps; the pages' buttons beside it stay reachable.
    bannerBackground_->raycastTarget = false;
    GameObject* card = Node("Creative", strip, Centered({0, 0}, {820, 112}));
    Picture(card, "button.png", {0.99f, 0.97f, 0.9f, 1}, true);
    Picture(Node("Icon", card, {{0, 0.5f}, {0, 0.5f}, {70, 0}, {80, 80}}), "disc.png", kVideoCreative.sky)->raycastTarget = false;
    // The title is shifted to leave room for the icon. On the 820-wide card it spans -270 to 350
    // from the middle, while the icon ends at -300.
    Label(Node("Title", card, {{0, 0}, {1, 1}, {40, 0}, {-200, 0}}), "Bubble Harbour: play free", 38, {0.12f, 0.18f, 0.3f, 1});
    GameObject* bannerTag = Node("AdTag", card, {{1, 1}, {1, 1}, {-40, -24}, {56, 30}});
    Picture(bannerTag, "pill.png", {0.12f, 0.18f, 0.3f, 0.7f})->raycastTarget = false;
    Label(Node("Label", bannerTag, Filling()), "Ad", 20, Color::White());
    banner_ = strip;
    strip->SetActive(false);

    // The full-screen ad covers and blocks everything under it.
    GameObject* full = Node("Fullscreen", root, Filling());
    Picture(full, nullptr, {0.05f, 0.06f, 0.10f, 0.9f});
    fullscreen_ = full;

    GameObject* poster = Node("Poster", full, Centered({0, -10}, {1280, 720}));
    Picture(poster, "panel.png", Color::White(), true);
    // The inset leaves a 14-unit white frame of the poster visible around the coloured sky.
    GameObject* sky = Node("Sky", poster, Filling(14));
    posterSky_ = Picture(sky, "panel.png", kVideoCreative.sky, true);
    struct Bubble {
        Vec2 at;
        float size;
        Color color;
    };
    // Kept to the poster's sides, clear of the title and tagline.
    const Bubble bubbles[] = {{{-540, 195}, 120, {1.0f, 0.45f, 0.55f, 0.95f}}, {{-565, 20}, 80, {1.0f, 0.82f, 0.3f, 0.95f}},
                              {{-525, -185}, 130, {0.55f, 0.9f, 0.5f, 0.95f}}, {{535, 205}, 116, {0.7f, 0.5f, 1.0f, 0.95f}},
                              {{565, 15}, 76, {1.0f, 0.62f, 0.25f, 0.95f}},   {{520, -180}, 140, {0.35f, 0.9f, 0.9f, 0.95f}}};
    for (const Bubble& b : bubbles) {
        GameObject* bubble = Node("Bubble", sky, Centered(b.at, {b.size, b.size}));
        Picture(bubble, "disc.png", b.color)->raycastTarget = false;
        // The highlight scales with its bubble: at size 120 it is 33.6 across and sits 24 to the
        // left of and 24 above the centre.
        GameObject* shine = Node("Shine", bubble, Centered({-b.size * 0.2f, b.size * 0.2f}, {b.size * 0.28f, b.size * 0.28f}));
        Picture(shine, "disc.png", {1, 1, 1, 0.7f})->raycastTarget = false;
    }
    GameObject* star = Node("Star", sky, Centered({0, 215}, {120, 120}));
    Picture(star, "star.png", {1.0f, 0.88f, 0.3f, 1})->raycastTarget = false;

    GameObject* title = Node("Title", poster, Centered({0, 70}, {1000, 130}));
    // This text and the tagline are only initial values; ShowCreative replaces both before the ad
    // becomes visible.
    title_ = Label(title, kVideoCreative.title, 104, Color::White());
    title_->outlineColor = {0.08f, 0.2f, 0.42f, 1};
    title_->outlineWidth = 5;
    GameObject* tagline = Node("Tagline", poster, Centered({0, -40}, {1000, 60}));
    tagline_ = Label(tagline, kVideoCreative.tagline, 40, Color::White());
    tagline_->outlineColor = {0.08f, 0.2f, 0.42f, 0.8f};

    GameObject* play = Node("PlayButton", poster, Centered({0, -200}, {440, 116}));
    Picture(play, "button.png", {0.24f, 0.73f, 0.30f, 1}, true);
    // The tap is only reported; nothing on the page changes until the provider calls back into it.
    Clickable(play, [this] { provider_->ClickShowingAd(); });
    Label(Node("Label", play, Filling()), "Play free", 52, Color::White());

    GameObject* bar = Node("Progress", poster, {{0, 0}, {1, 0}, {0, 34}, {-60, 12}});
    Picture(bar, nullptr, {0, 0, 0, 0.3f})->raycastTarget = false;
    progressBar_ = bar;
    progress_ = Picture(Node("Fill", bar, Filling()), nullptr, {1.0f, 0.85f, 0.25f, 1});
    // A Filled image draws just the share given by fillAmount, which lets SetCountdown move the
    // bar without resizing it.
    progress_->type = ui::ImageType::Filled;
    progress_->fillMethod = ui::FillMethod::Horizontal;
    progress_->raycastTarget = false;

    GameObject* tag = Node("AdTag", full, {{0, 1}, {0, 1}, {110, -70}, {120, 56}});
    Picture(tag, "pill.png", {1, 1, 1, 0.18f})->raycastTarget = false;
    Label(Node("Label", tag, Filling()), "Ad", 32, Color::White());

    GameObject* status = Node("Status", full, {{0.5f, 1}, {0.5f, 1}, {0, -70}, {1100, 60}});
    status_ = Label(status, "", 40, Color::White());

    // The countdown ring empties as the video plays; the reward is earned when it is gone.
    GameObject* countdown = Node("Countdown", full, {{1, 1}, {1, 1}, {-200, -75}, {96, 96}});
    Picture(countdown, "ring.png", {1, 1, 1, 0.25f})->raycastTarget = false;
    // A second copy of the ring over the faint one: the faint copy stays whole as a track while
    // this one empties.
    ring_ = Picture(Node("Ring", countdown, Filling()), "ring.png", {1.0f, 0.85f, 0.25f, 1});
    ring_->type = ui::ImageType::Filled;
    ring_->fillMethod = ui::FillMethod::Radial360;
    ring_->raycastTarget = false;
    countdownText_ = Label(Node("Seconds", countdown, Filling()), "5", 44, Color::White());
    countdown_ = countdown;

    GameObject* close = Node("CloseButton", full, {{1, 1}, {1, 1}, {-80, -75}, {96, 96}});
    Picture(close, "disc.png", {1, 1, 1, 0.22f});
    Clickable(close, [this] { provider_->CloseShowingAd(); });
    // The inset of 24 leaves a cross 48 wide on the 96-wide disc. It ignores taps so that they
    // reach the button below.
    Picture(Node("Cross", close, Filling(24)), "cross.png", Color::White())->raycastTarget = false;
    full->SetActive(false);

}

// Both kinds of ad share the same nodes, so everything that differs is set on each call; otherwise
// the previous ad would show through. The page is made visible last, when its content is already
// in place.
void AdPage::ShowCreative(bool rewarded) {
    const Creative& c = rewarded ? kVideoCreative : kInterstitialCreative;
    title_->text = c.title;
    tagline_->text = c.tagline;
    posterSky_->color = c.sky;
    countdown_->SetActive(rewarded);
    progressBar_->SetActive(rewarded);
    status_->gameObject()->SetActive(rewarded);
    fullscreen_->SetActive(true);
}

void AdPage::OpenRewarded(double videoSeconds) {
    // SetCountdown divides by this value, so a zero or negative length becomes one second.
    videoSeconds_ = videoSeconds > 0 ? videoSeconds : 1;
    ShowCreative(true);
    // Also clears what the last video left behind, such as the gold "Reward earned" message and
    // the hidden countdown.
    SetCountdown(videoSeconds_, false);
}

void AdPage::OpenInterstitial() { ShowCreative(false); }

// Only hides the ad; the nodes stay for the next one.
void AdPage::Close() { fullscreen_->SetActive(false); }

// Expects secondsLeft between 0 and videoSeconds_. With 3.2 of 5 seconds left the fraction is
// 0.64: the ring is 64 percent full, the bar 36 percent, and the label reads 4.
void AdPage::SetCountdown(double secondsLeft, bool rewardEarned) {
    const auto fraction = static_cast<float>(secondsLeft / videoSeconds_);
    ring_->fillAmount = fraction;
    progress_->fillAmount = 1.0f - fraction;
    char seconds[16];
    // Rounded up, so the label shows 1 throughout the last second and reaches 0 only when the time
    // is up.
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(std::ceil(secondsLeft)));
    countdownText_->text = seconds;
    countdown_->SetActive(!rewardEarned);
    if (rewardEarned) {
        status_->text = "Reward earned! Close the ad to collect it";
        status_->color = {1.0f, 0.85f, 0.25f, 1};
    } else {
        status_->text = "Reward in " + std::string(seconds) + " s";
        status_->color = Color::White();
    }
}

// Position and colour are applied even when the banner is being hidden.
void AdPage::ShowBanner(bool visible, bool bottom, Color background) {
    auto* rect = banner_->GetComponent<ui::RectTransform>();
    const float edge = bottom ? 0.0f : 1.0f;
    rect->anchorMin = {0, edge};
    rect->anchorMax = {1, edge};
    // The position is that of the strip's centre. Half of its height of 132 is 66, so it lies
    // flush with the edge, measured upwards from the bottom or downwards from the top.
    rect->SetAnchoredPosition({0, bottom ? 66.0f : -66.0f});
    bannerBackground_->color = background;
    banner_->SetActive(visible);
}

}  // namespace engine
