#include "host/ui/Toolkit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

namespace
{

Toolkit* running = nullptr;

}  // namespace

Toolkit::Toolkit(std::filesystem::path resourceFolder)
    : resourceFolder_(std::move(resourceFolder)), root_(Component::Create("UIRoot"))
{
    root_->isStageRoot_ = true;
    if (running != nullptr)
    {
        throw InvalidOperationException("a UI toolkit is running already");
    }
    running = this;
}

Toolkit::~Toolkit()
{
    root_->Dispose();
    running = nullptr;
}

Toolkit& Toolkit::Current()
{
    if (running == nullptr)
    {
        throw InvalidOperationException("no UI toolkit is running");
    }
    return *running;
}

Toolkit* Toolkit::Running() noexcept
{
    return running;
}

std::filesystem::path Toolkit::FileOf(std::string_view path) const
{
    const std::filesystem::path relative(path);
    const bool leaves =
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || leaves)
    {
        throw ArgumentException("a UI package path is relative and stays in the resource folder: \"" +
                                std::string(path) + "\"");
    }
    std::filesystem::path file = resourceFolder_ / relative;
    file += ".json";
    return file;
}

const Package& Toolkit::AddPackage(std::string_view path)
{
    const auto loaded = std::find_if(packages_.begin(), packages_.end(),
                                     [&](const auto& package) { return package->Path() == path; });
    if (loaded != packages_.end())
    {
        return **loaded;
    }
    const std::filesystem::path file = FileOf(path);
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        throw IOException("UI package not found: " + std::string(path) + " (no file " + file.string() + ")");
    }
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        throw IOException("UI package " + std::string(path) + " could not be read from " + file.string());
    }
    PackageData data = PackageData::Parse(json, path);
    if (const Package* same = FindPackage(data.Name))
    {
        throw InvalidOperationException("UI package " + data.Name + " is loaded already, from " +
                                        same->Path());
    }
    return *packages_.emplace_back(std::make_unique<Package>(std::string(path), std::move(data)));
}

void Toolkit::RemovePackage(std::string_view pathOrName)
{
    std::erase_if(packages_, [&](const auto& package)
                  { return package->Path() == pathOrName || package->Name() == pathOrName; });
}

const Package* Toolkit::FindPackage(std::string_view name) const noexcept
{
    const auto found = std::find_if(packages_.begin(), packages_.end(),
                                    [&](const auto& package) { return package->Name() == name; });
    return found == packages_.end() ? nullptr : found->get();
}

std::shared_ptr<Component> Toolkit::CreateObject(std::string_view package, std::string_view component) const
{
    const Package* found = FindPackage(package);
    if (found == nullptr)
    {
        throw KeyNotFoundException("UI package " + std::string(package) + " is not loaded");
    }
    return found->Create(component);
}

void Toolkit::SetRenderer(std::unique_ptr<IRenderer> renderer) noexcept
{
    renderer_ = std::move(renderer);
}

void Toolkit::SetBoxAnswerer(std::unique_ptr<IBoxAnswerer> answerer) noexcept
{
    answerer_ = std::move(answerer);
}

std::shared_ptr<Component> Toolkit::TopBox() const
{
    const auto windows = root_->Children();
    for (std::size_t i = windows.size(); i-- > 0;)
    {
        auto box = std::dynamic_pointer_cast<Component>(windows[i]);
        if (box != nullptr && box->IsBox() && box->IsShown())
        {
            return box;
        }
    }
    return nullptr;
}

void Toolkit::Update()
{
    if (renderer_ != nullptr)
    {
        renderer_->Render(*root_);
    }
    if (answerer_ == nullptr)
    {
        return;
    }
    const std::shared_ptr<Component> box = TopBox();
    if (box == nullptr)
    {
        return;
    }
    const BoxPrompt prompt = BoxPrompt::Of(*box);
    if (const std::shared_ptr<Button> pressed = answerer_->Answer(prompt))
    {
        pressed->Click();
    }
}

}  // namespace Vyr::Ui
