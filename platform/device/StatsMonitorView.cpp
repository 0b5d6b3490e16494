#include "platform/device/StatsMonitorView.h"

#include <chrono>

#include "core/text/Format.h"
#include "host/engine/GameObject.h"
#include "host/engine/HeadlessEngine.h"
#include "host/engine/Profiler.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

constexpr float RefreshPeriod = 1.0F;
constexpr double Kilo = 1024.0;

}  // namespace

StatsMonitorView::StatsMonitorView() : units{"B", "KB", "MB", "GB", "TB"} {}

void StatsMonitorView::Update()
{
    const float now = std::chrono::duration<float>(Owner().Host().RealtimeSinceStartup()).count();
    if (now - lastTime <= RefreshPeriod)
    {
        return;
    }
    data.clear();
    ProfilerInformation(data);
    stringBuilder.clear();
    for (const auto& [label, value] : data)
    {
        stringBuilder += label;
        stringBuilder += ':';
        stringBuilder += value;
        stringBuilder += '\n';
    }
    if (memoryText)
    {
        memoryText->SetText(stringBuilder);
    }
    lastTime = now;
}

void StatsMonitorView::ProfilerInformation(std::vector<std::pair<std::string, std::string>>& figures) const
{
    const Engine::MemoryReadings memory = Engine::Profiler::Readings();
    figures.emplace_back("Total Reserved Memory", GetByteSizeText(memory.TotalReservedMemory));
    figures.emplace_back("Total Allocated Memory", GetByteSizeText(memory.TotalAllocatedMemory));
    figures.emplace_back("Mono Heap Size", GetByteSizeText(memory.MonoHeapSize));
    figures.emplace_back("Mono Used Size", GetByteSizeText(memory.MonoUsedSize));
    figures.emplace_back("Pss Size", std::to_string(SdkManager::Instance().GetUsedPssMemory()));
    figures.emplace_back("Used Heap Size", GetByteSizeText(memory.UsedHeapSize));
    figures.emplace_back("Temp Allocator Size", GetByteSizeText(memory.TempAllocatorSize));
    figures.emplace_back("Total Unused Reserved Memory", GetByteSizeText(memory.TotalUnusedReservedMemory));
    figures.emplace_back("Allocated Memory For Graphics Driver",
                         GetByteSizeText(memory.AllocatedMemoryForGraphicsDriver));
}

std::string StatsMonitorView::GetByteSizeText(std::int64_t size) const
{
    auto value = static_cast<double>(size);
    std::size_t index = 0;
    // Past the last unit the count goes on in TB ("2048.00 TB").
    while (value >= Kilo && index + 1 < units.size())
    {
        value /= Kilo;
        ++index;
    }
    return Format("{0:F2} {1}", value, units[index]);
}

}  // namespace Vyr::Client
