#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace platform {

// The one source of "now" and "today"; tests replace it to pin the date.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes the clock at `at`; an invalid date time returns it to the system clock.
    static void set(const QDateTime& at);
    // Has the C library load the system's time zone once for the process. While TZ is unset it looks
    // at the zone's file again on every local time it converts, which a day's figures or a sale do
    // by the hundred. The zone stays the system's; a change of it is seen from the next start. Does
    // nothing where TZ is set or the system keeps no such file.
    static void keepSystemZoneLoaded();
};

} // namespace platform
