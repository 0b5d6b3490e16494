#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/ILog.h"

namespace Vyr::Testing
{

/// A log sink that keeps every entry it is handed, with the operation that received it.
class RecordingLog final : public ILog
{
public:
    struct Entry
    {
        std::string Operation;  // "Trace", "Debug", ..., "Error(args)"
        std::string Text;
    };

    void Trace(std::string_view message) override { Add("Trace", message); }
    void Warning(std::string_view message) override { Add("Warning", message); }
    void Info(std::string_view message) override { Add("Info", message); }
    void Debug(std::string_view message) override { Add("Debug", message); }
    void Error(std::string_view message) override { Add("Error", message); }
    void Fatal(std::string_view message) override { Add("Fatal", message); }
    void Trace(std::string_view message, FormatArgs args) override
    {
        Add("Trace(args)", FormatList(message, args));
    }
    void Warning(std::string_view message, FormatArgs args) override
    {
        Add("Warning(args)", FormatList(message, args));
    }
    void Info(std::string_view message, FormatArgs args) override
    {
        Add("Info(args)", FormatList(message, args));
    }
    void Debug(std::string_view message, FormatArgs args) override
    {
        Add("Debug(args)", FormatList(message, args));
    }
    void Error(std::string_view message, FormatArgs args) override
    {
        Add("Error(args)", FormatList(message, args));
    }

    [[nodiscard]] std::vector<Entry> Entries() const
    {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

    /// The first line of each entry `operation` ("Error", "Warning", ...) received: the text
    /// without the stack that error entries carry.
    [[nodiscard]] std::vector<std::string> FirstLines(std::string_view operation) const
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> lines;
        for (const Entry& entry : entries_)
        {
            if (entry.Operation == operation)
            {
                lines.push_back(entry.Text.substr(0, entry.Text.find('\n')));
            }
        }
        return lines;
    }

private:
    void Add(std::string_view operation, std::string_view text)
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(Entry{std::string(operation), std::string(text)});
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace Vyr::Testing
