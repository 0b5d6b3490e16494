#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/ui/Button.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/UiInspector.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Ui
{
namespace
{

constexpr const char* kPackage = R"({
  "package": "Demo",
  "components": [
    { "name": "Box", "box": true,
      "controllers": [ { "name": "mode", "pages": ["both", "one"] } ],
      "children": [
        { "name": "title", "kind": "text", "text": "Title" },
        { "name": "content", "kind": "component", "component": "Body" },
        { "name": "pro", "kind": "progressbar", "value": 40 },
        { "name": "pic", "kind": "image" },
        { "name": "sure", "kind": "button", "title": "OK" },
        { "name": "cancer", "kind": "button", "gate": { "controller": "mode", "pages": [0] } } ] },
    { "name": "Body",
      "controllers": [ { "name": "tone", "pages": ["calm", "loud"], "selected": 1 } ],
      "children": [ { "name": "lb_desc", "kind": "richtext", "text": "Hi" } ] } ] })";

class UiInspectorTest : public ::testing::Test
{
protected:
    UiInspectorTest()
    {
        Testing::WriteTextFile(folder.Path() / "Demo.json", kPackage);
        toolkit.AddPackage("Demo");
    }

    std::shared_ptr<Component> Open()
    {
        auto box = toolkit.CreateObject("Demo", "Box");
        toolkit.Root().AddChild(box);
        return box;
    }

    Testing::TempFolder folder;
    Toolkit toolkit{folder.Path()};
    UiInspector ui{toolkit};
};

TEST_F(UiInspectorTest, ReadsTextsPagesBarsAndImagesByPath)
{
    const auto box = Open();
    EXPECT_EQ(ui.Windows(), std::vector<std::string>{"Box"});
    EXPECT_TRUE(ui.IsOpen("Box"));
    EXPECT_EQ(ui.Count("Box"), 1);
    EXPECT_EQ(ui.Text("Box", "title"), "Title");
    EXPECT_EQ(ui.Text("Box", "content/lb_desc"), "Hi");
    EXPECT_EQ(ui.Text("Box", "sure"), "OK") << "a button's caption";
    EXPECT_EQ(ui.Page("Box", "mode"), 0);
    EXPECT_EQ(ui.Page("Box", "content/tone"), 1);
    EXPECT_EQ(ui.Bar("Box", "pro"), 40.0);
    EXPECT_EQ(ui.Image("Box", "pic"), nullptr);
    EXPECT_TRUE(ui.IsShown("Box", "cancer"));
    box->GetController("mode")->SetSelectedIndex(1);
    EXPECT_FALSE(ui.IsShown("Box", "cancer"));
}

TEST_F(UiInspectorTest, WhatIsNotThereIsAnError)
{
    EXPECT_FALSE(ui.IsOpen("Box"));
    EXPECT_THROW((void)ui.Text("Box", "title"), InvalidOperationException);
    const auto box = Open();
    EXPECT_THROW((void)ui.Text("Box", "nothing"), KeyNotFoundException);
    EXPECT_THROW((void)ui.Text("Box", "title/deeper"), KeyNotFoundException);
    EXPECT_THROW((void)ui.Text("Box", "pro"), InvalidOperationException);
    EXPECT_THROW((void)ui.Bar("Box", "title"), InvalidOperationException);
    EXPECT_THROW((void)ui.Page("Box", "nothing"), KeyNotFoundException);
    box->SetVisible(false);
    EXPECT_FALSE(ui.IsOpen("Box")) << "a hidden window is not open to the player";
}

TEST_F(UiInspectorTest, ClicksOnlyWhatThePlayerCouldClick)
{
    const auto box = Open();
    int clicks = 0;
    box->Get<Button>("cancer")->AddClickListener([&] { ++clicks; });
    ui.Click("Box", "cancer");
    EXPECT_EQ(clicks, 1);
    box->GetController("mode")->SetSelectedIndex(1);
    EXPECT_THROW(ui.Click("Box", "cancer"), InvalidOperationException);
    EXPECT_THROW(ui.Click("Box", "title"), InvalidOperationException) << "not a button";
    EXPECT_EQ(clicks, 1);

    // The topmost of two windows of a name is meant.
    const auto upper = Open();
    upper->Get<Button>("sure")->SetTitle("Upper");
    EXPECT_EQ(ui.Count("Box"), 2);
    EXPECT_EQ(ui.Text("Box", "sure"), "Upper");
}

}  // namespace
}  // namespace Vyr::Ui
