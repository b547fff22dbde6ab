#include "platform/core/Clock.h"

namespace platform {

namespace {
QDateTime& fixedNow() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    const QDateTime& fixed = fixedNow();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& at) {
    fixedNow() = at;
}

} // namespace platform
