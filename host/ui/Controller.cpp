/*
 * Guards a fixed page list so that the selected index stays within it; reading a page name and
 * selecting a page go through the same check.
 */
#include "host/ui/Controller.h"

#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages))
{
    // Page 0 starts out selected, so it has to exist.
    if (pages_.empty())
    {
        throw ArgumentException("UI controller " + name_ + " has no pages");
    }
}

const std::string& Controller::PageName(int page) const
{
    CheckPage(page, "has no page");
    return pages_[static_cast<std::size_t>(page)];
}

void Controller::SetSelectedIndex(int page)
{
    CheckPage(page, "cannot select page");
    selected_ = page;
}

void Controller::CheckPage(int page, std::string_view operation) const
{
    // With 3 pages, 0 to 2 pass, while -1 and 3 throw before the selection changes.
    if (!HasPage(page))
    {
        throw ArgumentOutOfRangeException("UI controller " + name_ + " " + std::string(operation) + " " +
                                          std::to_string(page) + " (it has " + std::to_string(PageCount()) +
                                          ")");
    }
}

}  // namespace Vyr::Ui
