#pragma once

#include <filesystem>

namespace Vyr::Testing
{

/// The sample content tree of the repository (samples/content).
[[nodiscard]] inline std::filesystem::path SampleContentFolder()
{
    return VYR_SAMPLE_CONTENT_DIR;
}

/// Its built-in resources folder, where the UI packages are.
[[nodiscard]] inline std::filesystem::path SampleResourcesFolder()
{
    return SampleContentFolder() / "Resources";
}

}  // namespace Vyr::Testing
