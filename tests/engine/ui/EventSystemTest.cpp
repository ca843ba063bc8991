/*
 * Checks which UI object a screen point hits and how finger movements become drag events. The hit
 * tests build overlapping images and query EventSystem or Input directly, often without a Step, so
 * the answers must reflect the current hierarchy. The drag tests feed finger positions frame by
 * frame and read what a DragProbe on the surface has recorded. Positions given to Px are offsets
 * from the screen centre, in the same units as the positions of the images.
 */
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace fb::test {
namespace {

using UiEventSystemTest = EngineUiTest;

// Maps a miss to "none", so hits and misses compare as plain strings and a failure prints the
// object's name.
std::string TopName(Vector2 p) {
    GameObject* go = EventSystem::Raycast(p);
    return go ? go->name : "none";
}

// Two overlapping squares under a panel, on the default canvas, and a card on a second canvas.
struct HitCase {
    const char* name;
    std::function<void(GameObject& panel, GameObject& a, GameObject& b, GameObject& card)> setup;
    const char* top;
};

TEST_F(UiEventSystemTest, HitTestsFindTheTopmostTargetThatTakesRaycasts) {
    const HitCase cases[] = {
        {"later sibling is on top", [](auto&, auto&, auto&, auto&) {}, "b"},
        {"sibling order from the transform",
         [](auto&, auto&, GameObject& b, auto&) { b.transform().SetAsFirstSibling(); }, "a"},
        {"inactive object is skipped", [](auto&, auto&, GameObject& b, auto&) { b.SetActive(false); }, "a"},
        {"disabled graphic is skipped",
         [](auto&, auto&, GameObject& b, auto&) { b.GetComponent<Image>()->SetEnabled(false); }, "a"},
        {"raycastTarget off is skipped",
         [](auto&, auto&, GameObject& b, auto&) { b.GetComponent<Image>()->raycastTarget = false; }, "a"},
        {"invisible graphic still blocks",
         [](auto&, auto&, GameObject& b, auto&) { b.GetComponent<Image>()->color.a = 0; }, "b"},
        {"group not blocking hides the subtree",
         [](auto&, auto&, GameObject& b, auto&) { b.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "a"},
        {"non-interactable group still blocks",
         [](auto&, auto&, GameObject& b, auto&) { b.AddComponent<CanvasGroup>().interactable = false; }, "b"},
        {"child group can ignore its parent's",
         [](GameObject& panel, auto&, GameObject& b, auto&) {
             // The panel's group turns off raycasts for both squares, but b's own group cuts that
             // inheritance and keeps its default of blocking. Only a stays unhittable.
             panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
             b.AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         "b"},
        {"higher canvas sorting order is on top",
         [](auto&, auto&, auto&, GameObject& card) {
             // The card's parent is its canvas. Going from -1 to 1 lifts it over the default
             // canvas at 0, and with it the card over both squares.
             card.transform().parent()->gameObject().GetComponent<Canvas>()->sortingOrder = 1;
         },
         "card"},
        {"scaled flat is not hit",
         [](auto&, auto&, GameObject& b, auto&) {
             // A zero scale leaves no area and no way back from screen to local points, so the
             // test must fall through to a.
             b.transform().SetLocalScale({0, 0, 1});
         },
         "a"},
        {"an inactive panel uncovers the lower canvas",
         [](GameObject& panel, auto&, auto&, auto&) { panel.SetActive(false); }, "card"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Order -1 keeps the card beneath the default canvas, so it is hit only when a case raises
        // its canvas or removes what lies above.
        GameObject& cardCanvas = CreateCanvasObject("CardCanvas", -1);
        GameObject& card = Img("card", &cardCanvas.transform(), {}, {100, 100}).gameObject();
        GameObject& panel = Node("panel", nullptr, {}, {400, 400});
        GameObject& a = Img("a", &panel.transform(), {}, {100, 100}).gameObject();
        // Shifted by 20, b spans -30 to 70 while a and the card span -50 to 50. The probe point at
        // x = 10 lies in all three, so only stacking and filtering decide the result.
        GameObject& b = Img("b", &panel.transform(), {20, 0}, {100, 100}).gameObject();
        k.setup(panel, a, b, card);
        // No Step follows the setup: the hit test must see the changed flags, order and scale by
        // itself.
        EXPECT_EQ(TopName(Px({10, 0})), k.top);
        // Both trees have to go before the next case builds its own, or leftovers at the same
        // place could be hit instead.
        GameObject::Destroy(&panel);
        GameObject::Destroy(&cardCanvas);
        Step();
    }
}

TEST_F(UiEventSystemTest, HiddenControlsAreNeitherHitNorDrawnUntilShownAgain) {
    Img("scene", nullptr, {-300, 0}, {100, 100});
    Image& control = Img("control", nullptr, {300, 0}, {100, 100});
    Img("inside", &control.transform(), {}, {50, 50});
    CanvasGroup& group = control.gameObject().AddComponent<CanvasGroup>();
    group.isControl = true;
    struct Case {
        bool hidden, groupEnabled;
        const char* atControl;
        float drawnRight;
    } cases[] = {{false, true, "inside", 890},
                 {true, true, "none", 290},
                 {true, false, "inside", 890},
                 {false, true, "inside", 890}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "hidden " << k.hidden << ", group enabled " << k.groupEnabled);
        // This switch is static and outlives the objects of a test. The last row turns it off
        // again, so later tests start with controls shown.
        CanvasGroup::SetControlsHidden(k.hidden);
        group.SetEnabled(k.groupEnabled);
        Step();
        EXPECT_EQ(TopName(Px({300, 0})), k.atControl);
        EXPECT_EQ(TopName(Px({-300, 0})), "scene") << "only controls hide";
        EXPECT_NEAR(DrawnBounds().xMax(), k.drawnRight, 1.0f);
    }
}

TEST_F(UiEventSystemTest, RaycastAllListsTargetsTopFirstAndChildrenAboveParents) {
    Image& parent = Img("parent", nullptr, {}, {400, 400});
    Img("child", &parent.transform(), {}, {100, 100});
    std::vector<GameObject*> hits;
    EventSystem::RaycastAll(Px({}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name, "child");
    EXPECT_EQ(hits[1]->name, "parent");
    // At x = 150 the point is beyond the child's half width of 50 but within the parent's 200. The
    // count of 1 also shows that the call replaces the earlier hits instead of appending to them.
    EventSystem::RaycastAll(Px({150, 0}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->name, "parent");
}

TEST_F(UiEventSystemTest, IsPointerOverUIAnswersForThePointerAndEachFinger) {
    Image& button = Img("button", nullptr, {0, 0}, {200, 200});
    Image& label = Img("label", nullptr, {0, 400}, {200, 200});
    label.raycastTarget = false;
    Input::FingerDown(0, Px({50, 50}));
    Input::FingerDown(1, Px({0, 400}));
    Input::FingerDown(2, Px({400, 0}));
    Step();
    // Without an argument the question is about the pointer, which here gives the same answer as
    // finger 0 on the button.
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(0));
    EXPECT_FALSE(Input::IsPointerOverUI(1));  // only a label that takes no raycasts
    EXPECT_FALSE(Input::IsPointerOverUI(2));
    EXPECT_FALSE(Input::IsPointerOverUI(7));  // no such finger
    button.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    // The finger hasn't moved and no frame has run, so this must be a fresh hit test, not an
    // answer stored at the press.
    EXPECT_FALSE(Input::IsPointerOverUI(0));
}

// Records what reaches it, as the camera orbit of the shell would use it.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    struct Event {
        char kind;  // 'b'egin, 'd'rag, 'e'nd
        Vector2 position, delta;
    };
    // Kept in order of arrival, so a test can check the sequence as well as the values.
    std::vector<Event> events;
    void OnBeginDrag(const PointerEventData& e) override { events.push_back({'b', e.position, e.delta}); }
    void OnDrag(const PointerEventData& e) override { events.push_back({'d', e.position, e.delta}); }
    void OnEndDrag(const PointerEventData& e) override { events.push_back({'e', e.position, e.delta}); }
};

TEST_F(UiEventSystemTest, DragBeginsPastTheThresholdAndReportsScreenPositionsAndDeltas) {
    Image& surface = Img("surface", nullptr, {}, {800, 800});
    auto& probe = surface.gameObject().AddComponent<DragProbe>();
    Vector2 start = Px({0, 0});
    Down(start);
    MoveTo(start + Vector2{6, 0});  // under the 10 px threshold
    EXPECT_TRUE(probe.events.empty());
    MoveTo(start + Vector2{16, 0});
    MoveTo(start + Vector2{46, 20});
    Step();  // held still: no drag event
    Up(start + Vector2{50, 20});
    std::string kinds;
    for (auto& e : probe.events) kinds += e.kind;
    // Crossing the threshold sends a begin and a first drag for the same position. The move of 6
    // sends nothing, 16 gives "bd", 46 gives "d" and the release gives "e".
    ASSERT_EQ(kinds, "bdde");
    EXPECT_EQ(probe.events[0].position, start + Vector2(16, 0));
    // A delta is the movement since the previous frame, 16 - 6 = 10, not the 16 since the press.
    // The part spent below the threshold isn't added later.
    EXPECT_EQ(probe.events[1].delta, Vector2(10, 0));
    EXPECT_EQ(probe.events[2].position, start + Vector2(46, 20));
    EXPECT_EQ(probe.events[2].delta, Vector2(30, 20));
    // The release frame ends the drag where the finger left, with its last movement.
    EXPECT_EQ(probe.events[3].position, start + Vector2(50, 20));
    EXPECT_EQ(probe.events[3].delta, Vector2(4, 0));
}

TEST_F(UiEventSystemTest, DragsBubbleToTheNearestParentHandlerAndStartOnlyOnTargets) {
    Image& surface = Img("surface", nullptr, {}, {800, 800});
    auto& probe = surface.gameObject().AddComponent<DragProbe>();
    // The icon is hit first but has no drag handler, so the events have to climb to its parent.
    Img("icon", &surface.transform(), {}, {100, 100});
    Down(Px({}));
    MoveTo(Px({0, 40}));
    Up(Px({0, 40}));
    EXPECT_EQ(probe.events.size(), 3u);  // begin, drag, end via the child

    probe.events.clear();
    // The surface reaches 400 to each side. A press at 500 has no target, and sliding onto the
    // surface afterwards must not start a drag there.
    Down(Px({500, 0}));  // outside every target
    MoveTo(Px({0, 0}));
    Up(Px({0, 0}));
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(UiEventSystemTest, DragThresholdGrowsWithScreenDensity) {
    Image& surface = Img("surface", nullptr, {}, {800, 800});
    auto& probe = surface.gameObject().AddComponent<DragProbe>();
    Screen::SetDpi(480);
    // At this density the limit is three times the 10 pixels of the threshold test above, so 20
    // pixels still count as a press and 31 start a drag.
    EXPECT_FLOAT_EQ(EventSystem::dragThreshold(), 30.0f);
    Down(Px({}));
    MoveTo(Px({20, 0}));
    EXPECT_TRUE(probe.events.empty());
    MoveTo(Px({31, 0}));
    EXPECT_FALSE(probe.events.empty());
}

TEST_F(UiEventSystemTest, CancelledAndVanishedFingersEndTheirDrag) {
    Image& surface = Img("surface", nullptr, {}, {800, 800});
    auto& probe = surface.gameObject().AddComponent<DragProbe>();
    Down(Px({}));
    MoveTo(Px({0, 50}));
    Input::FingerCancel(0);
    Step();
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.back().kind, 'e');

    // Cleared so that the end event of the cancelled drag can't satisfy the check below.
    probe.events.clear();
    Down(Px({}));
    MoveTo(Px({0, 50}));
    // Here the finger disappears without a release or a cancel. The event system still holds the
    // drag and must end it when the next frame no longer has that finger, so handlers that saw a
    // begin also get their end.
    Input::Reset();
    InstallUI();  // the hook goes with the reset input; the system stays
    Step();
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.back().kind, 'e');
}

TEST_F(UiEventSystemTest, ClippedPartsOfAScrollViewAreNotHit) {
    GameObject& view = Node("view", nullptr, {}, {400, 400});
    view.AddComponent<RectMask2D>();
    Img("inside", &view.transform(), {0, 0}, {100, 100});
    // This image spans y from 250 to 350 while the view ends at 200, so it lies wholly in the
    // clipped part. It becomes hittable once the mask is disabled, though it never moves.
    Img("outside", &view.transform(), {0, 300}, {100, 100});
    EXPECT_EQ(TopName(Px({0, 0})), "inside");
    EXPECT_EQ(TopName(Px({0, 300})), "none");
    view.GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(TopName(Px({0, 300})), "outside");
}

}  // namespace
}  // namespace fb::test
