#pragma once

#include <QList>
#include <QString>

// A choice of an invoice's options: the code the invoice carries and the text the user reads.
struct TOpcionClave {
    QString Clave;
    QString Texto;
};
using TListaClaves = QList<TOpcionClave>;

// The uses of the CFDI an invoice can be given.
const TListaClaves& UsosCFDIFactura();
// The period and the months a global invoice covers.
const TListaClaves& PeriodicidadesGlobal();
const TListaClaves& MesesGlobal();

// The text of `clave`; `clave` itself when the list does not hold it.
QString TextoDeClave(const TListaClaves& lista, const QString& clave);
// The code whose text is exactly `texto` (a customer's stored use); empty when none is.
QString ClaveDeTexto(const TListaClaves& lista, const QString& texto);

// The use a customer's stored text stands for: "G03" when it holds none, empty when its text is
// not on the list.
QString UsoCFDIDeCliente(const QString& usoGuardado);
