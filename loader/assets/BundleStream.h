#pragma once

#include <string>

#include "core/io/FileStream.h"

namespace Vyr::Client
{

/// A file stream over a scrambled bundle that hands out the plain bytes: every byte it reads is
/// unscrambled with the bundle key (`BundleKey`). Writing, seeking and the rest are the file
/// stream's own.
class BundleStream final : public FileStream
{
public:
    BundleStream(std::string path, FileMode mode) : FileStream(std::move(path), mode) {}
    BundleStream(std::string path, FileMode mode, FileAccess access)
        : FileStream(std::move(path), mode, access)
    {
    }

    using FileStream::Read;
    /// Reads like the file stream, then unscrambles just the bytes read; the rest of `buffer`
    /// is left as it was.
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
};

}  // namespace Vyr::Client
