#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "shell/ListaIds.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class TContexto;

// A raw material or supply of the shop's own production (Tbl_App_Materiales).
struct TMaterial {
    qint64 Id = 0; // 0 until stored
    QString Nombre;
    QVariant Categoria; // Id of a material category, or null
    double Costo = 0;
    QString CodigoDeBarras;
    QString CodigoInterno;
    QString CampoExtra1;
    QString CampoExtra2;
    QString CampoExtra3;
};

// A statement with its bound values, for a list to read.
struct TConsultaMateriales {
    QString sql;
    platform::db::Params params;
};

// Materials, their categories and the bills of materials of products (the quantity of each
// material one unit of the product needs). Failures raise platform::db::DbError with nothing of
// the call kept; typed texts are bound and match literally.
class TMateriales {
public:
    // Stores the material and gives its Id; a new one takes it from counter 13 in the same
    // transaction.
    static qint64 Guardar(TContexto& ctx, const TMaterial& m);
    static TMaterial Leer(const QSqlRecord& r);
    // Bills of materials that use it keep their rows.
    static void Borrar(TContexto& ctx, qint64 Id);
    // The catalogue's list: every material in the order stored.
    static QList<QSqlRecord> Filas(TContexto& ctx);

    static qint64 GuardarCategoria(TContexto& ctx, qint64 Id, const QString& Categoria);
    static void BorrarCategoria(TContexto& ctx, qint64 Id);
    static TListaIds Categorias(TContexto& ctx);
    static QList<QSqlRecord> FilasCategorias(TContexto& ctx);

    // The search by name (anywhere; every material when empty) and category (0: every one),
    // by name; with the category's name as CategoriaCategorias.
    static TConsultaMateriales Buscar(platform::db::Connection& cnn, const QString& nombre, qint64 categoria);
    // The search by code: the Id when the text is a number, or the text anywhere in the barcode
    // or the internal code.
    static TConsultaMateriales BuscarCodigo(platform::db::Connection& cnn, const QString& codigo);
    // The rows of those searches.
    static QList<QSqlRecord> FilasBuscar(TContexto& ctx, const QString& nombre, qint64 categoria);
    static QList<QSqlRecord> FilasBuscarCodigo(TContexto& ctx, const QString& codigo);
    // The product as the assignment window shows it, with its family's name as NomFamilia.
    static std::optional<QSqlRecord> Producto(TContexto& ctx, qint64 producto);

    // The product's bill: Id, Material, NomMaterial, Cantidad, in the order added.
    static QList<QSqlRecord> DeProducto(TContexto& ctx, qint64 producto);
    // Adds the material with quantity 0 to an open bill and gives the row's Id; nothing (0) when
    // the bill is sealed or the material is gone.
    static qint64 AgregarAProducto(TContexto& ctx, qint64 producto, qint64 material);
    // Changes a row's quantity; false when its bill is sealed or the row is gone.
    static bool CambiarCantidad(TContexto& ctx, qint64 Id, double cantidad);
    // Removes a row of an open bill; false when sealed.
    static bool QuitarDeProducto(TContexto& ctx, qint64 Id);
    // Seals the product's bill for good.
    static void Sellar(TContexto& ctx, qint64 producto);
    static bool Sellado(platform::db::Connection& cnn, qint64 producto);

private:
    static QString Consulta();
    static QString ConsultaCategorias();
};
