#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/DrawList.h"

using namespace engine;

// A model on a page (an over-UI camera anchored at a UI object) goes among the UI's commands right
// after its anchor, before what is drawn over the page; with its page hidden it is not drawn.
TEST_F(UiFixture, AModelOnAPageGoesBetweenThePageAndTheDialogOverIt) {
    nlohmann::json image = {{{"type", "Image"}, {"color", "#404040"}}};
    GameObject* canvas = Canvas({Rect("Page", {0, 0}, {1920, 1080}, image, {Rect("Model", {0, 0}, {400, 600})}),
                                 Rect("Dialog", {0, 0}, {800, 400}, image)});
    GameObject* page = canvas->transform()->Find("Page")->gameObject();
    auto* camera = GameObject::Create("Eye")->AddComponent<Camera>();
    camera->overUi = true;
    camera->uiAnchor = page->transform()->Find("Model")->gameObject();
    UiDrawList ui;

    ui::UiSystem::BuildDrawList(world, ui);
    FrameData frame = SceneRenderer::Gather(world, 1920, 1080, &ui);
    ASSERT_EQ(ui.commands.size(), 2u) << "the dialog does not join the page's command";
    ASSERT_EQ(frame.overUi.size(), 1u);
    EXPECT_EQ(frame.overUi[0].uiCommandsBefore, 1u);

    page->SetActive(false);
    ui::UiSystem::BuildDrawList(world, ui);
    EXPECT_TRUE(SceneRenderer::Gather(world, 1920, 1080, &ui).overUi.empty());
}
