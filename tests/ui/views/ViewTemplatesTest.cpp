/*
 * Checks how the start view fills its toy cards with pictures painted on worker threads. The
 * fixture sets up a catalogue covering each painter outcome and instantiates the view, which
 * starts the painting. A finished picture is attached only when a frame starts, so the tests first
 * wait for the jobs and then step once. Teardown also waits for the jobs before it empties the
 * catalogue.
 */
#include "ui/views/ViewTemplates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "app/ToyCatalog.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ShellUiFixture.h"

namespace fb {
namespace {

// A start view over a small catalogue: a toy whose painter works, one whose painter gives
// nothing and one without a painter.
class StartViewIconsTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // The painter writes its thread id on a worker while the test reads it on its own thread,
        // hence the atomic. Sharing ownership with the painter keeps it alive for as long as
        // either needs it.
        painterThread = std::make_shared<std::atomic<std::thread::id>>();
        auto onThread = painterThread;
        ToyCatalog::Set({
            {"Painted", "Game_90", "Painted", nullptr,
             [onThread](int size) {
                 onThread->store(std::this_thread::get_id());
                 auto t = std::make_shared<Texture>(size, size, Color::white());
                 t->name = "painted icon";
                 return t;
             },
             {}},
            {"Blank", "Game_91", "Blank", nullptr, [](int) { return std::shared_ptr<Texture>(); }, {}},
            {"Plain", "Game_92", "Plain", nullptr, nullptr, {}},
        });
        view = Resources::Instantiate("View/StartView", views);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        Jobs::WaitIdle();  // no painter of this test may outlive its catalogue
        ToyCatalog::Set({});
        ShellUiTest::TearDown();
    }
    Transform* Picture(const std::string& toy) const { return view->transform().Find("ToyList/Content/" + toy + "/Picture"); }

    GameObject* view = nullptr;
    std::shared_ptr<std::atomic<std::thread::id>> painterThread;
};

TEST_F(StartViewIconsTest, WorkersPaintThePicturesAndEachAppearsAtTheFrameAfter) {
    ASSERT_TRUE(Picture("Painted") && Picture("Blank") && Picture("Plain"));
    EXPECT_NE(Picture("Plain")->Find("Initial"), nullptr) << "no painter: the initial at once";
    EXPECT_EQ(Picture("Painted")->childCount(), 0) << "nothing until a frame starts";
    EXPECT_EQ(Picture("Blank")->childCount(), 0);

    Jobs::WaitIdle();
    Step();
    Transform* art = Picture("Painted")->Find("Art");
    ASSERT_NE(art, nullptr);
    Image* img = art->gameObject().GetComponent<Image>();
    ASSERT_TRUE(img && img->sprite.texture);
    EXPECT_EQ(img->sprite.texture->name, "painted icon");
    // The painter makes its texture as large as it is told to, so the width shows the size the
    // view asked for.
    EXPECT_EQ(img->sprite.texture->width(), 256);
    EXPECT_FALSE(img->raycastTarget) << "presses reach the card's button";
    EXPECT_NE(painterThread->load(), std::this_thread::get_id());

    Transform* initial = Picture("Blank")->Find("Initial");
    ASSERT_NE(initial, nullptr) << "a painter that gives nothing: the initial";
    // The initial is the first letter of the toy's name, B for Blank.
    EXPECT_EQ(initial->gameObject().GetComponent<Text>()->text(), "B");
}

TEST_F(StartViewIconsTest, AViewDestroyedBeforeItsPicturesArePaintedGetsNone) {
    GameObject::Destroy(view);
    Step();
    // Counted after a step, once the view's own objects are gone, so that any later rise could
    // only come from a picture being made.
    const size_t live = ObjectRegistry::LiveCount();
    Jobs::WaitIdle();
    Step();
    EXPECT_EQ(ObjectRegistry::LiveCount(), live) << "no picture is made for a view that is gone";
}

}  // namespace
}  // namespace fb
