/*
 * Keeps typed preferences in a sorted map and carries them to and from one checksummed file. The
 * constructor loads the file through Decode. The setters go through one shared insert path that
 * marks the store as changed, and Save encodes the whole map again only when that mark is set.
 * Once the store is built, the methods that touch the map hold the same mutex while they do. A
 * file that fails to load is renamed out of the way and the map starts empty, so construction does
 * not depend on the file being valid.
 */
#include "host/engine/PreferencesStore.h"

#include <bson/bson.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "core/compression/Crc32.h"
#include "core/errors/Exception.h"
#include "host/engine/Console.h"
#include "host/engine/FileBytes.h"
#include "runtime/time/Clock.h"

namespace fs = std::filesystem;

namespace Vyr::Engine
{

// The file: FileMagic, one BSON document of the preferences (int32, double and string
// elements, keys in byte order), then the CRC-32 of the document, little-endian. The checksum
// tells a damaged file from a valid one whose values merely look odd.
namespace
{

constexpr std::size_t kCrcSize = 4;
// An empty BSON document is a four-byte length and a closing zero byte, so the shortest valid file
// has 8 + 5 + 4 = 17 bytes.
constexpr std::size_t kSmallestDocument = 5;

// Thrown by Decode and caught in Load, so it does not leave this file. Its messages are phrased to
// fit inside the parentheses of the console error there.
class DamagedFile : public Exception
{
public:
    using Exception::Exception;
};

// Gives the BSON and checksum functions the byte type they take without copying; the result is
// valid only as long as the memory behind `bytes`.
std::span<const std::uint8_t> AsUnsigned(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Needs at least four bytes. The first is the lowest: 78 56 34 12 (hex) gives 0x12345678, whatever
// the byte order of the machine.
std::uint32_t ReadLittleEndian32(std::span<const std::byte> bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kCrcSize; ++i)
    {
        value |= std::to_integer<std::uint32_t>(bytes[i]) << (8U * i);
    }
    return value;
}

std::vector<std::byte> Encode(const std::map<std::string, PreferenceValue, std::less<>>& values)
{
    bson_t document = BSON_INITIALIZER;
    for (const auto& [key, value] : values)
    {
        // The casts to int here and for the text below cannot overflow, because CheckKey and
        // SetString refuse longer input before it reaches the map.
        const auto keyLength = static_cast<int>(key.size());
        if (const auto* number = std::get_if<std::int32_t>(&value))
        {
            bson_append_int32(&document, key.c_str(), keyLength, *number);
        }
        else if (const auto* real = std::get_if<float>(&value))
        {
            // BSON has no 32-bit float. Widening to double is exact, so the narrowing in Decode
            // gives back the same number.
            bson_append_double(&document, key.c_str(), keyLength, static_cast<double>(*real));
        }
        else
        {
            const auto& text = std::get<std::string>(value);
            // The explicit length lets a text with NUL characters inside it be written whole.
            bson_append_utf8(&document, key.c_str(), keyLength, text.data(), static_cast<int>(text.size()));
        }
    }
    const std::span<const std::uint8_t> body(bson_get_data(&document), document.len);
    std::vector<std::byte> bytes;
    bytes.reserve(PreferencesStore::FileMagic.size() + body.size() + kCrcSize);
    for (const char c : PreferencesStore::FileMagic)
    {
        bytes.push_back(static_cast<std::byte>(c));
    }
    for (const std::uint8_t b : body)
    {
        bytes.push_back(static_cast<std::byte>(b));
    }
    const std::uint32_t crc = Crc32::Compute(body);
    for (std::size_t i = 0; i < kCrcSize; ++i)
    {
        bytes.push_back(static_cast<std::byte>((crc >> (8U * i)) & 0xFFU));
    }
    // `body` points into the document's own buffer, so the document may be released only after the
    // checksum and the copy are done.
    bson_destroy(&document);
    return bytes;
}

// Checks from the outside in: size and magic, then checksum, then BSON structure, then the kind of
// each element. A failure at any step throws, so the caller gets a full map or none.
std::map<std::string, PreferenceValue, std::less<>> Decode(std::span<const std::byte> bytes)
{
    const std::size_t magic = PreferencesStore::FileMagic.size();
    // The size test must come first: it keeps memcmp inside the buffer and the subtraction below
    // from wrapping around. A 17-byte file leaves 17 - 8 - 4 = 5 bytes for the document.
    if (bytes.size() < magic + kSmallestDocument + kCrcSize ||
        std::memcmp(bytes.data(), PreferencesStore::FileMagic.data(), magic) != 0)
    {
        throw DamagedFile("it is not a preferences file");
    }
    const auto body = AsUnsigned(bytes.subspan(magic, bytes.size() - magic - kCrcSize));
    if (Crc32::Compute(body) != ReadLittleEndian32(bytes.subspan(bytes.size() - kCrcSize)))
    {
        throw DamagedFile("its checksum does not match its content");
    }
    bson_t view;
    std::size_t offset = 0;
    // The view borrows `bytes` and copies nothing, so it needs no bson_destroy. Initialisation
    // also fails when the length stored in the document differs from the size of the body.
    if (!bson_init_static(&view, body.data(), body.size()) ||
        !bson_validate(&view, BSON_VALIDATE_NONE, &offset))
    {
        throw DamagedFile("its content is not a valid document");
    }
    std::map<std::string, PreferenceValue, std::less<>> values;
    bson_iter_t element;
    bson_iter_init(&element, &view);
    while (bson_iter_next(&element))
    {
        std::string key(bson_iter_key(&element), bson_iter_key_len(&element));
        switch (bson_iter_type(&element))
        {
            case BSON_TYPE_INT32:
                // Should a key occur twice in the document, emplace keeps the first value.
                values.emplace(std::move(key), bson_iter_int32(&element));
                break;
            case BSON_TYPE_DOUBLE:
                values.emplace(std::move(key), static_cast<float>(bson_iter_double(&element)));
                break;
            case BSON_TYPE_UTF8:
            {
                std::uint32_t length = 0;
                const char* text = bson_iter_utf8(&element, &length);
                values.emplace(std::move(key), std::string(text, length));
                break;
            }
            default:
                throw DamagedFile("the value of \"" + key + "\" is of no preference kind");
        }
    }
    return values;
}

// BSON stores a key as a NUL-terminated string, so a NUL inside one would cut it short, and
// libbson takes key lengths as int.
void CheckKey(std::string_view key)
{
    if (key.find('\0') != std::string_view::npos)
    {
        throw ArgumentException("A preference key cannot hold a NUL character.");
    }
    if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        throw ArgumentException("The preference key is too long.");
    }
}

// Returns the new name, or an empty string when the rename fails. The stamp is the current Clock
// in milliseconds since its epoch: at 1500 ms "prefs" becomes "prefs.damaged-1500".
std::string SetAside(const std::string& file)
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Current().UtcNow().time_since_epoch())
            .count();
    std::string aside = file + ".damaged-" + std::to_string(stamp);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error)
    {
        return {};
    }
    return aside;
}

}  // namespace

PreferencesStore::PreferencesStore(std::string file) : file_(std::move(file))
{
    Load();
}

// Takes no lock, since only the constructor calls it and no other thread can have the store yet. A
// missing file is not an error and leaves the store empty.
void PreferencesStore::Load()
{
    std::string reason;
    try
    {
        const auto bytes = ReadFileIfExists(file_);
        if (!bytes)
        {
            return;
        }
        values_ = Decode(*bytes);
        return;
    }
    catch (const DamagedFile& damaged)
    {
        reason = damaged.Message();
    }
    catch (const std::exception& unreadable)
    {
        reason = unreadable.what();
    }
    // `changed_` stays false here, so a Save straight after a failed load writes nothing; a new
    // file appears only after a set or DeleteAll.
    values_.clear();
    const std::string aside = SetAside(file_);
    Console::LogError(
        "The preferences file " + file_ + " cannot be read (" + reason + "); " +
        (aside.empty() ? std::string("it could not be moved aside") : "it was moved to " + aside) +
        " and the preferences start empty.");
}

// The key is checked before the lock is taken, so a refused key changes nothing. An existing entry
// is replaced together with its kind: an integer set over a string leaves an integer.
void PreferencesStore::Put(std::string_view key, PreferenceValue value)
{
    CheckKey(key);
    const std::lock_guard lock(mutex_);
    if (const auto found = values_.find(key); found != values_.end())
    {
        found->second = std::move(value);
    }
    else
    {
        values_.emplace(std::string(key), std::move(value));
    }
    // Set even when the new value equals the old one, so the next Save writes the file.
    changed_ = true;
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value)
{
    Put(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string value)
{
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        throw ArgumentException("The preference value is too long.");
    }
    Put(key, std::move(value));
}

std::optional<PreferenceValue> PreferencesStore::Find(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
    {
        return std::nullopt;
    }
    // Returns a copy, which the caller can go on using after the lock is released.
    return found->second;
}

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    const auto value = Find(key);
    // The pointer refers to the local copy, not to the map. A key holding the float 1.0 gives
    // nullptr here, so GetInt with default 7 returns 7 and does not convert.
    const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto value = Find(key);
    const auto* real = value ? std::get_if<float>(&*value) : nullptr;
    return real != nullptr ? *real : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    // Looks the key up itself instead of calling Find, so the string is copied once, under the
    // lock.
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found != values_.end())
    {
        if (const auto* text = std::get_if<std::string>(&found->second))
        {
            return *text;
        }
    }
    return std::string(defaultValue);
}

bool PreferencesStore::HasKey(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void PreferencesStore::DeleteKey(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    // Deleting a key that is not set leaves `changed_` alone and so causes no write.
    if (const auto found = values_.find(key); found != values_.end())
    {
        values_.erase(found);
        changed_ = true;
    }
}

void PreferencesStore::DeleteAll()
{
    const std::lock_guard lock(mutex_);
    values_.clear();
    changed_ = true;
}

void PreferencesStore::Save()
{
    // Held through the file write, so calls from other threads wait until the disk work is over.
    const std::lock_guard lock(mutex_);
    if (!changed_)
    {
        return;
    }
    WriteFileAtomically(file_, Encode(values_));
    // Reached only when the write succeeded; after an exception the mark stays set and the next
    // Save tries again.
    changed_ = false;
}

}  // namespace Vyr::Engine
