/*
 * Shows a customer's notes over a range of dates, with their total and the lines of the current
 * note, and prints them as a report. Cargar is the central step: it remembers the range, fills the
 * upper grid and makes the first note current, which in turn loads the lower grid through
 * mostrarLineas. The report and its designer use the remembered range, so they match the last load
 * and not the date boxes. Database errors are shown as messages and the window stays open.
 */
#include "sales/FrmHistorialClientes.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "sales/Clientes.h"
#include "sales/ImpresionNota.h"
#include "shell/Contexto.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::report::ReportError;

// Optional replacement for the reprint: when it is set, ReimprimirNota calls it with the note's
// number and prints nothing itself.
std::function<void(int nota)> ReimprimeNotaHistorial;

namespace {
// Printing and designing share this template name, so a layout changed in the designer is the one
// the report uses.
const QString kPlantilla = QStringLiteral("HistorialClientes");
} // namespace

TFrmHistorialClientes::TFrmHistorialClientes(TContexto& p, qint64 cliente, const QString& nombre)
    : TFrmModulo(p), Cliente(cliente) {
    setObjectName(QStringLiteral("FrmHistorialClientes"));
    setWindowTitle(QStringLiteral("Historial Clientes"));
    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    Label2 = new QLabel(nombre, this);
    // Without plain text the label could take a customer name containing tags for rich text and
    // format it.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Both boxes start at today, although the first load reaches much further back. Pressing
    // Actualizar without touching them therefore narrows the list to today's notes.
    const QDate hoy = platform::Clock::now().date();
    FechaVentasProducto1 = new QDateEdit(hoy, this);
    FechaVentasProducto1->setObjectName(QStringLiteral("FechaVentasProducto1"));
    FechaVentasProducto1->setCalendarPopup(true);
    FechaVentasProducto2 = new QDateEdit(hoy, this);
    FechaVentasProducto2->setObjectName(QStringLiteral("FechaVentasProducto2"));
    FechaVentasProducto2->setCalendarPopup(true);
    BtnActualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    BtnActualizar->setObjectName(QStringLiteral("BtnActualizar"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    arriba->addWidget(Label2);
    arriba->addStretch();
    arriba->addWidget(new QLabel(QStringLiteral("Del:"), this));
    arriba->addWidget(FechaVentasProducto1);
    arriba->addWidget(new QLabel(QStringLiteral("Al:"), this));
    arriba->addWidget(FechaVentasProducto2);
    arriba->addWidget(BtnActualizar);
    arriba->addWidget(new QLabel(QStringLiteral("Total:"), this));
    arriba->addWidget(Label4);
    lay->addLayout(arriba);
    auto* botones = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir Reporte"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnModificar = new QPushButton(QStringLiteral("&Modificar Reporte"), this);
    BtnModificar->setObjectName(QStringLiteral("BtnModificar"));
    BtnReimprimir = new QPushButton(QStringLiteral("&Reimprimir Nota"), this);
    BtnReimprimir->setObjectName(QStringLiteral("BtnReimprimir"));
    for (QPushButton* b : {BtnImprimir, BtnModificar, BtnReimprimir})
        botones->addWidget(b);
    botones->addStretch();
    lay->addLayout(botones);
    using C = TModeloFilas::Columna;
    using F = TModeloFilas::Formato;
    // The lines and the reprint look up a note by the column key "Id", so that key must stay even
    // if its heading "Nota" changes.
    QNotas = new TModeloFilas(
        {C{QStringLiteral("Id"), QStringLiteral("Nota")}, C{QStringLiteral("TipoVenta")},
         C{QStringLiteral("Fecha")}, C{QStringLiteral("Total"), {}, F::Moneda}, C{QStringLiteral("Factura")},
         C{QStringLiteral("NomVendedor")},
         C{QStringLiteral("EfectivoPagado"), QStringLiteral("Efectivo"), F::Moneda},
         C{QStringLiteral("Tarjeta"), {}, F::Moneda}, C{QStringLiteral("Cheque"), {}, F::Moneda},
         C{QStringLiteral("Monedero"), {}, F::Moneda}},
        this);
    QLineas = new TModeloFilas({C{QStringLiteral("Cantidad")}, C{QStringLiteral("Nombre")},
                                C{QStringLiteral("Precio"), {}, F::Moneda},
                                C{QStringLiteral("Subtotal"), {}, F::Moneda}},
                               this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QNotas);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", QLineas);
    // Section 1 is "Nombre", which takes the width left by the other columns.
    DBGrid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lay->addWidget(DBGrid1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Detalle de la nota"), this));
    lay->addWidget(DBGrid2, 1);
    connect(BtnActualizar, &QPushButton::clicked, this, &TFrmHistorialClientes::Actualizar);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmHistorialClientes::ImprimirReporte);
    connect(BtnModificar, &QPushButton::clicked, this, &TFrmHistorialClientes::ModificarReporte);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialClientes::ReimprimirNota);
    // Connected after the grid has its model, because setting a model gives the view a new
    // selection model, and before the first Cargar, so that its selection of row 0 already loads
    // the lines.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmHistorialClientes::mostrarLineas);
    // The first view holds every note of the customer up to today.
    Cargar(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(hoy, QTime(23, 59, 59)));
    FormActivate();
    Mostrar();
}

// The designer button is enabled only with the permission to modify report formats; the other
// buttons do not depend on it.
void TFrmHistorialClientes::FormActivate() {
    BtnModificar->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

// Widens the two dates to whole days. With 5 March in both boxes the range runs from 00:00:00 to
// 23:59:59 of that day; a midnight end would drop nearly all of its notes.
void TFrmHistorialClientes::Actualizar() {
    Cargar(QDateTime(FechaVentasProducto1->date(), QTime(0, 0)),
           QDateTime(FechaVentasProducto2->date(), QTime(23, 59, 59)));
}

// The range is kept for the reports. If February is loaded and the boxes are then moved to March
// without pressing Actualizar, a printed report still covers February.
void TFrmHistorialClientes::Cargar(const QDateTime& desde, const QDateTime& hasta) {
    desde_ = desde;
    hasta_ = hasta;
    try {
        // One call both fills QNotas and returns the total for the label. When it throws, the
        // label keeps its earlier text.
        Label4->setText(TextoMoneda(TClientes(principal).CargarHistorial(Cliente, desde, hasta, *QNotas)));
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Making row 0 current loads its lines through the currentRowChanged connection. An empty list
    // has no row to select, so the lines of the earlier note are removed here.
    if (QNotas->rowCount() > 0)
        DBGrid1->setCurrentIndex(QNotas->index(0, 0));
    else
        QLineas->Vaciar();
}

// Reads the current row from the grid and not from the signal's arguments. An invalid index has
// row -1, which means no note is current and empties the detail.
void TFrmHistorialClientes::mostrarLineas() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0) {
        QLineas->Vaciar();
        return;
    }
    try {
        TClientes(principal).CargarLineasNota(QNotas->valor(fila, QStringLiteral("Id")), *QLineas);
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// The report data is requested again for the customer and the remembered range, not taken from the
// grid's rows. Reading can fail with DbError and the report with ReportError, and each gets its
// own message.
void TFrmHistorialClientes::ImprimirReporte() {
    try {
        TImpresion(principal).Previsualizar(
            kPlantilla, TClientes(principal).DatosReporteHistorial(Cliente, desde_, hasta_));
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmHistorialClientes::ModificarReporte() {
    try {
        // The designer opens the template's file with this customer's own data for the loaded
        // range, so the layout is edited against real notes. exec blocks until it closes, so the
        // local object lives as long as it is needed.
        TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantilla),
                                TClientes(principal).DatosReporteHistorial(Cliente, desde_, hasta_), this);
        disenador.exec();
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmHistorialClientes::ReimprimirNota() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    const int nota = QNotas->valor(fila, QStringLiteral("Id")).toInt();
    // The replacement takes over completely and runs outside the try block below, so its
    // exceptions are not turned into messages here.
    if (ReimprimeNotaHistorial) {
        ReimprimeNotaHistorial(nota);
        return;
    }
    // The note's own kind chooses the ticket, as the reprint window prints it.
    try {
        TImpresionNota(principal).ReimprimeNota(nota);
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
