/*
 * Lets the cashier undo finished operations from three tabs: sales (whole or one product at a
 * time), delivery notes and cash withdrawals. The lists are filled from query rows whose first
 * column is the Id, and the actions read that Id back from the selected row before calling
 * cancelaciones_ or TRetiros. Selecting a note loads its lines, and selecting a line proposes its
 * quantity. Returned products pile up in Devoluciones and CGrid until their receipt is printed.
 * Coming back to the window rereads rights and lists, except after the dialog's own messages or a
 * card reversal, which flags keep apart.
 */
#include "cash/FrmCancelaciones.h"

#include "cash/Retiros.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/FrmEspera.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Mercancias.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

using namespace platform::db;

namespace {

// The right to cancel a withdrawal; the catalogue has no row of its own for it and the
// program has always asked for this one.
constexpr TModulo kModCancelarRetiro = ModConfiguracionDeAvisos;

// Settled layaways stand out in the sales list: they are cancelled whole only.
const QColor kColorApartado(155, 198, 26);

// A list of rows whose columns share its width, `estirada` (a name) giving way first; `enteras`
// are codes.
QTableWidget* rejilla(QWidget* padre, const char* nombre, const QStringList& titulos, int estirada,
                      const QList<int>& enteras) {
    auto* t = new QTableWidget(0, titulos.size(), padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(titulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    RepartirAncho(t, estirada, enteras);
    return t;
}

// Fills a grid from a query; the first column is the row's Id; `dinero` are the money columns.
// When `marca` names a query column past the grid's, rows where it is true get `color`.
void llenar(QTableWidget* t, QSqlQuery q, const QList<int>& dinero, int marca = -1,
            const QColor& color = {}) {
    t->setRowCount(0);
    while (q.next()) {
        const int r = t->rowCount();
        t->insertRow(r);
        for (int c = 0; c < t->columnCount(); ++c) {
            const QVariant v = q.value(c);
            QString texto = text(v);
            if (dinero.contains(c) && !isNull(v))
                texto = TextoMoneda(v.toDouble());
            else if (c == 1 && t != nullptr && t->horizontalHeaderItem(1)->text() == QLatin1String("Fecha")) {
                // The date can arrive as a real date-time or as ISO text, so both are tried:
                // "2024-03-05T14:07:00.000" is shown as 05/03/2024 14:07. Text that does not parse
                // stays as it came. The title is checked because column 1 of DBGrid1 is a product
                // code.
                const QDateTime f = v.typeId() == QMetaType::QDateTime
                                        ? v.toDateTime()
                                        : QDateTime::fromString(texto, Qt::ISODateWithMs);
                if (f.isValid())
                    texto = f.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            }
            auto* celda = new QTableWidgetItem(texto);
            // The mark is read from the query by its own index, so it needs no visible column.
            // Testing it for each cell paints the row across its full width.
            if (marca >= 0 && q.value(marca).toBool())
                celda->setBackground(color);
            t->setItem(r, c, celda);
        }
    }
    // Selecting the first row also fires itemSelectionChanged, which loads the lines for DBGrid2
    // and the proposed quantity for DBGrid1. An empty result selects nothing, and idSeleccionado
    // then gives 0.
    if (t->rowCount() > 0)
        t->selectRow(0);
}

} // namespace

// Wraps the real terminal so that the cashier sees a wait window during the reversal. Cancelando
// is raised before that window appears, so that changeEvent does not take its closing for a return
// to the dialog and reload the lists halfway through a cancellation. The wait window lives until
// the terminal's answer has been obtained.
std::optional<QString> TFrmCancelaciones::TReversoConEspera::Revertir(const QString& datosEVO) {
    ventana_->Cancelando = true;
    TEsperaVisible espera(ventana_, QStringLiteral("Cancelación Pago Tarjeta de Crédito/Débito"),
                          QStringLiteral("Enviando Cancelación..."));
    return terminal_.Revertir(datosEVO);
}

// Builds the three tabs, connects the signals and then loads the data. Without a card terminal
// reverso_ stays null, and cancelaciones_ receives that null. Members are initialised in the order
// the class declares them, so reverso_ must be declared before cancelaciones_, which takes its raw
// pointer.
TFrmCancelaciones::TFrmCancelaciones(TContexto& principal, QWidget* parent, TReversoTarjeta* reverso)
    : QDialog(parent), principal_(principal),
      reverso_(reverso ? std::make_unique<TReversoConEspera>(*reverso, this) : nullptr),
      cancelaciones_(principal, reverso_.get()) {
    setObjectName(QStringLiteral("FrmCancelaciones"));
    setWindowTitle(QStringLiteral("Cancelaciones"));
    setMinimumSize(820, 600);
    Paginas = new QTabWidget(this);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Paginas);

    // "Notas".
    auto* notas = new QWidget(Paginas);
    Edit1 = new QLineEdit(notas);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CmbDias = ComboPeriodos(notas, "CmbDias");
    DBGrid2 = rejilla(notas, "DBGrid2",
                      {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                       QStringLiteral("Usuario"), QStringLiteral("Vendedor")},
                      3, {0});
    DBGrid1 = rejilla(notas, "DBGrid1",
                      {QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                       QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Subtotal")},
                      2, {0, 1});
    // The hidden column still holds the Id of the line, which BitBtn2Click passes on to
    // DevolverProducto. Removing it would shift the column numbers used for the quantity and the
    // money.
    DBGrid1->hideColumn(0);
    TxtMotivo = new QLineEdit(notas);
    TxtMotivo->setObjectName(QStringLiteral("TxtMotivo"));
    TxtCantidad = new QLineEdit(notas);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Cancelar toda la venta"), notas);
    BitBtn8 = BotonSinDefecto("BitBtn8", QStringLiteral("Borrar Registro"), notas);
    BitBtn2 = BotonSinDefecto("BitBtn2", QStringLiteral("Devolver el Producto"), notas);
    BitBtn3 = BotonSinDefecto("BitBtn3", QStringLiteral("Imprimir Comprobante"), notas);
    BitBtn6 = BotonSinDefecto("BitBtn6", QStringLiteral("Modificar Reporte"), notas);
    CGrid = rejilla(notas, "CGrid",
                    {QStringLiteral("Id"), QStringLiteral("Producto"), QStringLiteral("Cantidad"),
                     QStringLiteral("Nota")},
                    1, {0, 3});
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("No. de Nota:"), notas));
    filtro->addWidget(Edit1);
    filtro->addWidget(new QLabel(QStringLiteral("Mostrar:"), notas));
    filtro->addWidget(CmbDias);
    filtro->addStretch();
    ShpApartados = new QLabel(notas);
    ShpApartados->setObjectName(QStringLiteral("ShpApartados"));
    ShpApartados->setFixedSize(16, 16);
    // A label does not paint its background by default, so without this the palette colour below
    // would not show. The swatch uses the same constant as the marked rows, which keeps the legend
    // and the list in step.
    ShpApartados->setAutoFillBackground(true);
    QPalette muestra = ShpApartados->palette();
    muestra.setColor(QPalette::Window, kColorApartado);
    ShpApartados->setPalette(muestra);
    filtro->addWidget(ShpApartados);
    filtro->addWidget(new QLabel(QStringLiteral("APARTADOS"), notas));
    auto* acciones = new QFormLayout;
    acciones->addRow(QStringLiteral("Motivo:"), TxtMotivo);
    acciones->addRow(QStringLiteral("Cantidad a Cancelar:"), TxtCantidad);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn8, BitBtn2, BitBtn3, BitBtn6})
        botones->addWidget(b);
    auto* pn = new QVBoxLayout(notas);
    pn->addLayout(filtro);
    pn->addWidget(DBGrid2, 2);
    pn->addWidget(DBGrid1, 2);
    pn->addLayout(acciones);
    pn->addLayout(botones);
    pn->addWidget(CGrid, 1);
    LblDevolucion = new QLabel(notas);
    LblDevolucion->setObjectName(QStringLiteral("LblDevolucion"));
    QFont grande = LblDevolucion->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    LblDevolucion->setFont(grande);
    pn->addWidget(LblDevolucion);
    // Added first, so it has index 0, the tab FormActivate goes back to.
    Paginas->addTab(notas, QStringLiteral("Notas"));

    // "Remisiones".
    auto* remisiones = new QWidget(Paginas);
    TxtRemision = new QLineEdit(remisiones);
    TxtRemision->setObjectName(QStringLiteral("TxtRemision"));
    CmbDiasRemisiones = ComboPeriodos(remisiones, "CmbDiasRemisiones");
    DBGrid4 = rejilla(remisiones, "DBGrid4",
                      {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                       QStringLiteral("Usuario"), QStringLiteral("Vendedor")},
                      3, {0});
    BitBtn7 = BotonSinDefecto("BitBtn7", QStringLiteral("Cancelar la Remisión"), remisiones);
    auto* fr = new QHBoxLayout;
    fr->addWidget(new QLabel(QStringLiteral("No. de Remisión:"), remisiones));
    fr->addWidget(TxtRemision);
    fr->addWidget(new QLabel(QStringLiteral("Mostrar:"), remisiones));
    fr->addWidget(CmbDiasRemisiones);
    auto* pr = new QVBoxLayout(remisiones);
    pr->addLayout(fr);
    pr->addWidget(DBGrid4);
    pr->addWidget(BitBtn7);
    Paginas->addTab(remisiones, QStringLiteral("Remisiones"));

    // "Retiros de Efectivo".
    auto* retiros = new QWidget(Paginas);
    DBGrid7 = rejilla(retiros, "DBGrid7",
                      {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Cantidad"),
                       QStringLiteral("Responsable"), QStringLiteral("Usuario"), QStringLiteral("Motivo")},
                      5, {0});
    BitBtn9 = BotonSinDefecto("BitBtn9", QStringLiteral("Cancelar"), retiros);
    auto* pt = new QVBoxLayout(retiros);
    pt->addWidget(DBGrid7);
    pt->addWidget(BitBtn9);
    Paginas->addTab(retiros, QStringLiteral("Retiros de Efectivo"));
    AgregarBotonCerrar(this);

    // Enter searches by note number within the chosen period, as ListarNotas passes both. With an
    // empty box the period goes back to the first entry.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (Edit1->text().isEmpty())
            CmbDias->setCurrentIndex(0);
        ListarNotas();
    });
    // Choosing a period drops the typed number, which would otherwise go on narrowing the list.
    // clear() does not emit returnPressed, so the list is read once.
    connect(CmbDias, &QComboBox::currentIndexChanged, this, [this] {
        Edit1->clear();
        ListarNotas();
    });
    connect(TxtRemision, &QLineEdit::returnPressed, this, [this] {
        // An empty box lists every open delivery note, whatever its date.
        if (TxtRemision->text().isEmpty()) {
            // With signals on, moving the index would run the handler below and list by period
            // just before the full listing.
            CmbDiasRemisiones->blockSignals(true);
            CmbDiasRemisiones->setCurrentIndex(0);
            CmbDiasRemisiones->blockSignals(false);
        }
        ListarRemisiones(TxtRemision->text().isEmpty());
    });
    connect(CmbDiasRemisiones, &QComboBox::currentIndexChanged, this, [this] {
        TxtRemision->clear();
        ListarRemisiones();
    });
    connect(DBGrid2, &QTableWidget::itemSelectionChanged, this, [this] { ListarLineas(); });
    connect(DBGrid1, &QTableWidget::itemSelectionChanged, this, [this] {
        const int r = DBGrid1->currentRow();
        // Proposes the quantity of the whole line: selecting a line of 3 writes 3, and the cashier
        // lowers it to return fewer. The cell is checked because a row can exist before its cells
        // are set.
        if (r >= 0 && DBGrid1->item(r, 3))
            TxtCantidad->setText(DBGrid1->item(r, 3)->text());
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // Unlike the other rights, this one is asked once per opening.
    BitBtn6->setEnabled(principal_.Activado(ModModificarFormatosDeReportes));
    // Runs after the connections, so that the row selected by this first load also fills in the
    // quantity.
    FormActivate();
    // Remembers what kind of window last took the focus, for changeEvent to read when this one
    // becomes active again. A null window, as when the focus goes to another program, and the
    // dialog itself leave the flag as it was. Any other window overwrites it, so only the latest
    // one counts.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (!w || w == windowHandle())
            return;
        // The signal gives a QWindow, while the kind of dialog is known by its widget, so the
        // widget that owns the handle is looked up.
        const auto lista = QApplication::topLevelWidgets();
        const auto otra = std::find_if(lista.begin(), lista.end(),
                                       [w](const QWidget* t) { return t->windowHandle() == w; });
        const QObject* o = otra == lista.end() ? nullptr : *otra;
        trasMensaje_ = qobject_cast<const QMessageBox*>(o) || qobject_cast<const QInputDialog*>(o) ||
                       qobject_cast<const QFileDialog*>(o);
    });
}

// Decides whether becoming active means that the user has come back from elsewhere. The first
// activation, the one after a card reversal and the one after a message are skipped, since
// FormActivate resets periods, selection and tab and would disturb the work in progress.
void TFrmCancelaciones::changeEvent(QEvent* ev) {
    QDialog::changeEvent(ev);
    if (ev->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // The opening loaded the lists already.
    if (!activada_) {
        activada_ = true;
        return;
    }
    if (Cancelando) {
        Cancelando = false;
        return;
    }
    // Reads and lowers the flag in one step, so one message holds back one reload and the next
    // return refreshes as usual.
    if (std::exchange(trasMensaje_, false))
        return;
    FormActivate();
}

// Gives 0 when no row is current, the cell is missing or its text is not a number. The button
// handlers take 0 as "nothing selected" and stop.
int TFrmCancelaciones::idSeleccionado(QTableWidget* t) const {
    const int r = t->currentRow();
    if (r < 0 || !t->item(r, 0))
        return 0;
    return LeeEnteroCaja(t->item(r, 0)->text()).value_or(0);
}

// Rereads the rights, so a change made meanwhile takes effect on return, and puts the dialog back
// to its first periods and first tab. The two number boxes are not cleared, so a number left there
// still filters the lists.
void TFrmCancelaciones::FormActivate() {
    const auto tiene = [this](TModulo m) { return principal_.Activado(m); };
    BitBtn1->setEnabled(tiene(ModCancelarTodaLaVenta));
    BitBtn8->setVisible(tiene(ModBorrarRegistroDeCancelacion));
    BitBtn2->setEnabled(tiene(ModDevolverProducto));
    BitBtn7->setEnabled(tiene(ModCancelarRemision));
    BitBtn9->setEnabled(tiene(kModCancelarRetiro));
    // Blocked because the index change would clear the number box and read the list, which is read
    // below anyway. The same goes for the delivery notes.
    CmbDias->blockSignals(true);
    CmbDias->setCurrentIndex(0);
    CmbDias->blockSignals(false);
    CmbDiasRemisiones->blockSignals(true);
    CmbDiasRemisiones->setCurrentIndex(0);
    CmbDiasRemisiones->blockSignals(false);
    ListarNotas();
    ListarRemisiones();
    ListarRetiros();
    Paginas->setCurrentIndex(0);
}

namespace {

// Keeps the result optional, so a missing number reaches the query as missing and not as 0.
std::optional<int> numero(const QLineEdit* e) {
    return LeeEnteroCaja(e->text());
}

} // namespace

void TFrmCancelaciones::ListarNotas() {
    llenar(DBGrid2, cancelaciones_.Notas(numero(Edit1), DiasPeriodo(CmbDias).value_or(0)), {2},
           TCancelaciones::kColumnaApartado, kColorApartado);
    // An empty list selects no row, so the lines are reloaded here explicitly instead of relying
    // on the selection signal; otherwise lines of an earlier note could remain.
    ListarLineas();
}

void TFrmCancelaciones::ListarLineas() {
    const int nota = idSeleccionado(DBGrid2);
    llenar(DBGrid1, cancelaciones_.Lineas(nota), {4, 5});
    // Layaways are cancelled whole, so returning a single product is not offered for them.
    BitBtn2->setVisible(!cancelaciones_.EsApartado(nota));
}

void TFrmCancelaciones::ListarRemisiones(bool todas) {
    llenar(DBGrid4,
           cancelaciones_.Remisiones(numero(TxtRemision),
                                     todas ? 0 : DiasPeriodo(CmbDiasRemisiones).value_or(0)),
           {2});
}

void TFrmCancelaciones::ListarRetiros() {
    llenar(DBGrid7, cancelaciones_.Retiros(), {2});
}

// Cancels the selected sale whole. If CancelarVenta refuses, the screen and the typed reason stay
// as they were. Printing comes after the cancellation, so a report error is shown but undoes
// nothing, and the list is still refreshed.
void TFrmCancelaciones::BitBtn1Click() {
    const int nota = idSeleccionado(DBGrid2);
    if (nota == 0)
        return;
    QString evo;
    TReembolso devuelto;
    if (!cancelaciones_.CancelarVenta(nota, TxtMotivo->text(), &evo, &devuelto))
        return;
    TxtMotivo->clear();
    // As after a return: the cashier reads what to hand back and what came off the credit.
    QStringList entregar;
    // Cash 50 and credit 30 give both lines, while cash 0 and credit 80 give the credit line
    // alone. When both round to zero the cash line is still written, so the cashier reads an
    // explicit zero and not an empty label.
    if (RedondeaMoneda(devuelto.Efectivo) != 0 || RedondeaMoneda(devuelto.Credito) == 0)
        entregar << QStringLiteral("Entregar al cliente: %1").arg(TextoMoneda(devuelto.Efectivo));
    if (RedondeaMoneda(devuelto.Credito) != 0)
        entregar
            << QStringLiteral("Descontado del crédito del cliente: %1").arg(TextoMoneda(devuelto.Credito));
    LblDevolucion->setText(entregar.join(u'\n'));
    try {
        cancelaciones_.ImprimirCancelacion(nota, evo);
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    ListarNotas();
    SaveMercanciasTrasOperacion(principal_);
}

void TFrmCancelaciones::BitBtn8Click() {
    if (const int nota = idSeleccionado(DBGrid2); nota != 0 && cancelaciones_.BorrarVenta(nota))
        ListarNotas();
}

// Returns part or all of the selected line. The quantity must be a number above zero, and it is
// checked before anything is recorded; a bad one gives a message and puts the cursor back in its
// box.
void TFrmCancelaciones::BitBtn2Click() {
    const int renglon = idSeleccionado(DBGrid1);
    if (renglon == 0)
        return;
    const TMonedaCaja cantidad = LeeCifraCaja(TxtCantidad->text(), QStringLiteral("Cantidad a Cancelar"),
                                              TTipoCifra::CantidadMayorACero);
    if (!cantidad.Cantidad) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Warning);
        TxtCantidad->setFocus();
        return;
    }
    const std::optional<double> q = cantidad.Cantidad;
    const auto d = cancelaciones_.DevolverProducto(renglon, *q);
    if (!d)
        return;
    // Devoluciones and CGrid grow together, but the receipt is printed from Devoluciones, by
    // IdInventario. The grid is for reading and shows the product number under "Id".
    Devoluciones.push_back(*d);
    const int r = CGrid->rowCount();
    CGrid->insertRow(r);
    const QStringList celdas{QString::number(d->Producto), d->Nombre, QString::number(d->Cantidad),
                             QString::number(d->Nota)};
    for (int c = 0; c < celdas.size(); ++c)
        CGrid->setItem(r, c, new QTableWidgetItem(celdas[c]));
    // The cashier hands the money back, or tells the customer what came off the debt.
    LblDevolucion->setText(
        d->Credito ? QStringLiteral("Descontado del crédito del cliente: %1").arg(TextoMoneda(d->Importe))
                   : QStringLiteral("Entregar al cliente: %1").arg(TextoMoneda(d->Importe)));
    // Taken before the reload, which selects the first row. If note 57 was in the third row, the
    // loop finds it again at index 2 and its selection reloads its lines. If the note is no longer
    // listed, the first row stays selected.
    const int nota = idSeleccionado(DBGrid2);
    ListarNotas();
    for (int i = 0; i < DBGrid2->rowCount(); ++i)
        if (LeeEnteroCaja(DBGrid2->item(i, 0)->text()) == nota)
            DBGrid2->selectRow(i);
    SaveMercanciasTrasOperacion(principal_);
}

// Prints one receipt for the returns gathered since the last printing, which may come from several
// notes. They are cleared only once printing succeeds, so after a report error the button can be
// pressed again with the same list.
void TFrmCancelaciones::BitBtn3Click() {
    if (Devoluciones.empty())
        return;
    std::vector<int> ids;
    for (const TDevolucion& d : Devoluciones)
        ids.push_back(d.IdInventario);
    try {
        cancelaciones_.ImprimirDevoluciones(ids);
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    Devoluciones.clear();
    CGrid->setRowCount(0);
    LblDevolucion->clear();
}

void TFrmCancelaciones::BitBtn6Click() {
    // A ConfImpVenta of 1 opens the CancelacionMini template and any other value CancelacionLaser,
    // so the user edits the one that goes with the current setting.
    const QString nombre =
        principal_.ConfImpVenta == 1 ? QStringLiteral("CancelacionMini") : QStringLiteral("CancelacionLaser");
    TFrmDisenador disenador(principal_, TImpresion(principal_).RutaPlantilla(nombre),
                            cancelaciones_.DatosDiseno(), this);
    disenador.exec();
}

void TFrmCancelaciones::BitBtn7Click() {
    if (const int id = idSeleccionado(DBGrid4); id != 0 && cancelaciones_.CancelarRemision(id))
        ListarRemisiones();
}

void TFrmCancelaciones::BitBtn9Click() {
    const int id = idSeleccionado(DBGrid7);
    // The Id is tested first, so the question is not asked when no withdrawal is selected.
    if (id == 0 || !platform::ui::dialogs().ask(
                       QStringLiteral("Estas seguro de querer cancelar el retiro de efectivo?")))
        return;
    try {
        TRetiros(principal_).CancelarRetiro(id);
    } catch (const DbError& e) {
        platform::ui::dialogs().message(
            QStringLiteral("No se pudo cancelar el retiro, no se guardó ningún cambio: ") + e.message(),
            platform::ui::Icon::Error);
    }
    // Reloaded after a failure too, so the list shows what the database holds.
    ListarRetiros();
}
