#include "loader/config/PlayerPrefsHelper.h"

#include <algorithm>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr
{

std::string PlayerPrefsHelper::PlayerPrefsKeysStr;
std::unique_ptr<PlayerPrefsKeys> PlayerPrefsHelper::playerPrefsKeys;

void PlayerPrefsHelper::Init(int version)
{
    if (Engine::PlayerPrefs::GetInt(VersionKey, 0) < version)
    {
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::SetInt(VersionKey, version);
    }
    PlayerPrefsKeysStr = std::string(TypeOf<PlayerPrefsKeys>().FullName());
    if (Engine::PlayerPrefs::GetString(PlayerPrefsKeysStr).empty())
    {
        playerPrefsKeys = std::make_unique<PlayerPrefsKeys>();
    }
    else
    {
        playerPrefsKeys = std::make_unique<PlayerPrefsKeys>(Get<PlayerPrefsKeys>());
    }
}

void PlayerPrefsHelper::RegisterKey(std::string_view key, std::int32_t kind)
{
    if (playerPrefsKeys == nullptr)
    {
        throw InvalidOperationException("PlayerPrefsHelper.Init has not run: there is no key registry yet");
    }
    auto& keys = playerPrefsKeys->Keys;
    if (std::none_of(keys.begin(), keys.end(),
                     [key](const PlayerPrefsInfo& info) { return info.Key == key; }))
    {
        keys.emplace_back(std::string(key), kind);
    }
    Engine::PlayerPrefs::SetString(PlayerPrefsKeysStr, JsonHelper::ToJson(*playerPrefsKeys));
}

void PlayerPrefsHelper::SetString(std::string_view key, std::string value)
{
    RegisterKey(key, PlayerPrefsInfo::TextKind);
    Engine::PlayerPrefs::SetString(key, std::move(value));
}

void PlayerPrefsHelper::SetInt(std::string_view key, std::int32_t value)
{
    RegisterKey(key, PlayerPrefsInfo::IntegerKind);
    Engine::PlayerPrefs::SetInt(key, value);
}

void PlayerPrefsHelper::SetBool(std::string_view key, bool value)
{
    RegisterKey(key, PlayerPrefsInfo::IntegerKind);
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

void PlayerPrefsHelper::SetFloat(std::string_view key, float value)
{
    RegisterKey(key, PlayerPrefsInfo::FloatKind);
    Engine::PlayerPrefs::SetFloat(key, value);
}

void PlayerPrefsHelper::Save(std::string_view key, std::string dataStr)
{
    Engine::PlayerPrefs::SetString(key, std::move(dataStr));
    RegisterKey(key, PlayerPrefsInfo::TextKind);
}

void PlayerPrefsHelper::Save(std::string_view key, const Object& data)
{
    Save(key, JsonHelper::ToJson(data));
}

void PlayerPrefsHelper::Save(const Object& data)
{
    Save(TypeOf(data).FullName(), JsonHelper::ToJson(data));
}

void PlayerPrefsHelper::Save()
{
    Engine::PlayerPrefs::Save();
}

std::unique_ptr<Object> PlayerPrefsHelper::Get(std::string_view key, const TypeInfo& type)
{
    const std::string text = Engine::PlayerPrefs::GetString(key);
    if (text.empty())
    {
        return type.CreateInstance();
    }
    return JsonHelper::FromJson(type, text);
}

}  // namespace Vyr
