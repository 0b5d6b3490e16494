#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Object.h"

namespace Vyr
{

class LogDesInfo;

/// How the launcher reports its progress. A start-mark is a numbered step of the start-up: it is
/// written as a record into the log file and, when the package names a GM log address, posted as
/// a step report to the GM log service with the time since the previous mark. Nothing here ever
/// raises to its caller: failures end at the engine console. Main thread only.
class FileLogHelper
{
public:
    FileLogHelper() = delete;

    /// Real time since application start, in seconds, at which the previous mark was posted; 0
    /// until the first one.
    static inline float PrevTime = 0;
    /// The application's first start time on this device (client ms), as `WriteFirstStart` read
    /// or stored it; 0 until then. Copied into every step report.
    static inline std::int64_t FirstTime = 0;

    /// One line into the current log file when the logger's sink is a file log; dropped
    /// otherwise. An empty text is refused on the console.
    static void Write(std::string_view msg);
    /// `Write` of the object's JSON text.
    static void WriteObj(const Object& obj);

    /// Fills the common fields of `desInfo` with the whole of `str` as its text and `fileName` as
    /// its kind, and returns its JSON text.
    [[nodiscard]] static std::string GetMsgObj(LogDesInfo& desInfo, std::string str, std::string fileName);

    /// The JSON text of a step report for the GM log service; "" (and a warning) when it cannot be
    /// built.
    [[nodiscard]] static std::string GetGMMsgObj(std::int32_t step, std::string pamas, std::string msg,
                                                 std::int32_t duration);

    /// Writes one start-mark (step, sub-step, text) into the log file and, when the package names
    /// a GM log address, posts it as a step report with the parameter text `pamas` and the
    /// milliseconds since the previous posted mark (0 for the first), without waiting for the post.
    static void WritePlayerEnterGameMark(std::int32_t step, std::int32_t step2, std::string msg,
                                         std::string pamas);
    static void WritePlayerEnterGameMark(std::int32_t step, std::int32_t step2, std::string msg);

    /// Counts this start in the preference "AppStartCount", reads the first start time from
    /// "FirstStartTime" (storing the frame time there on the first start), writes the start
    /// counter's record and, on the first start on this device, the start-mark 1 "新设备". A
    /// first start time that does not read as a number leaves `FirstTime` as it is and the
    /// preference untouched.
    static void WriteFirstStart();
};

}  // namespace Vyr
