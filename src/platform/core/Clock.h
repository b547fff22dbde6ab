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
};

} // namespace platform
