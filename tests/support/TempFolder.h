#pragma once

#include <filesystem>
#include <string>

namespace Vyr::Testing
{

/// A fresh folder under the system's temporary folder, removed with everything in it when
/// the object goes away.
class TempFolder
{
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }
    /// The path of `relative` inside the folder, as text.
    [[nodiscard]] std::string operator/(const std::string& relative) const
    {
        return (path_ / relative).string();
    }

private:
    std::filesystem::path path_;
};

/// Writes `content` as the whole file, creating its folders.
void WriteTextFile(const std::filesystem::path& path, const std::string& content);
[[nodiscard]] std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace Vyr::Testing
