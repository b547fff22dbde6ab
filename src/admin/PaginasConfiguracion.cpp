// The pages of the settings window but the tickets and the users.
#include "admin/CargaCatalogosSat.h"
#include "admin/CatalogosConf.h"
#include "admin/FrmConfiguracion.h"
#include "admin/PruebaBascula.h"
#include "sales/Clientes.h"
#include "shell/DireccionesSat.h"
#include "shell/Redondeo.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/InputOnlyFor.h"
#include "platform/ui/PendingEvents.h"
#include "shell/RejillaCatalogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Settings are addressed by a scope and a number together, as in modelo_.Valor(S, 217) and
// modelo_.Fijar(L, 167, ...). These two short names are used in every page builder below, so a
// number copied from another row must bring its own scope along.
constexpr auto S = TBaseConf::Compartida;
constexpr auto L = TBaseConf::Local;

// Digits only; a box left empty shows 0.
void soloDigitos(QLineEdit* e, bool ceroSiVacia) {
    // The pattern also matches an empty text, so clearing the box counts as valid input and
    // editingFinished still fires for it. The validator has the box as parent and goes away with
    // it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    // With false, an empty box stays empty and can be told apart from a typed 0. The check runs
    // when editing ends, not on each key, so the user can clear the box and type a new number.
    if (ceroSiVacia)
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().isEmpty())
                e->setText(QStringLiteral("0"));
        });
}

// Refills a list of names with their keys as item data and selects the stored choice again. The
// settings hold the name and not the key, so the match is by text, exact and case-sensitive.
void llenarClaves(QComboBox* c, const QList<TClaveNombre>& filas, const QString& elegido) {
    // clear, addItem and setCurrentIndex would each report index changes; the blocker keeps
    // listeners from taking a refill for a choice.
    const QSignalBlocker b(c);
    c->clear();
    for (const TClaveNombre& f : filas)
        c->addItem(f.Nombre, f.Clave);
    // findText gives -1 for a name that is not in the list, which leaves the combo without a
    // selection instead of on its first row.
    c->setCurrentIndex(c->findText(elegido));
}

// Gives the key stored by llenarClaves, or an empty string when nothing is selected. Callers pass
// it on to the next list down, so a missing country or state reaches them as an empty key.
QString claveElegida(const QComboBox* c) {
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

} // namespace

// Builds the page in three groups: company, branch and SAT catalogues. Plain boxes come from
// texto(), given an object name, a scope and a setting number. The address combos are wired by
// hand because each list depends on the choice above it: country, then state, then municipio and
// localidad; the postal code supplies the colonias.
QWidget* TFrmConfiguracion::crearDatosEmpresa() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* empresa = new QGroupBox(QStringLiteral("Datos de la Empresa"));
    auto* f = new QFormLayout(empresa);
    f->addRow(QStringLiteral("Nombre de la Empresa"), texto("Edit1", S, 2));
    f->addRow(QStringLiteral("Razón Social"), texto("Edit11", S, 15));
    f->addRow(QStringLiteral("RFC"), texto("Edit12", S, 16));
    Edit34 = new QComboBox;
    Edit34->setObjectName(QStringLiteral("Edit34"));
    lista(Edit34, ListaRegimenFiscal(), S, 146);
    f->addRow(QStringLiteral("Regimen Fiscal"), Edit34);
    f->addRow(QStringLiteral("Giro:"), texto("TxtGiro", S, 222));
    f->addRow(QStringLiteral("Actividad Económica (Código):"), texto("TxtActEco", S, 223));
    f->addRow(QStringLiteral("Calle"), texto("Edit2", S, 3));
    f->addRow(QStringLiteral("Número Ext."), texto("Edit3", S, 4));
    f->addRow(QStringLiteral("Número Int."), texto("Edit29", S, 140));

    CmbPais = new QComboBox;
    CmbPais->setObjectName(QStringLiteral("CmbPais"));
    CmbEstado = new QComboBox;
    CmbEstado->setObjectName(QStringLiteral("CmbEstado"));
    CmbMunicipio = new QComboBox;
    CmbMunicipio->setObjectName(QStringLiteral("CmbMunicipio"));
    CmbColonia = new QComboBox;
    CmbColonia->setObjectName(QStringLiteral("CmbColonia"));
    CmbLocalidad = new QComboBox;
    CmbLocalidad->setObjectName(QStringLiteral("CmbLocalidad"));
    // Colonia and localidad are kept as free text, so their lists are only suggestions and a name
    // outside them can be typed.
    for (QComboBox* c : {CmbColonia, CmbLocalidad})
        c->setEditable(true);
    Edit32 = texto("Edit32", S, 144);
    // The order matters: llenarEstados reads the key selected in CmbPais, and llenarMunicipios the
    // one selected in CmbEstado. The combos they touch, CmbLocalidad included, must already exist.
    // If a query throws, the remaining lists stay as they are and the page still opens.
    try {
        llenarClaves(CmbPais, PaisesSat(principal), modelo_.Valor(S, 217));
        llenarEstados();
        llenarMunicipios();
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
    }
    // Set after the lists are filled, because adding items to an empty combo makes the first one
    // current and would show it in place of the stored text.
    CmbColonia->setEditText(modelo_.Valor(S, 141));
    CmbLocalidad->setEditText(modelo_.Valor(S, 142));
    // A stored name missing from its list shows no choice and is kept until one is made.
    connect(CmbPais, &QComboBox::activated, this, [this] {
        modelo_.Fijar(S, 217, CmbPais->currentText());
        llenarEstados();
    });
    connect(CmbEstado, &QComboBox::activated, this, [this] {
        modelo_.Fijar(S, 143, CmbEstado->currentText());
        llenarMunicipios();
    });
    connect(CmbMunicipio, &QComboBox::activated, this,
            [this] { modelo_.Fijar(S, 145, CmbMunicipio->currentText()); });
    // These two combos are connected by text, which also changes from code. That is why the stored
    // text goes in before the connection, and why later refills block the combo's signals.
    connect(CmbColonia, &QComboBox::editTextChanged, this,
            [this](const QString& t) { modelo_.Fijar(S, 141, t); });
    connect(CmbLocalidad, &QComboBox::editTextChanged, this,
            [this](const QString& t) { modelo_.Fijar(S, 142, t); });
    // Offers the colonias of the postal code just entered without touching the colonia already
    // written. The text is saved first and put back last, also when the query fails and the list
    // stays empty.
    connect(Edit32, &QLineEdit::editingFinished, this, [this] {
        const QString t = CmbColonia->currentText();
        // Without this, clear and addItems would fire editTextChanged and overwrite setting 141
        // with an empty text or with the first colonia of the list. The text put back is the one
        // 141 already had, so nothing needs to be written.
        const QSignalBlocker b(CmbColonia);
        CmbColonia->clear();
        try {
            CmbColonia->addItems(ColoniasSat(principal, Edit32->text().trimmed()));
        } catch (const std::exception& e) {
            platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
        }
        CmbColonia->setEditText(t);
    });
    f->addRow(QStringLiteral("País"), CmbPais);
    f->addRow(QStringLiteral("Estado"), CmbEstado);
    f->addRow(QStringLiteral("Municipio"), CmbMunicipio);
    f->addRow(QStringLiteral("C.P."), Edit32);
    f->addRow(QStringLiteral("Colonia"), CmbColonia);
    f->addRow(QStringLiteral("Localidad"), CmbLocalidad);
    f->addRow(QStringLiteral("Teléfono"), texto("Edit4", S, 5));
    f->addRow(QStringLiteral("Correo Electrónico"), texto("Edit5", S, 6));
    f->addRow(QStringLiteral("Contacto 3"), texto("Edit6", S, 7));
    f->addRow(QStringLiteral("Contacto 4"), texto("Edit7", S, 8));
    f->addRow(QStringLiteral("Lugar de Expedición:"), texto("Edit8", S, 9));
    l->addWidget(empresa);

    auto* sucursal = new QGroupBox(QStringLiteral("Datos Sucursal"));
    auto* fs = new QFormLayout(sucursal);
    fs->addRow(QStringLiteral("Calle"), texto("TxtSuc_Calle", S, 198));
    fs->addRow(QStringLiteral("Número Ext."), texto("TxtSuc_NumExt", S, 199));
    fs->addRow(QStringLiteral("Número Int."), texto("TxtSuc_NumInt", S, 200));
    fs->addRow(QStringLiteral("Colonia"), texto("TxtSuc_Colonia", S, 201));
    fs->addRow(QStringLiteral("Localidad"), texto("TxtSuc_Localidad", S, 202));
    fs->addRow(QStringLiteral("Municipio"), texto("TxtSuc_Municipio", S, 204));
    CmbSuc_Estado = new QComboBox;
    CmbSuc_Estado->setObjectName(QStringLiteral("CmbSuc_Estado"));
    // The branch's state comes from a list that takes neither the database nor the chosen country,
    // so it is filled even when the SAT queries above fail.
    lista(CmbSuc_Estado, EstadosMexico(), S, 205);
    fs->addRow(QStringLiteral("Estado"), CmbSuc_Estado);
    fs->addRow(QStringLiteral("C.P."), texto("TxtSuc_CP", S, 207));
    l->addWidget(sucursal);

    // Beside the fiscal data: the keys, postal codes and colonias an invoice and these address
    // lists need are too many to come with the program.
    auto* catalogos = new QGroupBox(QStringLiteral("Catálogos del SAT"));
    auto* fc = new QHBoxLayout(catalogos);
    BtnCatalogosSat = new QPushButton(QStringLiteral("Cargar catálogos del SAT"));
    BtnCatalogosSat->setObjectName(QStringLiteral("BtnCatalogosSat"));
    PbCatalogosSat = new QProgressBar;
    PbCatalogosSat->setObjectName(QStringLiteral("PbCatalogosSat"));
    PbCatalogosSat->setRange(0, 100);
    PbCatalogosSat->setValue(0);
    BtnCancelarCatalogosSat = new QPushButton(QStringLiteral("Cancelar"));
    BtnCancelarCatalogosSat->setObjectName(QStringLiteral("BtnCancelarCatalogosSat"));
    // Cancel has something to stop only during a load; TFrmConfiguracion::CargarCatalogosSat swaps
    // the enabled state of the two buttons at its start and end.
    BtnCancelarCatalogosSat->setEnabled(false);
    fc->addWidget(BtnCatalogosSat);
    fc->addWidget(PbCatalogosSat, 1);
    fc->addWidget(BtnCancelarCatalogosSat);
    connect(BtnCatalogosSat, &QPushButton::clicked, this, [this] { CargarCatalogosSat(); });
    // The click only raises a flag. The load reads it at its next progress report, so it stops
    // there and not at the moment of the click.
    connect(BtnCancelarCatalogosSat, &QPushButton::clicked, this, [this] { cancelarCatalogosSat_ = true; });
    l->addWidget(catalogos);
    l->addStretch();
    return w;
}

namespace {

// What the shop reads of a failed load: a lost server or a full disk in its own words, the
// driver's text only for what has none (it is in the log either way).
QString textoFallaCatalogosSat(const platform::db::DbError& e) {
    if (e.connectionLost())
        return QStringLiteral("se perdió la conexión con la base de datos y no se cambió nada. Revisa la "
                              "red y el servidor, y vuelve a intentarlo.");
    if (const QString t = platform::db::textoDeFalla(e.falla()); !t.isEmpty())
        return t;
    return e.message().trimmed();
}

} // namespace

// Asks for the workbook, runs the load on this same thread and tells the result. The window stays
// responsive only through the progress callback, which moves the bar, handles pending events and
// answers whether to go on.
void TFrmConfiguracion::CargarCatalogosSat() {
    auto& dlg = platform::ui::dialogs();
    const QString archivo = dlg.openFile(QStringLiteral("Cargar catálogos del SAT"), principal.RutaSistema,
                                         QStringLiteral("Libro de Excel 97-2003 (*.xls)"));
    if (archivo.isEmpty())
        return;
    BtnCatalogosSat->setEnabled(false);
    BtnCancelarCatalogosSat->setEnabled(true);
    // Must be cleared before the load starts, or a cancel left from an earlier run would stop the
    // new one at its first report.
    cancelarCatalogosSat_ = false;
    PbCatalogosSat->setValue(0);
    try {
        // The lambda is run on the spot to bound the life of soloCancelar: it is destroyed before
        // the result is shown, and also before a catch below opens its message.
        const TCargaCatalogosSat r = [&] {
            // Only while loading: the message after it takes its own clicks.
            const platform::ui::InputOnlyFor soloCancelar(BtnCancelarCatalogosSat);
            // The leading :: is needed, since inside this class the plain name finds the member
            // function of the same name.
            return ::CargarCatalogosSat(principal, archivo, [this](qint64 hechas, qint64 total) {
                // Multiplying before dividing keeps the integer result useful: 250 of 1000 gives
                // 25000 / 1000 = 25, while 250 / 1000 would already be 0. A total of zero shows
                // 100 and avoids the division.
                PbCatalogosSat->setValue(total > 0 ? static_cast<int>(hechas * 100 / total) : 100);
                // Lets the click on Cancelar be delivered while the load holds the thread. It
                // comes before the return so that a click waiting now counts in this same report.
                platform::ui::processPendingEvents();
                return !cancelarCatalogosSat_;
            });
        }();
        // A cancelled load comes back as a normal result with Detenida set, not as an exception,
        // so it has to be told apart before the counts are used.
        if (r.Detenida) {
            PbCatalogosSat->setValue(0);
            dlg.message(QStringLiteral("Se canceló la carga de los catálogos del SAT; no se cambió nada."));
        } else {
            PbCatalogosSat->setValue(100);
            dlg.message(
                QStringLiteral("Se cargaron %1 claves de productos y servicios, %2 códigos postales y "
                               "%3 colonias del SAT.")
                    .arg(r.Claves)
                    .arg(r.CodigosPostales)
                    .arg(r.Colonias));
        }
    } catch (const TErrorCatalogosSat& e) {
        PbCatalogosSat->setValue(0);
        dlg.message(e.Mensaje(), platform::ui::Icon::Warning);
    } catch (const platform::db::DbError& e) {
        PbCatalogosSat->setValue(0);
        platform::logWarning(QStringLiteral("FrmConfiguracion"), e.message());
        dlg.message(QStringLiteral("No se pudieron cargar los catálogos del SAT: ") +
                        textoFallaCatalogosSat(e),
                    platform::ui::Icon::Warning);
    }
    // Reached after a finished load, a cancelled one and both failures caught above. Leaving
    // without a file returns earlier, before either button is changed.
    BtnCancelarCatalogosSat->setEnabled(false);
    BtnCatalogosSat->setEnabled(true);
}

// Refills the states for the selected country, then the localidades for whichever state ended up
// selected. The first step must come before the key is read, because it is what selects the stored
// state.
void TFrmConfiguracion::llenarEstados() {
    llenarClaves(CmbEstado, EstadosSat(principal, claveElegida(CmbPais)), modelo_.Valor(S, 143));
    const QString estado = claveElegida(CmbEstado);
    // CmbLocalidad writes its text to setting 142 as it changes; blocking it keeps clear and
    // addItems from replacing the stored localidad. The text on screen is saved and put back, even
    // if the new list lacks it.
    const QSignalBlocker b(CmbLocalidad);
    const QString t = CmbLocalidad->currentText();
    CmbLocalidad->clear();
    if (!estado.isEmpty())
        CmbLocalidad->addItems(LocalidadesSat(principal, estado));
    CmbLocalidad->setEditText(t);
}

// Selects the stored municipio if the state's list has that name. After a change of state, setting
// 145 still holds the former name, so the combo may show no selection until the user picks one.
void TFrmConfiguracion::llenarMunicipios() {
    llenarClaves(CmbMunicipio, MunicipiosSat(principal, claveElegida(CmbEstado)), modelo_.Valor(S, 145));
}

// Builds the sales screen page. The graphic sales controls are gathered in CajasVenGra so that
// ChkVenGra can switch them all at once; that list must be empty on entry, since two of its
// members are taken by position.
QWidget* TFrmConfiguracion::crearPantallas() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* f = new QFormLayout;
    TxtCantDefault = new QLineEdit(modelo_.CantidadDefault);
    TxtCantDefault->setObjectName(QStringLiteral("TxtCantDefault"));
    // Accepts 2, 2.5 and .5, and also an empty box or a lone point; signs and commas are refused.
    TxtCantDefault->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*[.]?\\d*")), TxtCantDefault));
    // This value lives in its own field of modelo_ and not under a numbered setting, so it is
    // bound here instead of through texto().
    connect(TxtCantDefault, &QLineEdit::textChanged, this,
            [this](const QString& t) { modelo_.CantidadDefault = t; });
    f->addRow(QStringLiteral("Cantidad default en ventas:"), TxtCantDefault);
    QLineEdit* limite = texto("TxtLimiteEfe", S, 125);
    limite->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*[.]?\\d*")), limite));
    f->addRow(QStringLiteral("Límite de Efectivo en Caja:"), limite);
    QLineEdit* dias = texto("TxtDiasCredVencido", S, 165);
    soloDigitos(dias, false);
    f->addRow(QStringLiteral("Límite de días de crédito vencido:"), dias);
    l->addLayout(f);
    // These two boxes belong to the same table page as the others, but crearEAN shows them;
    // leaving them out here avoids two controls for one setting.
    const QList<int> ean{134, 174};
    casillas(l,
             [&ean](const TCasillaConf& c) { return c.pagina == TPaginaConf::Caja && !ean.contains(c.Id); });

    auto* grafica = new QGroupBox(QStringLiteral("Ventas Gráficas"));
    auto* g = new QFormLayout(grafica);
    ChkVenGra = bandera("ChkVenGra", QStringLiteral("Activar Ventas Gráficas"), L, 93);
    g->addRow(ChkVenGra);
    const std::pair<const char*, std::pair<const char*, int>> cajas[] = {
        {"TxtvengraAnchoPanelFam", {"Ancho Panel Familias:", 94}},
        {"TxtvengraAltoBotonFamilias", {"Alto Botón Familias:", 95}},
        {"TxtvengraAnchoPanelProds", {"Ancho Panel Productos:", 96}},
        {"TxtvengraAnchoBotonProds", {"Ancho Botón Producto:", 98}},
        {"TxtvengraAltoBotonProds", {"Alto Botón Producto:", 99}},
    };
    // Each entry gives the object name, the label and the setting number. Going through the table
    // in order puts these five boxes at positions 0 to 4 of CajasVenGra.
    for (const auto& [nombre, c] : cajas) {
        QLineEdit* e = texto(nombre, L, c.second);
        soloDigitos(e, true);
        g->addRow(QString::fromUtf8(c.first), e);
        CajasVenGra << e;
    }
    CajasVenGra << bandera("ChkNombreProd", QStringLiteral("Nombre del Producto"), L, 97)
                << bandera("ChkSubProductos", QStringLiteral("Activar Sub-productos"), L, 114);
    // Positions 5 and 6 are the two check boxes added just above, after the five number boxes. A
    // new entry in cajas moves them, and these indexes must move with it.
    g->addRow(CajasVenGra[5]);
    g->addRow(CajasVenGra[6]);
    auto* izquierda = new QRadioButton(QStringLiteral("Izquierda"));
    izquierda->setObjectName(QStringLiteral("RbIzquierda"));
    auto* derecha = new QRadioButton(QStringLiteral("Derecha"));
    derecha->setObjectName(QStringLiteral("RbDerecha"));
    (modelo_.Valor(L, 124).trimmed() == QLatin1String("1") ? izquierda : derecha)->setChecked(true);
    // Listening to one button is enough: the two exclude each other, so picking Derecha turns
    // Izquierda off and stores 2. The initial state is set before connecting and writes nothing. A
    // stored value other than 1, an empty one included, shows as Derecha.
    connect(izquierda, &QRadioButton::toggled, this,
            [this](bool si) { modelo_.Fijar(L, 124, si ? QStringLiteral("1") : QStringLiteral("2")); });
    auto* pos = new QHBoxLayout;
    pos->addWidget(izquierda);
    pos->addWidget(derecha);
    g->addRow(QStringLiteral("Posición:"), pos);
    const auto activar = [this](bool si) {
        for (QWidget* c : CajasVenGra)
            c->setEnabled(si);
    };
    g->addRow(crearFamilias());
    // crearFamilias has to run first, because it creates LstFamilias. Adding the list before the
    // activar call below makes it start enabled or disabled with the rest.
    CajasVenGra << LstFamilias;
    connect(ChkVenGra, &QCheckBox::toggled, this, activar);
    // toggled reports only later changes, so the state the page opens with has to be applied by
    // hand.
    activar(ChkVenGra->isChecked());
    l->addWidget(grafica);
    l->addStretch();
    return w;
}

// Builds the barcode page: one PLU layout held in numbered settings, switched by ChkPLU, and below
// it a grid of EAN-13 layouts that are stored as rows through CatalogosConf.
QWidget* TFrmConfiguracion::crearEAN() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    ChkPLU = bandera("ChkPLU", QStringLiteral("Activar PLU"), S, 83);
    l->addWidget(ChkPLU);
    auto* f = new QFormLayout;
    const std::pair<const char*, std::pair<const char*, int>> cajas[] = {
        {"PLULong", {"Logitud del Código:", 75}}, {"PLUIdLong", {"Longitud:", 76}},
        {"PLUIdId", {"Identificador:", 77}},      {"PLUPLUPos", {"Posición PLU:", 78}},
        {"PLUPLULong", {"Longitud PLU:", 79}},    {"PLUPesoPos", {"Posición Peso:", 80}},
        {"PLUPesoLong", {"Longitud Peso:", 81}},  {"PLUPesoEnt", {"Enteros:", 82}},
    };
    for (const auto& [nombre, c] : cajas) {
        QLineEdit* e = texto(nombre, S, c.second);
        soloDigitos(e, true);
        f->addRow(QString::fromUtf8(c.first), e);
        CajasPLU << e;
    }
    l->addLayout(f);
    auto* otras = new QVBoxLayout;
    casillas(otras, [](const TCasillaConf& c) { return c.Id == 134 || c.Id == 174; });
    l->addLayout(otras);
    // Takes the first box that casillas() placed, so the table must hold 134 or 174, or itemAt(0)
    // is null. Just that box follows ChkPLU; the other one stays enabled.
    CajasPLU << otras->itemAt(0)->widget();
    // Rows edited here go to GuardarEAN13 through the callback and do not pass through modelo_,
    // unlike the boxes above.
    ean13grid = new TRejillaCatalogo(
        {{QStringLiteral("nombre"), QStringLiteral("Nombre"), 120, 255},
         {QStringLiteral("longitud"), QStringLiteral("Longitud"), 70},
         {QStringLiteral("identificador"), QStringLiteral("Identificador"), 90, 255},
         {QStringLiteral("identificadorlong"), QStringLiteral("Longitud Id"), 80},
         {QStringLiteral("pluposicion"), QStringLiteral("Posición PLU"), 90},
         {QStringLiteral("plulongitud"), QStringLiteral("Longitud PLU"), 90},
         {QStringLiteral("pesoposicion"), QStringLiteral("Posición Peso"), 90},
         {QStringLiteral("pesoenteros"), QStringLiteral("Enteros Peso"), 90},
         {QStringLiteral("pesolongitud"), QStringLiteral("Longitud Peso"), 90},
         {QStringLiteral("incluirceros"), QStringLiteral("Incluir Ceros"), 0}},
        [this](const QVariantMap& v) { return CatalogosConf::GuardarEAN13(principal, v); }, w);
    ean13grid->setObjectName(QStringLiteral("ean13grid"));
    ean13grid->setMinimumHeight(160);
    l->addWidget(ean13grid);
    auto* botones = new QHBoxLayout;
    BitBtn15 = new QPushButton(QStringLiteral("Agregar"));
    BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
    BitBtn14 = new QPushButton(QStringLiteral("Borrar"));
    BitBtn14->setObjectName(QStringLiteral("BitBtn14"));
    botones->addWidget(BitBtn15);
    botones->addWidget(BitBtn14);
    botones->addStretch();
    l->addLayout(botones);
    ConMensajeDeError([this] { ean13grid->Cargar([this] { return CatalogosConf::FilasEAN13(principal); }); });
    connect(BitBtn15, &QPushButton::clicked, this, [this] { ean13grid->Agregar(); });
    connect(BitBtn14, &QPushButton::clicked, this, [this] {
        if (!ean13grid->HayFila())
            return;
        TBorradoCatalogo b;
        b.pregunta = QStringLiteral("Estas seguro de querer eliminar el código?");
        // Receives the id of the row to delete. It returns true only if BorrarEAN13 came back
        // without throwing; an exception goes up to ConMensajeDeError.
        b.borrar = [this](qint64 id) {
            CatalogosConf::BorrarEAN13(principal, id);
            return true;
        };
        // b is captured by reference and lives until this click handler ends, so the deletion must
        // be over when BorrarFilaActual returns.
        ConMensajeDeError([this, &b] { ean13grid->BorrarFilaActual(b); });
    });
    // The grid and its two buttons are not in CajasPLU, so the EAN-13 layouts can be edited while
    // PLU is off.
    const auto activar = [this](bool si) {
        for (QWidget* c : CajasPLU)
            c->setEnabled(si);
    };
    connect(ChkPLU, &QCheckBox::toggled, this, activar);
    activar(ChkPLU->isChecked());
    l->addStretch();
    return w;
}

QWidget* TFrmConfiguracion::crearInventarios() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    // Setting 18 is placed by hand to come first. Giving it an entry in the check box table under
    // this page as well would show it twice.
    l->addWidget(bandera("ChkInventarios", QStringLiteral("No bloquear si no hay existencias"), S, 18));
    casillas(l, [](const TCasillaConf& c) { return c.pagina == TPaginaConf::Inventarios; });
    l->addStretch();
    return w;
}

// Builds the scale page: the model, its serial settings, and a test button with two result boxes.
// Choosing a model goes through modeloBascula, which replaces the serial settings with that
// model's defaults.
QWidget* TFrmConfiguracion::crearBascula() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    ChkBasAct = bandera("ChkBasAct", QStringLiteral("Activar Báscula"), L, 106);
    l->addWidget(ChkBasAct);
    auto* f = new QFormLayout;
    CmbBasModelo = new QComboBox;
    CmbBasModelo->setObjectName(QStringLiteral("CmbBasModelo"));
    // The position in this list is what setting 167 stores and what DefectoBascula receives. New
    // models go at the end; reordering would make stored numbers point at another scale.
    CmbBasModelo->addItems({QStringLiteral("Metrology BPP-40"), QStringLiteral("PSC Magellan 8100"),
                            QStringLiteral("Genérica"), QStringLiteral("Metrology Porcionadora"),
                            QStringLiteral("Metrology BPP-150")});
    // Text that gives no number, or a number outside the list such as 7 with these five models,
    // becomes -1 and shows no model.
    const int modelo = LeeEnteroCaja(modelo_.Valor(L, 167)).value_or(-1);
    CmbBasModelo->setCurrentIndex(modelo >= 0 && modelo < CmbBasModelo->count() ? modelo : -1);
    f->addRow(QStringLiteral("Modelo de Báscula"), CmbBasModelo);
    TxtBasPue = texto("TxtBasPue", L, 107);
    TxtBasPar = texto("TxtBasPar", L, 108);
    TxtBasByt = texto("TxtBasByt", L, 109);
    TxtBasSto = texto("TxtBasSto", L, 110);
    TxtBasBPS = new QComboBox;
    TxtBasBPS->setObjectName(QStringLiteral("TxtBasBPS"));
    TxtBasBPS->setEditable(true);
    TxtBasBPS->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                         QStringLiteral("14400"), QStringLiteral("19200")});
    // Goes after addItems, which would otherwise leave 2400 showing. The combo is editable, so a
    // stored speed outside the list is shown as well.
    TxtBasBPS->setEditText(modelo_.Valor(L, 163));
    connect(TxtBasBPS, &QComboBox::editTextChanged, this,
            [this](const QString& t) { modelo_.Fijar(L, 163, t); });
    TxtBasDS = texto("TxtBasDS", L, 164);
    f->addRow(QStringLiteral("Puerto"), TxtBasPue);
    f->addRow(QStringLiteral("Parity"), TxtBasPar);
    f->addRow(QStringLiteral("Byte Size"), TxtBasByt);
    f->addRow(QStringLiteral("Stop Bit"), TxtBasSto);
    f->addRow(QStringLiteral("BPS"), TxtBasBPS);
    f->addRow(QStringLiteral("Data Send"), TxtBasDS);
    l->addLayout(f);
    // The list is copied into the lambda because it is local and the connection outlives this
    // method. CmbBasModelo is left out, so the model can be chosen while the scale is off.
    const QList<QWidget*> cajas{TxtBasPue, TxtBasPar, TxtBasByt, TxtBasSto, TxtBasBPS, TxtBasDS};
    const auto activar = [cajas](bool si) {
        for (QWidget* c : cajas)
            c->setEnabled(si);
    };
    connect(ChkBasAct, &QCheckBox::toggled, this, activar);
    activar(ChkBasAct->isChecked());
    // With activated, showing the stored model above does not call modeloBascula, which would
    // replace the saved serial settings with defaults each time the page is built.
    connect(CmbBasModelo, &QComboBox::activated, this, &TFrmConfiguracion::modeloBascula);

    BitBtn17 = new QPushButton(QStringLiteral("Probar Báscula"));
    BitBtn17->setObjectName(QStringLiteral("BitBtn17"));
    connect(BitBtn17, &QPushButton::clicked, this, &TFrmConfiguracion::probarBascula);
    l->addWidget(BitBtn17);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    TxtResultado = new QLineEdit;
    TxtResultado->setObjectName(QStringLiteral("TxtResultado"));
    auto* r = new QFormLayout;
    r->addRow(QStringLiteral("Resultado Directo:"), Memo1);
    r->addRow(QStringLiteral("Resultado Final:"), TxtResultado);
    l->addLayout(r);
    l->addStretch();
    return w;
}

// Stores the chosen position and overwrites all six serial boxes, including values typed by hand.
// The BPS text reaches setting 163 through the editTextChanged handler connected in crearBascula.
void TFrmConfiguracion::modeloBascula(int indice) {
    modelo_.Fijar(L, 167, QString::number(indice));
    const TDefectoBascula d = DefectoBascula(indice);
    TxtBasPue->setText(d.Puerto);
    TxtBasPar->setText(d.Paridad);
    TxtBasByt->setText(d.Bytes);
    TxtBasSto->setText(d.Parada);
    TxtBasBPS->setEditText(d.BPS);
    TxtBasDS->setText(d.DatosEnvio);
}

// Tests the saved settings, not the boxes: what the counter would use now.
void TFrmConfiguracion::probarBascula() {
    // Both boxes are emptied first, so a failed test does not leave the previous reading on
    // screen.
    Memo1->clear();
    TxtResultado->clear();
    const TResultadoPruebaBascula r = PruebaBascula(principal);
    // A non-empty Mensaje means there is no reading to show; the other two fields are used only
    // when it is empty.
    if (!r.Mensaje.isEmpty()) {
        platform::ui::dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
        return;
    }
    Memo1->setPlainText(r.Directo);
    TxtResultado->setText(r.Final);
}

QWidget* TFrmConfiguracion::crearFamilias() {
    LstFamilias = new QListWidget;
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    LstFamilias->setMinimumHeight(120);
    // A failed query goes to the log and leaves the list as far as it was filled, so the rest of
    // the sales page can still be built.
    try {
        for (const CatalogosConf::TFamilia& f : CatalogosConf::Familias(principal))
            AgregarMarcable(LstFamilias, f.Nombre, f.Id, f.Mostrar);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
    }
    // Connected after the list is filled, since adding items with their check state would
    // otherwise fire itemChanged. Each tick goes straight to MostrarFamilia and not through
    // modelo_, with the family's id read from the item's UserRole data.
    connect(LstFamilias, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        ConMensajeDeError([this, i] {
            CatalogosConf::MostrarFamilia(principal, i->data(Qt::UserRole).toInt(),
                                          i->checkState() == Qt::Checked);
        });
    });
    return LstFamilias;
}

// Builds the discounts page, a grid that loads from and saves to CatalogosConf directly. It
// follows the same pattern as the EAN-13 grid: add a row, or delete the current one after a
// question.
QWidget* TFrmConfiguracion::crearDescuentos() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    DBGrid1 = new TRejillaCatalogo(
        {{QStringLiteral("nombre"), QStringLiteral("Nombre"), 0, 255},
         {QStringLiteral("descuento"), QStringLiteral("Descuento(%)"), 120, 20}},
        [this](const QVariantMap& v) { return CatalogosConf::GuardarDescuento(principal, v); }, w);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(DBGrid1, 1);
    auto* botones = new QHBoxLayout;
    BitBtn4 = new QPushButton(QStringLiteral("Agregar"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new QPushButton(QStringLiteral("Borrar"));
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    botones->addWidget(BitBtn4);
    botones->addWidget(BitBtn5);
    botones->addStretch();
    l->addLayout(botones);
    ConMensajeDeError(
        [this] { DBGrid1->Cargar([this] { return CatalogosConf::FilasDescuentos(principal); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { DBGrid1->Agregar(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        // With no current row there is nothing to ask about, so the click ends before the question
        // is prepared.
        if (!DBGrid1->HayFila())
            return;
        TBorradoCatalogo b;
        b.pregunta = QStringLiteral("¿De verdad quieres borrar el descuento?");
        b.borrar = [this](qint64 id) {
            CatalogosConf::BorrarDescuento(principal, id);
            return true;
        };
        ConMensajeDeError([this, &b] { DBGrid1->BorrarFilaActual(b); });
    });
    return w;
}
