#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// What the two spreadsheet imports share: their column selectors, the remembered mapping, the
// run's choices and outcome, and the catalogues found by name.

// One column selector of an import page.
struct TCampoImportacion {
    QString Selector; // the control's name
    QString Titulo;   // its caption
    QString Memoria;  // its column in Tbl_Hist_ImportacionExcel
    bool Requerido = false;
};

// Chosen sheet column per selector (by Selector); a selector without one is absent.
using TMapeoImportacion = QMap<QString, int>;

enum class TModoImportacion { BorrarTodo, Actualizar, AgregarTodo };

// Called with the number of sheet rows done.
using TAvanceImportacion = std::function<void(int)>;

// How a run ended. A failed run wrote nothing (the counter aside) and says where it stopped.
struct TResultadoImportaExcel {
    bool Completo = false;
    int Agregados = 0;
    QString Mensaje; // the failure shown to the user; empty when complete
};

inline const QString kColumnasObligatorias =
    QStringLiteral("Por favor captura los nombres de las columnas obligatorias");

// The remembered column names of `campos` (empty when none), and storing them; the memory is
// the table's first row, made when missing.
QMap<QString, QString> LeerMapeoImportacion(platform::db::Connection& cnn,
                                            const QList<TCampoImportacion>& campos);
void GuardarMapeoImportacion(platform::db::Connection& cnn, const QList<TCampoImportacion>& campos,
                             const QMap<QString, QString>& nombres);

// A cell that stops the import: its sheet line (the header is line 1), its column's caption and
// what is wrong with it.
struct TErrorCeldaImportacion {
    int Linea = 0;
    QString Columna;
    QString Detalle;
};
// "Proceso interrumpido por error provocado en linea: N" and what went wrong there.
QString MensajeErrorImportacion(int linea, const QString& detalle);

// A catalogue the imports find rows of by name: the whole name, letter case ignored, no
// wildcards ("50%" is only "50%"). A name not there is added with its Id from the catalogue's
// counter. Reads the catalogue once; call inside the import's transaction.
class TCatalogoPorNombre {
public:
    struct Tabla {
        QString Nombre;  // fixed in code
        int Consecutivo; // its row of Tbl_App_Consecutivos2
        int Largo;       // names are cut to the column's length
        QString Extra;   // further column written with a new row, or empty
        QVariant ValorExtra;
    };
    TCatalogoPorNombre(platform::db::Connection& cnn, Tabla tabla);
    std::optional<qint64> Buscar(const QString& nombre) const;
    qint64 BuscarOAgregar(const QString& nombre);
    // The row with the lowest Id, or nothing when the catalogue is empty.
    std::optional<qint64> Primero() const { return primero_; }
    // Forgets the rows read (after the catalogue was emptied).
    void Vaciar();

private:
    platform::db::Connection& cnn_;
    Tabla tabla_;
    QHash<QString, qint64> ids_;
    std::optional<qint64> primero_;
};
