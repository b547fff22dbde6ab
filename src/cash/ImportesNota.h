#pragma once

#include <QVariant>
#include <QtGlobal>

namespace platform::db {
class Connection;
}

// What a change to a charged note (a discount, a return, a new price) leaves behind: the note's
// own sums as its lines now stand, and what its credit gives up for it.

// Writes the note's SubTotal, TotalIVA, TotalIEPS and TotalISH again from its remaining lines,
// as the sale's save stored them: an invoice and a receipt read the note by them.
void RecalculaImportesNota(platform::db::Connection& cnn, const QVariant& nota);

// What a drop of `baja` centavos in what note `nota` charged (`antes` centavos before it) takes
// off its credit, in centavos: a note invoiced alone whose credit took the invoice's total (its
// withholdings off) drops in the invoice's terms, by the part of the drop the invoice charged;
// any other credit by the drop itself.
qint64 BajaCreditoNota(platform::db::Connection& cnn, const QVariant& nota, qint64 antes, qint64 baja);
