#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Object.h"

namespace Vyr
{

/// One log record: a line of the local log file (error entries, start-marks, the start counter)
/// or a record posted to the log address. Its JSON keys are the field names, base fields first,
/// then those of its kind; an unset text is written as null.
class LogDesInfo : public Object
{
public:
    LogDesInfo() = default;
    LogDesInfo(const LogDesInfo&) = default;
    LogDesInfo& operator=(const LogDesInfo&) = default;
    LogDesInfo(LogDesInfo&&) = default;
    LogDesInfo& operator=(LogDesInfo&&) = default;
    ~LogDesInfo() override;

    /// Sets the text and the kind, the frame time with its calendar text (eight hours ahead of
    /// the configured zone), the package's facts when a package is registered (its configuration's
    /// when it holds one) and the device's facts. `HotCodeVer` stays as it is. Main thread only.
    void FillCommonFields(std::string text, std::string kind);

    std::int64_t Time = 0;
    std::optional<std::string> StrTime;
    std::optional<std::string> Device;
    std::int32_t CodeVer = 0;
    std::int32_t AppVer = 0;
    std::int32_t HotCodeVer = 0;
    std::optional<std::string> data;
    std::optional<std::string> GamePid;
    std::optional<std::string> Plat;
    std::optional<std::string> channe_group_id;
    std::optional<std::string> file_name;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> DeviceName;
    std::optional<std::string> OperatingSystem;
    std::optional<std::string> ProcessorType;
    bool Is64BitProcess = false;
};

/// An error entry of the log file ("ErrorCode"), or the version check's error report ("TestError").
class NetErrorLog final : public LogDesInfo
{
public:
    NetErrorLog() = default;
    NetErrorLog(const NetErrorLog&) = default;
    NetErrorLog& operator=(const NetErrorLog&) = default;
    NetErrorLog(NetErrorLog&&) = default;
    NetErrorLog& operator=(NetErrorLog&&) = default;
    ~NetErrorLog() override;
};

/// A start-mark ("PlayerEnterGameMark"): a numbered step of the start-up and its sub-step.
class EnterGameLog final : public LogDesInfo
{
public:
    EnterGameLog() = default;
    EnterGameLog(const EnterGameLog&) = default;
    EnterGameLog& operator=(const EnterGameLog&) = default;
    EnterGameLog(EnterGameLog&&) = default;
    EnterGameLog& operator=(EnterGameLog&&) = default;
    ~EnterGameLog() override;

    std::int32_t Step = 0;
    std::int32_t Step2 = 0;
};

/// The start counter ("AppStartCount"): how often the application has started on this device.
class AppStartLog final : public LogDesInfo
{
public:
    AppStartLog() = default;
    AppStartLog(const AppStartLog&) = default;
    AppStartLog& operator=(const AppStartLog&) = default;
    AppStartLog(AppStartLog&&) = default;
    AppStartLog& operator=(AppStartLog&&) = default;
    ~AppStartLog() override;

    std::int32_t AppStartCount = 0;
};

/// A record kind kept for readers of old files; nothing writes it.
class FileLogFormat final : public LogDesInfo
{
public:
    FileLogFormat() = default;
    FileLogFormat(const FileLogFormat&) = default;
    FileLogFormat& operator=(const FileLogFormat&) = default;
    FileLogFormat(FileLogFormat&&) = default;
    FileLogFormat& operator=(FileLogFormat&&) = default;
    ~FileLogFormat() override;
};

}  // namespace Vyr
