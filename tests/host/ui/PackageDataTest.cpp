/*
 * Checks the parsing of UI package descriptions from JSON text. One test reads a full description
 * and compares each kind of setting with the resulting data. The rest is a table of faulty
 * descriptions, run one by one through a single parameterized test that expects a FormatException
 * naming both the package file and the faulty place. Parsing works on strings alone, so no folder
 * or toolkit is needed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/ui/PackageData.h"

namespace Vyr::Ui
{
namespace
{

// One component around the given children and controllers.
std::string PackageWith(const std::string& children, const std::string& controllers = "[]")
{
    // Both arguments are pasted in as raw JSON and must be complete arrays. The component is
    // always called Box and the package P, so a case spells out just the part it is about.
    return R"({"package": "P", "components": [{"name": "Box", "controllers": )" + controllers +
           R"(, "children": )" + children + "}]}";
}

TEST(PackageDataTest, ReadsComponentsChildrenControllersAndGates)
{
    // The second argument is the path used in error messages; the package's own name comes from
    // the "package" member, hence Start and not UI/Start below.
    const PackageData package = PackageData::Parse(R"({
        "package": "Start",
        "components": [
          { "name": "Box", "size": [800, 600], "box": true,
            "controllers": [ { "name": "mode", "pages": ["both", "one"], "selected": 1 } ],
            "children": [
              { "name": "title", "kind": "text", "text": "Hello", "position": [10, 20], "size": [300, 40] },
              { "name": "body", "kind": "component", "component": "Body" },
              { "name": "pro", "kind": "progressbar", "value": 5, "max": 50, "visible": false },
              { "name": "ok", "kind": "button", "role": "confirm", "title": "OK", "sortingOrder": 3 },
              { "name": "no", "kind": "button", "role": "cancel", "gate": { "controller": "mode", "pages": [0] } } ] },
          { "name": "Body", "children": [ { "name": "desc", "kind": "richtext" }, { "name": "pic", "kind": "image" } ] } ] })",
                                                   "UI/Start");

    EXPECT_EQ(package.Name, "Start");
    // An ASSERT, because the lines after it dereference what Find returns and would crash on a
    // missing component.
    ASSERT_EQ(package.Components.size(), 2U);
    // Find returns a pointer into the package, so this reference is good only while package lives.
    const ComponentData& box = *package.Find("Box");
    EXPECT_TRUE(box.Box);
    EXPECT_EQ(box.Size, glm::vec2(800, 600));
    ASSERT_EQ(box.Controllers.size(), 1U);
    EXPECT_EQ(box.Controllers[0].Pages, (std::vector<std::string>{"both", "one"}));
    // Selected is a zero-based index into Pages, so 1 means the page "one".
    EXPECT_EQ(box.Controllers[0].Selected, 1);

    ASSERT_EQ(box.Children.size(), 5U);
    EXPECT_EQ(box.Children[0].Kind, ElementKind::Text);
    EXPECT_EQ(box.Children[0].Text, "Hello");
    EXPECT_EQ(box.Children[0].Position, glm::vec2(10, 20));
    EXPECT_EQ(box.Children[1].Component, "Body");
    EXPECT_FALSE(box.Children[2].Visible);
    EXPECT_EQ(box.Children[2].Value, 5.0);
    EXPECT_EQ(box.Children[2].Max, 50.0);
    EXPECT_EQ(box.Children[3].Role, ButtonRole::Confirm);
    // A button's "title" lands in the same Text field as a text element's "text".
    EXPECT_EQ(box.Children[3].Text, "OK");
    EXPECT_EQ(box.Children[3].SortingOrder, 3);
    EXPECT_EQ(box.Children[4].Role, ButtonRole::Cancel);
    EXPECT_EQ(box.Children[4].GateController, "mode");
    // Gate pages are kept as indices into the controller's pages, not as page names.
    EXPECT_EQ(box.Children[4].GatePages, std::vector<int>{0});
    // Body has no "box" member, which reads as false.
    EXPECT_FALSE(package.Find("Body")->Box);
    EXPECT_EQ(package.Find("Body")->Children[0].Kind, ElementKind::RichText);
    // A name that is not there gives null rather than an exception.
    EXPECT_EQ(package.Find("Missing"), nullptr);
}

struct BrokenPackage
{
    // Describes the case and also becomes the test's name, so it must stay unique in the table
    // even after its other characters turn into underscores.
    const char* what;
    std::string json;
    // A part of the expected message, not the whole of it, so wording around it may change without
    // breaking the case.
    const char* error;
};

class PackageDataErrorTest : public ::testing::TestWithParam<BrokenPackage>
{
};

TEST_P(PackageDataErrorTest, IsRefusedWithTheFileAndThePlace)
{
    // A try block instead of EXPECT_THROW, because the message has to be examined. An exception of
    // another type passes the handler by and is reported by GoogleTest as a failure.
    try
    {
        (void)PackageData::Parse(GetParam().json, "UI/Broken");
        // Reached only if Parse returned; without it, a description wrongly accepted would pass
        // the test.
        FAIL() << "parsed";
    }
    catch (const FormatException& error)
    {
        // The first check wants the path given to Parse, the second the reason for this case, so a
        // refusal for some other reason still fails.
        EXPECT_NE(error.Message().find("UI package UI/Broken"), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find(GetParam().error), std::string::npos) << error.Message();
    }
}

// Some faults depend on context. "role" is a good member for a button but unknown on a text, so
// members are checked per kind. A controller with pages ["a", "b"] has the indices 0 and 1, so a
// gate on page 2 is refused, as is selecting 1 when "a" is the sole page. In the last case A holds
// a child made from B and B one made from A, a loop that creating the component could never
// finish.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDataErrorTest,
    ::testing::Values(
        BrokenPackage{"not json", "{ nope", "is not valid JSON"},
        BrokenPackage{"no name", R"({"components": []})", "has no \"package\" name"},
        BrokenPackage{"no components", R"({"package": "P"})", "has no \"components\""},
        BrokenPackage{"unknown top member", R"({"package": "P", "components": [], "extra": 1})",
                      "unknown member \"extra\""},
        BrokenPackage{"component without name", R"({"package": "P", "components": [{"children": []}]})",
                      "has no name"},
        BrokenPackage{"two components of a name",
                      R"({"package": "P", "components": [{"name": "A"}, {"name": "A"}]})",
                      "is described twice"},
        BrokenPackage{"unknown kind", PackageWith(R"([{"name": "x", "kind": "slider"}])"),
                      "child x has an unknown kind \"slider\""},
        BrokenPackage{"no kind", PackageWith(R"([{"name": "x"}])"), "child x has no kind"},
        BrokenPackage{"member of another kind",
                      PackageWith(R"([{"name": "x", "kind": "text", "role": "confirm"}])"),
                      "(text) has an unknown member \"role\""},
        BrokenPackage{"misspelt member", PackageWith(R"([{"name": "x", "kind": "graph", "vsible": false}])"),
                      "unknown member \"vsible\""},
        BrokenPackage{"two children of a name",
                      PackageWith(R"([{"name": "x", "kind": "graph"}, {"name": "x", "kind": "text"}])"),
                      "two children named x"},
        BrokenPackage{"text that is a number", PackageWith(R"([{"name": "x", "kind": "text", "text": 5}])"),
                      "child x text must be a text"},
        BrokenPackage{"position of three",
                      PackageWith(R"([{"name": "x", "kind": "graph", "position": [1, 2, 3]}])"),
                      "must be a list of two numbers"},
        BrokenPackage{"unknown role", PackageWith(R"([{"name": "x", "kind": "button", "role": "maybe"}])"),
                      "is not \"confirm\" or \"cancel\""},
        BrokenPackage{"bar without room", PackageWith(R"([{"name": "x", "kind": "progressbar", "max": 0}])"),
                      "maximum that is not above 0"},
        BrokenPackage{
            "gate on a missing controller",
            PackageWith(R"([{"name": "x", "kind": "graph", "gate": {"controller": "mode", "pages": [0]}}])"),
            "names a controller the component lacks: mode"},
        BrokenPackage{
            "gate on a missing page",
            PackageWith(R"([{"name": "x", "kind": "graph", "gate": {"controller": "mode", "pages": [2]}}])",
                        R"([{"name": "mode", "pages": ["a", "b"]}])"),
            "names page 2"},
        BrokenPackage{
            "gate without pages",
            PackageWith(R"([{"name": "x", "kind": "graph", "gate": {"controller": "mode", "pages": []}}])",
                        R"([{"name": "mode", "pages": ["a"]}])"),
            "at least one page"},
        BrokenPackage{"controller without pages", PackageWith("[]", R"([{"name": "mode", "pages": []}])"),
                      "controller mode has no pages"},
        BrokenPackage{"controller selecting a missing page",
                      PackageWith("[]", R"([{"name": "mode", "pages": ["a"], "selected": 1}])"),
                      "selects a page it does not have"},
        BrokenPackage{
            "two controllers of a name",
            PackageWith("[]", R"([{"name": "mode", "pages": ["a"]}, {"name": "mode", "pages": ["b"]}])"),
            "two controllers named mode"},
        BrokenPackage{"sub-component without a source",
                      PackageWith(R"([{"name": "x", "kind": "component"}])"), "names no \"component\""},
        BrokenPackage{"sub-component the package lacks",
                      PackageWith(R"([{"name": "x", "kind": "component", "component": "Nowhere"}])"),
                      "made from Nowhere, which the package lacks"},
        BrokenPackage{"component inside itself",
                      R"({"package": "P", "components": [
                            {"name": "A", "children": [{"name": "b", "kind": "component", "component": "B"}]},
                            {"name": "B", "children": [{"name": "a", "kind": "component", "component": "A"}]}]})",
                      "contains itself"}),
    [](const ::testing::TestParamInfo<BrokenPackage>& info)
    {
        // Test names may hold only letters, digits and underscores, so "sub-component without a
        // source" becomes "sub_component_without_a_source".
        std::string name = info.param.what;
        for (char& c : name)
        {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            {
                c = '_';
            }
        }
        return name;
    });

}  // namespace
}  // namespace Vyr::Ui
