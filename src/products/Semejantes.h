#pragma once

#include "platform/db/Connection.h"
#include "shell/ListaIds.h"

#include <QList>
#include <QString>
#include <optional>

class TContexto;

// The years a typed span stands for: "2000-2005" gives "2000,2001,…,2005"; a last year "0000"
// means fifty years after the first, and a last year before the first gives "". Nothing
// (refused) unless the text is 4 digits, one separator and 4 digits, or when the years would not
// fit their column.
std::optional<QString> AnosDesplegados(const QString& anos);

// A vehicle a product fits, as its page lists it.
struct TSemejante {
    qint64 Id = 0;
    QString Marcanom;
    QString Modelonom;
    QString MotorNom;
    QString Ano;
};

// What a new fitment names; a brand, model or engine not chosen is stored empty.
struct TNuevoSemejante {
    qint64 Producto = 0;
    std::optional<qint64> Marca;
    std::optional<qint64> Modelo;
    std::optional<qint64> Motor;
    QString Ano; // the years as typed
};

// The vehicles auto parts fit (TblCat_Semejantes) and the brand, model and engine lists they are
// chosen from. Failures raise platform::db::DbError with nothing of the call kept.
class TSemejantes {
public:
    static const QString& MensajeAnos();

    static TListaIds Marcas(TContexto& ctx);
    static TListaIds Modelos(TContexto& ctx, qint64 marca);
    static TListaIds Motores(TContexto& ctx, qint64 modelo);

    // The product's fitments, in the order they were added.
    static QList<TSemejante> Lista(TContexto& ctx, qint64 producto);
    // Stores the fitment with its years spelled out and gives its Id; nothing (and nothing
    // written) when the years are refused.
    static std::optional<qint64> Agregar(TContexto& ctx, const TNuevoSemejante& s);
    // Deletes the fitment `id`; false when it was gone.
    static bool Borrar(TContexto& ctx, qint64 id);
};
