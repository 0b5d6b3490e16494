// JSON of the remote version description through the registry, against libbson converting the
// same document to and from JSON (the floor: our mapping should add at most half of it), and a
// Protocol Buffers round trip of a 20-field record against hand-written wire code for it.

#include <benchmark/benchmark.h>
#include <bson/bson.h>

#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ProtobufHelper.h"
#include "core/serialization/ValueCodec.h"
#include "loader/config/RemoteVersionInfo.h"

namespace Vyr::Bench
{

/// A data row of the size configuration tables have.
class Row20 : public Object
{
public:
    // The twenty fields cover the four wire types the hand-written code below handles: varint for
    // integers and bools, fixed64 for Rate, fixed32 for Scale and length-delimited for strings.
    // Items and Tags add repeated fields.
    std::int32_t Id = 0;
    std::int32_t Level = 0;
    std::int32_t Count = 0;
    std::int32_t Weight = 0;
    std::int64_t Time = 0;
    std::int64_t Owner = 0;
    std::uint32_t Flags = 0;
    bool Enabled = false;
    bool Hidden = false;
    double Rate = 0;
    float Scale = 0;
    std::string Name;
    std::string Icon;
    std::string Text;
    std::string Key;
    std::vector<std::int32_t> Items;
    std::vector<std::string> Tags;
    std::int32_t Group = 0;
    std::int32_t Order = 0;
    std::int64_t Version = 0;
};

}  // namespace Vyr::Bench

VYR_DEFINE_ASSEMBLY("Vyr.Bench")

VYR_REGISTER_TYPE(Vyr::Bench::Row20, "Vyr.Bench.Row20")
{
    type.Base<Vyr::Object>();
    // These numbers are also the field numbers that ProtobufRoundTripByHand writes as literals.
    // Renumbering or adding a field means changing both places, or the two benchmarks no longer
    // handle the same bytes.
    VYR_FIELD(Id, 1);
    VYR_FIELD(Level, 2);
    VYR_FIELD(Count, 3);
    VYR_FIELD(Weight, 4);
    VYR_FIELD(Time, 5);
    VYR_FIELD(Owner, 6);
    VYR_FIELD(Flags, 7);
    VYR_FIELD(Enabled, 8);
    VYR_FIELD(Hidden, 9);
    VYR_FIELD(Rate, 10);
    VYR_FIELD(Scale, 11);
    VYR_FIELD(Name, 12);
    VYR_FIELD(Icon, 13);
    VYR_FIELD(Text, 14);
    VYR_FIELD(Key, 15);
    VYR_FIELD(Items, 16);
    VYR_FIELD(Tags, 17);
    VYR_FIELD(Group, 18);
    VYR_FIELD(Order, 19);
    VYR_FIELD(Version, 20);
}

namespace
{

using Vyr::Client::RemoteVersionInfo;

// The raw string ends at the first closing parenthesis followed by a double quote, so no value in
// it may contain that pair. IExpand2 is 4102444800000, past the range of a 32-bit integer, and the
// IcpDes values are not ASCII.
constexpr std::string_view DescriptionText = R"({
  "PackageUrl": "https://store.example/app", "ResetCDNUrls": ["https://n1.example/", "https://n2.example/"],
  "ResCDNUrls": ["https://r1.example/", "https://r2.example/"], "ResUrl": "https://res.example/",
  "BuildinFilesResUrl": "https://bf.example/", "ZipResUrl": "https://zip.example/", "BulletinUrl": "https://b.example/",
  "RouterUrl": "https://router.example/", "RouterSheHeUrl": null, "ServerListUrl": "https://s1.example/",
  "ServerListUrl2": "https://s2.example/", "LogoPrefix": "https://logo.example/", "LogoVerUrl": "https://logo.example/v",
  "ActivityConfigCdnUrl": "https://act.example/", "ResVerUrl": "https://res.example/ver", "ResVer": 15,
  "ZipResMinVer": 10, "ZipResMaxVer": 15, "InitPackages": ["BasePackage", "Extra", "Audio"],
  "UpdatePackages": ["BasePackage", "Extra"], "ConfigPackages": "Config",
  "PackagesTagInfos": [{"Package": "BasePackage", "Tags": ["ui", "audio", "fx"]}, {"Package": "Extra", "Tags": ["a"]}],
  "ResetRemoteVersions": [{"MinVer": 100, "MaxVer": 110, "Url": "https://old.example/ver.json"},
                          {"MinVer": 111, "MaxVer": 120, "Url": "https://mid.example/ver.json"}],
  "MaxCodeIsTip": true, "MaxCodeVersion": 250, "MaxCodeVersionMSG": "A new version {0} -> {1} is available",
  "MinCodeVersion": 200, "MinCodeVersionMSG": "Please update {0} to {1}", "ForceCodeVersion": [201, 202, 203],
  "UserAgreementUrl": "https://u.example/", "PrivacyAgreementUrl": "https://p.example/", "IcpUrl": "https://i.example/",
  "IcpDes1": "备案一", "IcpDes2": "备案二", "IcpDes3": "备案三", "IExpand1": 1, "IExpand2": 4102444800000,
  "IExpand3": -1, "Expand1": "e1", "Expand2": null, "Expand3": "", "Expand4": "e4", "Expand5": "e5"
})";

const RemoteVersionInfo& Description()
{
    // Parsed on the first call and kept until the process exits; callers share one object by
    // reference.
    static const auto info = Vyr::JsonHelper::FromJson<RemoteVersionInfo>(DescriptionText);
    return info;
}

const std::string& DescriptionJson()
{
    // The text is what our own writer makes of the parsed object, not DescriptionText itself, so
    // FromJson, FromJsonFloor and the document of ToJsonFloor all start from the same string.
    static const auto json = Vyr::JsonHelper::ToJson(Description());
    return json;
}

void ToJson(benchmark::State& state)
{
    // Taken before the loop, so the parse done by a first call stays out of the measured time.
    const auto& info = Description();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Vyr::JsonHelper::ToJson(info));
    }
}
BENCHMARK(ToJson);

void ToJsonFloor(benchmark::State& state)
{
    // The same document, built once: only libbson's writer and the copy into a std::string.
    bson_t document;
    bson_error_t error;
    // The length is passed as a signed type because libbson takes -1 to mean text that ends at its
    // NUL.
    bson_init_from_json(&document, DescriptionJson().data(), static_cast<ssize_t>(DescriptionJson().size()),
                        &error);
    for (auto _ : state)
    {
        std::size_t length = 0;
        // libbson allocates this text on each call and hands it to the caller, so it must be
        // released with bson_free within the same iteration or memory grows with the iteration
        // count.
        char* text = bson_as_relaxed_extended_json(&document, &length);
        benchmark::DoNotOptimize(std::string(text, length));
        bson_free(text);
    }
    // Released only after the loop, because every iteration writes out this same document.
    bson_destroy(&document);
}
BENCHMARK(ToJsonFloor);

void FromJson(benchmark::State& state)
{
    const auto& json = DescriptionJson();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Vyr::JsonHelper::FromJson<RemoteVersionInfo>(json));
    }
}
BENCHMARK(FromJson);

void FromJsonFloor(benchmark::State& state)
{
    const auto& json = DescriptionJson();
    for (auto _ : state)
    {
        // The document is set up and destroyed inside the loop, so the floor pays for its memory
        // on each pass, just as FromJson pays for creating and destroying its result.
        bson_t document;
        bson_error_t error;
        benchmark::DoNotOptimize(
            bson_init_from_json(&document, json.data(), static_cast<ssize_t>(json.size()), &error));
        bson_destroy(&document);
    }
}
BENCHMARK(FromJsonFloor);

// Fills the record with values of different encoded size. As varints, Id 1001 takes 2 bytes, Flags
// with its top bit set takes 5, Time takes 6, Owner, which is 2 to the power 56, takes 9, and the
// negative Weight takes 10. Hidden keeps its default, false.
Vyr::Bench::Row20 MakeRow()
{
    Vyr::Bench::Row20 row;
    row.Id = 1001;
    row.Level = 12;
    row.Count = 3;
    row.Weight = -40;
    row.Time = 1767225600000;
    row.Owner = 72057594037927936;
    row.Flags = 0x8000'0001U;
    row.Enabled = true;
    row.Rate = 0.25;
    row.Scale = 1.5F;
    row.Name = "Sword of the North";
    row.Icon = "icons/sword_01";
    row.Text = "A blade forged in the far north, light and sharp.";
    row.Key = "item.sword.north";
    row.Items = {1, 2, 3, 5, 8, 13};
    row.Tags = {"weapon", "rare"};
    row.Group = 4;
    row.Order = 9;
    row.Version = 3;
    return row;
}

void ProtobufRoundTrip(benchmark::State& state)
{
    const auto row = MakeRow();
    // Looked up once outside the loop, so the timing holds the round trip without this call.
    const auto& type = Vyr::TypeOf<Vyr::Bench::Row20>();
    for (auto _ : state)
    {
        const auto bytes = Vyr::ProtobufHelper::Serialize(row);
        benchmark::DoNotOptimize(
            Vyr::ProtobufHelper::Deserialize(type, bytes, 0, static_cast<int>(bytes.size())));
    }
}
BENCHMARK(ProtobufRoundTrip);

/// The same bytes written and read by code that knows the record: no registry, no lock.
void ProtobufRoundTripByHand(benchmark::State& state)
{
    using Vyr::WireFormat;
    const auto row = MakeRow();
    for (auto _ : state)
    {
        std::string bytes;
        {
            // The stream and the writer live in a block of their own so that both are destroyed
            // before bytes is read. StringOutputStream grows the string ahead of the data, and its
            // size is right only when the unused tail has been given back.
            google::protobuf::io::StringOutputStream output(&bytes);
            Vyr::ProtoWriter w(&output);
            // A tag is the field number shifted left by 3 plus the wire type, itself written as a
            // varint. Field 1 gives 8, one byte; field 16 gives 128, which already needs two.
            const auto varint = [&w](int number, std::uint64_t value)
            {
                w.WriteTag(WireFormat::MakeTag(number, WireFormat::WIRETYPE_VARINT));
                w.WriteVarint64(value);
            };
            // The length prefix counts bytes, not characters. The tag "rare" in field 17 becomes
            // 138 (two bytes), then 4, then the four letters.
            const auto text = [&w](int number, const std::string& value)
            {
                w.WriteTag(WireFormat::MakeTag(number, WireFormat::WIRETYPE_LENGTH_DELIMITED));
                w.WriteVarint32(static_cast<std::uint32_t>(value.size()));
                w.WriteString(value);
            };
            varint(1, static_cast<std::uint64_t>(row.Id));
            varint(2, static_cast<std::uint64_t>(row.Level));
            varint(3, static_cast<std::uint64_t>(row.Count));
            // A negative 32-bit value is sign-extended to 64 bits, as Protocol Buffers requires
            // for int32: -40 becomes 0xFFFFFFFFFFFFFFD8 and takes ten bytes.
            varint(4, static_cast<std::uint64_t>(static_cast<std::int64_t>(row.Weight)));
            varint(5, static_cast<std::uint64_t>(row.Time));
            varint(6, static_cast<std::uint64_t>(row.Owner));
            // Flags is unsigned, so it widens with zeros and its set top bit does not spread.
            varint(7, row.Flags);
            varint(8, row.Enabled ? 1 : 0);
            // A false bool is written out too: Hidden costs two bytes, the tag 72 and a 0.
            varint(9, row.Hidden ? 1 : 0);
            w.WriteTag(WireFormat::MakeTag(10, WireFormat::WIRETYPE_FIXED64));
            w.WriteLittleEndian64(WireFormat::EncodeDouble(row.Rate));
            w.WriteTag(WireFormat::MakeTag(11, WireFormat::WIRETYPE_FIXED32));
            w.WriteLittleEndian32(WireFormat::EncodeFloat(row.Scale));
            text(12, row.Name);
            text(13, row.Icon);
            text(14, row.Text);
            text(15, row.Key);
            // The list is written unpacked, one tag per element, so the six items take 6 × 3 = 18
            // bytes. The reader below depends on this, since it appends one element for each tag
            // it meets.
            for (const auto item : row.Items)
            {
                varint(16, static_cast<std::uint64_t>(item));
            }
            for (const auto& tag : row.Tags)
            {
                text(17, tag);
            }
            varint(18, static_cast<std::uint64_t>(row.Group));
            varint(19, static_cast<std::uint64_t>(row.Order));
            varint(20, static_cast<std::uint64_t>(row.Version));
        }
        Vyr::Bench::Row20 read;
        Vyr::ProtoReader r(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           static_cast<int>(bytes.size()));
        // ReadTag returns 0 at the end of the input, which ends the loop; no real tag is 0,
        // because field numbers start at 1.
        while (const auto tag = r.ReadTag())
        {
            // Both holders start afresh for each field, so nothing carries over from the field
            // before. The first switch fills one of them by wire type, the second stores it by
            // field number.
            std::uint64_t value = 0;
            std::string textValue;
            switch (WireFormat::GetTagWireType(tag))
            {
                case WireFormat::WIRETYPE_VARINT:
                    r.ReadVarint64(&value);
                    break;
                case WireFormat::WIRETYPE_FIXED64:
                    r.ReadLittleEndian64(&value);
                    break;
                case WireFormat::WIRETYPE_FIXED32:
                {
                    // The 32-bit read needs a 32-bit target; the bits are then widened into value.
                    std::uint32_t small = 0;
                    r.ReadLittleEndian32(&small);
                    value = small;
                    break;
                }
                // The writer above uses four wire types, so what arrives here is length-delimited:
                // a byte count, then that many bytes.
                default:
                {
                    std::uint32_t length = 0;
                    r.ReadVarint32(&length);
                    r.ReadString(&textValue, static_cast<int>(length));
                }
            }
            switch (WireFormat::GetTagFieldNumber(tag))
            {
                case 1:
                    read.Id = static_cast<std::int32_t>(value);
                    break;
                case 5:
                    read.Time = static_cast<std::int64_t>(value);
                    break;
                case 10:
                    read.Rate = WireFormat::DecodeDouble(value);
                    break;
                case 12:
                    read.Name = std::move(textValue);
                    break;
                case 16:
                    read.Items.push_back(static_cast<std::int32_t>(value));
                    break;
                case 17:
                    read.Tags.push_back(std::move(textValue));
                    break;
                // Numbers without a case of their own land here and overwrite Version. Field 20 is
                // written last, so Version ends as 3, the value in the row.
                default:
                    read.Version = static_cast<std::int64_t>(value);
                    break;
            }
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(ProtobufRoundTripByHand);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    using Vyr::Bench::AtMost;
    // A row holds a label, the benchmark above the line and the one below it, spelled as
    // registered; renaming a function means renaming it here. AtMost(1.5) accepts 150 ns against a
    // floor of 100 ns. The Protocol Buffers row sets no bound.
    Vyr::Bench::RatioReporter reporter({
        {"ToJson / ToJsonFloor", "ToJson", "ToJsonFloor", AtMost(1.5)},
        {"FromJson / FromJsonFloor", "FromJson", "FromJsonFloor", AtMost(1.5)},
        {"ProtobufRoundTrip / ProtobufRoundTripByHand", "ProtobufRoundTrip", "ProtobufRoundTripByHand"},
    });
    // The reporter is handed the results during the run, so the ratios can be printed only after
    // it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("our time / floor time; below 1 means we are faster");
    benchmark::Shutdown();
    return 0;
}
