#pragma once

namespace platform::ui {

// Lets the events that wait run in the middle of a long job: windows repaint, timers fire, answers
// from other threads arrive, and the user's clicks and keys are taken. While a transaction is open
// on this thread the user's input waits for its end instead: a click could open a question, and the
// transaction would hold its rows, and every till waiting on them, until someone answered it. An
// InputOnlyFor that lets through only the job's own controls (its "Cancelar") lets input run there.
void processPendingEvents();

// Kept by InputOnlyFor: input is gated on this thread while one lives.
void inputGateOpened();
void inputGateClosed();

} // namespace platform::ui
