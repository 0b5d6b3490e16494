#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Vyr::Engine
{

/// One saved preference: an integer, a float or a string.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

/// The engine's preferences: a key-value store of integers, floats and strings kept in one file.
/// The file is read when the store is made; `Save` writes every value to a temporary file,
/// flushes it to disk and renames it over the old one, so a crash leaves the old preferences or
/// the new ones, never a torn file. A file that cannot be read as preferences is reported on the
/// engine console and moved aside (its name + ".damaged-" + the time), and the store starts
/// empty; the old bytes stay on disk for whoever wants them.
///
/// A value written with one kind and read with another reads as the default, as the engine's
/// typed getters do. Safe from any thread.
class PreferencesStore
{
public:
    /// The first bytes of every preferences file.
    static constexpr std::string_view FileMagic{"VYRPREF1"};

    explicit PreferencesStore(std::string file);

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0F) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The value with its kind, or nullopt when the key is not set.
    [[nodiscard]] std::optional<PreferenceValue> Find(std::string_view key) const;

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the preferences to the file when anything changed since the last save; throws
    /// IOException when the file cannot be written (the old one then stays as it was).
    void Save();

    [[nodiscard]] const std::string& File() const noexcept { return file_; }

private:
    void Put(std::string_view key, PreferenceValue value);
    void Load();

    mutable std::mutex mutex_;
    std::string file_;
    std::map<std::string, PreferenceValue, std::less<>> values_;
    bool changed_ = false;
};

}  // namespace Vyr::Engine
