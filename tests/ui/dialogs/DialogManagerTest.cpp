/*
 * Checks how dialogs are shown, stacked and hidden, then what the rating and message dialogs do
 * with their buttons. ShowDialog replaces the current dialog once that has popped out, whereas
 * ShowDialogBack puts one on top at once. The manager tracks the shown dialogs in dialogShows and
 * the active one in currentDialog, and the tests read both. Animations advance only through
 * Step(), at 60 frames a second, so the frame counts decide whether a check falls during a pop or
 * after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/BuildSettings.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ShellUiFixture.h"
#include "ui/dialogs/Toast.h"

namespace fb {
namespace {

// The rating dialog from its template, plus a message dialog made here, as a second dialog for
// the stacking rules.
class DialogManagerTest : public test::ShellUiTest {
protected:
    // The base class makes the canvas anchors that both dialogs hang from, so it runs first. The
    // message dialog is entered in the manager's map by hand, since the manager makes only the
    // rating dialog itself.
    void SetUp() override {
        ShellUiTest::SetUp();
        MakeManagers();
        dm = &MakeDialogManager();
        rate = dm->Dialog(DialogIndex::DialogRate);
        message = &MakeMessageDialog();
        dm->dicDialog[DialogIndex::DialogMessage] = message;
    }
    // Builds the dialog in its hidden state, at scale zero and inactive. The child objects come
    // before the component because the callback wires them into its fields.
    Dialog_Message& MakeMessageDialog() {
        GameObject& go = CreateUIObject("DialogMessage", dialogs);
        go.transform().SetLocalScale(Vector3::zero());
        auto& anim = go.AddComponent<BaseDialogAnimation>();
        GameObject& title = CreateUIObject("Title", &go.transform());
        GameObject& body = CreateUIObject("Body", &go.transform());
        GameObject& close = CreateUIObject("Close", &go.transform());
        auto& d = go.AddComponentWith<Dialog_Message>([&](Dialog_Message& m) {
            m.index = DialogIndex::DialogMessage;
            m.baseDialogAnimation = &anim;
            m._txt_Title = &title.AddComponent<Text>();
            m._txt_Body = &body.AddComponent<Text>();
            m.btn_Close = &close.AddComponent<Button>();
        });
        go.SetActive(false);
        return d;
    }
    // True during a pop-out as well, because the object is deactivated only when that animation
    // ends.
    static bool Shown(BaseDialog* d) { return d->gameObject().activeSelf(); }
    static float Scale(BaseDialog* d) { return d->transform().localScale().x; }

    DialogManager* dm = nullptr;
    BaseDialog* rate = nullptr;
    BaseDialog* message = nullptr;
};

TEST_F(DialogManagerTest, OnlyTheRatingDialogIsMadeAndItStartsHidden) {
    // A second manager is needed here, as the fixture's own already has the message dialog in its
    // map.
    DialogManager& fresh = MakeDialogManager();
    ASSERT_EQ(fresh.dicDialog.size(), 1u);
    BaseDialog* d = fresh.Dialog(DialogIndex::DialogRate);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Shown(d));
    EXPECT_EQ(d->index, DialogIndex::DialogRate);
    EXPECT_EQ(d->transform().parent(), dialogs);
}

TEST_F(DialogManagerTest, ShowDialogPopsTheCurrentOneOutFirst) {
    int shown = 0;
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    // 16 frames are about 0.27 s, just over the 0.25 s (15 frames) of a pop, so the dialog has
    // reached full size.
    Step(16);
    EXPECT_FLOAT_EQ(Scale(rate), 1.0f);
    auto param = std::make_shared<DialogMessageParam>();
    param->_title = "Hello";
    dm->ShowDialog(DialogIndex::DialogMessage, param, [&](const std::any&) { ++shown; });
    // About 0.13 s, roughly halfway through the pop-out, so the new dialog must still be waiting.
    Step(8);
    EXPECT_TRUE(Shown(rate));  // still popping out
    EXPECT_FALSE(Shown(message));
    Step(8);
    EXPECT_FALSE(Shown(rate));
    EXPECT_TRUE(Shown(message));
    EXPECT_EQ(dm->currentDialog.get(), message);
    // The message is visible by now, but its callback waits until it has popped in.
    EXPECT_EQ(shown, 0);
    Step(16);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Scale(message), 1.0f);
    ASSERT_EQ(dm->dialogShows.size(), 1u);
    EXPECT_EQ(dm->dialogShows[0].get(), message);
}

TEST_F(DialogManagerTest, AWaitingDialogStillGetsItsParamAfterTheCallerDroppedIt) {
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    Step(16);
    {
        auto param = std::make_shared<DialogMessageParam>();
        param->_title = "Kept";
        param->_bodyText = "while the rating dialog pops out";
        dm->ShowDialog(DialogIndex::DialogMessage, param, nullptr);
    }
    Step(16);
    ASSERT_TRUE(Shown(message));
    auto& m = static_cast<Dialog_Message&>(*message);
    EXPECT_EQ(m._txt_Title->text(), "Kept");
    EXPECT_EQ(m._txt_Body->text(), "while the rating dialog pops out");
}

TEST_F(DialogManagerTest, HidingTheTopOfAStackLeavesTheOneBeneathAndNoCurrent) {
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    auto param = std::make_shared<DialogMessageParam>();
    // No frame runs before the checks, so the second dialog has to appear within the call and
    // leave the first one up.
    dm->ShowDialogBack(DialogIndex::DialogMessage, param, nullptr);
    EXPECT_TRUE(Shown(rate));
    EXPECT_TRUE(Shown(message));
    EXPECT_EQ(message->transform().GetSiblingIndex(), dialogs->childCount() - 1);  // drawn on top
    Step(16);
    dm->HideDialog(DialogIndex::DialogMessage);
    // The current dialog is cleared within the call, before the pop-out has run, and the rating
    // dialog beneath is not promoted in its place.
    EXPECT_EQ(dm->currentDialog.get(), nullptr);
    Step(16);
    EXPECT_FALSE(Shown(message));
    EXPECT_TRUE(Shown(rate));
    ASSERT_EQ(dm->dialogShows.size(), 1u);

    // With no current dialog the next one shows at once, above the one beneath.
    dm->ShowDialog(DialogIndex::DialogMessage, param, nullptr);
    EXPECT_TRUE(Shown(message));
    EXPECT_TRUE(Shown(rate));
    EXPECT_EQ(dm->dialogShows.size(), 2u);
}

TEST_F(DialogManagerTest, HideAllDeactivatesEveryShownDialogInTheSameFrame) {
    auto param = std::make_shared<DialogMessageParam>();
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    dm->ShowDialogBack(DialogIndex::DialogMessage, param, nullptr);
    // Four frames leave the dialogs partway through popping in. No Step follows HideAllDialog, so
    // it has to deactivate them without waiting for an animation.
    Step(4);
    dm->HideAllDialog();
    EXPECT_FALSE(Shown(rate));
    EXPECT_FALSE(Shown(message));
    EXPECT_TRUE(dm->dialogShows.empty());
    EXPECT_EQ(dm->currentDialog.get(), nullptr);
}

TEST_F(DialogManagerTest, RateStoresTheFlagBeforeTheStorePageOpensAndStaysUp) {
    std::vector<std::string> urls;
    bool storedWhenOpened = false;
    // The second hook receives the link, and returning true means an opener took it. Reading the
    // prefs inside the hook catches the order: a flag stored only after the page opened would
    // leave storedWhenOpened false. The search text has no space after the colon, so it relies on
    // the data being stored as compact JSON.
    Platform::SetHooks({nullptr, [&](const std::string& url, std::function<void()>) {
                            urls.push_back(url);
                            storedWhenOpened =
                                Prefs::GetString("DataPlayer").find("\"israte\":true") != std::string::npos;
                            return true;
                        }});
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    Step(16);
    auto& d = static_cast<Dialog_Rate&>(*rate);
    d.OnClick_Btn_Rate();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "market://details?id=" + BuildSettings::Get().packageIdentifier);
    EXPECT_TRUE(storedWhenOpened);
    EXPECT_TRUE(data->GetPlayerInfo()->israte);
    // Half a second, twice the length of a pop-out, so a dialog that closed itself after rating
    // would be gone.
    Step(30);
    EXPECT_TRUE(Shown(rate));
    d.HideRate();
    // 14 frames are 0.23 s, just short of the end; three more make 0.28 s, just past it.
    Step(14);
    EXPECT_TRUE(Shown(rate));  // popping out over 0.25 s
    Step(3);
    EXPECT_FALSE(Shown(rate));
    EXPECT_FLOAT_EQ(Scale(rate), 0.0f);
}

TEST_F(DialogManagerTest, RateWithoutABrowserSaysSoOnAToastThatFadesAway) {
    // Finds the first toast directly under the dialog anchor, faded and inactive ones included. It
    // gives null until one has been made.
    auto toast = [this]() -> Toast* {
        for (int i = 0; i < dialogs->childCount(); ++i)
            if (auto* t = dialogs->GetChild(i).gameObject().GetComponent<Toast>()) return t;
        return nullptr;
    };
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    Step(16);
    auto& d = static_cast<Dialog_Rate&>(*rate);
    // Keeps the failure callback, so that the test can report a failure after the opener has
    // already returned true.
    std::function<void()> failedLater;
    Platform::SetHooks({nullptr, [&](const std::string&, std::function<void()> failed) {
                            failedLater = std::move(failed);
                            return true;
                        }});  // an opener starts
    d.OnClick_Btn_Rate();
    Step();
    EXPECT_EQ(toast(), nullptr) << "a browser takes the page";
    ASSERT_TRUE(failedLater);
    failedLater();  // the opener found no program for the link after all
    Step();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->text(), Dialog_Rate::kStoreNotOpened);
    // About 3.3 s, longer than the toast's whole run of fading in, holding and fading out.
    Step(200);
    EXPECT_FALSE(toast()->gameObject().activeSelf());

    // With no hook to take the link the failure is known at once, so the toast is looked up
    // without a Step.
    Platform::SetHooks({});  // nothing can open it
    d.OnClick_Btn_Rate();
    Toast* t = toast();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), Dialog_Rate::kStoreNotOpened);
    EXPECT_EQ(&dialogs->GetChild(dialogs->childCount() - 1), &t->transform()) << "drawn above the dialog";
    EXPECT_TRUE(data->GetPlayerInfo()->israte) << "rating is kept all the same";
    // The frames add up from row to row: 6, 66, 150, 162 and 186 in total, which gives the times
    // noted beside them. The alpha range is checked only while the toast is shown, so the last
    // row's range goes unused.
    struct Sample {
        int frames;
        float alphaMin, alphaMax;
        bool shown;
    } samples[] = {{6, 0.4f, 0.6f, true},     // 0.1 s: fading in
                   {60, 1.0f, 1.0f, true},    // 1.1 s
                   {84, 1.0f, 1.0f, true},    // 2.5 s
                   {12, 0.7f, 0.8f, true},    // 2.7 s: fading out
                   {24, 0.0f, 0.0f, false}};  // 3.1 s: gone
    for (const Sample& s : samples) {
        Step(s.frames);
        EXPECT_EQ(t->gameObject().activeSelf(), s.shown) << "after " << s.frames << " more frames";
        if (s.shown) {
            EXPECT_GE(t->alpha(), s.alphaMin) << s.frames;
            EXPECT_LE(t->alpha(), s.alphaMax) << s.frames;
        }
    }
    EXPECT_TRUE(Shown(rate)) << "the dialog stays up";

    // Another tap brings the same toast back from the start.
    const int children = dialogs->childCount();
    // The toast had faded out, so full alpha after 0.5 s shows that its run began anew, and the
    // unchanged child count shows that no second toast was made.
    d.OnClick_Btn_Rate();
    Step(30);
    EXPECT_EQ(dialogs->childCount(), children);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(t->alpha(), 1.0f);
}

TEST_F(DialogManagerTest, MessageDialogShowsItsTextsAndCloseHidesThenCallsBack) {
    int closed = 0;
    auto param = std::make_shared<DialogMessageParam>();
    param->_title = "Title";
    param->_bodyText = "Body";
    param->callBack = [&] {
        ++closed;
        EXPECT_EQ(dm->currentDialog.get(), nullptr);  // hidden first, then called back
    };
    dm->ShowDialog(DialogIndex::DialogMessage, param, nullptr);
    Step(2);  // its Start binds the close button
    auto& m = static_cast<Dialog_Message&>(*message);
    EXPECT_EQ(m._txt_Title->text(), "Title");
    EXPECT_EQ(m._txt_Body->text(), "Body");
    // Invokes the button's event without pointer input. No Step follows, so the callback must come
    // within the click instead of after the pop-out.
    m.btn_Close->onClick.Invoke();
    EXPECT_EQ(closed, 1);

    // A plain DialogParam stands where a DialogMessageParam is expected, so OnSetup has to check
    // the kind before it reads any texts.
    DialogParam wrongKind;
    m.OnSetup(&wrongKind);  // a caller error: logged, texts kept
    EXPECT_EQ(m._txt_Title->text(), "Title");
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fb
