/*
 * Imports products or customers from an Excel workbook through two pages of one class, each driven
 * by its own Definicion. On a page, Buscar opens the book and CambiarHoja reads the selected sheet
 * into hoja_, which the grid shows through a model that only points to it. The sheet's column
 * names then fill one combo per field, preselected from the remembered mapping. Aceptar turns the
 * choices into a mapping, has it checked and confirmed, and runs the import. Reading and importing
 * both happen on the window's thread, so their progress callbacks process events to keep the
 * screen alive.
 */
#include "admin/FrmImportar.h"

#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "shell/RejillaFilas.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

// A workbook's reading shown from its first second, "Cancelar" included: a bar that moves with
// the rows read, or one that only says it works while the file opens.
class TLecturaLibro {
public:
    // With filas at 0 the range is 0 to 0, which Qt draws as a busy bar. A row count beyond the
    // int range is cut to the largest int before the cast, since the dialog counts in int.
    TLecturaLibro(QWidget* padre, qint64 filas)
        : d_(QStringLiteral("Leyendo el libro de Excel..."), QStringLiteral("Cancelar"), 0,
             static_cast<int>(std::min<qint64>(filas, std::numeric_limits<int>::max())), padre) {
        d_.setObjectName(QStringLiteral("DlgLecturaLibro"));
        d_.setWindowModality(Qt::ApplicationModal);
        // Left on, these two would reset and hide the dialog when the bar reaches its maximum,
        // even if the reader still had work to do. It goes away when this object is destroyed
        // instead.
        d_.setAutoReset(false);
        d_.setAutoClose(false);
        d_.setMinimumDuration(0);
        d_.show();
    }
    // For the reader: the bar moved, the clicks on "Cancelar" taken; false once it was pressed.
    TAvanceXls Avance() {
        // The returned function uses this object, so it must not be called after the dialog is
        // gone; both callers keep the object in the same scope as the read.
        return [this](qint64 n) {
            // A maximum of 0 is the busy bar, which is left alone. Otherwise the value is held to
            // the maximum, so a count beyond the announced rows stays in range.
            if (d_.maximum() > 0)
                d_.setValue(static_cast<int>(std::min<qint64>(n, d_.maximum())));
            // Events first, then the question: a click on the button still waiting in the queue is
            // seen in this same call.
            platform::ui::processPendingEvents();
            return !d_.wasCanceled();
        };
    }

private:
    QProgressDialog d_;
};

// The rows of the chosen sheet, read-only, without copying them into items.
class TModeloHojaImportar : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Keeps the pointer without owning the sheet. The caller must pass null before changing or
    // freeing it, and call again afterwards so that the view learns the new size. Null shows an
    // empty table.
    void Poner(const THojaXls* hoja) {
        beginResetModel();
        hoja_ = hoja;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        // A valid parent would ask for the children of a cell, and a table has none.
        return p.isValid() || !hoja_ ? 0 : static_cast<int>(hoja_->Filas.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() || !hoja_ ? 0 : static_cast<int>(hoja_->Columnas.size());
    }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol != Qt::DisplayRole || !hoja_)
            return {};
        // value() gives an empty cell where the row has nothing in that column, so a row shorter
        // than the header can still be drawn.
        return TextoCeldaXls(hoja_->Filas.at(i.row()).value(i.column()));
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override {
        if (rol == Qt::DisplayRole && o == Qt::Horizontal && hoja_)
            return hoja_->Columnas.value(s);
        return QAbstractTableModel::headerData(s, o, rol);
    }

private:
    const THojaXls* hoja_ = nullptr;
};

// One page of the import window: what differs between products and customers is data.
class TPaginaImportar : public QWidget {
    // The widest a field's name may be before it wraps.
    static constexpr int kAnchoTitulo = 300;

public:
    // Three of the members follow the same order of modes: modos by button position,
    // confirmaciones by the number of the mode, and Modo() in how it reads the buttons. Reordering
    // one alone would ask the questions of one mode and run another.
    struct Definicion {
        QList<TCampoImportacion> campos;
        QString buscar, aceptar, hojas; // control names
        QStringList modos;              // captions: delete all, update, add all
        // Gives the reason why the mapping cannot be used in that mode; an empty string lets the
        // run go on.
        std::function<QString(const TMapeoImportacion&, TModoImportacion)> rechazo;
        std::function<TResultadoImportaExcel(const THojaXls&, const TMapeoImportacion&, TModoImportacion,
                                             const TAvanceImportacion&)>
            importar;
        std::array<QStringList, 3> confirmaciones; // by mode
        std::function<QString(const TResultadoImportaExcel&)> terminado;
        // May be left empty. It is also called from within the page's constructor, when the
        // default mode is checked; the grid and the progress bar do not exist yet at that point,
        // so it should touch just the fields' combos and labels.
        std::function<void(TPaginaImportar&)> alCambiarModo;
    };

    TPaginaImportar(TContexto& ctx, Definicion d, QWidget* padre)
        : QWidget(padre), ctx_(ctx), d_(std::move(d)) {
        auto* acBuscar = new QAction(QStringLiteral("Buscar..."), this);
        acBuscar->setObjectName(d_.buscar);
        auto* acAceptar = new QAction(QStringLiteral("Aceptar"), this);
        acAceptar->setObjectName(d_.aceptar);
        addAction(acBuscar);
        addAction(acAceptar);
        auto* botones = new QHBoxLayout;
        for (QAction* a : {acBuscar, acAceptar}) {
            auto* b = new QToolButton(this);
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            botones->addWidget(b);
        }
        botones->addStretch();
        auto* hoja = new QHBoxLayout;
        hoja->addWidget(new QLabel(QStringLiteral("Selecciona la hoja:"), this));
        hojas_ = new QComboBox(this);
        hojas_->setObjectName(d_.hojas);
        hojas_->setMinimumWidth(200);
        hoja->addWidget(hojas_, 1);
        // The buttons above the sheet, the modes beside them: the modes' long captions would
        // otherwise take the room of the fields' names.
        auto* archivo = new QVBoxLayout;
        archivo->addLayout(botones);
        archivo->addLayout(hoja);
        archivo->addStretch();
        auto* cabecera = new QHBoxLayout;
        cabecera->addLayout(archivo);
        cabecera->addStretch();

        auto* selectores = new QWidget(this);
        auto* forma = new QFormLayout(selectores);
        for (const TCampoImportacion& c : d_.campos) {
            auto* combo = new QComboBox(selectores);
            combo->setObjectName(c.Selector);
            combo->setMinimumWidth(220);
            auto* x = new QToolButton(selectores);
            x->setText(QStringLiteral("X"));
            x->setObjectName(c.Selector + QStringLiteral("X"));
            // Index -1 means that the field takes no column. Aceptar leaves such a field out, and
            // a required one turns red again through its signal.
            connect(x, &QToolButton::clicked, combo, [combo] { combo->setCurrentIndex(-1); });
            auto* fila = new QHBoxLayout;
            fila->addWidget(combo, 1);
            fila->addWidget(x);
            auto* titulo =
                new QLabel(c.Titulo + (c.Requerido ? QStringLiteral(" (requerido)") : QString()), selectores);
            // Titulo() finds the label by this prefix plus the selector, so the two must change
            // together.
            titulo->setObjectName(QStringLiteral("Lbl") + c.Selector);
            // A long caption wraps, so that the boxes beside the names keep their room on a small
            // screen; the form does not ask a label for the height of its wrapped text.
            if (titulo->sizeHint().width() > kAnchoTitulo) {
                titulo->setWordWrap(true);
                titulo->setFixedWidth(kAnchoTitulo);
                titulo->setMinimumHeight(titulo->heightForWidth(kAnchoTitulo));
            }
            forma->addRow(titulo, fila);
            // Added in the order of d_.campos: CambiarHoja and Aceptar pair combo i with field i,
            // so each field must add exactly one combo.
            combos_ << combo;
            if (c.Requerido) {
                // Pintar looks the combo up by name below this page, so it works only once the
                // combo has its name and its parent.
                Pintar(c.Selector, QColor(0xFF, 0x97, 0x97));
                // Red while the required column is not chosen, plain once it is.
                connect(combo, &QComboBox::currentIndexChanged, this, [this, s = c.Selector](int i) {
                    Pintar(s, i >= 0 ? QColor() : QColor(0xFF, 0x97, 0x97));
                });
            }
        }
        auto* desliza = new QScrollArea(this);
        desliza->setWidget(selectores);
        desliza->setWidgetResizable(true);

        auto* grupo = new QGroupBox(this);
        auto* modos = new QVBoxLayout(grupo);
        for (int i = 0; i < 3; ++i) {
            modos_[i] = new QRadioButton(d_.modos.at(i), grupo);
            // The name comes from the accept action, which keeps the two pages apart: button 1 is
            // AcAceptarModo1 for products and AcAceptarClientesModo1 for customers.
            modos_[i]->setObjectName(QStringLiteral("%1Modo%2").arg(d_.aceptar).arg(i));
            modos->addWidget(modos_[i]);
            connect(modos_[i], &QRadioButton::toggled, this, [this](bool si) {
                // A change of mode toggles two buttons, the one left and the one chosen. Reacting
                // just to the one switched on runs the callback once, when Modo() already gives
                // the new mode.
                if (si && d_.alCambiarModo)
                    d_.alCambiarModo(*this);
            });
        }
        // Update is the starting mode. Checking it after the connections fires the callback, so
        // the page's marks agree with the mode from the start.
        modos_[1]->setChecked(true);

        rejilla_ = new QTableView(this);
        rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        rejilla_->setModel(&modelo_);
        // The sheet's columns as wide as their values (a barcode reads whole), its words giving way
        // where the sheet is wider than the window.
        RepartirAncho(rejilla_, -1);
        avance_ = new QProgressBar(this);

        cabecera->addWidget(grupo);
        auto* todo = new QVBoxLayout(this);
        todo->addLayout(cabecera);
        todo->addWidget(desliza, 2);
        todo->addWidget(rejilla_, 1);
        todo->addWidget(avance_);

        connect(acBuscar, &QAction::triggered, this, [this] { Buscar(); });
        connect(acAceptar, &QAction::triggered, this, [this] { Aceptar(); });
        connect(hojas_, &QComboBox::currentIndexChanged, this, [this](int i) { CambiarHoja(i); });
    }

    // Buttons 0 and 2 are tested and update is what remains, so the answer is also update while no
    // button is checked.
    TModoImportacion Modo() const {
        return modos_[0]->isChecked()   ? TModoImportacion::BorrarTodo
               : modos_[2]->isChecked() ? TModoImportacion::AgregarTodo
                                        : TModoImportacion::Actualizar;
    }
    // An invalid color removes the mark, and an unknown selector is ignored. QColor(0xFF, 0x97,
    // 0x97) becomes "QComboBox { background: #ff9797; }".
    void Pintar(const QString& selector, const QColor& color) {
        if (auto* w = findChild<QWidget*>(selector))
            w->setStyleSheet(color.isValid()
                                 ? QStringLiteral("QComboBox { background: %1; }").arg(color.name())
                                 : QString());
    }
    // Null when the page has no field with that selector.
    QLabel* Titulo(const QString& selector) const {
        return findChild<QLabel*>(QStringLiteral("Lbl") + selector);
    }

private:
    void Buscar() {
        const QString archivo = platform::ui::dialogs().openFile(
            QStringLiteral("Abrir"), QString(), QStringLiteral("Excel Formato 97-2003 .xls (*.xls)"));
        // Cancelled in the file dialog: the book and sheet already open stay in use.
        if (archivo.isEmpty())
            return;
        try {
            // The number of rows is not known before the book is open, hence the 0 and its busy
            // bar. Declared inside the try, the dialog is already closed when a catch below shows
            // its message.
            TLecturaLibro lectura(this, 0);
            libro_ = std::make_unique<TLectorXls>(archivo, LectorXlsInstalado(), lectura.Avance());
        } catch (const TLecturaXlsDetenida&) {
            // The constructor threw before the assignment, so libro_ still holds any earlier book;
            // it is let go here. The user stopped the read, so no message follows.
            libro_.reset();
            return;
        } catch (const TLibroXlsNoLeido& e) {
            libro_.reset();
            platform::ui::dialogs().message(e.Mensaje(), platform::ui::Icon::Error);
            return;
        } catch (const TErrorXls&) {
            libro_.reset();
            platform::ui::dialogs().message(QStringLiteral("No se puede abrir el archivo ") + archivo +
                                                QStringLiteral(" por favor revisa que este en el formato "
                                                               "correcto. Gracias!"),
                                            platform::ui::Icon::Error);
            return;
        }
        // Clearing and filling the combo moves its index and would start a read of the sheet each
        // time. The signals are held back and CambiarHoja is called once below, with the final
        // index.
        const QSignalBlocker b(hojas_);
        hojas_->clear();
        hojas_->addItems(libro_->Hojas());
        hojas_->setCurrentIndex(libro_->Hojas().isEmpty() ? -1 : 0);
        // A book without sheets gives -1 here, which empties the grid and the combos.
        CambiarHoja(hojas_->currentIndex());
    }

    void CambiarHoja(int indice) {
        // The model lets go of hoja_ before it is replaced. The read below processes events, so
        // the grid may repaint in the middle of it and must not find rows that are being changed.
        modelo_.Poner(nullptr);
        hoja_ = {};
        if (libro_ && indice >= 0) {
            try {
                // The sheet's row count gives the bar a real range this time.
                TLecturaLibro lectura(this, libro_->Filas(indice));
                // Leer takes a list of sheets and returns a list; one is asked for, and value(0)
                // gives an empty sheet if nothing came back.
                hoja_ = libro_->Leer({indice}, lectura.Avance()).value(0);
            } catch (const TLecturaXlsDetenida&) {
                hoja_ = {};
            } catch (const TLibroXlsNoLeido& e) {
                platform::ui::dialogs().message(e.Mensaje(), platform::ui::Icon::Error);
            } catch (const TErrorXls&) {
                platform::ui::dialogs().message(
                    QStringLiteral("No se puede abrir el archivo por favor revisa que "
                                   "este en el formato correcto. Gracias!"),
                    platform::ui::Icon::Error);
            }
        }
        // Done after a failed or stopped read too: hoja_ is then empty, so the grid shows nothing
        // and the combos below end up without columns.
        modelo_.Poner(&hoja_);
        const QMap<QString, QString> memoria = LeerMapeoImportacion(ctx_, d_.campos);
        for (int i = 0; i < combos_.size(); ++i) {
            QComboBox* c = combos_.at(i);
            // Adding items to an empty combo selects the first one, so the index has to be set
            // after filling, even when it is -1. With columns "Codigo" and "Precio", a remembered
            // "Precio" gives 1, while "precio" gives -1 and leaves the field unchosen.
            c->clear();
            c->addItems(hoja_.Columnas);
            // The remembered name, compared exactly; a column not there leaves no choice.
            c->setCurrentIndex(hoja_.Columnas.indexOf(memoria.value(d_.campos.at(i).Selector)));
        }
    }

    void Aceptar() {
        // The same choice is kept in two forms. The import works with the column's position in
        // this sheet; the memory keeps its name, which still finds the column in another sheet
        // where the order differs.
        TMapeoImportacion mapeo;
        QMap<QString, QString> nombres;
        for (int i = 0; i < combos_.size(); ++i) {
            const int c = combos_.at(i)->currentIndex();
            // Fields without a column are absent from both maps, which is how the check can tell
            // that a required one is missing.
            if (c >= 0) {
                mapeo.insert(d_.campos.at(i).Selector, c);
                nombres.insert(d_.campos.at(i).Selector, combos_.at(i)->currentText());
            }
        }
        auto& dlg = platform::ui::dialogs();
        try {
            // Remembered before any check, so a refused run keeps the choice made.
            GuardarMapeoImportacion(ctx_, d_.campos, nombres);
        } catch (const platform::db::DbError& e) {
            dlg.message(e.message(), platform::ui::Icon::Error);
            // If the choice cannot be stored, the run ends here, before the import has touched
            // anything.
            return;
        }
        const TModoImportacion modo = Modo();
        const QString rechazo = d_.rechazo(mapeo, modo);
        if (!rechazo.isEmpty()) {
            dlg.message(rechazo);
            return;
        }
        // A column picked for the wrong field would be stored without a word: said before asking.
        dlg.message(ResumenMapeoImportacion(d_.campos, nombres));
        // The questions of the chosen mode are asked in order, and the first refusal ends the run
        // with the data unchanged.
        for (const QString& pregunta : d_.confirmaciones[static_cast<int>(modo)])
            if (!dlg.ask(pregunta))
                return;
        avance_->setMaximum(static_cast<int>(hoja_.Filas.size()));
        avance_->setValue(0);
        const TResultadoImportaExcel r = d_.importar(hoja_, mapeo, modo, [this](int n) {
            // Repainting for every row would slow down a long import. With 250 rows counted one by
            // one, the bar moves at 100, 200 and 250; the second test is what brings it to the end
            // when the total is not a multiple of 100.
            if (n % 100 == 0 || n == avance_->maximum()) {
                avance_->setValue(n);
                // The run holds the database: paint the bar, take no clicks.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
        // The import reports a failure in its result, with the text to show in Mensaje.
        if (r.Completo)
            dlg.message(d_.terminado(r));
        else
            dlg.message(r.Mensaje, platform::ui::Icon::Error);
    }

    TContexto& ctx_;
    Definicion d_;
    QComboBox* hojas_;
    QList<QComboBox*> combos_;
    std::array<QRadioButton*, 3> modos_{};
    QTableView* rejilla_;
    QProgressBar* avance_;
    TModeloHojaImportar modelo_;
    // Null until a book is opened, and again after a failed or stopped opening. Kept between reads
    // so that choosing another sheet does not ask for the file again.
    std::unique_ptr<TLectorXls> libro_;
    THojaXls hoja_;
};

namespace {

// A run of the import `T` on the window's context.
template <class T> auto frmImportarCorrida(TContexto& ctx) {
    // Each run builds a new T, so nothing held in that object passes from one run to the next. The
    // context is held by reference and must outlive the page that keeps this function.
    return [&ctx](const THojaXls& h, const TMapeoImportacion& m, TModoImportacion modo,
                  const TAvanceImportacion& a) { return T(ctx).Importar(h, m, modo, a); };
}

} // namespace

TFrmImportar::TFrmImportar(TContexto& principal) : TFrmModulo(principal) {
    setObjectName(QStringLiteral("FrmImportar"));
    setWindowTitle(QStringLiteral("Importar Datos desde Excel"));
    paginas_ = new QTabWidget(this);
    TContexto& ctx = principal;

    TPaginaImportar::Definicion p;
    p.campos = TImportaProductos::Campos();
    p.buscar = QStringLiteral("AcBuscar");
    p.aceptar = QStringLiteral("AcAceptar");
    p.hojas = QStringLiteral("LstHojas");
    p.modos = {QStringLiteral("Borrar todos los datos anteriores y agregar los registros nuevos"),
               QStringLiteral("Actualizar los datos existentes y agregar los registros nuevos"),
               QStringLiteral("Agregar todos como productos nuevos")};
    p.rechazo = &TImportaProductos::Rechazo;
    p.importar = frmImportarCorrida<TImportaProductos>(ctx);
    // In the order delete all, update, add all, like the captions above. Each mode has two
    // questions here, but Aceptar accepts any number, and an empty list would start the import
    // without asking.
    p.confirmaciones = {
        QStringList{
            QStringLiteral("Has seleccionado la opción de borrar todo lo existente y cargar el catálogo "
                           "completo, estas seguro de querer hacerlo?"),
            QStringLiteral("Segunda Confirmación: Se borrarán todos los productos actuales y se cargaran "
                           "nuevos, estas de acuerdo?")},
        QStringList{
            QStringLiteral("Ten en cuenta que si tus códigos no estan bien organizados en tu hoja de excel, "
                           "tu catálogo puede dañarse, por favor has un respaldo antes de realizar esta "
                           "operación. ¿Estas seguro de querer hacerlo?"),
            QStringLiteral("Segunda Confirmación: Si no has hecho respaldo de tu información tu catálogo "
                           "puede dañarse, estas de acuerdo?")},
        QStringList{
            QStringLiteral("Has seleccionado la opción de agregar todo como producto nuevo, estas seguro?"),
            QStringLiteral("Segunda Confirmación: Todos los productos se crearán como nuevos, estas de "
                           "acuerdo?")}};
    // Reports the added records alone; rows that updated an existing product are not part of the
    // wording.
    p.terminado = [](const TResultadoImportaExcel& r) {
        return QStringLiteral("Proceso Terminado Exitósamente! Se agregaron %1 Registros.").arg(r.Agregados);
    };
    p.alCambiarModo = [](TPaginaImportar& pg) {
        const TModoImportacion m = pg.Modo();
        if (m == TModoImportacion::BorrarTodo)
            pg.Pintar(QStringLiteral("txtcodigobarras"), QColor(0xFF, 0xFF, 0xBB));
        else if (m == TModoImportacion::AgregarTodo)
            pg.Pintar(QStringLiteral("txtcodigobarras"), QColor(0xFF, 0x97, 0x97));
    };
    // The definition is moved into the page, so p must not be used after this. The page keeps its
    // own copy of the texts and functions for as long as it lives.
    productos_ = new TPaginaImportar(principal, std::move(p), paginas_);

    TPaginaImportar::Definicion c;
    c.campos = TImportaClientes::Campos();
    c.buscar = QStringLiteral("AcBuscarClientes");
    c.aceptar = QStringLiteral("AcAceptarClientes");
    c.hojas = QStringLiteral("LstHojas2");
    c.modos = {
        QStringLiteral("Borrar todos los datos anteriores y agregar los registros nuevos"),
        QStringLiteral("Actualizar los datos existentes y agregar los registros nuevos (Búsqueda por Id)"),
        QStringLiteral("Agregar todos como clientes nuevos")};
    c.rechazo = &TImportaClientes::Rechazo;
    c.importar = frmImportarCorrida<TImportaClientes>(ctx);
    c.confirmaciones = {
        QStringList{
            QStringLiteral("Has seleccionado la opción de borrar todos los clientes existentes y cargar el "
                           "catálogo completo, estas seguro de querer hacerlo?"),
            QStringLiteral("Segunda Confirmación: Se borrarán todos los clientes actuales y se cargaran "
                           "nuevos, estas de acuerdo?")},
        QStringList{
            QStringLiteral("Has seleccionado la opción de actualizar todos los clientes existentes, estas "
                           "seguro de querer hacerlo?"),
            QStringLiteral("Segunda Confirmación: Se actualizarán todos los datos de los clientes existentes "
                           "y se agregarán los que no existen, estas de acuerdo?")},
        QStringList{
            QStringLiteral(
                "Has seleccionado la opción de agregar todos los clientes del archivo como nuevos, "
                "estas seguro de querer hacerlo?"),
            QStringLiteral("Segunda Confirmación: Se Agregaran todos los clientes, si los clientes ya "
                           "existen habrá duplicidades, estas de acuerdo?")}};
    c.terminado = [](const TResultadoImportaExcel&) {
        return QStringLiteral("Proceso de importación de clientes Terminado Exitósamente!");
    };
    c.alCambiarModo = [](TPaginaImportar& pg) {
        // Customers are looked up by Id in the update mode, as its caption says, so the Id's label
        // is red in that mode and plain in the other two.
        if (QLabel* l = pg.Titulo(QStringLiteral("TxtCId")))
            l->setStyleSheet(pg.Modo() == TModoImportacion::Actualizar ? QStringLiteral("color: red;")
                                                                       : QString());
    };
    clientes_ = new TPaginaImportar(principal, std::move(c), paginas_);
    clientes_->Titulo(QStringLiteral("TxtCId"))->setStyleSheet(QStringLiteral("color: red;"));

    paginas_->addTab(productos_, QStringLiteral("Productos"));
    paginas_->addTab(clientes_, QStringLiteral("Clientes"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);
    // Comes last, when both pages are built and placed in the tabs.
    Mostrar(true);
}

// Returned as a plain QWidget because the page's class is defined in this source file; a caller
// can still reach the controls by their object names. The tab widget owns the page, so the caller
// must not delete it.
QWidget* TFrmImportar::Productos() const {
    return productos_;
}

QWidget* TFrmImportar::Clientes() const {
    return clientes_;
}
