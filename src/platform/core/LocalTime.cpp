/*
 * Builds the local date-time number from the system clock. The local calendar date becomes a day
 * count through the Julian day number, and the local time of day, milliseconds included, becomes
 * the fraction.
 */
#include "platform/core/LocalTime.h"

#include <chrono>
#include <ctime>

double LocalNowDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // Days from 30 December 1899 to the local date, by the civil calendar.
    const int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    // 2415019 is what the formula above gives for 30 December 1899, so that date counts as day 0.
    // For example, 31 December 1899 at 18:00 gives 1 + 64800 / 86400 = 1.75.
    const double days = static_cast<double>(jdn - 2415019);
    const double seconds =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
    return days + seconds / 86400.0;
}
