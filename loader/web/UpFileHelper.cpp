#include "loader/web/UpFileHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "loader/web/UpFileResult.h"
#include "loader/web/WebRequestHelper.h"

namespace Vyr
{

namespace
{

std::vector<std::byte> ReadAllBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw IOException("Cannot read \"" + path.string() + "\"");
    }
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
    {
        throw IOException("Cannot read \"" + path.string() + "\"");
    }
    const auto* first = reinterpret_cast<const std::byte*>(chars.data());
    return {first, first + chars.size()};
}

}  // namespace

VyrTask UpFileHelper::UpFileWeb(std::string url, std::string dir)
{
    if (url.empty() || !std::filesystem::is_directory(dir))
    {
        co_return;
    }
    // Listed first: accepted files are deleted while the uploads go on.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (entry.is_regular_file())
        {
            files.push_back(entry.path());
        }
    }
    for (const auto& file : files)
    {
        const auto request = co_await Client::WebRequestHelper::PostFile(url, ReadAllBytes(file), "file",
                                                                         file.filename().string());
        if (Client::WebRequestHelper::IsSuccess(*request))
        {
            if (JsonHelper::FromJson<UpFileResult>(request->Text()).code == 200)
            {
                std::filesystem::remove(file);
            }
        }
        else
        {
            Log::Error(request->Error());
        }
    }
}

}  // namespace Vyr
