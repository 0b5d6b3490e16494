#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/assets/BundleLoading.h"

namespace Vyr::Assets
{

/// A bundle file the system is about to load.
struct DecryptFileInfo
{
    std::string BundleName;
    std::string FileLoadPath;
    /// CRC-32 of the engine bundle inside the file.
    std::uint32_t FileLoadCRC = 0;
};

/// What a decryption service gives back: a loaded bundle, or a request that will give one, or
/// neither (the file could not be loaded).
struct DecryptResult
{
    std::shared_ptr<Engine::AssetBundle> Result;
    std::shared_ptr<AssetBundleCreateRequest> CreateRequest;
};

/// Lets the program read the bundle files it stored in its own form.
class IDecryptionServices
{
public:
    IDecryptionServices() = default;
    IDecryptionServices(const IDecryptionServices&) = delete;
    IDecryptionServices& operator=(const IDecryptionServices&) = delete;
    IDecryptionServices(IDecryptionServices&&) = delete;
    IDecryptionServices& operator=(IDecryptionServices&&) = delete;
    virtual ~IDecryptionServices() = default;

    [[nodiscard]] virtual DecryptResult LoadAssetBundle(const DecryptFileInfo& fileInfo) = 0;
    [[nodiscard]] virtual DecryptResult LoadAssetBundleAsync(const DecryptFileInfo& fileInfo) = 0;
    /// A second chance after both loads failed; empty when there is none.
    [[nodiscard]] virtual DecryptResult LoadAssetBundleFallback(const DecryptFileInfo& fileInfo) = 0;
    /// The plain bytes of a raw file.
    [[nodiscard]] virtual std::vector<std::byte> ReadFileData(const DecryptFileInfo& fileInfo) = 0;
    [[nodiscard]] virtual std::string ReadFileText(const DecryptFileInfo& fileInfo) = 0;
};

/// A bundle file the content tool is about to store.
struct EncryptFileInfo
{
    std::string BundleName;
    std::string FileLoadPath;
};

struct EncryptResult
{
    bool Encrypted = false;
    std::vector<std::byte> EncryptedData;
};

/// The build side: turns an engine bundle file into the form the package stores.
class IEncryptionServices
{
public:
    IEncryptionServices() = default;
    IEncryptionServices(const IEncryptionServices&) = delete;
    IEncryptionServices& operator=(const IEncryptionServices&) = delete;
    IEncryptionServices(IEncryptionServices&&) = delete;
    IEncryptionServices& operator=(IEncryptionServices&&) = delete;
    virtual ~IEncryptionServices() = default;

    [[nodiscard]] virtual EncryptResult Encrypt(const EncryptFileInfo& fileInfo) = 0;
};

/// A bundle that arrived over the web and is loaded from memory.
struct WebDecryptFileInfo
{
    std::string BundleName;
    std::uint32_t FileLoadCRC = 0;
    std::span<const std::byte> FileData;
};

struct WebDecryptResult
{
    std::shared_ptr<Engine::AssetBundle> Result;
};

class IWebDecryptionServices
{
public:
    IWebDecryptionServices() = default;
    IWebDecryptionServices(const IWebDecryptionServices&) = delete;
    IWebDecryptionServices& operator=(const IWebDecryptionServices&) = delete;
    IWebDecryptionServices(IWebDecryptionServices&&) = delete;
    IWebDecryptionServices& operator=(IWebDecryptionServices&&) = delete;
    virtual ~IWebDecryptionServices() = default;

    [[nodiscard]] virtual WebDecryptResult LoadAssetBundle(const WebDecryptFileInfo& fileInfo) = 0;
};

}  // namespace Vyr::Assets
