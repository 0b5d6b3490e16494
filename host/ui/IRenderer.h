#pragma once

namespace Vyr::Ui
{

class Component;

/// Shows the UI stage somewhere: the toolkit hands it the UI root once a frame.
class IRenderer
{
public:
    IRenderer() = default;
    IRenderer(const IRenderer&) = delete;
    IRenderer& operator=(const IRenderer&) = delete;
    IRenderer(IRenderer&&) = delete;
    IRenderer& operator=(IRenderer&&) = delete;
    virtual ~IRenderer() = default;

    virtual void Render(const Component& root) = 0;
};

}  // namespace Vyr::Ui
