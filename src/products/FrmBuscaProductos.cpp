/*
 * Runs the product search window that several callers share. Changes in the name, the extra
 * information or the family wait for a short timer, while Enter in the code box searches at once;
 * both fill the same result model behind the grid. The caller's number in `ventana` decides the
 * filters and who receives the choice, so it and the caller's reference must be set before the
 * window is shown. Each showing applies the VAT rate and the column rights again, and closing
 * stores the sizes that the first showing reads back.
 */
#include "products/FrmBuscaProductos.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/BusquedaProductos.h"
#include "products/Familias.h"
#include "products/FrmProductos.h"
#include "products/PaginaAutopartes.h"
#include "products/RejillaProductos.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TFrmBuscaProductos> FrmBuscaProductos;

namespace {

void aviso(const QString& texto) {
    platform::ui::dialogs().message(texto, platform::ui::Icon::Error);
}

} // namespace

TFrmBuscaProductos::TFrmBuscaProductos(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmBuscaProductos"));
    setWindowTitle(QStringLiteral("Buscar Productos"));
    setMinimumSize(800, 500);
    // Opened wide: the name, the code and five prices share the row (the screen's fitter keeps it
    // inside a smaller screen).
    resize(1000, 600);

    auto* lay = new QHBoxLayout(this);
    auto* split = new QSplitter(this);
    lay->addWidget(split);
    PageControl1 = Nombrado<QTabWidget>("PageControl1", split);
    auto* general = Nombrado<QWidget>("TabGeneral", PageControl1);
    PageControl1->addTab(general, QStringLiteral("Búsqueda General"));
    auto* g = new QVBoxLayout(general);
    auto* filtros = new QFormLayout;
    Edit1 = Nombrado<QLineEdit>("Edit1", general);
    LstFamilias = Nombrado<QComboBox>("LstFamilias", general);
    Edit2 = Nombrado<QLineEdit>("Edit2", general);
    Edit3 = Nombrado<QLineEdit>("Edit3", general);
    filtros->addRow(QStringLiteral("Nombre:"), Edit1);
    filtros->addRow(QStringLiteral("Familia:"), LstFamilias);
    filtros->addRow(QStringLiteral("Código:"), Edit2);
    filtros->addRow(QStringLiteral("Información Extra:"), Edit3);
    g->addLayout(filtros);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", general);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QBusqueda = new TBusquedaProductos(principal, this);
    DBGrid1->setModel(QBusqueda);
    // The numbers are column positions in QBusqueda. Columns 3 to 7 are also the ones FormActivate
    // shows or hides by the user's rights, so moving a column means changing both places.
    FormatoRejillaProductos(DBGrid1, 1, {2, 4, 5, 6, 7}, {3}, {0, 9, 10});
    g->addWidget(DBGrid1, 1);

    Panel4 = Nombrado<QWidget>("Panel4", split);
    auto* pl = new QVBoxLayout(Panel4);
    ImgProducto = Nombrado<QLabel>("ImgProducto", Panel4);
    ImgProducto->setAlignment(Qt::AlignCenter);
    LblSinImagen = Etiqueta("LblSinImagen", QStringLiteral("No existe imagen para este producto"), Panel4);
    pl->addWidget(ImgProducto, 1);
    pl->addWidget(LblSinImagen);
    // Extra width goes to the tabs when the window grows; the picture panel has no stretch of its
    // own.
    split->setStretchFactor(0, 1);

    // One search after the user pauses typing.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrmBuscaProductos::Timer1Timer);
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmBuscaProductos::cambioBusqueda);
    connect(Edit3, &QLineEdit::textChanged, this, &TFrmBuscaProductos::cambioBusqueda);
    connect(LstFamilias, &QComboBox::currentIndexChanged, this, &TFrmBuscaProductos::cambioBusqueda);
    connect(Edit2, &QLineEdit::returnPressed, this, &TFrmBuscaProductos::BuscarCodigo);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscaProductos::Elegir);
    // setModel gives the grid a new selection model, so this connection has to come after it.
    // Setting another model later would leave mostrarImagen listening to the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmBuscaProductos::mostrarImagen);
    // The rows of a short text few names hold can come after the search returned.
    connect(QBusqueda, &QAbstractItemModel::rowsInserted, this, [this] {
        // Only a list without a current row gets one, so rows that arrive later do not move the
        // user away from the row already reached.
        if (!DBGrid1->currentIndex().isValid())
            DBGrid1->setCurrentIndex(QBusqueda->index(0, 0));
    });
    for (QWidget* w :
         {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
          static_cast<QWidget*>(LstFamilias), static_cast<QWidget*>(DBGrid1)})
        w->installEventFilter(this);
    ColorearEnfoques(general);
    PageControl1->addTab(new TPaginaAutopartes(principal, *this), QStringLiteral("Búsqueda Autopartes"));
    AgregarBotonCerrar(this);
}

TFrmBuscaProductos::~TFrmBuscaProductos() = default;

// Blocks until the window closes. By then Elegir has already handed over the choice, because it
// does so before accepting.
int TFrmBuscaProductos::Mostrar() {
    return exec();
}

// The window is reused, so what depends on the caller is prepared on every showing and not in the
// constructor.
void TFrmBuscaProductos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmBuscaProductos::cargarFamilias() {
    // Filling the combo changes its index, which would start Timer1 and a search the user did not
    // ask for.
    const QSignalBlocker b(LstFamilias);
    LlenaCombo(LstFamilias, TFamilias::Lista(principal), QStringLiteral("--"));
    LstFamilias->setCurrentIndex(0);
}

void TFrmBuscaProductos::FormActivate() {
    // Any value but 0 shows the panel; restoring the sizes and loading pictures need exactly 1.
    const bool imagen = principal.ConfImagenBusqueda != 0;
    Panel4->setVisible(imagen);
    if (!PrimeraVez) {
        // Set before the families are read, so a failed read is told once and not repeated at the
        // next showing.
        PrimeraVez = true;
        if (principal.ConfImagenBusqueda == 1 && principal.UsuarioActual) {
            auto& pref = principal.UsuarioActual->ConfPantallaVentasPreferencias2;
            // Reads one of the slots that done() writes: 4 and 5 for the panel's width and height,
            // 6 and 7 for the window's. Text that is not a number counts as missing and keeps the
            // present size: with "300" in slot 4 and nothing readable in 5, the panel becomes 300
            // wide and keeps its height.
            auto leer = [&pref](int n) {
                bool ok = false;
                const int v = pref.ObtenerValor(n).toInt(&ok);
                return ok ? std::optional<int>(v) : std::nullopt;
            };
            const std::optional<int> ancho = leer(4), alto = leer(5), w = leer(6), h = leer(7);
            if (ancho || alto)
                Panel4->resize(ancho.value_or(Panel4->width()), alto.value_or(Panel4->height()));
            if (w || h)
                resize(w.value_or(width()), h.value_or(height()));
        }
        try {
            cargarFamilias();
        } catch (const platform::db::DbError& e) {
            aviso(e.message());
        }
    }
    // The sales screen has its own rate, which can differ from the general one; the other callers
    // take the general one. The model must have it before the next search.
    IVAConf = ventana == 1 && Padre ? Padre->IVAConf() : principal.ConfIVA;
    QBusqueda->setIVA(IVAConf);
    const struct {
        int columna;
        TModulo derecho;
    } columnas[] = {{4, ModVerPrecio2},
                    {5, ModVerPrecio3},
                    {6, ModVerPrecio4},
                    {7, ModVerPrecio5},
                    {3, ModVerExistencias}};
    // Checked on each showing, so a change of rights takes effect without building the window
    // again. Columns outside the table are left as they are.
    for (const auto& c : columnas)
        DBGrid1->setColumnHidden(c.columna, !principal.Activado(c.derecho));
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

void TFrmBuscaProductos::cambioBusqueda() {
    // Starting a running timer begins its 300 ms again: keys at 0, 100 and 250 ms give a single
    // search at about 550 ms.
    Timer1->start();
}

void TFrmBuscaProductos::Timer1Timer() {
    // Matters when this is called directly while a search is still waiting: the waiting one is
    // dropped and not run a second time.
    Timer1->stop();
    {
        const QSignalBlocker b(Edit2);
        // The list is about to answer the name boxes, so a code left here would no longer match
        // what is shown.
        Edit2->clear();
    }
    TCriterioBusqueda c;
    c.Nombre = Edit1->text();
    c.Descripcion = Edit3->text();
    c.Familia = static_cast<int>(IdCombo(LstFamilias));
    // BuscarCodigo applies the same rule for callers 1 and 5; the two must change together or a
    // product could be found by code and not by name.
    c.SoloActivos = ventana == 1 || ventana == 5;
    if (ventana == 1 && Padre)
        c.Almacen = Padre->AlmacenElegido();
    try {
        QBusqueda->BuscarPorNombre(c);
    } catch (const platform::db::DbError& e) {
        aviso(e.message());
    }
    // A current row lets Enter in the grid choose straight away and brings up its picture. When
    // the list is still empty here, the rowsInserted handler does this later.
    if (QBusqueda->rowCount() > 0)
        DBGrid1->setCurrentIndex(QBusqueda->index(0, 0));
}

void TFrmBuscaProductos::BuscarCodigo() {
    try {
        QBusqueda->BuscarPorCodigo(Edit2->text(), principal.ConfBarrasPrioritario != 0,
                                   ventana == 1 || ventana == 5);
    } catch (const platform::db::DbError& e) {
        aviso(e.message());
    }
    if (QBusqueda->rowCount() > 0)
        DBGrid1->setCurrentIndex(QBusqueda->index(0, 0));
    // The next code typed or scanned replaces this one.
    Edit2->selectAll();
}

void TFrmBuscaProductos::mostrarImagen() {
    if (principal.ConfImagenBusqueda != 1)
        return;
    // Both are hidden first, so a list without a current row shows neither the last picture nor
    // the notice.
    ImgProducto->hide();
    LblSinImagen->hide();
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    // The setting is compared as text: "0" names the picture by product Id, any other value by
    // barcode.
    const QString nombre = principal.ConfImagenesCodBarras != QLatin1String("0")
                               ? QBusqueda->valor(fila, QStringLiteral("CodigoDeBarras")).toString()
                               : QBusqueda->valor(fila, QStringLiteral("Id")).toString();
    // No separator is added, so the path must already end in one. With names by Id, product 25 is
    // looked for in Imagenes/25.jpg.
    const QString archivo = principal.RutaServerMultiEmpresa + QStringLiteral("Imagenes/") + nombre + ".jpg";
    QPixmap img;
    // A file that exists but cannot be read as a picture ends in the same notice as a missing one.
    if (QFileInfo::exists(archivo) && img.load(archivo)) {
        ImgProducto->setPixmap(
            img.scaled(ImgProducto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ImgProducto->show();
    } else {
        LblSinImagen->show();
    }
}

void TFrmBuscaProductos::Elegir() {
    const int actual = DBGrid1->currentIndex().row();
    // An empty list chooses nothing.
    if (actual < 0 || actual >= QBusqueda->rowCount())
        return;
    QVector<int> seleccion;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        seleccion << i.row();
    const QSqlRecord producto = QBusqueda->fila(actual);
    const qint64 id = producto.value(QStringLiteral("Id")).toLongLong();
    // The choice is delivered while the picker is still open, and accept() closes it afterwards in
    // every case, even when nobody received it.
    switch (ventana) {
    case 1:
        if (Padre)
            elegirVentas(seleccion);
        break;
    // Padre2 becomes null when the editor is destroyed, so a choice made after that writes
    // nothing. The same holds for codes 6 and 8.
    case 3:
        if (Padre2)
            Padre2->MostrarProducto(id);
        break;
    case 6:
        if (Padre2)
            Padre2->ComponenteElegido(id);
        break;
    case 8:
        if (Padre2)
            Padre2->CopiarSimilar(producto);
        break;
    default: {
        const auto receptor = Receptores.value(ventana);
        if (!receptor) {
            platform::logWarning(QStringLiteral("Buscar Productos"),
                                 QStringLiteral("nadie atiende la ventana %1").arg(ventana));
            break;
        }
        // Producto is the current row even with several selected. With rows 3 and 7 selected and 3
        // current, Ids holds both products and Producto only that of row 3; with fewer than two
        // selected, Ids holds just the current one.
        TEleccionProducto e{ventana, Opcion, producto, {}};
        if (seleccion.size() >= 2)
            for (int fila : seleccion)
                e.Ids << QBusqueda->valor(fila, QStringLiteral("Id")).toLongLong();
        else
            e.Ids << id;
        receptor(e);
    }
    }
    accept();
}

// Elegir has already checked Padre and the current row. Several selected rows are all sold with
// the same quantity and go straight to ProcesarCodigo, without the scale or the stop at the
// quantity box that a single product can have.
void TFrmBuscaProductos::elegirVentas(const QVector<int>& seleccion) {
    QLineEdit* cantidad = Padre->TxtCantidad();
    const QString texto = cantidad ? cantidad->text().trimmed() : QString();
    // The counter's quantity box, signed as the counter takes it; anything else sells one.
    const double q = LeeCifraCaja(texto, {}, TTipoCifra::Existencia).Cantidad.value_or(1);
    QLineEdit* codigo = Padre->TxtCodigo();
    if (seleccion.size() >= 2) {
        for (int fila : seleccion) {
            // Repeated for each row because the flag covers only the next code; without it an Id
            // would be looked up as an ordinary code.
            Padre->setCodBusqueda(true);
            Padre->ProcesarCodigo(QBusqueda->valor(fila, QStringLiteral("Id")).toString(), q);
        }
        if (codigo)
            codigo->setFocus();
        return;
    }
    const int actual = DBGrid1->currentIndex().row();
    const QString id = QBusqueda->valor(actual, QStringLiteral("Id")).toString();
    // Set before the cases split, since all three hand over an Id.
    Padre->setCodBusqueda(true);
    if (codigo)
        codigo->setFocus();
    if (QBusqueda->valor(actual, QStringLiteral("Pesado")).toBool() && codigo) {
        // As if the cashier typed the code: the sales screen reads the scale.
        codigo->setText(id);
        // sendEvent handles the key before it returns and does not take ownership, so a local
        // event is enough.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(codigo, &enter);
    } else if (principal.ConfCategorias != 0 && codigo) {
        // The Id stays in the code box and the focus goes on to the quantity; no line is added
        // from here.
        codigo->setText(id);
        if (cantidad)
            cantidad->setFocus();
    } else {
        // Also reached by a weighed product when the sales screen gives no code box.
        Padre->ProcesarCodigo(id, q);
    }
}

// Accepting, cancelling and closing the window all pass through here, so the sizes are stored
// whatever the user chose. The first value that fails skips the rest, is only logged and does not
// keep the window open.
void TFrmBuscaProductos::done(int r) {
    if (principal.UsuarioActual) {
        auto& pref = principal.UsuarioActual->ConfPantallaVentasPreferencias2;
        try {
            pref.GuardarValor(4, QString::number(Panel4->width()));
            pref.GuardarValor(5, QString::number(Panel4->height()));
            pref.GuardarValor(6, QString::number(width()));
            pref.GuardarValor(7, QString::number(height()));
        } catch (const platform::db::DbError& e) {
            platform::logWarning(QStringLiteral("Buscar Productos"), e.message());
        }
    }
    QDialog::done(r);
}

bool TFrmBuscaProductos::eventFilter(QObject* o, QEvent* ev) {
    // Only key presses in the watched boxes, the family list and the grid are handled here.
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (o == DBGrid1) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Elegir();
            // The key ends here, so neither the grid nor the dialog acts on it again.
            return true;
        }
        return false;
    }
    // Down goes to the grid, except in the family list, where it changes the entry. Right goes
    // from Edit2 to LstFamilias and from Edit3 to Edit1; Left goes from LstFamilias to Edit2, from
    // Edit2 to Edit1, and from Edit1 or Edit3 to LstFamilias.
    QWidget* destino = nullptr;
    if (k == Qt::Key_Down && o != LstFamilias)
        destino = DBGrid1;
    else if (k == Qt::Key_Right)
        destino = o == Edit2 ? static_cast<QWidget*>(LstFamilias) : (o == LstFamilias ? nullptr : Edit1);
    else if (k == Qt::Key_Left)
        destino = o == Edit2 ? static_cast<QWidget*>(Edit1)
                             : (o == LstFamilias ? static_cast<QWidget*>(Edit2) : LstFamilias);
    // Without another place to go the box keeps its key: Right in Edit1 still moves the text
    // cursor.
    if (!destino || destino == o)
        return false;
    destino->setFocus();
    return true;
}
