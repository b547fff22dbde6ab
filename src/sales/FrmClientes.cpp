/*
 * Shows the customer catalogue as a list and as a one-record form, and runs adding, changing,
 * deleting and searching on it. QClientes holds the rows read through clientes_, and ficha_ keeps
 * the current row and whether an edit is open; mostrarFicha() copies the current row into the
 * boxes and deLaFicha() gathers them back for saving. Most actions do nothing while an edit is
 * open. The address lists depend on each other, country to state to municipality and locality, and
 * postal code to colonia, so they must be filled in that order.
 */
#include "sales/FrmClientes.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "sales/FrmAgregarSaldos.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmCategoriasClientes.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "sales/FrmHistorialClientes.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/DireccionesSat.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::db::text;
using platform::ui::dialogs;

// Set by the constructor and null again once the window is destroyed.
QPointer<TFrmClientes> FrmClientes;

namespace {

// Refills a list with an id/name list, keeping no selection.
void llenar(QComboBox* c, const TListaIds& lista) {
    // Without the blocker, emptying and refilling would fire currentIndexChanged several times and
    // run the dependent address lookups for each step. Callers therefore refill the dependent
    // lists themselves.
    const QSignalBlocker b(c);
    LlenaCombo(c, lista);
    c->setCurrentIndex(-1);
}

// Refills an address list with its catalogue's keys and names, keeping no selection.
void llenar(QComboBox* c, const QList<TClaveNombre>& lista) {
    const QSignalBlocker b(c);
    c->clear();
    for (const TClaveNombre& e : lista)
        c->addItem(e.Nombre, e.Clave);
    c->setCurrentIndex(-1);
}

// Refills the drop-down of a free-text box with names, keeping the typed text.
void llenarNombres(QComboBox* c, const QStringList& nombres) {
    const QSignalBlocker b(c);
    // clear() also wipes the edit text of an editable box, so it is saved first and put back at
    // the end.
    const QString texto = c->currentText();
    c->clear();
    c->addItems(nombres);
    c->setCurrentIndex(-1);
    c->setEditText(texto);
}

// Chooses the entry whose key equals the value. Both are compared as text, so a number 5 from the
// database matches a key stored as "5". A null value, or a key the list does not have, leaves
// nothing chosen. Signals are not blocked here: a changed choice sets off the connected lookups.
void elegirDato(QComboBox* c, const QVariant& v) {
    int i = -1;
    if (!platform::db::isNull(v))
        for (int k = 0; k < c->count() && i < 0; ++k)
            if (c->itemData(k).toString() == v.toString())
                i = k;
    c->setCurrentIndex(i);
}

// Gives an invalid QVariant when nothing is chosen; toString() then yields an empty text and
// toInt() yields 0, which the callers rely on.
QVariant dato(const QComboBox* c) {
    return c->currentIndex() >= 0 ? c->currentData() : QVariant();
}

QString seleccionado(const QComboBox* c) {
    return c->currentIndex() >= 0 ? c->currentText() : QString();
}

const QString kError =
    QStringLiteral("Error al guardar al cliente, si el problema persiste, envía a soporte técnico "
                   "QUVO una impresión de pantalla sobre este error, Gracias!");

} // namespace

// The controls come first because the rest writes into them, and the lists come before the
// customers because showing a record chooses entries in those lists. A database error is reported
// and the window still opens, out of edit mode.
TFrmClientes::TFrmClientes(TContexto& p) : TFrmModulo(p), clientes_(p) {
    setObjectName(QStringLiteral("FrmClientes"));
    setWindowTitle(QStringLiteral("Catálogo de Clientes"));
    FrmClientes = this;
    crearControles();
    try {
        abrirListas();
        leerLista(0);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    ActivaTxt(false);
    ActivarBotones(true);
    PageControl1->setCurrentIndex(0);
    Mostrar();
}

TFrmClientes::~TFrmClientes() = default;

void TFrmClientes::crearControles() {
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraClientes"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Takes the member pointer by reference and fills it, so an action exists only after its line
    // below has run; ActivaTxt() and ActivarBotones() need all of them.
    const auto accion = [this, barra](QAction*& a, const char* nombre, const char* caption, auto manejador) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, manejador);
        barra->addAction(a);
    };
    ficha_.CrearNavegacion(this, barra, AcInicio, AcAnterior, AcSiguiente, AcFinal);
    barra->addSeparator();
    accion(AcAgregar, "AcAgregar", "Agregar", [this] { AcAgregarExecute(); });
    accion(AcModificar, "AcModificar", "Modificar", [this] { AcModificarExecute(); });
    accion(AcBorrar, "AcBorrar", "Borrar", [this] { AcBorrarExecute(); });
    accion(AcAceptar, "AcAceptar", "Aceptar", [this] { AcAceptarExecute(); });
    accion(AcCancelar, "AcCancelar", "Cancelar", [this] { AcCancelarExecute(); });
    accion(AcBuscar, "AcBuscar", "Buscar", [this] { AcBuscarExecute(); });
    AcBuscar->setShortcut(Qt::Key_F4);
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    barra->addSeparator();
    accion(AcHistorial, "AcHistorial", "Historial", [this] { AcHistorialExecute(); });
    accion(AcDatosExtras, "AcDatosExtras", "Datos Extras", [this] { AcDatosExtrasExecute(); });
    accion(AcAgregarSaldosIniciales, "AcAgregarSaldosIniciales", "Agregar Saldos Iniciales",
           [this] { AcAgregarSaldosInicialesExecute(); });
    accion(AcAsignarMonedero, "AcAsignarMonedero", "Asignar Monedero",
           [this] { AcAsignarMonederoExecute(); });
    accion(AcCategorias, "AcCategorias", "Categorías", [this] { AcCategoriasExecute(); });
    raiz->addWidget(barra);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    using C = TModeloFilas::Columna;
    using F = TModeloFilas::Formato;
    // The column order matters: the width rule after the grid is created names columns by
    // position, counted from 0, so 1 is Nombre, 13 is CP and 21 to 23 are the accounting codes. A
    // column inserted in the middle shifts those numbers.
    QClientes = new TModeloFilas(
        {C{QStringLiteral("Id")},
         C{QStringLiteral("Nombre")},
         C{QStringLiteral("Correo")},
         C{QStringLiteral("Telefono")},
         C{QStringLiteral("RazonSocial")},
         C{QStringLiteral("RFC")},
         C{QStringLiteral("Direccion")},
         C{QStringLiteral("Numeroext"), QStringLiteral("Numero Ext.")},
         C{QStringLiteral("Numeroint"), QStringLiteral("Número Int.")},
         C{QStringLiteral("Colonia")},
         C{QStringLiteral("Localidad")},
         C{QStringLiteral("Ciudad")},
         C{QStringLiteral("Estado")},
         C{QStringLiteral("CP")},
         C{QStringLiteral("Credito"), QStringLiteral("Crédito"), F::SiNo},
         C{QStringLiteral("DiasCredito"), QStringLiteral("Días de Crédito")},
         C{QStringLiteral("LimiteCredito"), QStringLiteral("Límite de Crédito"), F::Moneda},
         C{QStringLiteral("TipoDePagoPlazos")},
         C{QStringLiteral("Descuento")},
         C{QStringLiteral("Precio")},
         C{QStringLiteral("Correo2")},
         C{QStringLiteral("CodigoContable"), QStringLiteral("Código Contable")},
         C{QStringLiteral("IdNomina"), QStringLiteral("Id Nómina")},
         C{QStringLiteral("CodigoSegmentoNegocio"), QStringLiteral("Código Segmento Negocio")}},
        this);
    DBGrid1 = RejillaDeFilas(PageControl1, "DBGrid1", QClientes);
    // The name gives way; the Id, the phone, the RFC, the postal code and the accounting codes read
    // whole.
    RepartirAncho(DBGrid1, 1, {0, 3, 5, 13, 21, 22, 23});
    // Hands over mostrarFicha() as the callback that brings the form in line with the current row.
    ficha_.Enlazar(QClientes, DBGrid1, [this] { mostrarFicha(); });
    PageControl1->addTab(DBGrid1, QStringLiteral("Listado General"));
    // Selecting a row in the grid makes it the current record. Rows already current are skipped,
    // so a selection that merely follows Mover() does not start another move, and during an edit
    // the selection is ignored so that typed data is not overwritten.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid() && !ficha_.Editando() && i.row() != ficha_.Actual())
                    Mover(i.row());
            });

    auto* ficha = new QWidget(PageControl1);
    ficha->setObjectName(QStringLiteral("FichaIndividual"));
    auto* columnas = new QHBoxLayout(ficha);
    auto* izq = new QFormLayout;
    auto* der = new QFormLayout;
    columnas->addLayout(izq);
    columnas->addLayout(der);
    TxtId = Nombrado<QLineEdit>("TxtId", ficha);
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", ficha);
    TxtNombre->setMaxLength(250);
    TxtRazonSocial = Nombrado<QLineEdit>("TxtRazonSocial", ficha);
    TxtRFC = Nombrado<QLineEdit>("TxtRFC", ficha);
    TxtDireccion = Nombrado<QLineEdit>("TxtDireccion", ficha);
    TxtNumeroExt = Nombrado<QLineEdit>("TxtNumeroExt", ficha);
    TxtNumeroInt = Nombrado<QLineEdit>("TxtNumeroInt", ficha);
    TxtCP = Nombrado<QLineEdit>("TxtCP", ficha);
    CmbPais = Nombrado<QComboBox>("CmbPais", ficha);
    CmbEstado = Nombrado<QComboBox>("CmbEstado", ficha);
    CmbMunicipio = Nombrado<QComboBox>("CmbMunicipio", ficha);
    CmbLocalidad = Nombrado<QComboBox>("CmbLocalidad", ficha);
    // Locality and colonia accept free text and their lists only offer names. Country, state and
    // municipality can only be picked, because their keys are saved too.
    CmbLocalidad->setEditable(true);
    CmbColonia = Nombrado<QComboBox>("CmbColonia", ficha);
    CmbColonia->setEditable(true);
    TxtTelefono = Nombrado<QLineEdit>("TxtTelefono", ficha);
    TxtCorreo = Nombrado<QLineEdit>("TxtCorreo", ficha);
    TxtCorreo2 = Nombrado<QLineEdit>("TxtCorreo2", ficha);
    TxtReferencia = new QPlainTextEdit(ficha);
    TxtReferencia->setObjectName(QStringLiteral("TxtReferencia"));
    TxtReferencia->setMaximumHeight(60);
    for (auto [etiqueta, w] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Número:", TxtId},
                                                                 {"Nombre:", TxtNombre},
                                                                 {"Razón Social:", TxtRazonSocial},
                                                                 {"RFC:", TxtRFC},
                                                                 {"Calle:", TxtDireccion},
                                                                 {"Número Ext.:", TxtNumeroExt},
                                                                 {"Número Int.:", TxtNumeroInt},
                                                                 {"C.P.:", TxtCP},
                                                                 {"País:", CmbPais},
                                                                 {"Estado:", CmbEstado},
                                                                 {"Municipio:", CmbMunicipio},
                                                                 {"Localidad:", CmbLocalidad},
                                                                 {"Colonia:", CmbColonia},
                                                                 {"Teléfono:", TxtTelefono},
                                                                 {"Correo:", TxtCorreo},
                                                                 {"Correo 2:", TxtCorreo2},
                                                                 {"Referencia:", TxtReferencia}})
        izq->addRow(QString::fromUtf8(etiqueta), w);

    ChkCredito = new QCheckBox(QStringLiteral("Crédito"), ficha);
    ChkCredito->setObjectName(QStringLiteral("ChkCredito"));
    TxtLimiteCredito = Nombrado<QLineEdit>("TxtLimiteCredito", ficha);
    TxtDiasCredito = Nombrado<QLineEdit>("TxtDiasCredito", ficha);
    CmbTipoPago = Nombrado<QComboBox>("CmbTipoPago", ficha);
    // The customer stores this caption as text and mostrarFicha() finds it again by text, so
    // rewording an entry would leave customers saved with the old wording without a selection.
    CmbTipoPago->addItems(
        {QStringLiteral("Semanal"), QStringLiteral("Quincenal"), QStringLiteral("Mensual")});
    CmbPrecio = Nombrado<QComboBox>("CmbPrecio", ficha);
    // The position in the list is the stored value: "---" is 0 and "Precio 3" is 3. Entries must
    // stay in this order.
    CmbPrecio->addItem(QStringLiteral("---"));
    for (int i = 1; i <= 5; ++i)
        CmbPrecio->addItem(QStringLiteral("Precio %1").arg(i));
    CmbDescuento = Nombrado<QComboBox>("CmbDescuento", ficha);
    BtnRemoverDesc = new QPushButton(QStringLiteral("Remover"), ficha);
    BtnRemoverDesc->setObjectName(QStringLiteral("BtnRemoverDesc"));
    auto* descuento = new QHBoxLayout;
    descuento->addWidget(CmbDescuento, 1);
    descuento->addWidget(BtnRemoverDesc);
    CmbCategoria = Nombrado<QComboBox>("CmbCategoria", ficha);
    CmbVendedores = Nombrado<QComboBox>("CmbVendedores", ficha);
    Button1 = new QPushButton(QStringLiteral("Eliminar Vendedor"), ficha);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* vendedor = new QHBoxLayout;
    vendedor->addWidget(CmbVendedores, 1);
    vendedor->addWidget(Button1);
    CmbUsoCFDI = Nombrado<QComboBox>("CmbUsoCFDI", ficha);
    CmbUsoCFDI->addItems(ListaUsoCFDI());
    CmbRegimen = Nombrado<QComboBox>("CmbRegimen", ficha);
    CmbRegimen->addItems(ListaRegimenFiscal());
    TxtCuentaPago = Nombrado<QLineEdit>("TxtCuentaPago", ficha);
    TxtNoIdentificacion = Nombrado<QLineEdit>("TxtNoIdentificacion", ficha);
    TxtGiro = Nombrado<QLineEdit>("TxtGiro", ficha);
    ChkDescuentoCosto = new QCheckBox(QStringLiteral("Descuento al costo con incremental"), ficha);
    ChkDescuentoCosto->setObjectName(QStringLiteral("ChkDescuentoCosto"));
    TxtDescuentoCostoPorcentaje = Nombrado<QLineEdit>("TxtDescuentoCostoPorcentaje", ficha);
    TxtCodigoContable = Nombrado<QLineEdit>("TxtCodigoContable", ficha);
    TxtIdNomina = Nombrado<QLineEdit>("TxtIdNomina", ficha);
    TxtCodigoSegmento = Nombrado<QLineEdit>("TxtCodigoSegmento", ficha);
    TxtMonedero = Nombrado<QLineEdit>("TxtMonedero", ficha);
    // The monedero changes only through its own action, which writes it to the database directly;
    // deLaFicha() does not collect it.
    TxtMonedero->setReadOnly(true);
    der->addRow(QString(), ChkCredito);
    der->addRow(QStringLiteral("Límite de Crédito:"), TxtLimiteCredito);
    der->addRow(QStringLiteral("Días de Crédito:"), TxtDiasCredito);
    der->addRow(QStringLiteral("Pagos:"), CmbTipoPago);
    der->addRow(QStringLiteral("Precio:"), CmbPrecio);
    der->addRow(QStringLiteral("Descuento:"), descuento);
    der->addRow(QStringLiteral("Categoría:"), CmbCategoria);
    der->addRow(QStringLiteral("Vendedor:"), vendedor);
    der->addRow(QStringLiteral("Uso CFDI:"), CmbUsoCFDI);
    der->addRow(QStringLiteral("Régimen Fiscal:"), CmbRegimen);
    der->addRow(QStringLiteral("Cuenta de Pago:"), TxtCuentaPago);
    der->addRow(QStringLiteral("Número Identificación:"), TxtNoIdentificacion);
    der->addRow(QStringLiteral("Giro:"), TxtGiro);
    der->addRow(QString(), ChkDescuentoCosto);
    der->addRow(QStringLiteral("Incremental %:"), TxtDescuentoCostoPorcentaje);
    der->addRow(QStringLiteral("Código Contable:"), TxtCodigoContable);
    der->addRow(QStringLiteral("Id Nómina:"), TxtIdNomina);
    der->addRow(QStringLiteral("Código Segmento Negocio:"), TxtCodigoSegmento);
    der->addRow(QStringLiteral("Monedero:"), TxtMonedero);
    PageControl1->addTab(ficha, QStringLiteral("Ficha Individual"));

    // The controls that simply follow edit mode. TxtId, the credit limit, the credit days and the
    // payment type are left out because ActivaTxt() enables them under further conditions.
    editables_ = {TxtNombre,
                  TxtRazonSocial,
                  TxtRFC,
                  TxtDireccion,
                  TxtNumeroExt,
                  TxtNumeroInt,
                  TxtCP,
                  CmbPais,
                  CmbEstado,
                  CmbMunicipio,
                  CmbLocalidad,
                  CmbColonia,
                  TxtTelefono,
                  TxtCorreo,
                  TxtCorreo2,
                  TxtReferencia,
                  ChkCredito,
                  CmbPrecio,
                  CmbDescuento,
                  BtnRemoverDesc,
                  CmbCategoria,
                  CmbVendedores,
                  CmbUsoCFDI,
                  CmbRegimen,
                  TxtCuentaPago,
                  TxtNoIdentificacion,
                  TxtGiro,
                  ChkDescuentoCosto,
                  TxtDescuentoCostoPorcentaje,
                  TxtCodigoContable,
                  TxtIdNomina,
                  TxtCodigoSegmento};

    connect(CmbPais, &QComboBox::currentIndexChanged, this, [this] { llenarEstados(); });
    // Municipalities and localities both hang from the state. This runs when the choice changes,
    // by the user or through elegirDato(), but not when llenar() refills the states with signals
    // blocked.
    connect(CmbEstado, &QComboBox::currentIndexChanged, this, [this] {
        llenarMunicipios();
        llenarLocalidades();
    });
    // Runs on each change of the text, so the colonias are looked up again while the postal code
    // is being typed.
    connect(TxtCP, &QLineEdit::textChanged, this, [this] { llenarColonias(); });
    connect(ChkCredito, &QCheckBox::toggled, this, [this](bool con) {
        // mostrarFicha() ticks this box too when it shows a record; outside an edit the credit
        // boxes must stay disabled whatever the record says.
        if (!ficha_.Editando())
            return;
        for (QWidget* w : {static_cast<QWidget*>(TxtLimiteCredito), static_cast<QWidget*>(TxtDiasCredito),
                           static_cast<QWidget*>(CmbTipoPago)})
            w->setEnabled(con);
    });
    // Removing the discount only clears the choice; it is saved as 0 when the edit is accepted.
    connect(BtnRemoverDesc, &QPushButton::clicked, this, [this] { CmbDescuento->setCurrentIndex(-1); });
    connect(Button1, &QPushButton::clicked, this, [this] { CmbVendedores->setCurrentIndex(-1); });
    ColorearEnfoques(this);
}

// Fills the lists that do not depend on the customer shown. States, municipalities and localities
// are not filled here, because llenar() blocks the country's signal; mostrarFicha() reads them for
// each record. A DbError goes to the caller.
void TFrmClientes::abrirListas() {
    llenar(CmbPais, PaisesSat(principal));
    llenar(CmbDescuento, ListaDescuentos(principal));
    llenar(CmbVendedores, TVendedores::Lista(principal));
    llenarCategorias();
}

// Reads the categories again and keeps the chosen one by its key, not its position, since
// additions and deletions move the entries. If the chosen category is gone, nothing is left
// selected.
void TFrmClientes::llenarCategorias() {
    const QVariant antes = dato(CmbCategoria);
    llenar(CmbCategoria, ListaCategoriasClientes(principal));
    // The blocker inside llenar() ended when it returned, so choosing the old entry again needs
    // its own.
    const QSignalBlocker b(CmbCategoria);
    elegirDato(CmbCategoria, antes);
}

// Refills the states of the chosen country and then what depends on the state. The last two calls
// are needed because llenar() drops the chosen state without a signal. A read error is only
// logged, as this also runs while the user moves between records.
void TFrmClientes::llenarEstados() {
    const QVariant pais = dato(CmbPais);
    try {
        // No country chosen means no states, not every state.
        llenar(CmbEstado,
               pais.toString().isEmpty() ? QList<TClaveNombre>{} : EstadosSat(principal, pais.toString()));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
    llenarMunicipios();
    llenarLocalidades();
}

void TFrmClientes::llenarMunicipios() {
    try {
        // Without a state the list is emptied and the database is not asked.
        const QString estado = dato(CmbEstado).toString();
        llenar(CmbMunicipio, estado.isEmpty() ? QList<TClaveNombre>{} : MunicipiosSat(principal, estado));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
}

void TFrmClientes::llenarLocalidades() {
    try {
        // Only the offered names change; the locality already written in the box stays.
        llenarNombres(CmbLocalidad, LocalidadesSat(principal, dato(CmbEstado).toString()));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
}

void TFrmClientes::llenarColonias() {
    try {
        llenarNombres(CmbColonia, ColoniasSat(principal, TxtCP->text().trimmed()));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
}

// Reads the whole catalogue again and goes to the customer `irA`; 0, or an Id that is not in the
// new list, goes to the first row. Errors are left to the caller.
void TFrmClientes::leerLista(qint64 irA) {
    clientes_.CargarCatalogo(*QClientes);
    const int fila = irA != 0 ? QClientes->Buscar(QStringLiteral("Id"), irA) : -1;
    // The old row number means nothing in the new list, so it is forgotten before moving.
    ficha_.SinActual();
    Mover(fila >= 0 ? fila : 0);
}

void TFrmClientes::Mover(int fila) {
    ficha_.Mover(fila);
}

qint64 TFrmClientes::IdActual() const {
    return ficha_.IdActual();
}

// Makes the customer with this Id current and tells whether it managed to. It looks in the rows
// already loaded, reads the catalogue once more if it is missing, and looks again. During an edit
// it refuses, since moving would replace the typed data.
bool TFrmClientes::Localizar(qint64 id) {
    if (ficha_.Editando())
        return false;
    int fila = QClientes->Buscar(QStringLiteral("Id"), id);
    if (fila < 0) {
        // The list was read before the customer existed.
        try {
            leerLista(id);
        } catch (const DbError& e) {
            dialogs().message(e.message(), platform::ui::Icon::Error);
            return false;
        }
        fila = QClientes->Buscar(QStringLiteral("Id"), id);
    }
    if (fila < 0)
        return false;
    Mover(fila);
    return true;
}

// Copies the current row into the form. Without a current row the record is empty and its values
// are invalid, so the texts come out blank, the checkboxes off and the lists unselected;
// AcAgregarExecute() uses this to get an empty form.
void TFrmClientes::mostrarFicha() {
    const QSqlRecord r = ficha_.Actual() >= 0 ? QClientes->fila(ficha_.Actual()) : QSqlRecord();
    const auto v = [&r](const char* c) { return r.value(QString::fromLatin1(c)); };
    const auto t = [&v](const char* c) { return text(v(c)); };
    TxtId->setText(ficha_.Actual() >= 0 ? t("Id") : QString());
    TxtNombre->setText(t("Nombre"));
    TxtRazonSocial->setText(t("RazonSocial"));
    TxtRFC->setText(t("RFC"));
    TxtDireccion->setText(t("Direccion"));
    TxtNumeroExt->setText(t("Numeroext"));
    TxtNumeroInt->setText(t("Numeroint"));
    {
        // Keeps the text change from looking up the colonias, which is done once further down.
        const QSignalBlocker b(TxtCP);
        TxtCP->setText(t("CP"));
    }
    elegirDato(CmbPais, v("c_Pais"));
    // Called outright because choosing the country sends no signal when the index stays the same,
    // as with two customers from one country. The state must be chosen after this call and the
    // municipality after the next ones, since refilling a list drops its selection.
    llenarEstados();
    elegirDato(CmbEstado, v("c_Estado"));
    llenarMunicipios();
    llenarLocalidades();
    elegirDato(CmbMunicipio, v("c_Municipio"));
    llenarColonias();
    // llenarNombres() keeps the text it finds, which here is still the previous customer's, so the
    // stored locality and colonia are written after the lists are filled.
    CmbLocalidad->setEditText(t("Localidad"));
    CmbColonia->setEditText(t("Colonia"));
    TxtTelefono->setText(t("Telefono"));
    TxtCorreo->setText(t("Correo"));
    TxtCorreo2->setText(t("Correo2"));
    TxtReferencia->setPlainText(t("Referencia"));
    ChkCredito->setChecked(v("Credito").toBool());
    TxtLimiteCredito->setText(ficha_.Actual() >= 0 ? FormatoMoneda(v("LimiteCredito").toDouble())
                                                   : QString());
    TxtDiasCredito->setText(t("DiasCredito"));
    CmbTipoPago->setCurrentIndex(CmbTipoPago->findText(t("TipoDePagoPlazos")));
    // A price outside 0 to 5 is shown as "---": a stored 7 gives index 0, a stored 2 gives "Precio
    // 2".
    const int precio = v("Precio").toInt();
    CmbPrecio->setCurrentIndex(precio >= 0 && precio <= 5 ? precio : 0);
    elegirDato(CmbDescuento, v("Descuento"));
    elegirDato(CmbCategoria, v("Categoria"));
    elegirDato(CmbVendedores, v("Vendedor"));
    // A stored text that is not one of the list's leaves the list without a selection.
    CmbUsoCFDI->setCurrentIndex(ListaUsoCFDI().indexOf(t("UsoCFDi")));
    CmbRegimen->setCurrentIndex(ListaRegimenFiscal().indexOf(t("RegimenFiscal")));
    TxtCuentaPago->setText(t("CuentaPago"));
    TxtNoIdentificacion->setText(t("NoIdentificacion"));
    TxtGiro->setText(t("Giro"));
    ChkDescuentoCosto->setChecked(v("DescuentoCosto").toBool());
    TxtDescuentoCostoPorcentaje->setText(t("DescuentoCostoPorcentaje"));
    TxtCodigoContable->setText(t("CodigoContable"));
    TxtIdNomina->setText(t("IdNomina"));
    TxtCodigoSegmento->setText(t("CodigoSegmentoNegocio"));
    TxtMonedero->setText(t("Monedero"));
    // The action's caption follows the same column that AcAsignarMonederoExecute() tests, so it
    // names what a click will do.
    AcAsignarMonedero->setText(t("Monedero").isEmpty() ? QStringLiteral("Asignar Monedero")
                                                       : QStringLiteral("Remover Monedero"));
}

// Switches edit mode on or off for the form. ClienteNuevo and the credit checkbox must already
// have their values, because they decide which boxes open; the buttons of the bar are left to
// ActivarBotones(), which callers run next.
void TFrmClientes::ActivaTxt(bool activa) {
    ficha_.Editar(activa, {AcInicio, AcAnterior, AcSiguiente, AcFinal}, AcAceptar, AcCancelar);
    for (QWidget* w : editables_)
        w->setEnabled(activa);
    // The credit boxes open only in an edit with credit ticked; after that, the checkbox's own
    // handler keeps them up to date.
    const bool credito = activa && ChkCredito->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(TxtLimiteCredito), static_cast<QWidget*>(TxtDiasCredito),
                       static_cast<QWidget*>(CmbTipoPago)})
        w->setEnabled(credito);
    // The Id can be typed only for a new customer, and only when the setting for manual Ids is
    // "1". An existing customer's Id is never open to change.
    const bool idManual = activa && ClienteNuevo && principal.ConfIdClientesManual == QLatin1String("1");
    TxtId->setEnabled(idManual);
    TxtId->setReadOnly(!idManual);
    AcAgregarSaldosIniciales->setEnabled(!activa);
    Button1->setVisible(activa);
    // Hidden during an edit, and also when the monedero function is not switched on.
    AcAsignarMonedero->setVisible(!activa && principal.MonAct == 1);
}

// Enables the actions that only make sense outside an edit; callers pass the opposite of what they
// give ActivaTxt(). Adding, changing, deleting and assigning a monedero also need the matching
// permission.
void TFrmClientes::ActivarBotones(bool activa) {
    for (QAction* a :
         {AcInicio, AcAnterior, AcSiguiente, AcFinal, AcBuscar, AcHistorial, AcDatosExtras, AcCategorias})
        a->setEnabled(activa);
    AcAgregar->setEnabled(activa && principal.Activado(ModAgregarCliente));
    AcModificar->setEnabled(activa && principal.Activado(ModModificarCliente));
    AcBorrar->setEnabled(activa && principal.Activado(ModBorrarCliente));
    AcAsignarMonedero->setEnabled(activa && principal.Activado(ModAsignarMonederos));
}

// Refreshes the categories and the permissions. An open edit is left alone: switching the buttons
// on would offer actions that do not belong in it.
void TFrmClientes::FormActivate() {
    if (ficha_.Editando())
        return;
    try {
        llenarCategorias();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
    ActivarBotones(true);
    AcAsignarMonedero->setVisible(principal.MonAct == 1);
}

void TFrmClientes::AcAgregarExecute() {
    if (ficha_.Editando())
        return;
    // The tab in use is remembered so that accepting or cancelling can go back to it.
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    // Set before ActivaTxt(), which reads it to decide whether the Id box opens.
    ClienteNuevo = true;
    // With no current row, mostrarFicha() blanks the form. Both come before ActivaTxt(true), so
    // the form is cleared while still out of edit mode.
    ficha_.SinActual();
    mostrarFicha();
    // Comes after mostrarFicha(), which would otherwise clear this default.
    CmbTipoPago->setCurrentIndex(CmbTipoPago->findText(QStringLiteral("Mensual")));
    ActivaTxt(true);
    ActivarBotones(false);
    if (TxtId->isEnabled())
        TxtId->setFocus();
    else
        TxtNombre->setFocus();
}

// The boxes already show the current customer, so nothing is loaded here. An Id of 0 means there
// is no customer to change.
void TFrmClientes::AcModificarExecute() {
    if (ficha_.Editando() || IdActual() == 0)
        return;
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    ClienteNuevo = false;
    ActivaTxt(true);
    ActivarBotones(false);
    TxtNombre->setFocus();
}

// Turns the form into the record to be saved, keyed by column name. It does not validate:
// AcAceptarExecute() checks the lists and figures first, and what cannot be read here falls back
// to 0.
TCliente TFrmClientes::deLaFicha() const {
    TCliente c;
    // A new customer takes the typed Id, or 0 when the box is empty; an existing one keeps the Id
    // of its row, whatever the box says.
    c.Id = ClienteNuevo ? LeeEnteroCaja(TxtId->text()).value_or(0) : IdActual();
    QVariantMap& d = c.Datos;
    d[QStringLiteral("Nombre")] = TxtNombre->text();
    d[QStringLiteral("RazonSocial")] = TxtRazonSocial->text();
    d[QStringLiteral("RFC")] = TxtRFC->text().trimmed();
    d[QStringLiteral("Direccion")] = TxtDireccion->text();
    d[QStringLiteral("Numeroext")] = TxtNumeroExt->text();
    d[QStringLiteral("Numeroint")] = TxtNumeroInt->text();
    d[QStringLiteral("CP")] = TxtCP->text().trimmed();
    // Country, state and municipality are saved twice, as key and as name. With nothing chosen
    // both are empty texts.
    d[QStringLiteral("c_Pais")] = dato(CmbPais).toString();
    d[QStringLiteral("Pais")] = seleccionado(CmbPais);
    d[QStringLiteral("c_Estado")] = dato(CmbEstado).toString();
    d[QStringLiteral("Estado")] = seleccionado(CmbEstado);
    d[QStringLiteral("c_Municipio")] = dato(CmbMunicipio).toString();
    d[QStringLiteral("Municipio")] = seleccionado(CmbMunicipio);
    d[QStringLiteral("Localidad")] = CmbLocalidad->currentText();
    d[QStringLiteral("Colonia")] = CmbColonia->currentText();
    d[QStringLiteral("Telefono")] = TxtTelefono->text();
    d[QStringLiteral("Correo")] = TxtCorreo->text().trimmed();
    d[QStringLiteral("Correo2")] = TxtCorreo2->text().trimmed();
    d[QStringLiteral("Referencia")] = TxtReferencia->toPlainText();
    d[QStringLiteral("Credito")] = ChkCredito->isChecked();
    // The boxes passed the one check before the save (guardar()); an empty optional one is 0.
    d[QStringLiteral("LimiteCredito")] = RedondeaMoneda(
        LeeCifraCaja(TxtLimiteCredito->text(), {}, TTipoCifra::Moneda, true).Cantidad.value_or(0));
    d[QStringLiteral("DiasCredito")] = LeeEnteroCaja(TxtDiasCredito->text()).value_or(0);
    d[QStringLiteral("TipoDePagoPlazos")] = seleccionado(CmbTipoPago);
    // No selection is index -1, which is saved as 0, the same as "---".
    d[QStringLiteral("Precio")] = std::max(0, CmbPrecio->currentIndex());
    d[QStringLiteral("Descuento")] = dato(CmbDescuento).isValid() ? dato(CmbDescuento).toInt() : 0;
    d[QStringLiteral("Categoria")] = dato(CmbCategoria).toInt();
    d[QStringLiteral("Vendedor")] = dato(CmbVendedores).isValid() ? dato(CmbVendedores).toInt() : 0;
    d[QStringLiteral("UsoCFDi")] = seleccionado(CmbUsoCFDI);
    d[QStringLiteral("RegimenFiscal")] = seleccionado(CmbRegimen);
    d[QStringLiteral("CuentaPago")] = TxtCuentaPago->text();
    d[QStringLiteral("NoIdentificacion")] = TxtNoIdentificacion->text();
    d[QStringLiteral("Giro")] = TxtGiro->text();
    d[QStringLiteral("DescuentoCosto")] = ChkDescuentoCosto->isChecked();
    d[QStringLiteral("DescuentoCostoPorcentaje")] =
        LeeCifraCaja(TxtDescuentoCostoPorcentaje->text(), {}, TTipoCifra::Recargo, true).Cantidad.value_or(0);
    d[QStringLiteral("CodigoContable")] = TxtCodigoContable->text();
    d[QStringLiteral("IdNomina")] = TxtIdNomina->text();
    d[QStringLiteral("CodigoSegmentoNegocio")] = TxtCodigoSegmento->text();
    return c;
}

// Validates, saves and leaves edit mode; true only when the customer was stored. Any refusal
// returns false with the edit still open and the typed data in place, so the user can correct it
// and accept again.
bool TFrmClientes::AcAceptarExecute() {
    if (!ficha_.Editando())
        return false;
    if (CmbCategoria->currentIndex() < 0) {
        dialogs().message(QStringLiteral("Por favor selecciona una categoría de cliente, gracias!"));
        return false;
    }
    // A country with states must have one of them chosen.
    if (CmbEstado->count() > 0 && CmbEstado->currentIndex() < 0) {
        dialogs().message(QStringLiteral("Por favor selecciona un estado del listado, gracias!"));
        return false;
    }
    // All three figures may be empty but must be readable when filled in, because deLaFicha()
    // would turn an unreadable one into 0 without a word.
    if (!CajasCifrasValidas(
            {{TxtLimiteCredito, QStringLiteral("Límite de Crédito"), TTipoCifra::Moneda, true},
             {TxtDiasCredito, QStringLiteral("Días de Crédito"), TTipoCifra::Entero, true},
             {TxtDescuentoCostoPorcentaje, QStringLiteral("Incremental %"), TTipoCifra::Recargo, true}}))
        return false;
    const TCliente c = deLaFicha();
    TClientes::Resultado r;
    try {
        r = clientes_.Guardar(c, ClienteNuevo);
    } catch (const DbError& e) {
        dialogs().message(kError, platform::ui::Icon::Error);
        dialogs().message(QStringLiteral("DbError Error generado en el proceso de guardado. Mensaje: ") +
                              e.message(),
                          platform::ui::Icon::Error);
        return false;
    }
    // A refusal by the rules of TClientes arrives as a text for the user, unlike a database
    // failure, which arrives as an exception.
    if (!r.Rechazo.isEmpty()) {
        dialogs().message(r.Rechazo);
        return false;
    }
    // The customer is stored by now, so the edit is closed before the list is read: if that read
    // fails, its message is shown but the save still counts.
    ClienteNuevo = false;
    ActivaTxt(false);
    ActivarBotones(true);
    try {
        // Goes to the Id that the save returned, since the form has none for a new customer when
        // Ids are not typed by hand.
        leerLista(r.Id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // When the window was opened just to add one customer, it closes after the save and hands the
    // customer to the search window. The flag is cleared first, so it serves for one save only.
    if (AltaAuto) {
        AltaAuto = false;
        // Read back from the database, so the search window receives the customer as stored. It is
        // held in a local because after Cerrar() nothing of this window should be needed.
        const auto guardado = clientes_.Leer(r.Id);
        Cerrar();
        if (guardado && FrmBuscaClientes)
            FrmBuscaClientes->Entregar(*guardado);
        return true;
    }
    PageControl1->setCurrentIndex(TabActual);
    return true;
}

void TFrmClientes::AcCancelarExecute() {
    if (!ficha_.Editando())
        return;
    ClienteNuevo = false;
    ActivaTxt(false);
    ActivarBotones(true);
    // After giving up a new customer there is no current row, so the first one is shown; after
    // giving up a change it stays on the same row.
    Mover(ficha_.Actual() >= 0 ? ficha_.Actual() : 0);
    // Called outright so that the typed texts are replaced by the stored ones even when the row
    // has not changed.
    mostrarFicha();
    PageControl1->setCurrentIndex(TabActual);
}

void TFrmClientes::AcBorrarExecute() {
    // Taken before the question and the reload; 0 means no customer is current, and the actions
    // below use the same test.
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    if (!dialogs().ask(QStringLiteral("¿Estas seguro de querer borrar el cliente?")))
        return;
    try {
        // Borrar() gives back a reason when it refuses; the list is then left as it was.
        if (const auto motivo = clientes_.Borrar(id)) {
            dialogs().message(*motivo);
            return;
        }
        // The row number is kept because leerLista(0) goes to the top. Deleting row 4 therefore
        // leaves the user on row 4 again, now holding the customer that came after it.
        const int fila = ficha_.Actual();
        leerLista(0);
        Mover(fila);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmClientes::AcBuscarExecute() {
    if (ficha_.Editando() || !FrmBuscaClientes)
        return;
    // The search window may still call this after the customer window is gone, so it holds a
    // QPointer and answers false in that case. It is set on each search, so that a choice comes
    // back to this window.
    FrmBuscaClientes->AlElegir = [yo = QPointer<TFrmClientes>(this)](const TEleccionCliente& e) {
        return yo && yo->Localizar(e.Cliente.value(QStringLiteral("Id")).toLongLong());
    };
    FrmBuscaClientes->Mostrar();
}

void TFrmClientes::AcHistorialExecute() {
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    new TFrmHistorialClientes(principal, id,
                              text(QClientes->valor(ficha_.Actual(), QStringLiteral("Nombre"))));
}

void TFrmClientes::AcDatosExtrasExecute() {
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    // Created on first use and kept for later customers; the Id and name are passed on each
    // showing.
    if (!FrmDatosExtrasClientes)
        FrmDatosExtrasClientes = new TFrmDatosExtrasClientes(principal, this);
    try {
        FrmDatosExtrasClientes->Mostrar(static_cast<int>(id),
                                        text(QClientes->valor(ficha_.Actual(), QStringLiteral("Nombre"))));
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmClientes::AcAgregarSaldosInicialesExecute() {
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    // Looks at the stored row, not at the checkbox. Initial balances are only for customers with
    // credit.
    if (!QClientes->valor(ficha_.Actual(), QStringLiteral("Credito")).toBool()) {
        dialogs().message(QStringLiteral("El cliente no cuenta con credito, gracias!"));
        return;
    }
    if (!FrmAgregarSaldos)
        FrmAgregarSaldos = new TFrmAgregarSaldos(principal, this);
    // The window is shared between customers, so it must be told which one before it runs.
    FrmAgregarSaldos->Cliente = id;
    FrmAgregarSaldos->exec();
}

void TFrmClientes::AcAsignarMonederoExecute() {
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    try {
        // One action does both jobs: a customer with a monedero loses it, after a question because
        // the saved-up amount goes with it, and a customer without one is given one at once.
        if (!text(QClientes->valor(ficha_.Actual(), QStringLiteral("Monedero"))).isEmpty()) {
            if (!dialogs().ask(QStringLiteral(
                    "Estas seguro de querer eliminar el monedero? El monto acumulado se perdera!")))
                return;
            clientes_.RemoverMonedero(id);
        } else {
            clientes_.AsignarMonedero(id);
            dialogs().message(QStringLiteral("El monedero fue asignado exitósamente, gracias!"));
        }
        // The list must be read again, since both the box and the action's caption come from the
        // row's Monedero column.
        leerLista(id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmClientes::AcCategoriasExecute() {
    if (!FrmCategoriasClientes)
        FrmCategoriasClientes = new TFrmCategoriasClientes(principal, this);
    // Blocks until the window closes. Categories may have been added, renamed or deleted
    // meanwhile, so the form's list is filled again afterwards, with a failure only logged.
    FrmCategoriasClientes->exec();
    try {
        llenarCategorias();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Clientes"), e.message());
    }
}
