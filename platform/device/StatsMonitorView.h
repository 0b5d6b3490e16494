#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/engine/ScriptComponent.h"
#include "host/ui/TextField.h"

namespace Vyr::Client
{

/// A scene component that shows the process's memory figures on a text, refreshed at most once
/// a second of real time: the engine profiler's figures in B/KB/MB/GB/TB with two decimals, and
/// the proportional set size the platform SDK reports (bare, in its own unit).
class StatsMonitorView final : public Engine::ScriptComponent
{
public:
    StatsMonitorView();

    /// The text that shows the figures; the scene sets it.
    std::shared_ptr<Ui::TextField> memoryText;

protected:
    void Update() override;

private:
    void ProfilerInformation(std::vector<std::pair<std::string, std::string>>& figures) const;
    [[nodiscard]] std::string GetByteSizeText(std::int64_t size) const;

    std::vector<std::string> units;
    /// The figures of the latest refresh, by label, in order.
    std::vector<std::pair<std::string, std::string>> data;
    std::string stringBuilder;
    /// Real time since application start, in seconds, of the latest refresh.
    float lastTime = 0;
};

}  // namespace Vyr::Client
