#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

// Barcode and price labels: the queue of products to label (shared by the company's
// workstations), and the label rows of one run, kept apart from every other run by its key.

// A product as the label window finds it: its columns plus FamNom and ProvNom.
struct TProductoEtiqueta {
    qint64 Id = 0;
    QString Nombre, FamNom, ProvNom, CodigoDeBarras, CodigoProveedor;
};

// A product by Id (when the text is a whole number) or by barcode (the text as typed, so wildcards
// the user typed work as in LIKE); the first match, or nothing.
std::optional<TProductoEtiqueta> BuscaProductoEtiqueta(TContexto& ctx, const QString& texto);
// Every product of a family, or of a supplier, inactive ones included, by Id.
std::vector<TProductoEtiqueta> ProductosDeFamilia(TContexto& ctx, qint64 familia);
std::vector<TProductoEtiqueta> ProductosDeProveedor(TContexto& ctx, qint64 proveedor);

// A row of the queue.
struct TFilaColaEtiquetas {
    qint64 Id = 0; // product
    QString Nombre;
    int Cantidad = 0; // labels wanted
    QString Familia, Proveedor, CodigoBarras, CodigoProveedor;
};
TFilaColaEtiquetas FilaCola(const TProductoEtiqueta& p, int cantidad);

// Appends rows to the queue, all or none.
void AgregarACola(TContexto& ctx, const std::vector<TFilaColaEtiquetas>& filas);
void EliminarDeCola(TContexto& ctx, qint64 identificador);
void LimpiarCola(TContexto& ctx);
// Sets a row's number of labels; false when the row is gone (another workstation removed it).
bool CambiarCantidadCola(TContexto& ctx, qint64 identificador, int cantidad);
// The queue as the grid lists it, in the order rows were added.
QList<QSqlRecord> ColaEtiquetas(TContexto& ctx);

// What a run prints.
struct TOpcionesEtiquetas {
    enum class TCodigo { Interno, Barras, Proveedor };
    TCodigo Codigo = TCodigo::Interno;
    int Precio = 1; // level 1 to 5; 0: "NINGUNO"
    bool SinImpuestos = false;
    double IVA = 0; // percent
};

// One label as stored: finished texts.
struct TEtiqueta {
    QString Codigo, Nombre, Precio, CodigoB, Precio2, Precio3, Precio4, Precio5, CodigoProveedor;
};
// The label of product `id` whose row is `producto` (empty when the product no longer exists:
// empty name and codes, prices of zero).
TEtiqueta EtiquetaDe(qint64 id, const QSqlRecord& producto, const TOpcionesEtiquetas& o);
// The money text of a price level with its taxes (each on the bare price) unless left out.
QString PrecioEtiqueta(const QSqlRecord& producto, int nivel, const TOpcionesEtiquetas& o);

// A run's key: new for every run, so runs of several workstations never mix.
QString NuevaCorrida();
// Replaces the labels of run `corrida` with the queue expanded (Cantidad rows per queue row, none
// when it is 0 or less), in one transaction.
void GenerarEtiquetas(TContexto& ctx, const QString& corrida, const TOpcionesEtiquetas& o);
// Replaces the labels of run `corrida` with one label of product `producto`.
void GenerarEtiquetaRapida(TContexto& ctx, const QString& corrida, qint64 producto,
                           const TOpcionesEtiquetas& o);
// Replaces the labels of run `corrida` with `cantidad` labels of product `producto` (none when it
// is 0 or less).
void GenerarEtiquetasProducto(TContexto& ctx, const QString& corrida, qint64 producto, int cantidad,
                              const TOpcionesEtiquetas& o);
void BorrarCorrida(TContexto& ctx, const QString& corrida);
// FDEtiquetas: the labels of the run in the order written, with FamiliaNom.
platform::report::Dataset EtiquetasDeCorrida(TContexto& ctx, const QString& corrida);
