/*
 * Two static tables tie each setting's Id to a field of TConfCampos and to the rule that converts
 * its text, one table for the shared database and one for the workstation's. Loading reads the
 * settings rows, finds each Id in a hash built from the table and lets aplicar write the field,
 * logging what it refuses. TextoConf and AplicarConf use the same tables for a single setting, so
 * loading and editing follow one rule. Messages of refused decimals and exchange rates gather in
 * ConfRechazadas, which CargarConf empties before it loads.
 */
#include "shell/CargaConfiguracion.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/CuentaCorreo.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <limits>
#include <optional>
#include <span>

using platform::db::Connection;

namespace {

using C = TConfCampos;

// Chooses which member of Ajuste aplicar and TextoConf use. A new kind needs a case in both
// switches.
enum class Marca {
    Texto,        // the text as stored
    TextoNoVacio, // the text, but an empty one leaves the field as it was
    Entero,
    Decimal,
    Propia, // a rule of its own
};

// Applies a row with a rule of its own; false when the value was not understood.
using Regla = bool (*)(C&, const QString&);

// One row of a table. Only the pointer that matches `marca` is set, and it is used without a null
// check, so rows are best built with the helpers below, which keep the two in step.
struct Ajuste {
    int Id;
    Marca marca;
    QString C::*texto = nullptr;
    int C::*entero = nullptr;
    double C::*decimal = nullptr;
    Regla regla = nullptr;
    // A decimal's range and the caption its message names it by.
    TTipoCifra tipo = TTipoCifra::Moneda;
    const char* caja = nullptr;
    // What the field holds when the stored value is refused: the value of a new installation.
    double predeterminado = 0;
};

// These helpers fill Ajuste by position, so a member inserted in the middle of the struct shifts
// what each of them sets.
Ajuste T(int id, QString C::*c) {
    return {id, Marca::Texto, c};
}
Ajuste TMas(int id, QString C::*c) {
    return {id, Marca::TextoNoVacio, c};
}
Ajuste I(int id, int C::*c) {
    return {id, Marca::Entero, nullptr, c};
}
// The caption and default are required here because a refused decimal needs both: the caption for
// its message, the default for the field.
Ajuste D(int id, double C::*c, TTipoCifra tipo, const char* caja, double predeterminado) {
    return {id, Marca::Decimal, nullptr, nullptr, c, nullptr, tipo, caja, predeterminado};
}
Ajuste P(int id, Regla r) {
    return {id, Marca::Propia, nullptr, nullptr, nullptr, r};
}

// A stored setting passes the check a box does; refused texts ("nan", "inf", "1e300", "-5") are never
// used. Whole numbers fit an int.
std::optional<int> aEntero(const QString& valor) {
    // The caption is empty because only the amount is used; the message is dropped.
    const std::optional<double> n = LeeCifraCaja(valor, QString(), TTipoCifra::Entero).Cantidad;
    // The limit is tested while the number is still a double, since converting one beyond the int
    // range is undefined. 3000000000 is above 2147483647 and gives nullopt.
    if (!n || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// The shops' regional setting writes "." as the decimal separator; a "," alone is taken as one
// too, since a value typed by hand on a machine set the other way would otherwise be lost.
TMonedaCaja aDecimal(const QString& valor, const QString& caja, TTipoCifra tipo) {
    QString s = valor.trimmed();
    // "12,5" becomes "12.5" and "1,234" becomes "1.234". "1,234.50" has a point and "1,234,567"
    // has two commas, so both reach LeeCifraCaja as they are.
    if (!s.contains(u'.') && s.count(u',') == 1)
        s.replace(u',', u'.');
    return LeeCifraCaja(s, caja, tipo);
}

bool fondoImagen(C& c, const QString& v) {
    if (!v.isEmpty())
        c.ConfFondoImagen = v;
    return true;
}

// Empty text returns before aEntero, so it counts as understood and leaves the position alone;
// refused text also leaves it alone but returns false.
bool fondoIzquierda(C& c, const QString& v) {
    if (v.isEmpty())
        return true;
    const auto n = aEntero(v);
    if (n)
        c.ConfFondoIzquierda = *n;
    return n.has_value();
}

bool fondoTransparente(C& c, const QString& v) {
    // The comparison is exact: "Si" turns it on, while "si", "No" or other text turns it off.
    // Nothing is reported as refused.
    if (!v.isEmpty())
        c.ConfFondoTransparente = v == QLatin1String("Si");
    return true;
}

// Dollar amounts are divided by it: anything refused is 1, and an empty one is no mistake.
bool tipoCambio(C& c, const QString& v) {
    const TMonedaCaja d = aDecimal(v, QStringLiteral("Tipo de Cambio"), TTipoCifra::TipoCambio);
    // The field is written in every case. "" gives 1 and true with no message; "nan" gives 1 and
    // false, with its message added to ConfRechazadas.
    c.ConfTipoCambio = d.Cantidad.value_or(1);
    if (!d.Cantidad && !v.trimmed().isEmpty())
        c.ConfRechazadas << d.Mensaje;
    return d.Cantidad || v.trimmed().isEmpty();
}

bool diasCredito(C& c, const QString& v) {
    const auto n = aEntero(v);
    // Unlike a plain Entero row, refused or empty text overwrites the field, with 9999. Only the
    // refused text returns false and gets logged.
    c.ConfDiasCreditoV = n ? *n : 9999;
    return n || v.trimmed().isEmpty();
}

bool puertoSmtp(C& c, const QString& v) {
    // The port stays text and is not checked as a number here, so this rule refuses nothing.
    c.ConfSMTPPuerto = v.isEmpty() ? QString::number(kPuertoSmtpPredeterminado) : v;
    return true;
}

// Only 4 means anything; other values leave the regional two decimals alone.
bool decimales(C& c, const QString& v) {
    const auto n = aEntero(v);
    // An empty optional does not equal 4, so refused text skips the block and returns false. "2"
    // returns true and touches neither field.
    if (n == 4) {
        c.ConfDecimales = 4;
        c.DecimalesMoneda = 4;
    }
    return n.has_value();
}

// Ids must be unique within the table. Row order does not affect loading, but it is the order
// IdsConfCompartida returns. A new P row also needs a case in textoPropio, or TextoConf gives
// nullopt for it.
const Ajuste kCompartida[] = {
    T(2, &C::ConfNombreEmpresa),
    T(3, &C::ConfDireccion1),
    T(4, &C::ConfDireccion2),
    T(5, &C::ConfContacto1),
    T(6, &C::ConfContacto2),
    T(7, &C::ConfContacto3),
    T(8, &C::ConfContacto4),
    T(9, &C::ConfContacto5),
    P(11, fondoImagen),
    P(13, fondoIzquierda),
    P(14, fondoTransparente),
    TMas(15, &C::ConfRazonSocial),
    TMas(16, &C::ConfRFC),
    TMas(17, &C::ConfMensajeTicket),
    I(18, &C::ConfInventarios),
    I(23, &C::ConfImpresora),
    I(24, &C::ConfCategorias),
    T(34, &C::ConfSucursal),
    T(35, &C::ConfPuertoImpresora),
    TMas(36, &C::ConfMensajeTicket2),
    TMas(37, &C::ConfMensajeTicket3),
    TMas(38, &C::ConfMensajeTicket4),
    TMas(40, &C::ConfMensajeTicket5),
    I(69, &C::ConfTipoFactura),
    D(70, &C::ConfIVA, TTipoCifra::Porcentaje, "IVA", 16),
    I(74, &C::ConfCantidadPagada),
    I(75, &C::PLULong),
    I(76, &C::PLUIdLong),
    I(77, &C::PLUIdId),
    I(78, &C::PLUPLUPos),
    I(79, &C::PLUPLULong),
    I(80, &C::PLUPesoPos),
    I(81, &C::PLUPesoLong),
    I(82, &C::PLUPesoEnt),
    I(83, &C::PLUAct),
    I(84, &C::MonAct),
    I(85, &C::MonLonCod),
    I(86, &C::MonLonIde),
    I(87, &C::MonPosIde),
    T(88, &C::MonIde),
    T(89, &C::MonFecha),
    T(90, &C::ConfFtpHost),
    T(91, &C::ConfFtpUsuario),
    T(92, &C::ConfFtpPassword),
    I(100, &C::ConfBloVendedor),
    I(101, &C::ConfBloPrecios),
    P(111, tipoCambio),
    I(119, &C::ConfSiempreBancos),
    I(121, &C::ConfMuestraDolares),
    I(122, &C::ConfCreditoAutomatico),
    I(123, &C::ConfOrdenAlfabetico),
    D(125, &C::ConfLimiteEfectivo, TTipoCifra::Moneda, "Límite de Efectivo en Caja", 0),
    P(126, decimales),
    I(131, &C::ConfExistenciaApartados),
    I(132, &C::ConfForzarMerca),
    I(133, &C::ConfAjustesAuto),
    I(134, &C::ConfUtilizaCeros),
    I(135, &C::ConfPonderacion),
    I(136, &C::ConfIdManual),
    I(137, &C::ConfIdRem),
    I(138, &C::ConfConseAuto),
    I(139, &C::ConfPermRep),
    T(140, &C::ConfNumeroInt),
    T(141, &C::ConfColonia),
    T(142, &C::ConfLocalidad),
    T(143, &C::ConfEstado),
    T(144, &C::ConfCP),
    T(145, &C::ConfMunicipio),
    T(146, &C::ConfRegimen),
    I(151, &C::ConfRemAut),
    T(152, &C::ConfCuenta),
    T(153, &C::ConfCuentacopia),
    T(154, &C::ConfSMTPServer),
    T(155, &C::ConfSMPTUser),
    T(156, &C::ConfSMTPPass),
    P(157, puertoSmtp),
    T(158, &C::ConfCorreoAut),
    T(159, &C::ConfXMLAut),
    I(160, &C::ConfBarrasPrioritario),
    I(161, &C::ConfSiempreVendedor),
    I(162, &C::ConfMotOpc),
    P(165, diasCredito),
    T(166, &C::ConfComprasOverride),
    T(168, &C::ConfNubeVentas),
    T(170, &C::ConfNubeProductos),
    T(171, &C::ConfNubeExistencias),
    T(173, &C::ConfVenApa),
    T(174, &C::ConfEAN13),
    T(175, &C::ConfMensajeCorreo),
    T(176, &C::ConfValeCambio),
    T(177, &C::ConfMensajeSiempre),
    T(178, &C::ConfActPanel),
    T(179, &C::ConfIdClientesManual),
    T(180, &C::ConfImagenesCodBarras),
    T(181, &C::ConfCnn2015),
    T(182, &C::ConfRecargas),
    T(183, &C::Rec_ClienteIdServ1),
    T(184, &C::Rec_ClienteIdServ2),
    T(185, &C::Rec_TiendaIdServ1),
    T(186, &C::Rec_TiendaIdServ2),
    T(187, &C::Rec_PDVIdServ1),
    T(188, &C::Rec_PDVIdServ2),
    T(189, &C::Rec_CajeroCodigoServ1),
    T(190, &C::Rec_CajeroCodigoServ2),
    T(191, &C::Rec_UrlServ1),
    T(192, &C::Rec_UrlServ2),
    T(193, &C::Rec_TimeOutServ1),
    T(194, &C::Rec_TimeOutServ2),
    T(195, &C::Rec_WSDLServ1),
    T(196, &C::Rec_WSDLServ2),
    T(197, &C::ConfSumarProductos),
    T(198, &C::ConfSuc_Calle),
    T(199, &C::ConfSuc_NoExt),
    T(200, &C::ConfSuc_NoInt),
    T(201, &C::ConfSuc_Colonia),
    T(202, &C::ConfSuc_Localidad),
    T(204, &C::ConfSuc_Municipio),
    T(205, &C::ConfSuc_Estado),
    T(207, &C::ConfSuc_CP),
    T(209, &C::ConfDescontarPendiente),
    T(210, &C::ConfDescontarOrden),
    T(213, &C::ConfUsarTLS),
    T(214, &C::ConfPrecioEspecialSIVA),
    T(215, &C::ConfRetirosAEgresos),
    T(217, &C::ConfPais),
    T(222, &C::ConfGiro),
    T(223, &C::ConfActEco),
};

// No row here is Decimal or Propia, so loading this copy adds nothing to ConfRechazadas. A refused
// number is only logged.
const Ajuste kLocal[] = {
    T(1, &C::ConfLlave),
    I(25, &C::ConfTamCantidad),
    I(26, &C::ConfTamProducto),
    I(27, &C::ConfTamPrecio),
    I(28, &C::ConfTamTotal),
    I(29, &C::ConfTamCodigo),
    I(30, &C::ConfTamExistencias),
    I(31, &C::ConfAlturaRenglones),
    I(32, &C::ConfTamLetra),
    // Printing per document: kind, printer, copies, print.
    I(41, &C::ConfImpVenta),
    TMas(42, &C::ConfNImpVenta),
    I(53, &C::ConfCImpVenta),
    I(54, &C::ConfHImpVenta),
    I(43, &C::ConfImpCotizacion),
    TMas(44, &C::ConfNImpCotizacion),
    I(55, &C::ConfCImpCotizacion),
    I(56, &C::ConfHImpCotizacion),
    I(45, &C::ConfImpCredito),
    TMas(46, &C::ConfNImpCredito),
    I(57, &C::ConfCImpCredito),
    I(58, &C::ConfHImpCredito),
    I(47, &C::ConfImpRetiro),
    TMas(48, &C::ConfNImpRetiro),
    I(59, &C::ConfCImpRetiro),
    I(60, &C::ConfHImpRetiro),
    I(49, &C::ConfImpCorte),
    TMas(50, &C::ConfNImpCorte),
    I(61, &C::ConfCImpCorte),
    I(62, &C::ConfHImpCorte),
    I(51, &C::ConfImpApartado),
    TMas(52, &C::ConfNImpApartado),
    I(63, &C::ConfCImpApartado),
    I(64, &C::ConfHImpApartado),
    I(65, &C::ConfImpVentaCredito),
    TMas(66, &C::ConfNImpVentaCredito),
    I(67, &C::ConfCImpVentaCredito),
    I(68, &C::ConfHImpVentaCredito),
    I(115, &C::ConfImpRemision),
    TMas(116, &C::ConfNImpRemision),
    I(117, &C::ConfCImpRemision),
    I(118, &C::ConfHImpRemision),
    I(127, &C::ConfImpTraspaso),
    TMas(128, &C::ConfNImpTraspaso),
    I(129, &C::ConfCImpTraspaso),
    I(130, &C::ConfHImpTraspaso),
    I(93, &C::ConfVenGraAct),
    I(94, &C::ConfVenGraanchofamilias),
    I(95, &C::ConfVenGraAltoBotonFamilias),
    I(96, &C::ConfVenGraAnchoPanel),
    I(97, &C::ConfVenGraNombreProd),
    I(98, &C::ConfVenGraAnchoBoton),
    I(99, &C::ConfVenGraAltoBoton),
    I(102, &C::Conf2daopcion),
    T(103, &C::Conf2daopcionnombre),
    I(104, &C::Conf2daopcioncredito),
    T(105, &C::Conf2daopcionnombrecredito),
    T(106, &C::ConfBasAct),
    T(107, &C::ConfBasPue),
    T(108, &C::ConfBasPar),
    T(109, &C::ConfBasByt),
    T(110, &C::ConfBasSto),
    I(114, &C::ConfVenGraSubProds),
    I(120, &C::ConfTeclado),
    I(124, &C::ConfPosicion),
    T(163, &C::ConfBasBPS),
    T(164, &C::ConfBasDS),
    T(167, &C::ConfBasModelo),
    T(1107, &C::ConfBasDispositivo),
    T(208, &C::ConfCajonSImpresion),
    I(218, &C::ConfImagenVentas),
    I(219, &C::ConfImagenBusqueda),
};

using Indice = QHash<int, const Ajuste*>;

Indice indexar(std::span<const Ajuste> tabla) {
    Indice i;
    for (const Ajuste& a : tabla) {
        // The assert works in debug builds only. Without it, a repeated Id would silently replace
        // the earlier row.
        Q_ASSERT(!i.contains(a.Id));
        // The index stores addresses of table rows, so the table must outlive it; both tables are
        // static and do.
        i.insert(a.Id, &a);
    }
    return i;
}

const Indice& indiceCompartida() {
    // Built on the first call and only read afterwards.
    static const Indice i = indexar(kCompartida);
    return i;
}

const Indice& indiceLocal() {
    static const Indice i = indexar(kLocal);
    return i;
}

// False when the value does not convert; the field then keeps what it had.
bool aplicar(C& c, const Ajuste& a, const QString& valor) {
    switch (a.marca) {
    case Marca::Texto:
        c.*a.texto = valor;
        return true;
    case Marca::TextoNoVacio:
        // Only a truly empty text is skipped; a single space is stored.
        if (!valor.isEmpty())
            c.*a.texto = valor;
        return true;
    case Marca::Entero:
        if (const auto n = aEntero(valor)) {
            c.*a.entero = *n;
            return true;
        }
        return false;
    case Marca::Decimal: {
        // Nothing stored is no mistake: the value of a new installation.
        if (valor.trimmed().isEmpty()) {
            c.*a.decimal = a.predeterminado;
            return true;
        }
        const TMonedaCaja d = aDecimal(valor, QString::fromUtf8(a.caja), a.tipo);
        // Unlike an Entero row, a refused decimal does not keep the field's earlier value. For Id
        // 70, "nan" sets 16, adds the message and returns false, while an empty text sets 16 and
        // returns true.
        c.*a.decimal = d.Cantidad.value_or(a.predeterminado);
        if (!d.Cantidad)
            c.ConfRechazadas << d.Mensaje;
        return d.Cantidad.has_value();
    }
    case Marca::Propia:
        // The rule alone decides what is stored on refusal and what counts as understood.
        return a.regla(c, valor);
    }
    return false;
}

// One bad value must not leave every later setting at its default, so each row stands alone.
void cargar(TContexto& ctx, Connection& cnn, const Indice& indice, const QString& donde) {
    // The order by Id also fixes the order of the refusal messages: 70, then 111, then 125.
    QSqlQuery q =
        platform::db::exec(cnn, QStringLiteral("SELECT Id, Valor FROM Tbl_App_Configuracion ORDER BY Id"));
    while (q.next()) {
        const int id = q.value(0).toInt();
        const auto it = indice.constFind(id);
        // An Id that this copy's table does not list is passed over without a log entry.
        if (it == indice.cend())
            continue;
        const QString valor = platform::db::text(q.value(1));
        if (!aplicar(ctx, **it, valor))
            platform::logWarning(donde, QStringLiteral("Tbl_App_Configuracion Id %1: \"%2\" does not convert")
                                            .arg(QString::number(id), valor));
    }
}

QList<int> ids(std::span<const Ajuste> tabla) {
    QList<int> r;
    r.reserve(qsizetype(tabla.size()));
    for (const Ajuste& a : tabla)
        r.append(a.Id);
    return r;
}

} // namespace

void CargarConf(TContexto& ctx) {
    // Set before loading because Id 23 is an Entero row: if it is absent or refused, the field
    // stays at 1. Other fields are not reset, so on a second load a missing row keeps its earlier
    // value.
    ctx.ConfImpresora = 1;
    // Without this, loading again would repeat the messages of the previous load.
    ctx.ConfRechazadas.clear();
    cargar(ctx, ctx.cnn, indiceCompartida(), QStringLiteral("CargarConf"));
}

void CargarConfLocal(TContexto& ctx) {
    // ConfRechazadas is not cleared here, so the shared copy's messages survive this load.
    cargar(ctx, ctx.cnn2, indiceLocal(), QStringLiteral("CargarConfLocal"));
}

QList<int> IdsConfCompartida() {
    return ids(kCompartida);
}
QList<int> IdsConfLocal() {
    return ids(kLocal);
}

namespace {

// Returns a pointer into the static table, valid for the whole run, or null for an Id that copy
// does not read.
const Ajuste* buscar(int id, bool local) {
    const Indice& indice = local ? indiceLocal() : indiceCompartida();
    const auto it = indice.constFind(id);
    return it == indice.cend() ? nullptr : *it;
}

// Decimal text as a person would type it back: no exponent, no trailing zeros.
QString textoDecimal(double d) {
    // Fixed format with six decimals always has a point, so stripping zeros cannot eat into the
    // whole part: 100 goes "100.000000", "100.", "100", and 17.25 ends as "17.25". Digits past the
    // sixth decimal are rounded away.
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// The way back for the P rows of kCompartida; its cases must match their Ids one for one.
std::optional<QString> textoPropio(const C& c, int id) {
    switch (id) {
    case 11:
        return c.ConfFondoImagen;
    case 13:
        return QString::number(c.ConfFondoIzquierda);
    case 14:
        return c.ConfFondoTransparente ? QStringLiteral("Si") : QStringLiteral("No");
    case 111:
        return textoDecimal(c.ConfTipoCambio);
    case 126:
        return QString::number(c.ConfDecimales);
    case 157:
        return c.ConfSMTPPuerto;
    case 165:
        return QString::number(c.ConfDiasCreditoV);
    default:
        return std::nullopt;
    }
}

} // namespace

// The text comes from the field, not from the stored row, so the two can differ: a refused Id 165
// reads back as "9999".
std::optional<QString> TextoConf(const TConfCampos& c, int id, bool local) {
    const Ajuste* a = buscar(id, local);
    if (!a)
        return std::nullopt;
    switch (a->marca) {
    case Marca::Texto:
    case Marca::TextoNoVacio:
        return c.*a->texto;
    case Marca::Entero:
        return QString::number(c.*a->entero);
    case Marca::Decimal:
        return textoDecimal(c.*a->decimal);
    case Marca::Propia:
        return textoPropio(c, id);
    }
    return std::nullopt;
}

bool AplicarConf(TConfCampos& c, int id, bool local, const QString& valor) {
    const Ajuste* a = buscar(id, local);
    // An unknown Id and a refused value both give false. Only the field changes, not the database,
    // and a refused decimal or exchange rate adds its message to ConfRechazadas, which is not
    // cleared here.
    return a && aplicar(c, *a, valor);
}
