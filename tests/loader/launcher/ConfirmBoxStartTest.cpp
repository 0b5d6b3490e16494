/*
 * Drives the launcher's confirm box through a real toolkit and checks it from both ends: what the
 * window shows, and what answer or callback a button press yields. The awaiting form hands back a
 * task that stays pending until a click, a replacement or a failure completes it, while the
 * callback form runs a function after the box closes. Both forms reuse one shared instance and one
 * window, so many cases are about a second display arriving while the first is still open. The
 * last two tests build their own surroundings because they need no toolkit, or two in succession.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/PlayerPrefs.h"
#include "host/ui/AutomaticBoxAnswerer.h"
#include "loader/config/PackageLan.h"
#include "loader/launcher/ConfirmBoxRet.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "tasks/VyrTask.h"
#include "tests/support/GameReset.h"
#include "tests/support/LauncherUi.h"

namespace Vyr::Client
{
namespace
{

constexpr const char* kBox = Testing::LauncherUi::ConfirmBox;
// The journals below hold these answers as plain numbers: 1 is Sure, 0 is Cancel and 2 is Skip, so
// "answer 2 box up" reads as skipped while the window was still open.
constexpr int kSure = static_cast<int>(ConfirmBoxRet::Sure);
constexpr int kCancel = static_cast<int>(ConfirmBoxRet::Cancel);
constexpr int kSkip = static_cast<int>(ConfirmBoxRet::Skip);

using Journal = std::vector<std::string>;

// Awaits a box and notes its answer, and whether the box was still up when the answer came.
VyrTask NoteAnswer(VyrTaskT<int> box, const Ui::UiInspector* ui, Journal* journal)
{
    // Nothing is written until the box answers, so an empty journal means the waiter is still
    // suspended. The window is looked up straight after resuming, which captures its state inside
    // the continuation and not after the click has returned.
    const int answer = co_await box;
    journal->push_back("answer " + std::to_string(answer) + (ui->IsOpen(kBox) ? " box up" : " box gone"));
}

// Awaits a box; when it is replaced, shows the box again from inside its own continuation.
VyrTask ShowAgainWhenSkipped(VyrTaskT<int> box, Journal* journal)
{
    const int answer = co_await box;
    journal->push_back("first " + std::to_string(answer));
    if (answer == kSkip)
    {
        // Runs nested inside the call that replaced the first box, so the shared instance is
        // entered again before that outer ShowAsync has returned.
        const int again = co_await ConfirmBoxStart::Instance()->ShowAsync("third", "c", "", "");
        journal->push_back("third " + std::to_string(again));
    }
}

class ConfirmBoxStartTest : public ::testing::Test
{
protected:
    // Declared before the launcher UI so that it is constructed first and destroyed last; the two
    // references below point into the launcher and must follow it.
    Testing::GameReset game;
    Testing::LauncherUi launcher;
    Ui::Toolkit& toolkit = launcher.Toolkit();
    const Ui::UiInspector& ui = launcher.Inspector();
};

TEST_F(ConfirmBoxStartTest, ShowAsyncWithoutCaptionsOffersTheSureButtonOnly)
{
    // The box is on screen as soon as the call returns; no frame has to be stepped before the
    // window can be inspected.
    const VyrTaskT<int> answer = ConfirmBoxStart::Instance()->ShowAsync("error", "it broke", "", "");
    ASSERT_TRUE(ui.IsOpen(kBox));
    EXPECT_EQ(ui.Text(kBox, "title"), "error");
    EXPECT_EQ(ui.Text(kBox, "content/lb_desc"), "it broke");
    // Page 1 of the mode controller shows the sure button alone, page 0 shows both buttons.
    EXPECT_EQ(ui.Page(kBox, "mode"), 1);
    EXPECT_EQ(ui.Text(kBox, "sure"), "确定");
    EXPECT_TRUE(ui.IsShown(kBox, "sure"));
    EXPECT_FALSE(ui.IsShown(kBox, "cancer"));
    EXPECT_EQ(ui.Window(kBox)->Size(), toolkit.Stage().RootSize()) << "sized to the full screen";
    EXPECT_FALSE(answer.IsCompleted());

    ui.Click(kBox, "sure");
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.GetResult(), kSure);
    EXPECT_FALSE(ui.IsOpen(kBox));
}

struct Captions
{
    std::string titleSure;
    std::string titleCancer;
    int page;
    std::string sureCaption;
    std::string cancelCaption;
};

class ConfirmBoxCaptionTest : public ConfirmBoxStartTest, public ::testing::WithParamInterface<Captions>
{
};

// The page follows the cancel caption alone: "Update" with no cancel caption stays on page 1,
// while "Later" with no sure caption moves to page 0. The cancel text is filled in even on page 1,
// where the button is hidden.
TEST_P(ConfirmBoxCaptionTest, GivenCaptionsReplaceTheLauncherTextsAndACancelCaptionAsksForBoth)
{
    const VyrTaskT<int> answer =
        ConfirmBoxStart::Instance()->ShowAsync("t", "c", GetParam().titleSure, GetParam().titleCancer);
    EXPECT_EQ(ui.Page(kBox, "mode"), GetParam().page);
    EXPECT_EQ(ui.Text(kBox, "sure"), GetParam().sureCaption);
    EXPECT_EQ(ui.Text(kBox, "cancer"), GetParam().cancelCaption);
    ui.Click(kBox, "sure");
    EXPECT_EQ(answer.GetResult(), kSure);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmBoxCaptionTest,
                         ::testing::Values(Captions{"", "", 1, "确定", "取消"},
                                           Captions{"Update", "", 1, "Update", "取消"},
                                           Captions{"", "Later", 0, "确定", "Later"},
                                           Captions{"Update", "Later", 0, "Update", "Later"}));

TEST_F(ConfirmBoxStartTest, TheCaptionsAreLookedUpAtEveryDisplay)
{
    ConfirmBoxStart::Instance()->Show("t", "a");
    EXPECT_EQ(ui.Text(kBox, "sure"), "确定");
    // A display language the table has no column for shows the ids.
    Engine::PlayerPrefs::SetString(PackageLan::PlayerPrefsLanguageKey, "de");
    // The box is still open from the first Show, so this proves that a reused window reads its
    // captions again and does not keep the ones it was created with.
    ConfirmBoxStart::Instance()->Show("t", "b");
    EXPECT_EQ(ui.Text(kBox, "sure"), "Sure");
    EXPECT_EQ(ui.Text(kBox, "cancer"), "Cancer");
    ui.Click(kBox, "sure");
}

TEST_F(ConfirmBoxStartTest, TheCancelButtonAnswersCancel)
{
    const VyrTaskT<int> answer =
        ConfirmBoxStart::Instance()->ShowAsync("Update", "new version", "", "Continue");
    ASSERT_TRUE(ui.IsShown(kBox, "cancer"));
    ui.Click(kBox, "cancer");
    EXPECT_EQ(answer.GetResult(), kCancel);
    EXPECT_FALSE(ui.IsOpen(kBox));
}

// Here the mode is passed as a number and the captions are applied after it. Mode 0 with empty
// captions keeps both buttons, mode 1 with the caption "No" ends on page 0, and mode 5 is
// rejected.
TEST_F(ConfirmBoxStartTest, TheModeFormSelectsItsPageBeforeTheCaptionsApply)
{
    const VyrTaskT<int> both = ConfirmBoxStart::Instance()->ShowAsync("t", "c", 0, "", "");
    EXPECT_EQ(ui.Page(kBox, "mode"), 0);
    ui.Click(kBox, "cancer");
    EXPECT_EQ(both.GetResult(), kCancel);

    const VyrTaskT<int> overridden = ConfirmBoxStart::Instance()->ShowAsync("t", "c", 1, "", "No");
    EXPECT_EQ(ui.Page(kBox, "mode"), 0) << "a cancel caption asks for both buttons";
    ui.Click(kBox, "sure");
    EXPECT_EQ(overridden.GetResult(), kSure);

    const VyrTaskT<int> invalid = ConfirmBoxStart::Instance()->ShowAsync("t", "c", 5, "", "");
    // The bad mode does not throw out of ShowAsync. The task comes back already completed and
    // carries the exception, which surfaces when the result is read.
    ASSERT_TRUE(invalid.IsCompleted());
    EXPECT_THROW((void)invalid.GetResult(), ArgumentOutOfRangeException);
}

TEST_F(ConfirmBoxStartTest, TheAnswerArrivesInsideTheClickAfterTheBoxIsGone)
{
    Journal journal;
    NoteAnswer(ConfirmBoxStart::Instance()->ShowAsync("t", "c", "", ""), &ui, &journal).Coroutine();
    EXPECT_TRUE(journal.empty());
    // The continuation runs synchronously within this click, so the journal can be checked on the
    // next line without stepping a frame. The window has to close before the answer is set, or the
    // entry would end in "box up".
    ui.Click(kBox, "sure");
    EXPECT_EQ(journal, Journal{"answer 1 box gone"});
}

TEST_F(ConfirmBoxStartTest, ANewerShowAsyncAnswersThePendingOneWithSkip)
{
    Journal journal;
    NoteAnswer(ConfirmBoxStart::Instance()->ShowAsync("first", "a", "", ""), &ui, &journal).Coroutine();
    const VyrTaskT<int> second = ConfirmBoxStart::Instance()->ShowAsync("second", "b", "", "Cancel");
    // The first waiter is answered during the second ShowAsync, while the window is kept open for
    // the new content; hence 2 together with "box up".
    EXPECT_EQ(journal, Journal{"answer 2 box up"});
    EXPECT_EQ(ui.Count(kBox), 1) << "one box, reused";
    EXPECT_EQ(ui.Text(kBox, "title"), "second");
    EXPECT_EQ(ui.Page(kBox, "mode"), 0);
    EXPECT_FALSE(second.IsCompleted());
    ui.Click(kBox, "cancer");
    EXPECT_EQ(second.GetResult(), kCancel);
}

TEST_F(ConfirmBoxStartTest, AReplacedWaiterThatShowsAgainIsNotLost)
{
    Journal journal;
    // Both the replacement and the nested third display happen inside the second ShowAsync below,
    // so by the time that call returns its own task has already been answered.
    ShowAgainWhenSkipped(ConfirmBoxStart::Instance()->ShowAsync("first", "a", "", ""), &journal).Coroutine();
    // The first waiter, answered Skip, shows a third box while the second is being shown: the
    // third replaces the second, which answers Skip at once, and the third waits for the click.
    const VyrTaskT<int> second = ConfirmBoxStart::Instance()->ShowAsync("second", "b", "", "");
    EXPECT_EQ(journal, Journal{"first 2"});
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), kSkip);
    // The outer call must not write its own title and text over the nested display once the first
    // waiter has returned.
    EXPECT_EQ(ui.Text(kBox, "title"), "third");
    ui.Click(kBox, "sure");
    EXPECT_EQ(journal, (Journal{"first 2", "third 1"}));
}

TEST_F(ConfirmBoxStartTest, ShowRunsTheCallbackAfterTheBoxClosed)
{
    Journal journal;
    // A weak pointer is taken so that the test itself does not keep the box alive; a shared one
    // would make the expiry check below fail.
    const std::weak_ptr<ConfirmBoxStart> shown = ConfirmBoxStart::Instance();
    ConfirmBoxStart::Instance()->Show(
        "Update", "go to the store",
        [&] { journal.push_back(ui.IsOpen(kBox) ? "sure, box up" : "sure, box gone"); });
    EXPECT_EQ(ui.Page(kBox, "mode"), 1) << "one callback: the sure button only";
    EXPECT_EQ(ui.Text(kBox, "title"), "Update");
    EXPECT_EQ(ui.Text(kBox, "content/lb_desc"), "go to the store");
    ui.Click(kBox, "sure");
    EXPECT_EQ(journal, Journal{"sure, box gone"});
    EXPECT_TRUE(shown.expired()) << "the closed box is released, nothing holds it";
    EXPECT_NE(ConfirmBoxStart::Instance(), nullptr);
}

TEST_F(ConfirmBoxStartTest, ShowWithBothCallbacksOffersBothAndRunsOnlyThePressedOne)
{
    Journal journal;
    ConfirmBoxStart::Instance()->Show(
        "Update", "later?", [&] { journal.emplace_back("sure"); }, [&] { journal.emplace_back("cancel"); });
    // A second callback is what selects page 0 here, with the cancel button keeping the launcher's
    // own text because Show takes no captions.
    EXPECT_EQ(ui.Page(kBox, "mode"), 0);
    EXPECT_EQ(ui.Text(kBox, "cancer"), "取消");
    ui.Click(kBox, "cancer");
    EXPECT_EQ(journal, Journal{"cancel"});
    EXPECT_FALSE(ui.IsOpen(kBox));
}

TEST_F(ConfirmBoxStartTest, ShowWithoutCallbacksClosesOnEitherButton)
{
    ConfirmBoxStart::Instance()->Show("note", "text");
    EXPECT_EQ(ui.Page(kBox, "mode"), 1);
    ui.Click(kBox, "sure");
    EXPECT_FALSE(ui.IsOpen(kBox));

    ConfirmBoxStart::Instance()->Show("note", "text");
    // Without callbacks Show picks page 1, so the mode is switched afterwards to bring up the
    // cancel button on the box that is already open.
    ConfirmBoxStart::Instance()->SetMode(0);
    ui.Click(kBox, "cancer");
    EXPECT_FALSE(ui.IsOpen(kBox));
}

// Unlike a second ShowAsync, Show leaves the earlier waiter pending, so that waiter receives
// whichever button is pressed on the later box. One click then serves both, the waiter first and
// the callback second.
TEST_F(ConfirmBoxStartTest, AShowAsyncReplacedByShowGetsTheLaterBoxsButton)
{
    Journal journal;
    NoteAnswer(ConfirmBoxStart::Instance()->ShowAsync("asked", "a", "", ""), &ui, &journal).Coroutine();
    ConfirmBoxStart::Instance()->Show(
        "told", "b", [&] { journal.emplace_back("sure callback"); },
        [&] { journal.emplace_back("cancel callback"); });
    EXPECT_TRUE(journal.empty()) << "Show does not answer the waiter";
    EXPECT_EQ(ui.Text(kBox, "title"), "told");
    ui.Click(kBox, "cancer");
    EXPECT_EQ(journal, (Journal{"answer 0 box gone", "cancel callback"}));
}

TEST_F(ConfirmBoxStartTest, OneInstanceUntilClosedThenANewOneWithANewWindow)
{
    // Holding the closed box, and its window below, keeps their addresses from being reused, so
    // the inequality checks really compare distinct objects.
    const std::shared_ptr<ConfirmBoxStart> first = ConfirmBoxStart::Instance();
    EXPECT_EQ(ConfirmBoxStart::Instance(), first);
    first->Show("a", "b");
    const auto firstWindow = ui.Window(kBox);
    first->Close();
    EXPECT_FALSE(ui.IsOpen(kBox));
    EXPECT_TRUE(firstWindow->IsDisposed());
    EXPECT_NE(toolkit.FindPackage("Start"), nullptr) << "the package stays loaded";

    const std::shared_ptr<ConfirmBoxStart> second = ConfirmBoxStart::Instance();
    EXPECT_NE(second, first);
    second->Show("c", "d");
    EXPECT_NE(ui.Window(kBox), firstWindow);
    // Closing a box that is no longer the current one must not clear the shared instance or take
    // down the window of its successor.
    first->Close();
    EXPECT_EQ(ConfirmBoxStart::Instance(), second) << "closing an old box again leaves the one shown since";
    EXPECT_TRUE(ui.IsOpen(kBox));
}

TEST_F(ConfirmBoxStartTest, ABoxClosedWhileAwaitedReleasesItsWaiter)
{
    Journal journal;
    std::weak_ptr<ConfirmBoxStart> box;
    {
        // The strong pointer lives only in this block. Once it ends, the box can expire only if
        // the suspended waiter holds no owning reference back to it.
        const auto shown = ConfirmBoxStart::Instance();
        box = shown;
        NoteAnswer(shown->ShowAsync("t", "c", "", ""), &ui, &journal).Coroutine();
        shown->Close();
    }
    EXPECT_TRUE(box.expired()) << "the box and its waiter do not keep each other";
    EXPECT_TRUE(journal.empty()) << "a box that is gone answers nothing";
}

TEST_F(ConfirmBoxStartTest, AnAnswererPressesTheSureButtonOnTheToolkitsFrame)
{
    toolkit.SetBoxAnswerer(std::make_unique<Ui::AutomaticBoxAnswerer>(3, nullptr));
    const VyrTaskT<int> answer = ConfirmBoxStart::Instance()->ShowAsync("error", "e", "", "");
    EXPECT_FALSE(answer.IsCompleted()) << "nothing is pressed inside the call that shows the box";
    // The answerer acts from the toolkit's update, so a single update is enough to press the
    // button and complete the task.
    toolkit.Update();
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.GetResult(), kSure);
}

// With no toolkit the failure travels in the returned task, as with a bad mode, and is thrown when
// the result is read. The closing call ends the shared instance that this test created.
TEST(ConfirmBoxStartWithoutToolkitTest, ShowingFailsClearly)
{
    const Testing::GameReset game;
    const Testing::LauncherTexts texts({});
    const VyrTaskT<int> answer = ConfirmBoxStart::Instance()->ShowAsync("t", "c", "", "");
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_THROW((void)answer.GetResult(), InvalidOperationException);
    ConfirmBoxStart::Instance()->Close();
}

TEST(ConfirmBoxStartAcrossToolkitsTest, ABoxLeftFromAnEndedToolkitIsMadeAgainInTheNextOne)
{
    const Testing::GameReset game;
    const Testing::LauncherTexts texts({});
    const std::shared_ptr<ConfirmBoxStart> box = ConfirmBoxStart::Instance();
    {
        // The toolkit ends with this block while the box object lives on, still marked by its
        // earlier display. Showing it again has to create a window in the second toolkit and not
        // reach for the one that went with the first.
        Ui::Toolkit first(Testing::SampleResourcesFolder());
        box->Show("first", "a");
    }
    Ui::Toolkit second(Testing::SampleResourcesFolder());
    const Ui::UiInspector ui(second);
    box->Show("second", "b");
    EXPECT_EQ(ui.Text(kBox, "title"), "second");
    ui.Click(kBox, "sure");
    EXPECT_FALSE(ui.IsOpen(kBox));
}

}  // namespace
}  // namespace Vyr::Client
