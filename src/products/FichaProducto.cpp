/*
 * Drives the product form: it fills the boxes from a record, keeps costs, margins and prices in
 * step while the user types, and gathers the boxes into a row to store. Each price, margin and
 * cost box carries a code, and entering one copies its code to Envia. A handler acts only when
 * Envia holds its own code, so the boxes it writes do not answer back and start a loop. Changes to
 * tax options take another path, which works only while Editando is set. Taxes are read from the
 * form at the moment of each calculation.
 */
#include "products/FichaProducto.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/PreciosProducto.h"
#include "shell/Contexto.h"
#include "shell/ListasVentana.h"
#include "shell/Redondeo.h"
#include "ui_FichaProducto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <stdexcept>

using namespace platform::db;

namespace {

const QString kSinCosto = QStringLiteral("Por favor asegúrate de tener un costo capturado, gracias!");
const QString kNoEncontrada = QStringLiteral("NO ENCONTRADA");

void avisoFicha(const QString& texto) {
    platform::ui::dialogs().message(texto, platform::ui::Icon::Information);
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004. A
// null gives an empty text, so it stays distinct from 0.
QString numero(const QVariant& v) {
    if (isNull(v))
        return {};
    return QString::number(v.toDouble(), 'g', 15);
}

// Does not tell whether the box held a number; code that must know uses numExigido or the `ok`
// flag of Numero.
double num(const QLineEdit* e) {
    return TPreciosProducto::Numero(e->text());
}

// A box whose number the arithmetic needs: an error when it holds none.
double numExigido(const QLineEdit* e) {
    bool ok = false;
    const double v = TPreciosProducto::Numero(e->text(), &ok);
    if (!ok)
        throw std::invalid_argument("sin número");
    return v;
}

// Compares the text, not the value: only an empty box or a lone "0" counts. "0." and "0.00" go on
// to the arithmetic, so a user can type 0.5 without the other boxes being reset halfway.
bool vacioOCero(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Colours of the row and title: stored as the old colour numbers (blue in the high byte).
const struct {
    const char* nombre;
    int valor;
} kColores[] = {{"Ninguno", 0},         {"Rojo", 0x0000FF},    {"Verde", 0x008000},  {"Azul", 0xFF0000},
                {"Amarillo", 0x00FFFF}, {"Naranja", 0x0080FF}, {"Morado", 0x800080}, {"Gris", 0x808080}};

// The entry of a lookup combo that holds `id`; -1 when none does.
int filaDe(const QComboBox* combo, qint64 id) {
    return combo->findData(id);
}

} // namespace

TFichaProducto::TFichaProducto(TContexto& principal, QWidget* parent)
    : QWidget(parent), principal_(principal), ui_(std::make_unique<Ui::FichaProducto>()) {
    Ui::FichaProducto& u = *ui_;
    u.setupUi(this);
    DBEdit1 = u.DBEdit1;
    txtnombre = u.txtnombre;
    DBEdit3 = u.DBEdit3;
    txtcosto = u.txtcosto;
    TxtCostoSIVA = u.TxtCostoSIVA;
    TxtExistencia = u.TxtExistencia;
    txtminimo = u.txtminimo;
    txtmaximo = u.txtmaximo;
    txtcodigobarras = u.txtcodigobarras;
    txtcodigoproveedor = u.txtcodigoproveedor;
    TxtMarca = u.TxtMarca;
    TxtIEPS = u.TxtIEPS;
    TxtISH = u.TxtISH;
    TxtDescuento = u.TxtDescuento;
    txtmonedero = u.txtmonedero;
    txtresurtido = u.txtresurtido;
    Txtunidadespaquete = u.Txtunidadespaquete;
    TxtClaveSAT = u.TxtClaveSAT;
    txtbodega = u.txtbodega;
    txtpasillo = u.txtpasillo;
    txtnivel = u.txtnivel;
    TxtCodigoParte = u.TxtCodigoParte;
    TxtEquivalencia = u.TxtEquivalencia;
    TxtCodOriginal = u.TxtCodOriginal;
    // The first price has no wholesale option, hence its null pointers. The wholesale arrays
    // therefore start at the second price: index 0 belongs to Precio2 and index 3 to Precio5.
    const struct {
        QLineEdit *precio, *civa, *margen, *cantidad;
        QCheckBox* mayoreo;
    } niveles[] = {{u.txtprecio, u.TxtPreciociva, u.TxtPrecio1P, nullptr, nullptr},
                   {u.txtprecio2, u.TxtPreciociva2, u.TxtPrecio2P, u.TxtMayoreoP2Cantidad, u.ChkMayoreoP2},
                   {u.txtprecio3, u.TxtPreciociva3, u.TxtPrecio3P, u.TxtMayoreoP3Cantidad, u.ChkMayoreoP3},
                   {u.txtprecio4, u.TxtPreciociva4, u.TxtPrecio4P, u.TxtMayoreoP4Cantidad, u.ChkMayoreoP4},
                   {u.txtprecio5, u.TxtPreciociva5, u.TxtPrecio5P, u.TxtMayoreoP5Cantidad, u.ChkMayoreoP5}};
    for (int n = 0; n < 5; ++n) {
        Precio[n] = niveles[n].precio;
        PrecioCIVA[n] = niveles[n].civa;
        Margen[n] = niveles[n].margen;
        if (n > 0) {
            MayoreoCantidad[n - 1] = niveles[n].cantidad;
            ChkMayoreo[n - 1] = niveles[n].mayoreo;
        }
    }
    ChkDolares = u.ChkDolares;
    ChkGrabable = u.ChkGrabable;
    ChkTasaCero = u.ChkTasaCero;
    ChkPesado = u.ChkPesado;
    ChkPesadoCompras = u.ChkPesadoCompras;
    ChkCaducidad = u.ChkCaducidad;
    ChkDatosExtras = u.ChkDatosExtras;
    ChkPManual = u.ChkPManual;
    ChkInactivo = u.ChkInactivo;
    ChkBloquearDescuentos = u.ChkBloquearDescuentos;
    RBUnitario = u.RBUnitario;
    RBFraccional = u.RBFraccional;
    RBCompuesto = u.RBCompuesto;
    RBInsumo = u.RBInsumo;
    RBServicio = u.RBServicio;
    RBTasa = u.RBTasa;
    RBCuota = u.RBCuota;
    RBComPor = u.RBComPor;
    RbComCan = u.RbComCan;
    RbMonPor = u.RbMonPor;
    RbMonCan = u.RbMonCan;
    cmbproveedores = u.cmbproveedores;
    CmbFamilias = u.CmbFamilias;
    CB1 = u.CB1;
    LblClaveSAT = u.LblClaveSAT;
    LblNombreUnidad = u.LblNombreUnidad;
    LblInactivo = u.LblInactivo;
    LblClaveUnidad = u.LblClaveUnidad;
    LblSignoIEPS = u.LblSignoIEPS;
    LblSignoCuota = u.LblSignoCuota;
    LblSignoComision = u.LblSignoComision;
    LblSignoMonedero = u.LblSignoMonedero;

    // A typed Id is a product number: digits only.
    DBEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), DBEdit1));
    for (const auto& c : kColores)
        CB1->addItem(QString::fromUtf8(c.nombre), c.valor);
    // Comes last because it walks the arrays and pointers filled above. The colours are already in
    // the combo by then.
    conectar();
}

// Defined here, where ui_FichaProducto.h makes the Ui class complete, as the unique_ptr needs in
// order to delete it.
TFichaProducto::~TFichaProducto() = default;

void TFichaProducto::conectar() {
    connect(ui_->BtnBuscarUnidad, &QPushButton::clicked, this,
            [this] { emit buscar(QStringLiteral("BuscarUnidad")); });
    connect(ui_->BtnBuscarClaveSAT, &QPushButton::clicked, this,
            [this] { emit buscar(QStringLiteral("BuscarClaveSAT")); });
    connect(TxtClaveSAT, &QLineEdit::textChanged, this, &TFichaProducto::TxtClaveSATChange);
    // `toggled` also fires when the button loses its mark to its partner, so one connection per
    // pair changes the sign in both directions.
    for (auto [por, signo] : {std::pair{RBComPor, LblSignoComision}, std::pair{RbMonPor, LblSignoMonedero}})
        connect(por, &QRadioButton::toggled, signo,
                [signo](bool si) { signo->setText(si ? QStringLiteral("%") : QStringLiteral("$")); });

    // Entering a price, margin or cost box names it, so only its own handler acts on a change.
    for (int n = 0; n < 5; ++n) {
        // The codes are 1 to 5 for prices before taxes, 6 to 10 for prices with taxes and 11 to 15
        // for margins. The third price thus has 3, 8 and 13. The handlers compare Envia with these
        // same offsets, so both places must change together.
        Precio[n]->setProperty("envia", n + 1);
        PrecioCIVA[n]->setProperty("envia", n + 6);
        Margen[n]->setProperty("envia", n + 11);
        connect(Precio[n], &QLineEdit::textChanged, this, [this, n] { txtprecioChange(n + 1); });
        connect(PrecioCIVA[n], &QLineEdit::textChanged, this, [this, n] { TxtPrecioCivaChange(n + 1); });
        connect(Margen[n], &QLineEdit::textChanged, this, [this, n] { TxtPrecioPChange(n + 1); });
        // The notice about a missing cost waits for the end of the edit, while the arithmetic
        // above runs on each change of the text.
        for (QLineEdit* e : {Precio[n], PrecioCIVA[n]})
            connect(e, &QLineEdit::editingFinished, this, [this, n, e] { precioDejado(n, e); });
    }
    for (QLineEdit* e : MayoreoCantidad) {
        // The wholesale quantities share code 1 with the first price, so typing in one works out
        // the first level again from its price before taxes.
        e->setProperty("envia", 1);
        connect(e, &QLineEdit::textChanged, this, [this] { txtprecioChange(1); });
    }
    TxtCostoSIVA->setProperty("envia", 16);
    txtcosto->setProperty("envia", 17);
    connect(TxtCostoSIVA, &QLineEdit::textChanged, this, &TFichaProducto::TxtCostoSIVAChange);
    connect(txtcosto, &QLineEdit::textChanged, this, &TFichaProducto::txtcostoChange);
    // Must follow the setting of the codes: the filter goes only on boxes that already have one,
    // and a box without the filter would not update Envia on being entered.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("envia").isValid())
            e->installEventFilter(this);
    connect(TxtIEPS, &QLineEdit::textChanged, this, &TFichaProducto::ActualizarPrecios2);
    connect(TxtISH, &QLineEdit::textChanged, this, &TFichaProducto::ActualizarPrecios2);
    // `clicked` answers the user only; the setChecked calls made while a record is loaded do not
    // fire it. The zero rate is offered just for a product that is not taxed, so it is unmarked
    // here and hidden when the tax is on.
    connect(ChkGrabable, &QCheckBox::clicked, this, [this] {
        ActualizarPrecios2();
        ChkTasaCero->setChecked(false);
        ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    });
    connect(RBTasa, &QRadioButton::clicked, this, [this] {
        LblSignoIEPS->show();
        LblSignoCuota->hide();
        ActualizarPrecios2();
    });
    connect(RBCuota, &QRadioButton::clicked, this, [this] {
        LblSignoCuota->show();
        LblSignoIEPS->hide();
        ActualizarPrecios2();
    });
    connect(ChkInactivo, &QCheckBox::toggled, LblInactivo, &QLabel::setVisible);
}

// Envia keeps the code of the last coded box entered, even after the focus moves to a check box or
// button that has no code. The event is passed on, so the box still handles its own focus.
bool TFichaProducto::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::FocusIn) {
        const QVariant codigo = o->property("envia");
        if (codigo.isValid())
            Envia = codigo.toInt();
    }
    return QWidget::eventFilter(o, ev);
}

// Loads a record in an order that matters: first the figures, marks and tax options, then the
// amounts derived from them, and last the combos and option buttons.
void TFichaProducto::Mostrar(const QSqlRecord& r) {
    auto v = [&r](const char* c) { return r.value(QString::fromLatin1(c)); };
    // No box has code 0, so the texts set below do not set off the price, margin and cost
    // handlers, and the stored margins stay as read.
    Envia = 0;
    const struct {
        QLineEdit* caja;
        const char* columna;
        bool dinero;
    } cajas[] = {{DBEdit1, "Id", false},
                 {txtnombre, "Nombre", false},
                 {DBEdit3, "Descripcion", false},
                 {txtcosto, "Costo", true},
                 {TxtExistencia, "Existencia", false},
                 {txtminimo, "Minimo", false},
                 {txtmaximo, "Maximo", false},
                 {txtcodigobarras, "CodigoDeBarras", false},
                 {txtcodigoproveedor, "CodigoProveedor", false},
                 {TxtMarca, "Marca", false},
                 {TxtIEPS, "IEPS", false},
                 {TxtISH, "ISH", false},
                 {TxtDescuento, "ComisionCant", false},
                 {txtmonedero, "Monedero", false},
                 {txtresurtido, "TiempoResurtido", false},
                 {Txtunidadespaquete, "UnidadesPaquete", false},
                 {TxtClaveSAT, "ClaveSAT", false},
                 {txtbodega, "Bodega", false},
                 {txtpasillo, "Pasillo", false},
                 {txtnivel, "Nivel", false},
                 {TxtCodigoParte, "CodigoParte", false},
                 {TxtEquivalencia, "Equivalencia", false},
                 {TxtCodOriginal, "CodigoOriginal", false}};
    for (const auto& c : cajas) {
        const QVariant x = v(c.columna);
        // Money goes through TextoImporte, other non-null numbers through numero, and text columns
        // and nulls through text(). The column's own type decides, so a key stored as text keeps
        // its leading zeros.
        const bool numerico = x.typeId() != QMetaType::QString && !isNull(x);
        c.caja->setText(c.dinero ? TPreciosProducto::TextoImporte(x) : numerico ? numero(x) : text(x));
    }
    for (int n = 0; n < 5; ++n) {
        Precio[n]->setText(TPreciosProducto::TextoImporte(r.value(QStringLiteral("Precio%1").arg(n + 1))));
        Margen[n]->setText(numero(r.value(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1))));
    }
    for (int n = 0; n < 4; ++n) {
        ChkMayoreo[n]->setChecked(r.value(QStringLiteral("MayoreoP%1").arg(n + 2)).toBool());
        MayoreoCantidad[n]->setText(numero(r.value(QStringLiteral("MayoreoP%1Cantidad").arg(n + 2))));
    }
    const struct {
        QCheckBox* caja;
        const char* columna;
    } marcas[] = {{ChkDolares, "Dolares"},
                  {ChkGrabable, "Grabable"},
                  {ChkPesado, "Pesado"},
                  {ChkPesadoCompras, "BasculaCompras"},
                  {ChkCaducidad, "Caducidad"},
                  {ChkDatosExtras, "DatosExtras"},
                  {ChkPManual, "PrecioManual"},
                  {ChkInactivo, "Inactivo"},
                  {ChkBloquearDescuentos, "BloquearDescuentos"}};
    for (const auto& m : marcas)
        m.caja->setChecked(v(m.columna).toBool());
    ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    ChkTasaCero->setChecked(v("TasaCero").toBool());
    // Anything other than 0 in TipoIEPS means an amount per unit, 0 a rate. The signs are set by
    // hand because setChecked does not fire `clicked`.
    const bool cuota = v("TipoIEPS").toInt() != 0;
    (cuota ? RBCuota : RBTasa)->setChecked(true);
    LblSignoCuota->setVisible(cuota);
    LblSignoIEPS->setVisible(!cuota);

    // Needs the prices, Grabable, IEPS, its type and ISH already on the form, since impuestos()
    // reads the boxes and not the record. The cost comes from the record, free of the formatting
    // of its box.
    actualizarPrecios(v("Costo").toDouble());

    const qint64 proveedor = v("Proveedor").toLongLong();
    // An Id of 0 means no supplier and clears the choice; so does an Id that the combo does not
    // hold, as filaDe then gives -1.
    cmbproveedores->setCurrentIndex(proveedor == 0 ? -1 : filaDe(cmbproveedores, proveedor));
    const qint64 familia = v("Familia").toLongLong();
    CmbFamilias->setCurrentIndex(familia > 0 ? filaDe(CmbFamilias, familia) : -1);
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    const int tipo = v("TipoProducto").toInt();
    // Types count from 1 and the array from 0, so type 3 marks RBCompuesto. The check keeps a
    // value outside 1 to 5 from indexing past the array.
    if (tipo >= 1 && tipo <= 5)
        tipos[tipo - 1]->setChecked(true);
    PonerUnidadSAT(text(v("UnidadSAT")));
    (v("ComisionTipo").toInt() == 1 ? RBComPor : RbComCan)->setChecked(true);
    (v("MonederoTipo").toInt() == 1 ? RbMonPor : RbMonCan)->setChecked(true);
    // `toggled` fires only when the mark changes, so showing two inactive products in a row would
    // not refresh the label without this line.
    LblInactivo->setVisible(ChkInactivo->isChecked());
    const int color = v("Color").toInt();
    int i = CB1->findData(color);
    // A colour outside the list gets an entry of its own that holds its number, so Fila stores the
    // same colour back instead of 0.
    if (i < 0) {
        CB1->addItem(QStringLiteral("Personalizado"), color);
        i = CB1->count() - 1;
    }
    CB1->setCurrentIndex(i);
}

// Takes the data of a similar product as a starting point. The Id, the stock, IEPS and ISH are not
// copied and keep what the form holds.
void TFichaProducto::CopiarSimilar(const QSqlRecord& r) {
    auto v = [&r](const char* c) { return r.value(QString::fromLatin1(c)); };
    // While this is set avisoCosto stays silent, so filling the form does not bring up the notice
    // about the cost.
    Guardando = true;
    txtnombre->setText(text(v("Nombre")));
    CmbFamilias->setCurrentIndex(filaDe(CmbFamilias, v("Familia").toLongLong()));
    DBEdit3->setText(text(v("Descripcion")));
    for (int n = 0; n < 5; ++n) {
        const QVariant p = r.value(QStringLiteral("Precio%1").arg(n + 1));
        // The first price is written even when null, which empties its box; the other levels keep
        // their present text when the record has none.
        if (n == 0 || !isNull(p))
            Precio[n]->setText(TPreciosProducto::TextoImporte(p));
    }
    txtcosto->setText(TPreciosProducto::TextoImporte(v("Costo")));
    ChkGrabable->setChecked(v("Grabable").toBool());
    ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    txtcodigobarras->setText(text(v("CodigoDeBarras")));
    txtcodigoproveedor->setText(text(v("CodigoProveedor")));
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo};
    const int tipo = v("TipoProducto").toInt();
    if (tipo >= 1 && tipo <= 4)
        tipos[tipo - 1]->setChecked(true);
    cmbproveedores->setCurrentIndex(filaDe(cmbproveedores, v("Proveedor").toLongLong()));
    txtminimo->setText(numero(v("Minimo")));
    txtmaximo->setText(numero(v("Maximo")));
    txtresurtido->setText(numero(v("TiempoResurtido")));
    PonerUnidadSAT(text(v("UnidadSAT")));
    TxtClaveSAT->setText(text(v("ClaveSAT")));
    TxtMarca->setText(text(v("Marca")));
    // The margins go in after prices and cost, so the record's percentages replace any that a
    // price handler worked out during the copy.
    for (int n = 0; n < 5; ++n)
        Margen[n]->setText(numero(r.value(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1))));
    Guardando = false;
}

// Empties the text boxes with their signals blocked, so no price is worked out and no catalogue is
// searched for each cleared box. Check boxes and option buttons keep their state. The unit is
// shown in labels, which the loop does not reach, so it is emptied apart.
void TFichaProducto::Limpiar() {
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QSignalBlocker b(e);
        e->clear();
    }
    PonerUnidadSAT({});
}

// Pairs each number box with the name and the kind of figure it is to be read as. The kinds of
// IEPS, commission and monedero follow the option buttons at the moment of the call, so a list
// taken before the user switches between rate and amount no longer fits.
std::vector<TCajaCifra> TFichaProducto::Cifras() const {
    using T = TTipoCifra;
    std::vector<TCajaCifra> c{
        {TxtExistencia, QStringLiteral("Existencia"), T::Existencia, true},
        {txtminimo, QStringLiteral("Mínimo"), T::Cantidad},
        {txtmaximo, QStringLiteral("Máximo"), T::Cantidad},
        // Stored in a whole-number column: read as one, so 2.5 or 2^31 is refused, never cut.
        {txtresurtido, QStringLiteral("Venta Mínima"), T::Entero, true},
        {Txtunidadespaquete, QStringLiteral("Unidades paquete"), T::Cantidad, true},
        {txtcosto, QStringLiteral("Costo C/Imptos."), T::Importe},
    };
    for (int n = 0; n < 5; ++n) {
        c.push_back({Precio[n], QStringLiteral("Precio %1").arg(n + 1), T::Importe, n > 0});
        c.push_back({Margen[n], QStringLiteral("Ganancia del Precio %1").arg(n + 1), T::Margen, true});
        if (n > 0)
            c.push_back({MayoreoCantidad[n - 1], QStringLiteral("Mayoreo del Precio %1").arg(n + 1),
                         T::Cantidad, true});
    }
    // IEPS is a rate or an amount per unit; the law's limits are checked after.
    c.push_back({TxtIEPS, QStringLiteral("IEPS"), RBCuota->isChecked() ? T::Importe : T::Porcentaje, true});
    c.push_back({TxtISH, QStringLiteral("ISH"), T::Porcentaje, true});
    c.push_back({TxtDescuento, QStringLiteral("Comisión Vendedores"),
                 RBComPor->isChecked() ? T::Porcentaje : T::Importe, true});
    c.push_back({txtmonedero, QStringLiteral("Monedero Electrónico"),
                 RbMonPor->isChecked() ? T::Porcentaje : T::Importe, true});
    return c;
}

// Gathers the form into column names and values, the counterpart of Mostrar: the numbers given to
// option buttons and the offsets of price levels must agree in both. It does not refuse unreadable
// figures itself; Cifras lists the boxes to check for that.
TFilaProducto TFichaProducto::Fila() const {
    TFilaProducto f;
    // An empty box becomes a null, not a 0, so a margin left blank reads back as blank.
    auto cifra = [](const QLineEdit* e) -> QVariant {
        if (e->text().trimmed().isEmpty())
            return QVariant();
        return num(e);
    };
    // For columns that take a number even when the box is empty, unlike `cifra`, which would give
    // a null.
    auto cifraOCero = [](const QLineEdit* e) { return num(e); };
    auto texto = [](const QLineEdit* e) -> QVariant { return e->text(); };
    // An empty or unreadable Id becomes 0.
    f.insert(QStringLiteral("Id"), qint64(LeeEnteroCaja(DBEdit1->text()).value_or(0)));
    f.insert(QStringLiteral("Nombre"), texto(txtnombre));
    f.insert(QStringLiteral("Descripcion"), texto(DBEdit3));
    f.insert(QStringLiteral("Costo"), cifra(txtcosto));
    for (int n = 0; n < 5; ++n) {
        f.insert(QStringLiteral("Precio%1").arg(n + 1), cifra(Precio[n]));
        f.insert(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1), cifra(Margen[n]));
    }
    for (int n = 0; n < 4; ++n) {
        f.insert(QStringLiteral("MayoreoP%1").arg(n + 2), ChkMayoreo[n]->isChecked());
        f.insert(QStringLiteral("MayoreoP%1Cantidad").arg(n + 2), cifra(MayoreoCantidad[n]));
    }
    f.insert(QStringLiteral("Proveedor"), IdCombo(cmbproveedores));
    f.insert(QStringLiteral("Familia"), IdCombo(CmbFamilias));
    f.insert(QStringLiteral("Existencia"), cifra(TxtExistencia));
    f.insert(QStringLiteral("Minimo"), cifra(txtminimo));
    f.insert(QStringLiteral("Maximo"), cifra(txtmaximo));
    f.insert(QStringLiteral("CodigoDeBarras"), texto(txtcodigobarras));
    f.insert(QStringLiteral("CodigoProveedor"), texto(txtcodigoproveedor));
    f.insert(QStringLiteral("Marca"), texto(TxtMarca));
    // Starts at 1, so a form with no type marked is stored as RBUnitario. A marked RBCompuesto, at
    // index 2, gives 3.
    int tipo = 1;
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    for (int k = 0; k < 5; ++k)
        if (tipos[k]->isChecked())
            tipo = k + 1;
    f.insert(QStringLiteral("TipoProducto"), tipo);
    f.insert(QStringLiteral("ComisionTipo"), RBComPor->isChecked() ? 1 : 2);
    f.insert(QStringLiteral("ComisionCant"), cifraOCero(TxtDescuento));
    f.insert(QStringLiteral("MonederoTipo"), RbMonPor->isChecked() ? 1 : 2);
    f.insert(QStringLiteral("Monedero"), cifraOCero(txtmonedero));
    f.insert(QStringLiteral("UnidadSAT"), LblClaveUnidad->text());
    f.insert(QStringLiteral("ClaveSAT"), texto(TxtClaveSAT));
    f.insert(QStringLiteral("Grabable"), ChkGrabable->isChecked());
    f.insert(QStringLiteral("PrecioManual"), ChkPManual->isChecked());
    f.insert(QStringLiteral("Pesado"), ChkPesado->isChecked());
    f.insert(QStringLiteral("BasculaCompras"), ChkPesadoCompras->isChecked());
    f.insert(QStringLiteral("Caducidad"), ChkCaducidad->isChecked());
    f.insert(QStringLiteral("DatosExtras"), ChkDatosExtras->isChecked());
    f.insert(QStringLiteral("Inactivo"), ChkInactivo->isChecked());
    f.insert(QStringLiteral("Dolares"), ChkDolares->isChecked());
    f.insert(QStringLiteral("TasaCero"), ChkTasaCero->isChecked());
    f.insert(QStringLiteral("BloquearDescuentos"), ChkBloquearDescuentos->isChecked());
    // With no entry selected the data is invalid and toInt gives 0, the value of "Ninguno".
    f.insert(QStringLiteral("Color"), CB1->currentData().toInt());
    f.insert(QStringLiteral("TipoIEPS"), RBCuota->isChecked() ? 1 : 0);
    f.insert(QStringLiteral("IEPS"), num(TxtIEPS));
    f.insert(QStringLiteral("ISH"), cifra(TxtISH));
    f.insert(QStringLiteral("TiempoResurtido"), cifra(txtresurtido));
    f.insert(QStringLiteral("UnidadesPaquete"), cifra(Txtunidadespaquete));
    f.insert(QStringLiteral("Bodega"), texto(txtbodega));
    f.insert(QStringLiteral("Pasillo"), texto(txtpasillo));
    f.insert(QStringLiteral("Nivel"), texto(txtnivel));
    f.insert(QStringLiteral("CodigoParte"), texto(TxtCodigoParte));
    f.insert(QStringLiteral("Equivalencia"), texto(TxtEquivalencia));
    f.insert(QStringLiteral("CodigoOriginal"), texto(TxtCodOriginal));
    return f;
}

// Runs on each change of the text, so a key typed halfway usually shows kNoEncontrada until it
// matches. The error is caught here because an exception must not leave a slot called by Qt.
void TFichaProducto::TxtClaveSATChange() {
    try {
        LblClaveSAT->setText(
            TCatalogoProductos(principal_).DescripcionClaveSAT(TxtClaveSAT->text()).value_or(kNoEncontrada));
    } catch (const DbError& e) {
        avisoFicha(e.message());
    }
}

// Sets the key and its name together; writing the key label alone would leave the name of the
// former unit beside it. Fila stores the text of that label, so it is data and not just display.
void TFichaProducto::PonerUnidadSAT(const QString& clave) {
    LblClaveUnidad->setText(clave);
    LblClaveUnidadChange();
}

void TFichaProducto::LblClaveUnidadChange() {
    try {
        LblNombreUnidad->setText(
            TCatalogoProductos(principal_).NombreUnidadSAT(LblClaveUnidad->text()).value_or(kNoEncontrada));
    } catch (const DbError& e) {
        avisoFicha(e.message());
    }
}

// A snapshot of the tax options as the form shows them now. Take a new one after changing an
// option; the loops below take it once because the options do not change while they run.
TPreciosProducto TFichaProducto::impuestos() const {
    return TPreciosProducto({principal_.ConfIVA, ChkGrabable->isChecked(), TxtIEPS->text(),
                             RBCuota->isChecked(), TxtISH->text()});
}

// Throws invalid_argument when the cost box holds no number, or when the cost is above 0 and the
// box before taxes holds none. The callers use the exception as the sign that no margin can be
// given.
double TFichaProducto::margenDe(double precio) const {
    const double c = numExigido(txtcosto);
    // A cost of 0 means no margin: the cost before taxes (emptied with it) is not needed then.
    if (c <= 0)
        return 0;
    return TPreciosProducto::Margen(precio, numExigido(TxtCostoSIVA), c);
}

void TFichaProducto::avisoCosto() {
    if (!Guardando)
        avisoFicha(kSinCosto);
}

// Works out one level from the price typed, before or with taxes; `n` counts from 0. It fills the
// other price first and the margin last.
void TFichaProducto::precioTecleado(int n, bool conImpuestos) {
    QLineEdit* tecleada = conImpuestos ? PrecioCIVA[n] : Precio[n];
    if (vacioOCero(tecleada)) {
        // When the emptied box is the one with taxes, this write fires its own handler once more;
        // that inner run finds "0" here, skips the write and ends.
        if (PrecioCIVA[n]->text() != QLatin1String("0"))
            PrecioCIVA[n]->setText(QStringLiteral("0"));
        Margen[n]->setText(QStringLiteral("0"));
        return;
    }
    try {
        double p;
        if (conImpuestos) {
            p = impuestos().SinImpuestos(numExigido(tecleada));
            Precio[n]->setText(FormatoMoneda(p));
        } else {
            p = RedondeaMoneda(numExigido(tecleada));
            PrecioCIVA[n]->setText(
                FormatoMoneda(impuestos().ConImpuestos(p, TPreciosProducto::Redondeo::PorPartes)));
        }
        // Comes after the price has been written because margenDe may throw: without a cost both
        // prices are still right and only the margin keeps its former text.
        Margen[n]->setText(numero(margenDe(p)));
    } catch (const std::exception&) {
        // No margin without a cost; the user hears of it on leaving the box, not mid-number.
    }
}

void TFichaProducto::precioDejado(int n, QLineEdit* caja) {
    // Only a price the user changed is told about, once; passing through the box says nothing.
    if (!caja->isModified())
        return;
    // Cleared before the notice is shown, as the dialog takes the focus and may end the edit
    // again; the second call then finds an unmodified box and returns. setText also clears the
    // flag, so prices written by the handlers do not count as typed.
    caja->setModified(false);
    if (vacioOCero(Precio[n]))
        return;
    try {
        // The margin itself is dropped; what matters is whether it can be worked out. A cost of
        // "0" gives a margin of 0 without an exception, so it brings no notice, while an empty
        // cost box does.
        static_cast<void>(margenDe(num(Precio[n])));
    } catch (const std::exception&) {
        avisoCosto();
    }
}

// `nivel` counts from 1 and equals the code of the box, while the arrays count from 0.
void TFichaProducto::txtprecioChange(int nivel) {
    if (Envia == nivel)
        precioTecleado(nivel - 1, false);
}

void TFichaProducto::TxtPrecioCivaChange(int nivel) {
    // The second price with taxes has code 7, that is 2 + 5.
    if (Envia == nivel + 5)
        precioTecleado(nivel - 1, true);
}

// Goes the other way round from precioTecleado: the margin is given and both prices follow from it
// and the cost before taxes. The third margin answers to code 13.
void TFichaProducto::TxtPrecioPChange(int nivel) {
    if (Envia != nivel + 10)
        return;
    const int n = nivel - 1;
    bool ok = false;
    const double c0 = TPreciosProducto::Numero(TxtCostoSIVA->text(), &ok);
    // Without a cost before taxes there is nothing to put a margin on.
    if (!ok)
        return;
    const double p = TPreciosProducto::PrecioDeMargen(Margen[n]->text(), c0);
    Precio[n]->setText(TPreciosProducto::TextoImporte(p));
    // Prices that come from a margin or a cost use SoloTotal, a typed price uses PorPartes. Keep
    // the mode of each path, since sharing one could change the amounts shown.
    PrecioCIVA[n]->setText(FormatoMoneda(impuestos().ConImpuestos(p, TPreciosProducto::Redondeo::SoloTotal)));
}

// Keeps the five margins and replaces the five prices, so a price typed by hand gives way as soon
// as a cost is typed.
void TFichaProducto::preciosDesdeCosto(double c0) {
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n) {
        const double p = TPreciosProducto::PrecioDeCosto(c0, num(Margen[n]));
        Precio[n]->setText(FormatoMoneda(p));
        PrecioCIVA[n]->setText(FormatoMoneda(t.ConImpuestos(p, TPreciosProducto::Redondeo::SoloTotal)));
    }
}

// Typing the cost before taxes sets the cost with taxes and then the prices. Writing txtcosto
// fires txtcostoChange, which returns at once because Envia is 16 and not 17.
void TFichaProducto::TxtCostoSIVAChange() {
    if (Envia != 16)
        return;
    // An emptied box sets the other cost to 0 but leaves prices and margins alone, so clearing it
    // to type a new cost does not wipe them.
    if (TxtCostoSIVA->text().isEmpty()) {
        txtcosto->setText(QStringLiteral("0"));
        return;
    }
    bool ok = false;
    const double c0 = TPreciosProducto::Numero(TxtCostoSIVA->text(), &ok);
    if (!ok)
        return;
    txtcosto->setText(FormatoMoneda(impuestos().ConImpuestos(c0, TPreciosProducto::Redondeo::SoloTotal)));
    preciosDesdeCosto(c0);
}

void TFichaProducto::txtcostoChange() {
    if (Envia != 17)
        return;
    if (vacioOCero(txtcosto)) {
        // Emptied rather than set to 0; margenDe allows for this by not asking for this box when
        // the cost is 0.
        TxtCostoSIVA->clear();
        return;
    }
    bool ok = false;
    const double c = TPreciosProducto::Numero(txtcosto->text(), &ok);
    if (!ok)
        return;
    const double c0 = impuestos().SinImpuestos(c);
    TxtCostoSIVA->setText(FormatoMoneda(c0));
    // The prices start from the figure SinImpuestos gave, not from the formatted text just put in
    // the box.
    preciosDesdeCosto(c0);
}

// Follows a change in the tax options. Outside an edit it does nothing, so the IEPS and ISH texts
// set while a record is merely shown do not alter its amounts. The margins are not worked out
// here, as they rest on figures before taxes.
void TFichaProducto::ActualizarPrecios2() {
    if (!Editando)
        return;
    for (QLineEdit* e : Precio)
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n)
        PrecioCIVA[n]->setText(FormatoMoneda(
            t.ConImpuestos(RedondeaMoneda(num(Precio[n])), TPreciosProducto::Redondeo::SoloTotal)));
    // The cost before taxes stays; the cost with taxes follows the options.
    if (!vacioOCero(TxtCostoSIVA))
        txtcosto->setText(
            FormatoMoneda(t.ConImpuestos(num(TxtCostoSIVA), TPreciosProducto::Redondeo::SoloTotal)));
    else
        txtcosto->setText(QStringLiteral("0"));
}

// Completes a record just loaded with the figures derived from it: prices with taxes and the cost
// before taxes. Unlike ActualizarPrecios2 it does not depend on Editando, and it leaves the cost
// box as it is. Envia stays at 0 afterwards, so the price handlers rest until the user enters a
// coded box.
void TFichaProducto::actualizarPrecios(double costo) {
    Envia = 0;
    for (QLineEdit* e : Precio)
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n)
        PrecioCIVA[n]->setText(FormatoMoneda(
            t.ConImpuestos(RedondeaMoneda(num(Precio[n])), TPreciosProducto::Redondeo::PorPartes)));
    TxtCostoSIVA->setText(FormatoMoneda(t.SinImpuestos(costo)));
}
