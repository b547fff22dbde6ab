/*
 * Runs waiting events, leaving user input queued while a transaction is open and no gate is.
 */
#include "platform/ui/PendingEvents.h"

#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform::ui {

namespace {
// Counted, so nested gates stay in force until the last closes.
thread_local int gates = 0;
} // namespace

void processPendingEvents() {
    const bool input = gates > 0 || db::Transaction::openCount() == 0;
    QCoreApplication::processEvents(input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void inputGateOpened() {
    ++gates;
}

void inputGateClosed() {
    --gates;
}

} // namespace platform::ui
