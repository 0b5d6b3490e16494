#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vyr::Ui
{

/// A named switch of a component with a fixed list of pages, one of them selected. Children gated
/// on a page (`PageGate`) are shown only while it is selected, so selecting a page changes what
/// the component shows, such as which buttons a box offers. Main thread only.
class Controller
{
public:
    /// `pages` are the page names, at least one; page 0 is selected.
    Controller(std::string name, std::vector<std::string> pages);

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const std::string& PageName(int page) const;

    [[nodiscard]] int SelectedIndex() const noexcept { return selected_; }
    /// Throws ArgumentOutOfRangeException for a page the controller does not have.
    void SetSelectedIndex(int page);

    [[nodiscard]] bool HasPage(int page) const noexcept { return page >= 0 && page < PageCount(); }

private:
    void CheckPage(int page, std::string_view operation) const;

    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
};

}  // namespace Vyr::Ui
