#pragma once

namespace Vyr
{

/// Frees an OpenSSL object with its own free function, for `std::unique_ptr`:
/// `std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>`.
template <auto Free>
struct OpenSslDeleter
{
    template <typename T>
    void operator()(T* pointer) const noexcept
    {
        Free(pointer);
    }
};

}  // namespace Vyr
