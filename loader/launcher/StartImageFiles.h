#pragma once

#include <string>
#include <string_view>

#include "loader/config/StartResVer.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The folder of the start window's refreshed images ("verres" in the asset-package cache
/// root): the logo "logo.png", the background "startbg.png", and the versions of both in
/// "startresver.txt". Every file there is whole or absent: images are checked before they take
/// the place of the old ones, and the version file is replaced in one step. Main thread only.
class StartImageFiles
{
public:
    StartImageFiles() = delete;

    static constexpr std::string_view VersionFile = "startresver.txt";
    static constexpr std::string_view LogoFile = "logo.png";
    static constexpr std::string_view BackgroundFile = "startbg.png";

    /// The folder, joined with "/".
    [[nodiscard]] static std::string Folder();
    /// A file of the folder.
    [[nodiscard]] static std::string PathOf(std::string_view fileName);

    /// The versions of the stored images; 0 for both without a version file. Throws the JSON
    /// helper's error for a file that does not hold the record.
    [[nodiscard]] static StartResVer ReadVersions();
    /// Replaces the version file with `versions`; throws IOException when it cannot.
    static void WriteVersions(const StartResVer& versions);

    /// Downloads `link` from the content servers into a partial file of its own (continued by a
    /// later attempt at the same file), and once it is complete and decodes as an image, puts it
    /// in place of `fileName`. False, with the reason logged, when the download fails or the
    /// file is no image; the stored image is then untouched.
    static VyrTaskT<bool> Download(std::string link, std::string fileName);
};

}  // namespace Vyr::Client
