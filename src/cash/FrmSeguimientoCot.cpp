/*
 * Follows up saved quotes: the upper grid lists them, and the current row decides the status shown
 * and the comments in the lower grid. Changes go straight to the database through TCotizacion,
 * after which the affected list is read again instead of being patched in memory.
 * cargarCotizaciones leads to cotizacionElegida, which leads to cargarComentarios, so reloading
 * the quotes refreshes everything below them. Two members steer this: vendedor_ holds the filter
 * across reloads, and cargando_ keeps the filling of the comments from being taken for edits by
 * the user.
 */
#include "cash/FrmSeguimientoCot.h"

#include "cash/Cotizaciones.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "shell/RejillaFilas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

// The comment's Id, kept on its text cell.
constexpr int kRolComentario = Qt::UserRole + 1;

// A database error of a write the user asked for: shown, and logged.
void segCotError(const DbError& e) {
    platform::logWarning(QStringLiteral("SeguimientoCot"), e.message());
    dialogs().message(e.message(), platform::ui::Icon::Error);
}

} // namespace

TFrmSeguimientoCot::TFrmSeguimientoCot(TContexto& principal) : TFrmModulo(principal) {
    setObjectName(QStringLiteral("FrmSeguimientoCot"));
    setWindowTitle(QStringLiteral("Seguimiento de Cotizaciones"));

    CmbVendedores = Nombrado<QComboBox>("CmbVendedores", this);
    BtnTodos = BotonSinDefecto("BtnTodos", QStringLiteral("Todos"), this);
    using C = TModeloFilas::Columna;
    // These are only the columns on display. The row's Id is not among them but is still read by
    // name through valor().
    QCotizaciones = new TModeloFilas({C{QStringLiteral("Tipo"), QStringLiteral("Status")},
                                      C{QStringLiteral("Nombre"), QStringLiteral("Cotización")},
                                      C{QStringLiteral("Fecha"), {}, TModeloFilas::Formato::FechaHora},
                                      C{QStringLiteral("NomVendedor"), QStringLiteral("Vendedor")},
                                      C{QStringLiteral("NomCliente"), QStringLiteral("Cliente")}},
                                     this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QCotizaciones);
    // The call without a column sets all of them, so it has to come before the one that lets
    // column 1 take the spare width.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    CmbStatus = Nombrado<QComboBox>("CmbStatus", this);
    // Filled in the order of StatusCotizacion(), so a combo index is also an index into that list.
    // cotizacionElegida and CambiarStatus both rely on this.
    CmbStatus->addItems(StatusCotizacion());
    QComentarios = new QStandardItemModel(0, 3, this);
    QComentarios->setHorizontalHeaderLabels(
        {QStringLiteral("Fecha"), QStringLiteral("Usuario"), QStringLiteral("Comentario")});
    DBGrid2 = Nombrado<QTableView>("DBGrid2", this);
    DBGrid2->setModel(QComentarios);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid2->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    BtnBorrarComentario = BotonSinDefecto("BtnBorrarComentario", QStringLiteral("Borrar Comentario"), this);
    TxtComentario = Nombrado<QLineEdit>("TxtComentario", this);
    TxtComentario->setMaxLength(255);
    BtnAgregarComentario =
        BotonSinDefecto("BtnAgregarComentario", QStringLiteral("Agregar Comentario"), this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Por Vendedor:"), this));
    filtro->addWidget(CmbVendedores, 1);
    filtro->addWidget(BtnTodos);
    filtro->addStretch(2);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:"), this));
    status->addWidget(CmbStatus);
    status->addStretch();
    // The comment box takes what the two buttons leave of the window's width.
    auto* comentario = new QHBoxLayout;
    comentario->addWidget(BtnBorrarComentario);
    comentario->addWidget(TxtComentario, 1);
    comentario->addWidget(BtnAgregarComentario);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(filtro);
    todo->addWidget(DBGrid1, 3);
    todo->addLayout(status);
    todo->addWidget(DBGrid2, 2);
    todo->addLayout(comentario);
    ColorearEnfoques(this);

    // The combos use activated, which fires only for a choice made by the user. Setting their
    // index from code therefore neither filters again nor writes a status back.
    connect(CmbVendedores, &QComboBox::activated, this, &TFrmSeguimientoCot::FiltrarVendedor);
    connect(BtnTodos, &QPushButton::clicked, this, &TFrmSeguimientoCot::Todos);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmSeguimientoCot::cotizacionElegida);
    connect(CmbStatus, &QComboBox::activated, this, &TFrmSeguimientoCot::CambiarStatus);
    connect(QComentarios, &QStandardItemModel::itemChanged, this, &TFrmSeguimientoCot::comentarioEditado);
    connect(BtnAgregarComentario, &QPushButton::clicked, this, &TFrmSeguimientoCot::AgregarComentario);
    connect(BtnBorrarComentario, &QPushButton::clicked, this, &TFrmSeguimientoCot::BorrarComentario);
    TxtComentario->installEventFilter(this);

    // Without the salespeople the window still opens and only the filter's list is missing, so a
    // failure is logged and not shown.
    try {
        LlenaCombo(CmbVendedores, TVendedores::Lista(principal));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("SeguimientoCot"), e.message());
    }
    // No salesperson selected matches the empty vendedor_, so the first load lists the quotes of
    // all of them.
    CmbVendedores->setCurrentIndex(-1);
    cargarCotizaciones();
    FormActivate();
    Mostrar();
}

// Each right governs one control. The state of BtnAgregarComentario also governs the Enter key in
// the comment box, because AgregarComentario checks it.
void TFrmSeguimientoCot::FormActivate() {
    CmbStatus->setEnabled(principal.Activado(ModCotizacionesCambiarStatus));
    DBGrid2->setEditTriggers(principal.Activado(ModCotizacionesEditarComentarios)
                                 ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    BtnBorrarComentario->setEnabled(principal.Activado(ModCotizacionesBorrarComentario));
    BtnAgregarComentario->setEnabled(principal.Activado(ModCotizacionesAgregarComentario));
}

int TFrmSeguimientoCot::CotizacionActual() const {
    // An invalid index, as in an empty grid, has row -1 and gives 0, which callers take as no
    // quote.
    const int fila = DBGrid1->currentIndex().row();
    return fila >= 0 ? QCotizaciones->valor(fila, QStringLiteral("Id")).toInt() : 0;
}

void TFrmSeguimientoCot::FiltrarVendedor() {
    // Remembered so that later reloads, such as the one after a status change, keep the same
    // filter.
    vendedor_ = static_cast<int>(IdCombo(CmbVendedores));
    cargarCotizaciones();
}

void TFrmSeguimientoCot::Todos() {
    vendedor_.reset();
    CmbVendedores->setCurrentIndex(-1);
    cargarCotizaciones();
}

void TFrmSeguimientoCot::cargarCotizaciones() {
    // Read before loading, because the reload replaces the rows the cursor refers to.
    const int actual = CotizacionActual();
    try {
        QCotizaciones->Cargar([this] { return TCotizacion(principal).ListaSeguimiento(vendedor_); });
    } catch (const DbError& e) {
        segCotError(e);
    }
    // A negative row from Buscar becomes 0, so the cursor goes to the first quote when the earlier
    // one is not found.
    const int fila = std::max(0, QCotizaciones->Buscar(QStringLiteral("Id"), actual));
    if (QCotizaciones->rowCount() > 0)
        DBGrid1->setCurrentIndex(QCotizaciones->index(fila, 0));
    // Called directly because currentRowChanged does not fire when the cursor stays on the same
    // row, and the status and comments must follow the reload in that case too.
    cotizacionElegida();
}

void TFrmSeguimientoCot::cotizacionElegida() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila >= 0) {
        // A status that is none of the four leaves the list as it was.
        const int i = static_cast<int>(StatusCotizacion().indexOf(
            platform::db::text(QCotizaciones->valor(fila, QStringLiteral("Tipo")))));
        if (i >= 0)
            CmbStatus->setCurrentIndex(i);
    }
    cargarComentarios();
}

void TFrmSeguimientoCot::cargarComentarios() {
    // Changes to the model made while filling it may raise itemChanged. With this set,
    // comentarioEditado ignores them instead of writing each loaded comment back.
    cargando_ = true;
    // Emptied before looking for a quote, so that having none leaves no comments of the previous
    // one behind.
    QComentarios->removeRows(0, QComentarios->rowCount());
    const int cotizacion = CotizacionActual();
    if (cotizacion != 0) {
        try {
            for (const TComentarioCot& c : TCotizacion(principal).Comentarios(cotizacion)) {
                auto* fecha = new QStandardItem(c.Fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
                auto* usuario = new QStandardItem(c.Usuario);
                auto* texto = new QStandardItem(c.Comentario);
                // Only the text can be edited. It also carries the comment's Id, which editing and
                // deleting both read from column 2.
                fecha->setEditable(false);
                usuario->setEditable(false);
                texto->setData(c.Id, kRolComentario);
                QComentarios->appendRow({fecha, usuario, texto});
            }
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("SeguimientoCot"), e.message());
        }
    }
    // Reached after a database error as well, since the catch does not return. Left set, it would
    // stop every later edit from being stored.
    cargando_ = false;
}

void TFrmSeguimientoCot::comentarioEditado(QStandardItem* item) {
    if (cargando_ || item->column() != 2)
        return;
    try {
        TCotizacion(principal).EditarComentario(item->data(kRolComentario).toInt(), item->text());
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("SeguimientoCot"), e.message());
    }
}

void TFrmSeguimientoCot::CambiarStatus(int indice) {
    const int cotizacion = CotizacionActual();
    if (cotizacion == 0 || indice < 0)
        return;
    try {
        TCotizacion(principal).CambiarStatus(cotizacion, StatusCotizacion().at(indice));
    } catch (const DbError& e) {
        segCotError(e);
    }
    // Runs after a failed write too, so the combo goes back to the status that is really stored.
    cargarCotizaciones();
}

void TFrmSeguimientoCot::AgregarComentario() {
    const int cotizacion = CotizacionActual();
    // Enter in the comment box arrives here without passing through the button, so the right is
    // checked again by way of its enabled state.
    if (cotizacion == 0 || !BtnAgregarComentario->isEnabled())
        return;
    try {
        TCotizacion(principal).AgregarComentario(cotizacion, TxtComentario->text());
    } catch (const DbError& e) {
        segCotError(e);
        // Leaves before the box is cleared, so a comment that could not be saved stays there for
        // another try.
        return;
    }
    cargarComentarios();
    TxtComentario->clear();
}

// Deletes the comment under the cursor once the user confirms. The list is read again even after
// an error, so the grid shows what is stored.
void TFrmSeguimientoCot::BorrarComentario() {
    const int fila = DBGrid2->currentIndex().row();
    if (fila < 0)
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer boirrar el comentario seleccionado?")))
        return;
    try {
        TCotizacion(principal).BorrarComentario(QComentarios->item(fila, 2)->data(kRolComentario).toInt());
    } catch (const DbError& e) {
        segCotError(e);
    }
    cargarComentarios();
}

// Makes Enter in the comment box add the comment, from the main keyboard (Key_Return) or the
// keypad (Key_Enter). Returning true consumes the key, so the box does not handle it as well;
// other events go on to the base class.
bool TFrmSeguimientoCot::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == TxtComentario && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AgregarComentario();
            return true;
        }
    }
    return TFrmModulo::eventFilter(obj, ev);
}
