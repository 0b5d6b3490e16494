/*
 * Exercises the toolkit from loading a package file to disposing of the elements made from it.
 * Most tests start from Window(), which loads one demo package and creates its main component, and
 * then put that component under the root, since an element counts as shown, and its buttons can be
 * clicked, only there. Ownership runs through many of them: parents share their children,
 * listeners live in their buttons, and Dispose ends a whole tree while pointers held elsewhere
 * stay readable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/Console.h"
#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/Graph.h"
#include "host/ui/ImageLoader.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/RichTextField.h"
#include "host/ui/TextField.h"
#include "host/ui/Toolkit.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Ui
{
namespace
{

// Covers every element kind the tests look up. The "no" button is gated to page 0 of "mode", so
// selecting page 1 hides it, and "body" is made from the second component, with a position but no
// size of its own.
constexpr const char* kPackage = R"({
  "package": "Demo",
  "components": [
    { "name": "Window", "size": [400, 300], "box": true,
      "controllers": [ { "name": "mode", "pages": ["both", "one"] } ],
      "children": [
        { "name": "title", "kind": "text", "text": "Title" },
        { "name": "body", "kind": "component", "component": "Body", "position": [5, 6] },
        { "name": "pro", "kind": "progressbar", "value": 30 },
        { "name": "pic", "kind": "image" },
        { "name": "back", "kind": "graph" },
        { "name": "ok", "kind": "button", "role": "confirm", "title": "OK" },
        { "name": "no", "kind": "button", "role": "cancel", "gate": { "controller": "mode", "pages": [0] } } ] },
    { "name": "Body", "size": [100, 50], "children": [ { "name": "desc", "kind": "richtext", "text": "Hi" } ] } ] })";

class ToolkitTest : public ::testing::Test
{
protected:
    // The package path "UI/Demo" stands for UI/Demo.json below the toolkit's folder, so the file
    // has to be there before AddPackage runs.
    ToolkitTest() { Testing::WriteTextFile(folder.Path() / "UI" / "Demo.json", kPackage); }

    std::shared_ptr<Component> Window()
    {
        // Adding a package that is already loaded just returns it, so repeated calls do no harm.
        toolkit.AddPackage("UI/Demo");
        return toolkit.CreateObject("Demo", "Window");
    }

    Testing::TempFolder folder;
    Toolkit toolkit{folder.Path()};
};

TEST_F(ToolkitTest, MakesComponentsAsThePackageDescribesThem)
{
    const auto window = Window();
    EXPECT_EQ(window->Name(), "Window");
    EXPECT_TRUE(window->IsBox());
    EXPECT_EQ(window->Size(), glm::vec2(400, 300));
    EXPECT_EQ(window->Get<TextField>("title")->Text(), "Title");
    const auto body = window->Get<Component>("body");
    EXPECT_EQ(body->Size(), glm::vec2(100, 50)) << "a sub-component keeps its own size";
    EXPECT_EQ(body->Position(), glm::vec2(5, 6));
    EXPECT_EQ(body->Get<RichTextField>("desc")->Text(), "Hi");
    EXPECT_EQ(body->Get<TextField>("desc")->Kind(), ElementKind::RichText)
        << "a rich text is a text field too";
    EXPECT_EQ(window->Get<ProgressBar>("pro")->Value(), 30.0);
    // An image without a source starts with no texture.
    EXPECT_EQ(window->Get<ImageLoader>("pic")->Texture(), nullptr);
    EXPECT_NE(window->Get<Graph>("back"), nullptr);
    EXPECT_EQ(window->Get<Button>("ok")->Title(), "OK");
    EXPECT_EQ(window->Get<Button>("ok")->Role(), ButtonRole::Confirm);
    EXPECT_EQ(window->GetController("mode")->PageCount(), 2);

    // Find answers null for a missing name. Get throws instead, with different exceptions for a
    // missing name and for a child of another kind, such as "ok" asked for as a text.
    EXPECT_EQ(window->Find("missing"), nullptr);
    EXPECT_THROW((void)window->Get<TextField>("missing"), KeyNotFoundException);
    EXPECT_THROW((void)window->Get<TextField>("ok"), InvalidOperationException);
    EXPECT_THROW((void)window->GetController("other"), KeyNotFoundException);

    // Each creation is a new, separate tree.
    const auto second = toolkit.CreateObject("Demo", "Window");
    // Changing one copy shows that elements are not shared between creations or with the package's
    // data.
    second->Get<TextField>("title")->SetText("changed");
    EXPECT_EQ(window->Get<TextField>("title")->Text(), "Title");
    EXPECT_NE(second->Id(), window->Id());
}

TEST_F(ToolkitTest, PackagesLoadOnceByPathAndRefuseWhatTheyCannotBe)
{
    const Package& first = toolkit.AddPackage("UI/Demo");
    // Comparing addresses proves that the second call returned the loaded package and did not
    // parse the file again into a new one.
    EXPECT_EQ(&toolkit.AddPackage("UI/Demo"), &first);
    EXPECT_EQ(toolkit.FindPackage("Demo"), &first);
    EXPECT_THROW((void)toolkit.CreateObject("Demo", "Nothing"), KeyNotFoundException);
    EXPECT_THROW((void)toolkit.CreateObject("Other", "Window"), KeyNotFoundException);

    EXPECT_THROW((void)toolkit.AddPackage("UI/Missing"), IOException);
    // A path must stay relative to the toolkit's folder: stepping out with ".." and giving an
    // absolute path are both refused, even where the file exists.
    EXPECT_THROW((void)toolkit.AddPackage("../Demo"), ArgumentException);
    EXPECT_THROW((void)toolkit.AddPackage((folder.Path() / "UI" / "Demo").string()), ArgumentException);
    // The same JSON under another path. Packages are told apart by the name inside the file, so
    // this one collides with the loaded Demo.
    Testing::WriteTextFile(folder.Path() / "Copy.json", kPackage);
    EXPECT_THROW((void)toolkit.AddPackage("Copy"), InvalidOperationException)
        << "a second package named Demo";
    Testing::WriteTextFile(folder.Path() / "Broken.json", "{");
    EXPECT_THROW((void)toolkit.AddPackage("Broken"), FormatException);

    // Made before the package is removed, to check below that the element does not lean on the
    // package's data.
    const auto made = toolkit.CreateObject("Demo", "Window");
    toolkit.RemovePackage("UI/Demo");
    EXPECT_EQ(toolkit.FindPackage("Demo"), nullptr);
    EXPECT_THROW((void)toolkit.CreateObject("Demo", "Window"), KeyNotFoundException);
    EXPECT_EQ(made->Get<TextField>("title")->Text(), "Title") << "what a package made outlives it";
}

TEST_F(ToolkitTest, OnlyOneToolkitRunsAtATime)
{
    EXPECT_EQ(&Toolkit::Current(), &toolkit);
    // The failed construction must also leave the running toolkit registered, as the next line
    // checks.
    EXPECT_THROW(Toolkit second(folder.Path()), InvalidOperationException);
    EXPECT_EQ(Toolkit::Running(), &toolkit);
}

// A plain TEST, because the ToolkitTest fixture would itself create a toolkit. It also needs
// earlier fixtures to have unregistered theirs on destruction.
TEST(ToolkitLifetimeTest, WithoutAToolkitCurrentFails)
{
    EXPECT_EQ(Toolkit::Running(), nullptr);
    EXPECT_THROW((void)Toolkit::Current(), InvalidOperationException);
}

TEST_F(ToolkitTest, ShownNeedsVisibilityTheGatePageAndAShownParentOnTheRoot)
{
    const auto window = Window();
    const auto ok = window->Get<Button>("ok");
    const auto no = window->Get<Button>("no");
    const auto desc = window->Get<Component>("body")->Get<RichTextField>("desc");
    EXPECT_FALSE(ok->IsShown()) << "not on the stage yet";

    toolkit.Root().AddChild(window);
    EXPECT_TRUE(ok->IsShown());
    EXPECT_TRUE(no->IsShown());
    EXPECT_TRUE(desc->IsShown());

    // "no" is gated to page 0 and "ok" has no gate, so page 1 hides just the first.
    window->GetController("mode")->SetSelectedIndex(1);
    EXPECT_TRUE(ok->IsShown());
    EXPECT_FALSE(no->IsShown());
    EXPECT_TRUE(no->Visible()) << "the gate hides it, not its own flag";
    // The controller has the pages 0 and 1. A refused index leaves the selection at 1.
    EXPECT_THROW(window->GetController("mode")->SetSelectedIndex(2), ArgumentOutOfRangeException);
    EXPECT_EQ(window->GetController("mode")->SelectedIndex(), 1);

    window->Get<Component>("body")->SetVisible(false);
    EXPECT_FALSE(desc->IsShown());
    // Shown again so that the last check can fail only because of the missing root.
    window->Get<Component>("body")->SetVisible(true);

    // The local pointer keeps the window alive after the root lets go of it.
    toolkit.Root().RemoveChild(*window);
    EXPECT_EQ(window->Parent(), nullptr);
    EXPECT_FALSE(desc->IsShown());
}

TEST_F(ToolkitTest, ChildrenAreOrderedBySortingOrderThenByArrival)
{
    const auto a = Component::Create("a");
    const auto b = Component::Create("b");
    const auto c = Component::Create("c");
    // Added first but with the highest order, c must still come last; a and b share the default
    // order and keep the order in which they were added.
    c->SetSortingOrder(100);
    toolkit.Root().AddChild(c);
    toolkit.Root().AddChild(a);
    toolkit.Root().AddChild(b);
    auto names = [&]
    {
        std::vector<std::string> order;
        for (const auto& child : toolkit.Root().Children())
        {
            order.push_back(child->Name());
        }
        return order;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    // Raising the order of a child already in place moves it without adding it again.
    a->SetSortingOrder(200);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));

    // Moving a child to another parent takes it from the first.
    const auto holder = Component::Create("holder");
    holder->AddChild(b);
    EXPECT_FALSE(toolkit.Root().Contains(*b));
    EXPECT_TRUE(holder->Contains(*b));
    EXPECT_THROW(b->AddChild(holder), ArgumentException) << "nothing goes inside itself";
    holder->AddChild(Component::Create("inner"));
    // The holder is now asked to go into its own child, so the check must look up through the
    // parents and not just at the component itself.
    EXPECT_THROW(holder->Get<Component>("inner")->AddChild(holder), ArgumentException);
}

TEST_F(ToolkitTest, DisposeEndsTheTreeButLeavesHeldElementsReadable)
{
    const auto window = Window();
    toolkit.Root().AddChild(window);
    const auto ok = window->Get<Button>("ok");
    const auto desc = window->Get<Component>("body")->Get<RichTextField>("desc");
    int clicks = 0;
    ok->AddClickListener([&] { ++clicks; });

    // Disposing the window reaches its children and their children, and takes it off the root.
    window->Dispose();
    EXPECT_TRUE(window->IsDisposed());
    EXPECT_TRUE(ok->IsDisposed());
    EXPECT_TRUE(desc->IsDisposed());
    EXPECT_EQ(window->Parent(), nullptr);
    EXPECT_TRUE(toolkit.Root().Children().empty());
    EXPECT_EQ(desc->Text(), "Hi");
    // A disposed button refuses the click by returning false, not by throwing.
    EXPECT_FALSE(ok->Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ok->ClickListenerCount(), 0U) << "listeners are let go, with what they hold";
    // Disposal is final: the element can be read but not put back on the stage.
    EXPECT_THROW(toolkit.Root().AddChild(window), ObjectDisposedException);
    // A second Dispose must do nothing, without an exception.
    window->Dispose();
}

TEST_F(ToolkitTest, ListenersAreAddedSetAndCleared)
{
    const auto window = Window();
    toolkit.Root().AddChild(window);
    const auto ok = window->Get<Button>("ok");
    std::vector<std::string> heard;
    ok->AddClickListener([&] { heard.emplace_back("a"); });
    ok->AddClickListener([&] { heard.emplace_back("b"); });
    ok->AddClickListener({});
    EXPECT_EQ(ok->ClickListenerCount(), 2U) << "an empty listener is not added";
    EXPECT_TRUE(ok->Click());
    // Replaces both earlier listeners, so this click adds just "c" to what was heard.
    ok->SetClickListener([&] { heard.emplace_back("c"); });
    EXPECT_TRUE(ok->Click());
    ok->ClearClickListeners();
    // Click tells whether the button could be clicked, not whether anyone listened, so it is true
    // even with no listeners left.
    EXPECT_TRUE(ok->Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));

    window->GetController("mode")->SetSelectedIndex(1);
    const auto no = window->Get<Button>("no");
    no->AddClickListener([&] { heard.emplace_back("no"); });
    EXPECT_FALSE(no->Click()) << "a button on another page cannot be clicked";
    EXPECT_EQ(heard.size(), 3U);
}

TEST_F(ToolkitTest, ClosingTheWindowInsideItsOwnClickIsSafeAndTheRestOfTheClickRuns)
{
    std::vector<std::string> heard;
    {
        auto window = Window();
        toolkit.Root().AddChild(window);
        const auto ok = window->Get<Button>("ok");
        // The listener is the only thing that could keep the window: nothing else holds it.
        ok->AddClickListener(
            [&heard, weak = std::weak_ptr<Component>(window)]
            {
                heard.emplace_back("close");
                if (auto self = weak.lock())
                {
                    self->Dispose();
                }
            });
        ok->AddClickListener([&heard] { heard.emplace_back("after"); });
        // Held weakly because the button owns its listeners; a shared pointer to itself would keep
        // it alive until they are cleared.
        ok->AddClickListener([&heard, ok = std::weak_ptr<Button>(ok)]
                             { heard.emplace_back(ok.lock()->Name()); });
        // From here the root alone holds the window, so the first listener's Dispose releases it
        // in the middle of the click.
        window.reset();
        EXPECT_TRUE(ok->Click());
        EXPECT_TRUE(ok->IsDisposed());
    }
    // The listeners were cleared by Dispose during the first call, yet the remaining two still
    // run, and the button's name can still be read.
    EXPECT_EQ(heard, (std::vector<std::string>{"close", "after", "ok"}));
    EXPECT_TRUE(toolkit.Root().Children().empty());
}

TEST_F(ToolkitTest, AListenersExceptionGoesToTheConsoleAndTheNextStillRuns)
{
    const auto window = Window();
    toolkit.Root().AddChild(window);
    const auto ok = window->Get<Button>("ok");
    bool second = false;
    ok->AddClickListener([] { throw InvalidOperationException("broken handler"); });
    ok->AddClickListener([&] { second = true; });
    // Has to exist before the click, so that the logged exception ends up in its entries.
    Engine::ConsoleCapture console;
    // The exception stays inside Click, which still counts as done.
    EXPECT_TRUE(ok->Click());
    EXPECT_TRUE(second);
    ASSERT_EQ(console.Entries().size(), 1U);
    EXPECT_NE(console.Entries()[0].Text.find("broken handler"), std::string::npos);
}

TEST_F(ToolkitTest, AnImageShowsItsTextureUntilReplaced)
{
    const auto window = Window();
    const std::string png = Testing::SolidPng(4, 2, {255, 0, 0, 255});
    auto texture = Engine::Texture2D::FromPng(std::as_bytes(std::span(png)));
    // Stops here if decoding failed, because the texture is dereferenced below.
    ASSERT_TRUE(texture.has_value());
    const auto pic = window->Get<ImageLoader>("pic");
    pic->SetTexture(std::make_shared<const Engine::Texture2D>(*texture));
    ASSERT_NE(pic->Texture(), nullptr);
    EXPECT_EQ(pic->Texture()->Width(), 4);
    // Null is a valid value and clears the image.
    pic->SetTexture(nullptr);
    EXPECT_EQ(pic->Texture(), nullptr);
}

TEST_F(ToolkitTest, SizeToScreenCoversTheRoot)
{
    toolkit.Stage().SetScreenSize(2400, 1080);
    // The screen gives the ratios 2400 / 1920 = 1.25 and 1080 / 1080 = 1. The smaller one is the
    // scale, so the root is 2400 by 1080.
    toolkit.Stage().SetContentScale(1920, 1080, ScreenMatchMode::MatchWidthOrHeight);
    const auto window = Window();
    // Moved away first, so that the check for (0, 0) proves the position is reset. The window is
    // not on the root here, so its size has to come from the stage and not from a parent.
    window->SetPosition({10, 10});
    window->SizeToScreen();
    EXPECT_EQ(window->Position(), glm::vec2(0, 0));
    EXPECT_EQ(window->Size(), glm::vec2(2400, 1080));
}

}  // namespace
}  // namespace Vyr::Ui
