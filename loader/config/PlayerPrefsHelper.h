#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/Object.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/ParseText.h"
#include "loader/config/PlayerPrefsKeys.h"

namespace Vyr
{

/// The application's saved preferences, over the engine's store. On top of the store it keeps a
/// preferences version that wipes an installation's preferences when they are older than the
/// code (`Init`), a registry of every key written here with its kind (`GetAllKeys`, stored as
/// JSON under "Vyr.PlayerPrefsKeys"), and typed reads and writes, objects included (as JSON).
/// Only `Save()` writes the store to disk. Main thread.
class PlayerPrefsHelper
{
public:
    PlayerPrefsHelper() = delete;

    /// The store key of the preferences version.
    static constexpr std::string_view VersionKey{"PlayerPrefsVersion"};

    /// The store key of the registry: "" until `Init`, then "Vyr.PlayerPrefsKeys".
    static std::string PlayerPrefsKeysStr;
    /// The registry; null until `Init`.
    static std::unique_ptr<PlayerPrefsKeys> playerPrefsKeys;

    /// Deletes every preference when the stored version is below `version` (then stores
    /// `version`), and reads the registry back. Throws when the stored registry is not valid JSON.
    static void Init(int version);

    // Typed writes: each registers its key (throwing InvalidOperationException before `Init`),
    // then stores the value.
    static void SetString(std::string_view key, std::string value);
    static void SetInt(std::string_view key, std::int32_t value);
    /// Stored as the integer 1 or 0.
    static void SetBool(std::string_view key, bool value);
    static void SetFloat(std::string_view key, float value);
    /// Stores the text, then registers the key as a text.
    static void Save(std::string_view key, std::string dataStr);
    /// Stores the object's JSON under `key`.
    static void Save(std::string_view key, const Object& data);
    /// Stores the object's JSON under the full name of its type.
    static void Save(const Object& data);

    /// Writes the preferences to disk.
    static void Save();

    /// A typed read of `key`: the value that the matching typed write stored (SetInt for integers
    /// and booleans, SetFloat for floats), otherwise the stored text read as T — a decimal
    /// integer, a number with a '.' decimal point, "True"/"False" in any case, the text itself,
    /// or the JSON of an object. No text gives zero, false, "" or a new T. Text that is not a T
    /// throws FormatException (or the JSON helper's error).
    template <typename T>
    [[nodiscard]] static T Get(std::string_view key);
    /// The object stored under the full name of T (see `Save(const Object&)`).
    template <std::derived_from<Object> T>
    [[nodiscard]] static T Get()
    {
        return Get<T>(TypeOf<T>().FullName());
    }
    /// The object of `type` stored as JSON under `key`; a new one when there is no text.
    [[nodiscard]] static std::unique_ptr<Object> Get(std::string_view key, const TypeInfo& type);

    // The store's reads, unchanged.
    [[nodiscard]] static std::string GetString(std::string_view key)
    {
        return Engine::PlayerPrefs::GetString(key);
    }
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue)
    {
        return Engine::PlayerPrefs::GetString(key, defaultValue);
    }
    [[nodiscard]] static std::int32_t GetInt(std::string_view key)
    {
        return Engine::PlayerPrefs::GetInt(key);
    }
    [[nodiscard]] static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue)
    {
        return Engine::PlayerPrefs::GetInt(key, defaultValue);
    }
    [[nodiscard]] static float GetFloat(std::string_view key) { return Engine::PlayerPrefs::GetFloat(key); }
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue)
    {
        return Engine::PlayerPrefs::GetFloat(key, defaultValue);
    }
    [[nodiscard]] static bool HasKey(std::string_view key) { return Engine::PlayerPrefs::HasKey(key); }
    /// The stored integer is not 0.
    [[nodiscard]] static bool GetBool(std::string_view key) { return GetInt(key, 0) != 0; }
    [[nodiscard]] static bool GetBool(std::string_view key, bool defaultValue)
    {
        return GetInt(key, defaultValue ? 1 : 0) != 0;
    }

    /// The store's deletes; the registry keeps its rows.
    static void DeleteKey(std::string_view key) { Engine::PlayerPrefs::DeleteKey(key); }
    static void DeleteAll() { Engine::PlayerPrefs::DeleteAll(); }

    /// The registry itself (not a copy); null before `Init`.
    [[nodiscard]] static PlayerPrefsKeys* GetAllKeys() noexcept { return playerPrefsKeys.get(); }

    /// Kept for callers of the preferences dump; they do nothing.
    static void OutputPlayerPrefsData() {}
    static void WriteAllText(std::string_view path, std::string_view fileName, std::string_view text) {}

private:
    static void RegisterKey(std::string_view key, std::int32_t kind);
};

template <typename T>
T PlayerPrefsHelper::Get(std::string_view key)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::uint32_t>)
    {
        if (const auto stored = Engine::PlayerPrefs::Find(key))
        {
            if (const auto* number = std::get_if<std::int32_t>(&*stored))
            {
                if constexpr (std::is_same_v<T, bool>)
                {
                    return *number != 0;
                }
                else if constexpr (std::is_same_v<T, std::uint32_t>)
                {
                    if (*number >= 0)
                    {
                        return static_cast<std::uint32_t>(*number);
                    }
                }
                else
                {
                    return *number;
                }
            }
        }
    }
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    {
        if (const auto stored = Engine::PlayerPrefs::Find(key))
        {
            if (const auto* real = std::get_if<float>(&*stored))
            {
                return static_cast<T>(*real);
            }
        }
    }

    std::string text = Engine::PlayerPrefs::GetString(key);
    if constexpr (std::is_same_v<T, std::string>)
    {
        return text;
    }
    else
    {
        if (text.empty())
        {
            return T{};
        }
        if constexpr (std::is_same_v<T, bool>)
        {
            return ParseText::ParseBoolean(text);
        }
        else if constexpr (std::is_same_v<T, std::int32_t>)
        {
            return ParseText::ParseInt32(text);
        }
        else if constexpr (std::is_same_v<T, std::uint32_t>)
        {
            return ParseText::ParseUInt32(text);
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            return ParseText::ParseDouble(text);
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            return ParseText::ParseSingle(text);
        }
        else
        {
            static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                          "Get<T> reads integers, floats, booleans, strings and registered classes");
            return JsonHelper::FromJson<T>(text);
        }
    }
}

}  // namespace Vyr
