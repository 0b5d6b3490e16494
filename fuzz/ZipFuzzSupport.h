// What the zip fuzz targets share: a private folder to extract into that tells when anything
// lands outside the target, and a reader of fuzz input as a recipe of hand-made entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The fuzz build links the modules only, so the test suite's archive writer comes in as source.
#include "tests/support/RawZipWriter.cpp"  // NOLINT(bugprone-suspicious-include)

namespace Vyr::Fuzz
{

namespace fs = std::filesystem;

// The target sits two levels inside a private folder, so anything written beside it shows.
struct Sandbox
{
    Sandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "vyr-unzip-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            std::abort();
        }
        Root = pattern;
        Target = Root / "a" / "target";
    }

    ~Sandbox()
    {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    Sandbox(Sandbox&&) = delete;
    Sandbox& operator=(Sandbox&&) = delete;

    void CheckNothingEscaped() const
    {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(Root, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
        {
            const fs::path relative = it->path().lexically_relative(Root);
            const bool inside =
                relative == "a" || relative == "a/target" || relative.string().rfind("a/target/", 0) == 0;
            if (!inside || it->is_symlink())
            {
                std::abort();
            }
        }
    }

    fs::path Root;
    fs::path Target;
};

// Reads the input as a recipe of entries, so the fuzzer spends its time on names, flags and
// sizes instead of rediscovering the zip layout: per entry a name length and name, a flag byte
// (deflate, lying size, Unix symbolic link), a data length and data, and a declared size.
[[nodiscard]] inline std::vector<std::uint8_t> ArchiveFromRecipe(std::span<const std::uint8_t> recipe)
{
    std::size_t at = 0;
    const auto take = [&](std::size_t count)
    {
        const std::size_t n = std::min(count, recipe.size() - at);
        const auto first = recipe.begin() + static_cast<std::ptrdiff_t>(at);
        at += n;
        return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(n));
    };
    std::vector<Vyr::Testing::RawZipEntry> entries;
    while (at < recipe.size() && entries.size() < 8)
    {
        Vyr::Testing::RawZipEntry entry;
        const std::vector<std::uint8_t> name = take(take(1).at(0));
        entry.Name.assign(name.begin(), name.end());
        const std::vector<std::uint8_t> flags = take(1);
        const std::uint8_t flag = flags.empty() ? 0 : flags[0];
        const std::vector<std::uint8_t> length = take(2);
        const std::size_t dataLength = length.size() == 2 ? (length[0] | (length[1] << 8U)) : 0;
        entry.Data = take(dataLength);
        entry.Deflate = (flag & 1U) != 0;
        if ((flag & 2U) != 0)
        {
            const std::vector<std::uint8_t> declared = take(4);
            std::uint32_t size = 0;
            for (const std::uint8_t b : declared)
            {
                size = (size << 8U) | b;
            }
            entry.DeclaredSize = size;
        }
        if ((flag & 4U) != 0)
        {
            entry.HostSystem = 3;
            entry.ExternalAttributes = 0120777U << 16U;
        }
        entries.push_back(std::move(entry));
    }
    return Vyr::Testing::BuildRawZip(entries);
}

}  // namespace Vyr::Fuzz
