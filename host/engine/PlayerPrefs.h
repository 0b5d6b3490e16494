#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/Application.h"

namespace Vyr::Engine
{

/// The running application's preferences store (see PreferencesStore); every call throws
/// InvalidOperationException when no application is running.
class PlayerPrefs
{
public:
    PlayerPrefs() = delete;

    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value)
    {
        Store().SetString(key, std::move(value));
    }

    [[nodiscard]] static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0)
    {
        return Store().GetInt(key, defaultValue);
    }
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0F)
    {
        return Store().GetFloat(key, defaultValue);
    }
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {})
    {
        return Store().GetString(key, defaultValue);
    }
    /// The value with the kind it was written with, or nullopt.
    [[nodiscard]] static std::optional<PreferenceValue> Find(std::string_view key)
    {
        return Store().Find(key);
    }

    [[nodiscard]] static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    /// Writes the preferences to disk now.
    static void Save() { Store().Save(); }

private:
    [[nodiscard]] static PreferencesStore& Store() { return Application::Current().Preferences(); }
};

}  // namespace Vyr::Engine
