#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/random/Random.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/ShellFixture.h"
#include "toys/color_sort/ColorController.h"
#include "toys/color_sort/ColorItem.h"
#include "toys/color_sort/ColorSortArt.h"
#include "toys/color_sort/ColorSortScene.h"
#include "toys/color_sort/GradientStrip.h"

namespace fb {
namespace {

using Game_18::ColorController;
using Game_18::ColorItem;
namespace Art = Game_18::ColorSortArt;

bool SameColor(Color x, Color y) {
    return std::abs(x.r - y.r) < 1e-5f && std::abs(x.g - y.g) < 1e-5f && std::abs(x.b - y.b) < 1e-5f;
}

int OneShots(const ClipDef& clip) {
    int n = 0;
    for (const auto& e : Trace::OfKind("sound")) n += e["action"] == "one_shot" && e["clip"] == clip.name;
    return n;
}

int Vibrations() { return static_cast<int>(Trace::OfKind("vibrate").size()); }

// The toy's own scene with the settings in place.
class ColorSortTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        BuildColorSortScene(SceneManager::GetActiveScene());
        Step();
        controller = ColorController::Instance();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->colorItems.size(), 8u);
        row = &controller->transform();
        Log::Clear();
        Trace::ClearCaptured();
    }

    ColorItem& Tile(int i) { return *controller->colorItems.at(i); }
    // The tiles' list indices in the row's order.
    std::vector<int> Order() {
        std::vector<int> out;
        for (int k = 0; k < row->childCount(); ++k)
            for (size_t i = 0; i < controller->colorItems.size(); ++i)
                if (&row->GetChild(k) == &controller->colorItems[i]->transform()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Puts the tiles in this order of list indices and lets the faces settle.
    void Arrange(const std::vector<int>& order) {
        for (size_t k = 0; k < order.size(); ++k) Tile(order[k]).transform().SetSiblingIndex(static_cast<int>(k));
        controller->Relayout();
        Step(40);
    }
    Vector2 SlotCentre(int k) {
        return row->GetChild(k).gameObject().GetComponent<RectTransform>()->screenRect().center();
    }
    float SlotPitch() { return SlotCentre(1).x - SlotCentre(0).x; }
    // A finger drag from a tile's face to a screen point, in small moves, a frame each.
    void Drag(ColorItem& tile, Vector2 to) {
        Vector2 at = tile.face->GetComponent<RectTransform>()->screenRect().center();
        Input::FingerDown(0, at);
        Step();
        const int moves = 24;
        const Vector2 from = at;
        for (int i = 1; i <= moves; ++i) {
            at = from + (to - from) * (static_cast<float>(i) / moves);
            Input::FingerMove(0, at);
            Step();
        }
        Input::FingerUp(0, at);
        Step();
    }
    std::vector<Color> TileColors() {
        std::vector<Color> out;
        for (const Ref<ColorItem>& t : controller->colorItems) out.push_back(t->_imageColor->color());
        return out;
    }

    ColorController* controller = nullptr;
    Transform* row = nullptr;
};

TEST_F(ColorSortTest, TheDealShadesEveryTileAndTheStripRunsFromTheFirstToTheLast) {
    const std::vector<Color> tiles = TileColors();
    for (size_t i = 0; i < tiles.size(); ++i) EXPECT_TRUE(SameColor(tiles[i], controller->dealt()[i])) << i;
    EXPECT_TRUE(SameColor(controller->ma_Gradient->GetColor("_Color"), tiles.front()));
    EXPECT_TRUE(SameColor(controller->ma_Gradient->GetColor("_Color2"), tiles.back()));
    EXPECT_EQ(row->childCount(), 8);
    EXPECT_TRUE(controller->canvasGroup->blocksRaycasts);
    EXPECT_EQ(controller->numberText->text(), "0");
}

// What the strip draws: left to right, the very shades the tiles take, blended in OKLab.
TEST_F(ColorSortTest, TheStripShowsTheTilesShadesFromFirstToLast) {
    auto* strip = FindObjectOfType<Game_18::GradientStrip>();
    ASSERT_NE(strip, nullptr);
    const Rect r = strip->rectTransform()->screenRect();
    const Color first = TileColors().front(), last = TileColors().back();
    int checked = 0;
    bool nearFirst = false, nearLast = false;
    for (const Vertex2D& v : DrawList2D::Overlay().vertices) {
        const Vector2 p = v.position;
        if (p.x < r.x || p.x > r.xMax() || p.y < r.y + 2 || p.y > r.yMax() - 2 || v.color.a < 0.99f) continue;
        const float t = (p.x - r.x) / r.width;
        const Color want = Art::LerpOklab(first, last, t);
        EXPECT_NEAR(v.color.r, want.r, 0.01f) << "at " << t;
        EXPECT_NEAR(v.color.g, want.g, 0.01f) << "at " << t;
        EXPECT_NEAR(v.color.b, want.b, 0.01f) << "at " << t;
        nearFirst = nearFirst || t < 0.05f;
        nearLast = nearLast || t > 0.95f;
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_TRUE(nearFirst && nearLast);
}

TEST_F(ColorSortTest, EveryDealBringsNewColours) {
    // No draw of a deal may leave the tiles as they were.
    for (int round = 0; round < 40; ++round) {
        const std::vector<Color> before = TileColors();
        controller->OnReset();
        const std::vector<Color> after = TileColors();
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) changed += !SameColor(before[i], after[i]);
        EXPECT_EQ(changed, 8) << "round " << round;
    }
}

// Over many seeded deals of several lengths, every pair of neighbours is a clearly visible step
// apart, every colour is a real sRGB one and the steps are even.
TEST(ColorSortDeal, NeighboursAreAlwaysAClearStepApart) {
    for (int count : {3, 5, 8}) {
        std::set<std::string> firsts;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            Random::InitState(seed);
            const std::vector<Color> deal = Art::DealGradient(count);
            ASSERT_EQ(deal.size(), static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                const Color c = deal[i];
                ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a == 1)
                    << "seed " << seed;
                if (i > 0) {
                    ASSERT_GE(Art::OklabDistance(deal[i - 1], c), Art::kMinStep)
                        << "count " << count << " seed " << seed << " tile " << i;
                }
            }
            // Evenly spaced in OKLab: no step much wider than another.
            float lo = 1e9f, hi = 0.0f;
            for (int i = 1; i < count; ++i) {
                const float d = Art::OklabDistance(deal[i - 1], deal[i]);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            EXPECT_LE(hi, lo * 1.1f) << "count " << count << " seed " << seed;
            firsts.insert(std::to_string(deal[0].r) + std::to_string(deal[0].g) + std::to_string(deal[0].b));
        }
        // Every seed its own gradient: the fixed pair kept for a run of bad draws never takes over.
        EXPECT_GE(firsts.size(), 395u) << "count " << count;
    }
}

TEST(ColorSortDeal, OklabRoundTripsAndMeasures) {
    for (Color c : {Color::Hex(0xFF0000), Color::Hex(0x2050A0), Color::Hex(0xF0E0C0), Color::white(), Color::black()}) {
        const Color back = Art::FromOklab(Art::ToOklab(c));
        EXPECT_NEAR(back.r, c.r, 2e-3f);
        EXPECT_NEAR(back.g, c.g, 2e-3f);
        EXPECT_NEAR(back.b, c.b, 2e-3f);
    }
    EXPECT_NEAR(Art::ToOklab(Color::white()).L, 1.0f, 1e-3f);
    EXPECT_NEAR(Art::OklabDistance(Color::white(), Color::black()), 1.0f, 1e-3f);
    // Blending runs in OKLab: halfway from black to white is perceived mid grey (an sRGB blend
    // would come out at L 0.6).
    const Color mid = Art::LerpOklab(Color::black(), Color::white(), 0.5f);
    EXPECT_NEAR(Art::ToOklab(mid).L, 0.5f, 1e-3f);
}

// Where a dragged tile lands: the slot of the first child right of the finger, else the end.
struct DropCase {
    const char* name;
    int from;      // row position the tile starts at
    int slot;      // the finger ends by this slot's centre...
    float offset;  // ...shifted by this many slot pitches
    int expected;  // row position after the drop
};

class ColorSortDropTest : public ColorSortTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ColorSortDropTest, TheTileLandsWhereTheFingerLeftIt) {
    const DropCase c = GetParam();
    // Out of order everywhere, so no drop solves the row.
    const std::vector<int> start = {7, 6, 5, 4, 3, 2, 1, 0};
    Arrange(start);
    ColorItem& tile = Tile(start[c.from]);
    Vector2 to = SlotCentre(c.slot);
    to.x += c.offset * SlotPitch();
    Drag(tile, to);
    EXPECT_EQ(tile.transform().GetSiblingIndex(), c.expected);
    EXPECT_EQ(tile.transform().parent(), row);
    EXPECT_EQ(row->childCount(), 8) << "the placeholder is gone";
    EXPECT_FALSE(tile.dragging());
    // The others keep their order around it.
    std::vector<int> expected = start;
    expected.erase(expected.begin() + c.from);
    expected.insert(expected.begin() + c.expected, start[c.from]);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(Log::Count("ahihi"), 1);
    EXPECT_EQ(Log::Count("asdasd"), 0);
    EXPECT_EQ(OneShots(Art::kSolved), 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, ColorSortDropTest,
                         ::testing::Values(DropCase{"FarRightOfAllToTheEnd", 0, 7, 3.0f, 7},
                                           DropCase{"FarLeftOfAllToTheStart", 5, 0, -3.0f, 0},
                                           DropCase{"LeftOfASlotsCentreIntoThatSlot", 1, 5, -0.2f, 5},
                                           DropCase{"BackwardsLeftOfASlotsCentre", 6, 2, -0.2f, 2},
                                           DropCase{"RightOfTheLastCentreToTheEnd", 3, 7, 0.2f, 7},
                                           DropCase{"NudgedLeftStaysPut", 4, 4, -0.2f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorSortTest, ADragEndWithoutADragBeginPutsTheTileBackAndChecksNothing) {
    const std::vector<int> before = Order();
    ColorItem& tile = Tile(before[3]);
    // Lifted out of the row by hand, as a begin that never ran would leave it.
    tile.transform().SetParent(&tile.transform().root());
    tile.OnEndDrag(PointerEventData{});
    Step();
    EXPECT_EQ(tile.transform().parent(), row);
    EXPECT_EQ(Log::Count("asdasd"), 1);
    EXPECT_EQ(Log::Count("ahihi"), 0);
    for (const auto& line : Log::Lines()) EXPECT_EQ(line.text.find(" : "), std::string::npos) << line.text;
    EXPECT_EQ(controller->number, 0);
    EXPECT_EQ(OneShots(Art::kDrop), 0);
}

TEST_F(ColorSortTest, AWrongDropLogsTheFirstTileOutOfPlaceOnly) {
    // Tiles 0 and 1 swapped; moving the last tile within the end leaves them so.
    Arrange({1, 0, 2, 3, 4, 5, 6, 7});
    Drag(Tile(7), SlotCentre(7) + Vector2{SlotPitch() * 2, 0});
    EXPECT_EQ(Log::Count("Color_0 : 1"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info), 2) << "\"ahihi\" and the misplaced tile";
    EXPECT_EQ(controller->number, 0);
    EXPECT_TRUE(controller->canvasGroup->blocksRaycasts);
    EXPECT_EQ(OneShots(Art::kSolved), 0);
    EXPECT_EQ(Vibrations(), 0);
}

struct RewardCase {
    const char* name;
    bool sound, vibration;
};

class ColorSortRewardTest : public ColorSortTest, public ::testing::WithParamInterface<RewardCase> {};

// The drop that sorts the row rewards once (as the settings allow), shows the count, lets input
// through, and 2 s later deals a new shuffled gradient.
TEST_P(ColorSortRewardTest, ASortingDropRewardsOnceAndDealsAgainTwoSecondsLater) {
    const RewardCase c = GetParam();
    settings->SetIsSoundOn(c.sound);
    settings->SetIsVibration(c.vibration);
    // Sorted but for tile 0 at the end: dragging it to the far left sorts the row.
    Arrange({1, 2, 3, 4, 5, 6, 7, 0});
    const std::vector<Color> solvedColors = TileColors();
    Trace::ClearCaptured();
    Drag(Tile(0), SlotCentre(0) - Vector2{SlotPitch() * 2, 0});
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(controller->number, 1);
    EXPECT_EQ(controller->numberText->text(), "1");
    EXPECT_FALSE(controller->canvasGroup->blocksRaycasts);
    EXPECT_EQ(OneShots(Art::kSolved), c.sound ? 1 : 0);
    EXPECT_EQ(Vibrations(), c.vibration ? 1 : 0);

    // A tap or a drag while the sorted row shows reaches no tile.
    Drag(Tile(3), SlotCentre(7));
    EXPECT_EQ(Tile(3).transform().GetSiblingIndex(), 3);
    Step(60);  // about 1.5 s after the drop in all
    EXPECT_EQ(TileColors()[0].r, solvedColors[0].r);
    EXPECT_FALSE(controller->canvasGroup->blocksRaycasts);

    Step(40);  // past 2 s
    EXPECT_TRUE(controller->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(SameColor(TileColors()[0], solvedColors[0])) << "a new gradient";
    EXPECT_TRUE(SameColor(controller->ma_Gradient->GetColor("_Color"), TileColors().front()));
    EXPECT_EQ(controller->number, 1);
    EXPECT_EQ(OneShots(Art::kSolved), c.sound ? 1 : 0) << "rewarded once";
    EXPECT_EQ(Vibrations(), c.vibration ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, ColorSortRewardTest,
                         ::testing::Values(RewardCase{"SoundAndVibration", true, true},
                                           RewardCase{"SoundOnly", true, false},
                                           RewardCase{"VibrationOnly", false, true},
                                           RewardCase{"NeitherOnlyTheCounterAndThePause", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorSortTest, LiftingAndDroppingTicksOnlyWithSoundOn) {
    Arrange({7, 6, 5, 4, 3, 2, 1, 0});
    Drag(Tile(4), SlotCentre(1));
    EXPECT_EQ(OneShots(Art::kPick), 1);
    EXPECT_EQ(OneShots(Art::kDrop), 1);
    settings->SetIsSoundOn(false);
    Trace::ClearCaptured();
    Drag(Tile(2), SlotCentre(6));
    EXPECT_EQ(OneShots(Art::kPick) + OneShots(Art::kDrop), 0);
}

TEST_F(ColorSortTest, ADraggedTileRidesAboveTheRowUnderTheFinger) {
    Arrange({7, 6, 5, 4, 3, 2, 1, 0});
    ColorItem& tile = Tile(5);
    const Vector2 from = tile.face->GetComponent<RectTransform>()->screenRect().center();
    Input::FingerDown(0, from);
    Step();
    const Vector2 to = from + Vector2{SlotPitch() * 2.5f, 40};
    for (int i = 1; i <= 10; ++i) {
        Input::FingerMove(0, from + (to - from) * (i / 10.0f));
        Step();
    }
    Step(20);
    EXPECT_TRUE(tile.dragging());
    EXPECT_NE(tile.transform().parent(), row);
    EXPECT_EQ(row->childCount(), 8) << "seven tiles and the placeholder";
    const Vector3 at = tile.transform().position();
    EXPECT_NEAR(at.x, to.x, 0.5f);
    EXPECT_NEAR(at.y, to.y, 0.5f);
    EXPECT_GT(tile.face->transform().localScale().x, 1.05f) << "lifted";
    Input::FingerUp(0, to);
    Step(40);
    EXPECT_NEAR(tile.face->transform().localScale().x, 1.0f, 0.01f);
    EXPECT_EQ(tile.transform().parent(), row);
}

}  // namespace
}  // namespace fb
