#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/ui/Element.h"

namespace Vyr::Ui
{

/// A bar that fills from 0 to its maximum (100 unless the package says otherwise).
class ProgressBar : public Element
{
public:
    static constexpr std::string_view Description = "progress bar";

    explicit ProgressBar(std::string name) : Element(ElementKind::ProgressBar, std::move(name)) {}

    /// The value as set; what is drawn stops at 0 and at the maximum.
    [[nodiscard]] double Value() const noexcept { return value_; }
    void SetValue(double value) noexcept { value_ = value; }
    [[nodiscard]] double Max() const noexcept { return max_; }
    /// Throws ArgumentOutOfRangeException unless `max` is above 0.
    void SetMax(double max);

    /// How full the bar is drawn, 0 to 100.
    [[nodiscard]] double Percent() const noexcept;

private:
    double value_ = 0.0;
    double max_ = 100.0;
};

}  // namespace Vyr::Ui
