#pragma once

#include <QString>

// Whether a typed text is a whole number: an optional leading minus and at least one digit,
// nothing else (no blanks, separators or "+").
bool IsStrANumber(const QString& s);
