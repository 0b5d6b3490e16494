#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Vyr::Testing
{

// Sets the process's time zone for one test and puts the old one back.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            previous = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;
    LocalTimeZone(LocalTimeZone&&) = delete;
    LocalTimeZone& operator=(LocalTimeZone&&) = delete;
    ~LocalTimeZone()
    {
        if (previous)
        {
            setenv("TZ", previous->c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous;
};

}  // namespace Vyr::Testing
