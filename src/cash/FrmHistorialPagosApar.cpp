/*
 * Lists layaway payments, filtered by layaway number or by customer text, and lets the selected
 * one be cancelled or its receipt printed again. Typing in a filter box goes through filtrar to
 * Cargar, which refills QPagos and selects the first row. Each change of row then runs
 * seleccionar, which shows or hides the two action buttons. FormActivate has to run at opening,
 * since the constructor neither loads the list nor reads the right to cancel.
 */
#include "cash/FrmHistorialPagosApar.h"

#include "cash/ColorCancelados.h"
#include "cash/FrmApartados.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;
using C = TModeloFilas::Columna;

TFrmHistorialPagosApar::TFrmHistorialPagosApar(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setWindowTitle(QStringLiteral("Historial de Pagos a Apartados"));
    TxtApartado = new QLineEdit(this);
    TxtApartado->setObjectName(QStringLiteral("TxtApartado"));
    // Digits or nothing: the empty text must pass, or the filter could not be cleared. Typing
    // \"12a\" leaves \"12\".
    TxtApartado->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    TxtCliente = new QLineEdit(this);
    TxtCliente->setObjectName(QStringLiteral("TxtCliente"));
    for (QLineEdit* e : {TxtApartado, TxtCliente})
        connect(e, &QLineEdit::textChanged, this, [this, e] { filtrar(e); });

    // These are the columns on show. The code also reads Cancelado and Cliente from the rows by
    // name, so the query behind ListaPagos has to return them though they have no column here.
    QPagos = new TModeloFilas({C{QStringLiteral("Id"), QStringLiteral("No. de Pago")},
                               C{QStringLiteral("Apartado"), QStringLiteral("Apartado No.")},
                               C{QStringLiteral("Total"), {}, TModeloFilas::Formato::Moneda},
                               C{QStringLiteral("NomCliente")}, C{QStringLiteral("Fecha")},
                               C{QStringLiteral("Nota")}},
                              this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows QPagos through a colouring model, while the methods below use the grid's row
    // number directly on QPagos. The two must therefore keep the same row order.
    DBGrid1->setModel(new TColorCancelados(QPagos, QStringLiteral("Cancelado"), this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { seleccionar(); });

    BtnCancelarPago = new QPushButton(QStringLiteral("Cancelar Pago"), this);
    BtnCancelarPago->setObjectName(QStringLiteral("BtnCancelarPago"));
    connect(BtnCancelarPago, &QPushButton::clicked, this, &TFrmHistorialPagosApar::BtnCancelarPagoClick);
    BtnReimprimir = new QPushButton(QStringLiteral("&Reimprimir"), this);
    BtnReimprimir->setObjectName(QStringLiteral("BtnReimprimir"));
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialPagosApar::BtnReimprimirClick);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Apartado:"), this));
    filtros->addWidget(TxtApartado);
    filtros->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    filtros->addWidget(TxtCliente, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnCancelarPago);
    botones->addWidget(BtnReimprimir);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtros);
    lay->addWidget(DBGrid1, 1);
    lay->addLayout(botones);
    ColorearEnfoques(this);
    resize(760, 480);
}

// Reads the right to cancel again at each call and keeps it in puedeCancelar_ for the click. The
// right enables the button, while seleccionar decides whether it is visible.
void TFrmHistorialPagosApar::FormActivate() {
    puedeCancelar_ = principal_.Activado(ModApartadosCancelarPago);
    BtnCancelarPago->setEnabled(puedeCancelar_);
    Cargar();
    TxtApartado->setFocus();
}

// The two filters exclude each other: text in one box disables the other, and emptying it enables
// the other again. With \"15\" in TxtApartado, TxtCliente is disabled until the 15 is erased. The
// list is reloaded at each change of text.
void TFrmHistorialPagosApar::filtrar(QLineEdit* caja) {
    QLineEdit* otra = caja == TxtApartado ? TxtCliente : TxtApartado;
    otra->setEnabled(caja->text().isEmpty());
    Cargar();
}

// Picks the filter from the boxes, the layaway number first, then the customer; with both empty it
// asks for the list with Ninguno.
void TFrmHistorialPagosApar::Cargar() {
    TApartados a(principal_);
    TFiltroApartados f = TFiltroApartados::Ninguno;
    QString texto;
    if (!TxtApartado->text().isEmpty()) {
        f = TFiltroApartados::Apartado;
        texto = TxtApartado->text();
    } else if (!TxtCliente->text().isEmpty()) {
        f = TFiltroApartados::Cliente;
        texto = TxtCliente->text();
    }
    try {
        QPagos->Cargar([&] { return a.ListaPagos(f, texto); });
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Starts on the first payment, so the buttons have a row to act on.
    if (QPagos->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    // Called directly because an empty list, or a current row that did not change, may send no
    // currentRowChanged, and the buttons would keep their earlier state.
    seleccionar();
}

void TFrmHistorialPagosApar::seleccionar() {
    const QModelIndex i = DBGrid1->currentIndex();
    // A cancelled payment offers neither action.
    const bool valido = i.isValid() && !QPagos->valor(i.row(), QStringLiteral("Cancelado")).toBool();
    BtnCancelarPago->setVisible(valido);
    BtnReimprimir->setVisible(valido);
}

// The right is checked here as well as on the button. CancelarPago runs only after the user
// confirms, and a false result leaves the list as it is.
void TFrmHistorialPagosApar::BtnCancelarPagoClick() {
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || !puedeCancelar_)
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer cancelar el pago?")))
        return;
    if (!TApartados(principal_).CancelarPago(QPagos->valor(i.row(), QStringLiteral("Id")).toLongLong()))
        return;
    Cargar();
    // Padre is a QPointer, so it turns null if the layaway window is destroyed first. When it is
    // there, its list is reloaded too, because a cancelled payment concerns its layaway.
    if (Padre)
        Padre->AbrirApartados();
}

// Gathers the customer's texts and the payment's data again from the ids in the selected row, then
// prints. Reading can fail with DbError and printing with ReportError; either one ends in a
// message.
void TFrmHistorialPagosApar::BtnReimprimirClick() {
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    TApartados a(principal_);
    try {
        const auto [numero, nombre] =
            a.TextosCliente(QPagos->valor(i.row(), QStringLiteral("Cliente")).toInt());
        a.ImprimirApartado(a.DatosPago(QPagos->valor(i.row(), QStringLiteral("Id")).toLongLong()), numero,
                           numero);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
