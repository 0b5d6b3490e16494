/*
 * Turns the JSON text of the settings file into a checked `GmLogSettings`. `Parse` collects the
 * four known members, then checks presence, suffix and public key in that order, and the first
 * failure ends it through `Refuse`. `LoadPackaged` only supplies the packaged text. The
 * constructor checks nothing, so the guarantees hold for objects that come from `Parse`.
 */
#include "platform/records/GmLogSettings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/crypto/EncryptHelper.h"
#include "core/errors/Exception.h"
#include "core/serialization/BsonDocument.h"
#include "core/serialization/BsonValue.h"
#include "loader/config/AssetsBundleHelper.h"

namespace Vyr
{
namespace
{

constexpr std::string_view PublicKeyMember = "GMPublicKey";
constexpr std::string_view DevTokenMember = "GMPrivateTokendev";
constexpr std::string_view ReleaseTokenMember = "GMPrivateToken";
constexpr std::string_view KeySuffixMember = "KeySuffix";
constexpr std::size_t KeySuffixLength = 3;

// `why` ends up in the exception message, so pass only fixed phrases and member names, never a
// value read from the file.
[[noreturn]] void Refuse(std::string_view why)
{
    throw FormatException("The GM log settings are not usable: " + std::string(why));
}

}  // namespace

GmLogSettings::GmLogSettings(std::string publicKey, std::string devToken, std::string releaseToken,
                             std::string keySuffix)
    : publicKey(std::move(publicKey)),
      devToken(std::move(devToken)),
      releaseToken(std::move(releaseToken)),
      keySuffix(std::move(keySuffix))
{
}

GmLogSettings GmLogSettings::Parse(std::string_view json)
{
    BsonDocument document;
    try
    {
        document.ParseJson(json);
    }
    catch (const FormatException&)
    {
        // The parser's message may quote the text, and the text is secret.
        Refuse("the text is no JSON object.");
    }
    // The position in this array is also the index into `values` and the order of the
    // constructor's arguments, so all three must change together.
    constexpr std::array<std::string_view, 4> members = {PublicKeyMember, DevTokenMember, ReleaseTokenMember,
                                                         KeySuffixMember};
    std::array<std::optional<std::string>, 4> values;
    bson_iter_t children = document.Iterate();
    while (bson_iter_next(&children))
    {
        const std::string_view key = BsonValue::Key(children);
        const auto* member = std::find(members.begin(), members.end(), key);
        if (member == members.end())
        {
            // Unknown members are skipped, so extra entries in the file do no harm.
            continue;
        }
        // A suffix written as the bare number 123 is refused here; it has to be the text "123".
        if (BsonValue::TypeOf(children) != BSON_TYPE_UTF8)
        {
            Refuse("\"" + std::string(key) + "\" is no text.");
        }
        // The view is copied into a string of its own. When a member occurs twice, the later text
        // replaces the earlier one.
        values[static_cast<std::size_t>(member - members.begin())] =
            std::string(BsonValue::ReadStringView(children));
    }
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        if (!values[i] || values[i]->empty())
        {
            Refuse("\"" + std::string(members[i]) + "\" is missing or empty.");
        }
    }
    GmLogSettings settings(std::move(*values[0]), std::move(*values[1]), std::move(*values[2]),
                           std::move(*values[3]));
    // "123" passes; "12" fails on length and "12a" on its last character.
    if (settings.keySuffix.size() != KeySuffixLength ||
        !std::all_of(settings.keySuffix.begin(), settings.keySuffix.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
    {
        Refuse("\"KeySuffix\" is not three decimal digits.");
    }
    // The parsed key is discarded; the call only proves that the text can be read, so a bad key is
    // reported at load time and not at first use.
    try
    {
        (void)EncryptHelper::ParseAsnPublicKey(settings.publicKey);
    }
    catch (const Exception&)
    {
        Refuse("\"GMPublicKey\" is no RSA public key.");
    }
    return settings;
}

GmLogSettings GmLogSettings::LoadPackaged()
{
    return Parse(AssetsBundleHelper::LoadText(std::string(FileName)));
}

}  // namespace Vyr
