/*
 * Turns the JSON text of a package into a PackageData, or throws FormatException at the first
 * fault found. Parse loads the text into a BSON document, and Parser walks it from the package
 * down to components, controllers and children, checking member names and value types on the way.
 * References between the parts are checked after everything has been read, because a child may
 * name a component that is described further down the file. Helpers take a `where` text that grows
 * on the way down, so a message can tell the place of the fault.
 */
#include "host/ui/PackageData.h"

#include <bson/bson.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <span>
#include <utility>

#include "core/errors/Exception.h"
#include "core/serialization/BsonDocument.h"
#include "core/serialization/BsonValue.h"

namespace Vyr::Ui
{

namespace
{

// The spelling of each kind in the data file, matched exactly, including case. A kind with members
// of its own also needs a case in KindMembers.
constexpr std::array kKinds{
    std::pair{std::string_view("text"), ElementKind::Text},
    std::pair{std::string_view("richtext"), ElementKind::RichText},
    std::pair{std::string_view("progressbar"), ElementKind::ProgressBar},
    std::pair{std::string_view("image"), ElementKind::Image},
    std::pair{std::string_view("button"), ElementKind::Button},
    std::pair{std::string_view("graph"), ElementKind::Graph},
    std::pair{std::string_view("component"), ElementKind::Component},
};

// There is no spelling for a button without a role: leaving "role" out keeps the default
// ButtonRole::None.
constexpr std::array kRoles{
    std::pair{std::string_view("confirm"), ButtonRole::Confirm},
    std::pair{std::string_view("cancel"), ButtonRole::Cancel},
};

using Names = std::span<const std::string_view>;

// These lists decide which member names are accepted; a name missing from them is reported as
// unknown. Adding a name here also needs a branch in the code that reads it, as some readers treat
// their last `else` as the one name left.
constexpr std::array<std::string_view, 2> kPackageMembers{"package", "components"};
constexpr std::array<std::string_view, 5> kComponentMembers{"name", "size", "box", "controllers", "children"};
constexpr std::array<std::string_view, 3> kControllerMembers{"name", "pages", "selected"};
constexpr std::array<std::string_view, 2> kGateMembers{"controller", "pages"};
constexpr std::array<std::string_view, 7> kChildMembers{"name",    "kind",         "position", "size",
                                                        "visible", "sortingOrder", "gate"};
constexpr std::array<std::string_view, 1> kTextMembers{"text"};
constexpr std::array<std::string_view, 2> kButtonMembers{"title", "role"};
constexpr std::array<std::string_view, 2> kBarMembers{"value", "max"};
constexpr std::array<std::string_view, 1> kSubComponentMembers{"component"};

/// The members a child of `kind` may have beyond those every child has.
Names KindMembers(ElementKind kind) noexcept
{
    switch (kind)
    {
        case ElementKind::Text:
        case ElementKind::RichText:
            return kTextMembers;
        case ElementKind::Button:
            return kButtonMembers;
        case ElementKind::ProgressBar:
            return kBarMembers;
        case ElementKind::Component:
            return kSubComponentMembers;
        case ElementKind::Image:
        case ElementKind::Graph:
            // Images and graphs have no members of their own and get the empty span below.
            break;
    }
    return {};
}

bool IsIn(Names names, std::string_view name) noexcept
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// Reads the document and says, on any fault, which file and which place it is in.
class Parser
{
public:
    explicit Parser(std::string_view source) : source_(source) {}

    PackageData Package(const BsonDocument& document)
    {
        PackageData package;
        // Tells a missing list from an empty one: "components": [] is accepted, while leaving the
        // member out is an error.
        bool sawComponents = false;
        ForEach(document.Iterate(), "the package", kPackageMembers,
                [&](std::string_view key, const bson_iter_t& element)
                {
                    if (key == "package")
                    {
                        package.Name = Text(element, "package");
                    }
                    else
                    {
                        sawComponents = true;
                        ForEachItem(element, "components",
                                    [&](const bson_iter_t& item)
                                    { package.Components.push_back(Component(item)); });
                    }
                });
        // An empty name is treated like a missing one.
        if (package.Name.empty())
        {
            Fail("the package", "has no \"package\" name");
        }
        if (!sawComponents)
        {
            Fail("the package", "has no \"components\"");
        }
        // Runs last, once every component is in the list that references are looked up in.
        Check(package);
        return package;
    }

private:
    // Joins place and fault with a space, so `what` has to read as the rest of a sentence:
    // "component Main size" and "must be a list of two numbers". Being [[noreturn]], it lets
    // callers go on without a return or an else after it.
    [[noreturn]] void Fail(std::string_view where, std::string_view what) const
    {
        throw FormatException("UI package " + std::string(source_) + ": " + std::string(where) + " " +
                              std::string(what));
    }

    // Visits the members of an object in file order and fails on a name outside `allowed` before
    // `visit` sees it. The iterator is taken by value, so the caller's own copy does not move.
    template <typename Visit>
    void ForEach(bson_iter_t members, std::string_view where, Names allowed, Visit visit) const
    {
        while (bson_iter_next(&members))
        {
            const std::string_view key = BsonValue::Key(members);
            if (!IsIn(allowed, key))
            {
                Fail(where, "has an unknown member \"" + std::string(key) + "\"");
            }
            visit(key, members);
        }
    }

    // Returns an iterator placed before the first child, so it has to be advanced with
    // bson_iter_next or bson_iter_find before it is read. The type is compared first because
    // bson_iter_recurse accepts objects and lists alike.
    [[nodiscard]] bson_iter_t Children(const bson_iter_t& element, bson_type_t type,
                                       std::string_view where) const
    {
        bson_iter_t children;
        if (BsonValue::TypeOf(element) != type || !bson_iter_recurse(&element, &children))
        {
            Fail(where, type == BSON_TYPE_ARRAY ? "must be a list" : "must be an object");
        }
        return children;
    }

    template <typename Visit>
    void ForEachItem(const bson_iter_t& element, std::string_view where, Visit visit) const
    {
        bson_iter_t items = Children(element, BSON_TYPE_ARRAY, where);
        while (bson_iter_next(&items))
        {
            visit(items);
        }
    }

    [[nodiscard]] std::string Text(const bson_iter_t& element, std::string_view where) const
    {
        if (BsonValue::TypeOf(element) != BSON_TYPE_UTF8)
        {
            Fail(where, "must be a text");
        }
        // Copies the text, so the finished PackageData does not depend on the document, which is
        // destroyed when Parse returns.
        return std::string(BsonValue::ReadStringView(element));
    }

    [[nodiscard]] bool Flag(const bson_iter_t& element, std::string_view where) const
    {
        if (BsonValue::TypeOf(element) != BSON_TYPE_BOOL)
        {
            Fail(where, "must be true or false");
        }
        return BsonValue::ReadBoolean(element);
    }

    [[nodiscard]] int WholeNumber(const bson_iter_t& element, std::string_view where) const
    {
        // The reader's own error does not know the place in the package, so it is replaced by one
        // that does. Values outside the 32-bit range are refused the same way.
        try
        {
            return static_cast<int>(BsonValue::ReadInteger(element, "Int32",
                                                           std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
        }
        catch (const FormatException&)
        {
            Fail(where, "must be a whole number");
        }
    }

    [[nodiscard]] double Number(const bson_iter_t& element, std::string_view where) const
    {
        // Whole and fractional numbers have different BSON types, so 1920 and 0.5 both have to be
        // let through here.
        const bson_type_t type = BsonValue::TypeOf(element);
        if (type != BSON_TYPE_DOUBLE && type != BSON_TYPE_INT32 && type != BSON_TYPE_INT64)
        {
            Fail(where, "must be a number");
        }
        return BsonValue::ReadDouble(element, "Double");
    }

    // Collects the whole list before counting, so [1920, 1080] becomes (1920, 1080) while a list
    // of one or three numbers fails. An item that is not a number fails earlier, under the same
    // `where`.
    [[nodiscard]] glm::vec2 Pair(const bson_iter_t& element, std::string_view where) const
    {
        std::vector<double> numbers;
        ForEachItem(element, where, [&](const bson_iter_t& item) { numbers.push_back(Number(item, where)); });
        if (numbers.size() != 2)
        {
            Fail(where, "must be a list of two numbers");
        }
        return {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
    }

    [[nodiscard]] ComponentData Component(const bson_iter_t& element)
    {
        ComponentData component;
        std::string where = "a component";
        // The name first, so that every later fault can say which component it is in.
        bson_iter_t lookup = Children(element, BSON_TYPE_DOCUMENT, where);
        // The search moves `lookup` forward, which is why the full pass below starts from a new
        // iterator.
        if (bson_iter_find(&lookup, "name"))
        {
            component.Name = Text(lookup, "a component's name");
            where = "component " + component.Name;
        }
        if (component.Name.empty())
        {
            Fail(where, "has no name");
        }
        // "name" is an allowed member but has no branch here, as it has already been read. "size",
        // "box", "controllers" and "children" may come in any order.
        ForEach(Children(element, BSON_TYPE_DOCUMENT, where), where, kComponentMembers,
                [&](std::string_view key, const bson_iter_t& member)
                {
                    if (key == "size")
                    {
                        component.Size = Pair(member, where + " size");
                    }
                    else if (key == "box")
                    {
                        component.Box = Flag(member, where + " box");
                    }
                    else if (key == "controllers")
                    {
                        ForEachItem(member, where + " controllers",
                                    [&](const bson_iter_t& item)
                                    { component.Controllers.push_back(Controller(item, where)); });
                    }
                    else if (key == "children")
                    {
                        ForEachItem(member, where + " children",
                                    [&](const bson_iter_t& item)
                                    { component.Children.push_back(Child(item, where)); });
                    }
                });
        return component;
    }

    // Reads one controller and checks it after the loop, since "selected" may stand before the
    // "pages" it refers to.
    [[nodiscard]] ControllerData Controller(const bson_iter_t& element, const std::string& owner) const
    {
        ControllerData controller;
        const std::string where = owner + " controller";
        ForEach(Children(element, BSON_TYPE_DOCUMENT, where), where, kControllerMembers,
                [&](std::string_view key, const bson_iter_t& member)
                {
                    if (key == "name")
                    {
                        controller.Name = Text(member, where + " name");
                    }
                    else if (key == "pages")
                    {
                        ForEachItem(member, where + " pages",
                                    [&](const bson_iter_t& item)
                                    { controller.Pages.push_back(Text(item, where + " page")); });
                    }
                    else
                    {
                        controller.Selected = WholeNumber(member, where + " selected");
                    }
                });
        const std::string named = owner + " controller " + controller.Name;
        if (controller.Name.empty())
        {
            Fail(where, "has no name");
        }
        if (controller.Pages.empty())
        {
            Fail(named, "has no pages");
        }
        // With two pages, 0 and 1 are accepted while 2 and -1 fail. A missing "selected" stays 0,
        // which is valid because an empty page list has been refused above.
        if (controller.Selected < 0 || controller.Selected >= static_cast<int>(controller.Pages.size()))
        {
            Fail(named, "selects a page it does not have");
        }
        return controller;
    }

    // Goes over the same object three times: for the name, for the kind, and then for all members,
    // which can be judged once the kind is known.
    [[nodiscard]] ChildData Child(const bson_iter_t& element, const std::string& owner) const
    {
        ChildData child;
        // The name and kind first: the kind decides which other members the child may have.
        std::string where = owner + " child";
        bson_iter_t lookup = Children(element, BSON_TYPE_DOCUMENT, where);
        if (bson_iter_find(&lookup, "name"))
        {
            child.Name = Text(lookup, where + " name");
        }
        if (child.Name.empty())
        {
            Fail(where, "has no name");
        }
        where = owner + " child " + child.Name;
        // Starts again from the first member, because the search for "name" stopped at that
        // member. In { "kind": "text", "name": "title" } a search going on from there would miss
        // the kind.
        lookup = Children(element, BSON_TYPE_DOCUMENT, where);
        if (!bson_iter_find(&lookup, "kind"))
        {
            Fail(where, "has no kind");
        }
        const std::string kind = Text(lookup, where + " kind");
        const auto* known = std::find_if(kKinds.begin(), kKinds.end(),
                                         [&](const auto& entry) { return entry.first == kind; });
        if (known == kKinds.end())
        {
            Fail(where, "has an unknown kind \"" + kind + "\"");
        }
        child.Kind = known->second;

        // Joins the common members with those of the kind. A button thus accepts "title" and
        // "role" besides the common seven, while "max" on a button is an unknown member.
        std::vector<std::string_view> allowed(kChildMembers.begin(), kChildMembers.end());
        const Names extra = KindMembers(child.Kind);
        allowed.insert(allowed.end(), extra.begin(), extra.end());
        bson_iter_t members = Children(element, BSON_TYPE_DOCUMENT, where);
        while (bson_iter_next(&members))
        {
            const std::string_view key = BsonValue::Key(members);
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            {
                Fail(where, "(" + kind + ") has an unknown member \"" + std::string(key) + "\"");
            }
            ChildMember(child, key, members, where + " " + std::string(key));
        }
        // Members may come in any order, so whether one is missing can be told only after the
        // loop.
        if (child.Kind == ElementKind::Component && child.Component.empty())
        {
            Fail(where, "names no \"component\" to be made from");
        }
        // Written as a negation so that NaN, which compares false with everything, is refused as
        // well. A bar without "max" keeps the default of 100 and passes.
        if (child.Kind == ElementKind::ProgressBar && !(child.Max > 0.0))
        {
            Fail(where, "has a maximum that is not above 0");
        }
        return child;
    }

    // Stores one member in `child`. It does not check that the member suits the kind; Child has
    // done that before calling. "name" and "kind" match no branch, as Child has already read them.
    void ChildMember(ChildData& child, std::string_view key, const bson_iter_t& member,
                     const std::string& where) const
    {
        if (key == "position")
        {
            child.Position = Pair(member, where);
        }
        else if (key == "size")
        {
            child.Size = Pair(member, where);
        }
        else if (key == "visible")
        {
            child.Visible = Flag(member, where);
        }
        else if (key == "sortingOrder")
        {
            child.SortingOrder = WholeNumber(member, where);
        }
        else if (key == "gate")
        {
            Gate(child, member, where);
        }
        else if (key == "text" || key == "title")
        {
            // A text's "text" and a button's "title" share one field. They cannot overwrite each
            // other, because no kind accepts both.
            child.Text = Text(member, where);
        }
        else if (key == "role")
        {
            const std::string role = Text(member, where);
            const auto* known = std::find_if(kRoles.begin(), kRoles.end(),
                                             [&](const auto& entry) { return entry.first == role; });
            if (known == kRoles.end())
            {
                Fail(where, R"(is not "confirm" or "cancel")");
            }
            child.Role = known->second;
        }
        else if (key == "value")
        {
            child.Value = Number(member, where);
        }
        else if (key == "max")
        {
            child.Max = Number(member, where);
        }
        else if (key == "component")
        {
            child.Component = Text(member, where);
        }
    }

    // Reads the gate without looking up its controller, since the component's "controllers" may
    // come after its "children"; CheckGate does that later.
    void Gate(ChildData& child, const bson_iter_t& member, const std::string& where) const
    {
        ForEach(Children(member, BSON_TYPE_DOCUMENT, where), where, kGateMembers,
                [&](std::string_view key, const bson_iter_t& entry)
                {
                    if (key == "controller")
                    {
                        child.GateController = Text(entry, where + " controller");
                    }
                    else
                    {
                        ForEachItem(entry, where + " pages",
                                    [&](const bson_iter_t& item)
                                    { child.GatePages.push_back(WholeNumber(item, where + " pages")); });
                    }
                });
        // Requiring both parts lets an empty GateController stand for "no gate" in CheckGate and
        // in Package::Build.
        if (child.GateController.empty() || child.GatePages.empty())
        {
            Fail(where, "needs a \"controller\" and at least one page");
        }
    }

    /// The references between the parts: unique names, gates on controllers that exist, and
    /// sub-components that exist and do not contain themselves.
    void Check(const PackageData& package) const
    {
        // The sets hold views of names inside `package`, which stays unchanged during the check,
        // so the views remain valid. An insert that reports false means the name was there
        // already.
        std::set<std::string_view> components;
        for (const auto& component : package.Components)
        {
            const std::string where = "component " + component.Name;
            if (!components.insert(component.Name).second)
            {
                Fail(where, "is described twice");
            }
            // Controller and child names are collected afresh for each component: two components
            // may both have a child named "title", and a controller may share its name with a
            // child.
            std::set<std::string_view> controllers;
            for (const auto& controller : component.Controllers)
            {
                if (!controllers.insert(controller.Name).second)
                {
                    Fail(where, "has two controllers named " + controller.Name);
                }
            }
            std::set<std::string_view> children;
            for (const auto& child : component.Children)
            {
                if (!children.insert(child.Name).second)
                {
                    Fail(where, "has two children named " + child.Name);
                }
                CheckGate(component, child);
                if (child.Kind == ElementKind::Component && package.Find(child.Component) == nullptr)
                {
                    Fail(where + " child " + child.Name,
                         "is made from " + child.Component + ", which the package lacks");
                }
            }
        }
        // A separate loop, because the walk follows every sub-component reference without a null
        // test. The loop above has to prove first that all of them exist.
        for (const auto& component : package.Components)
        {
            std::vector<std::string_view> path;
            CheckNoCycle(package, component, path);
        }
    }

    void CheckGate(const ComponentData& component, const ChildData& child) const
    {
        if (child.GateController.empty())
        {
            return;
        }
        const std::string where = "component " + component.Name + " child " + child.Name + " gate";
        const auto controller =
            std::find_if(component.Controllers.begin(), component.Controllers.end(),
                         [&](const auto& entry) { return entry.Name == child.GateController; });
        if (controller == component.Controllers.end())
        {
            Fail(where, "names a controller the component lacks: " + child.GateController);
        }
        for (const int page : child.GatePages)
        {
            // Pages are counted from 0, so a controller with two pages allows 0 and 1.
            if (page < 0 || page >= static_cast<int>(controller->Pages.size()))
            {
                Fail(where, "names page " + std::to_string(page) + ", which controller " + controller->Name +
                                " does not have");
            }
        }
    }

    // Walks down through the sub-components, with `path` holding the names from the starting
    // component to the current one. If A contains B and B contains A, the path is A, B when A
    // comes up again, and the check fails. This also ends the recursion, as a path without repeats
    // cannot be longer than the list of components.
    void CheckNoCycle(const PackageData& package, const ComponentData& component,
                      std::vector<std::string_view>& path) const
    {
        if (std::find(path.begin(), path.end(), component.Name) != path.end())
        {
            Fail("component " + component.Name, "contains itself");
        }
        path.push_back(component.Name);
        for (const auto& child : component.Children)
        {
            if (child.Kind == ElementKind::Component)
            {
                CheckNoCycle(package, *package.Find(child.Component), path);
            }
        }
        // Taking the name off again lets a component be used in several places: two children of A
        // made from B are no cycle, because B has left the path before the second one is visited.
        path.pop_back();
    }

    // A view of the caller's text, which must outlive the parser. Parse meets this by using its
    // parser within a single expression.
    std::string_view source_;
};

}  // namespace

// Errors in the JSON itself are thrown again with `source` in front, so they name the package as
// the parser's own errors do.
PackageData PackageData::Parse(std::string_view json, std::string_view source)
{
    BsonDocument document;
    try
    {
        document.ParseJson(json);
    }
    catch (const FormatException& error)
    {
        throw FormatException("UI package " + std::string(source) + " is not valid JSON: " + error.Message());
    }
    return Parser(source).Package(document);
}

// Searches from the front, comparing names exactly. The pointer refers into Components and becomes
// invalid when that vector is changed or destroyed.
const ComponentData* PackageData::Find(std::string_view component) const noexcept
{
    const auto found = std::find_if(Components.begin(), Components.end(),
                                    [&](const auto& entry) { return entry.Name == component; });
    return found == Components.end() ? nullptr : &*found;
}

}  // namespace Vyr::Ui
