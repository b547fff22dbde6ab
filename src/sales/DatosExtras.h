#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class TContexto;
struct TVentaGuardada;

// The extra fields a shop asks for on a sale note: one row, edited in place.
struct TDefinicionDatosExtras {
    static constexpr int kMaxCampos = 25;
    qint64 Id = 0;
    bool MostrarSiempre = false;
    int CantidadAMostrar = 1; // 1 to 25
    QStringList Campos;       // the 25 field names
};

TDefinicionDatosExtras LeerDefinicionDatosExtras(TContexto& ctx);
void GuardarDefinicionDatosExtras(TContexto& ctx, const TDefinicionDatosExtras& d);

// An earlier value of field `campo` (1 to 25) that starts with `texto`, offered while typing.
std::optional<QString> SugerenciaDatoExtra(TContexto& ctx, int campo, const QString& texto);

// Writes the captured values of a saved note in one transaction: one row per product that asked
// for them (its name and quantity), or one row without product for the whole sale. `valores`
// holds up to 25 texts; the missing ones are stored empty.
void GuardarDatosExtras(TContexto& ctx, const TVentaGuardada& venta, const QStringList& valores);

// The note's captured data as (field name, value) of the fields in use.
QList<QPair<QString, QString>> DatosExtrasDeNota(TContexto& ctx, int nota);

// One free line of data kept for a customer.
struct TDatoExtraCliente {
    qint64 Id = 0; // 0 until stored
    QString Campo, Dato;
};
QList<TDatoExtraCliente> DatosExtrasCliente(TContexto& ctx, int cliente);
// Inserts (Id 0, the new Id is set) or updates the line, always under `cliente`.
void GuardarDatoExtraCliente(TContexto& ctx, int cliente, TDatoExtraCliente& dato);
void BorrarDatoExtraCliente(TContexto& ctx, qint64 id);
