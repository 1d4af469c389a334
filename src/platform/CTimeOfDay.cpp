#include "platform/CTimeOfDay.h"

#include <ctime>

int CTimeOfDay::SecondsSinceMidnight()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return 3600 * local.tm_hour + 60 * local.tm_min + local.tm_sec;
}
