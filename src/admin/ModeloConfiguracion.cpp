/*
 * Loads the point of sale's settings from the shared and the local database, lets them be edited
 * in memory, checks them and writes back the ones that changed. The constructor fills two maps
 * with the same normalised values: valores_ takes the edits made through Fijar, while mostrados_
 * remembers what was loaded or last saved. Guardar runs Validar first, writes the rows where the
 * two maps differ, then passes them to the running context and brings the maps level again.
 * Checkboxes stay outside this cycle: they are read from the context and written the moment
 * EscribirCasilla is called.
 */
#include "admin/ModeloConfiguracion.h"

#include <limits>

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QSet>
#include <limits>

using platform::db::Connection;

namespace {

// The base of a row decides its connection: conexion() sends S rows to ctx_.cnn and L rows to
// ctx_.cnn2.
constexpr auto S = TBaseConf::Compartida;
constexpr auto L = TBaseConf::Local;
using P = TPaginaConf;
using T = TTipoConf;

// Each row gives the Id in Tbl_App_Configuracion, the base, the page passed to PaginaAbierta, the
// type that drives normal() and Validar(), and the UTF-8 label quoted in error messages. Base and
// Id together must be unique, because they form the key of both maps. The order of the rows is the
// order of the messages and of the writes.
const QList<TAjusteConf> kAjustes = {
    // Datos Generales.
    {2, S, P::DatosEmpresa, T::Texto, "Nombre de la Empresa"},
    {3, S, P::DatosEmpresa, T::Texto, "Calle"},
    {4, S, P::DatosEmpresa, T::Texto, "Número Ext."},
    {5, S, P::DatosEmpresa, T::Texto, "Teléfono"},
    {6, S, P::DatosEmpresa, T::Texto, "Correo Electrónico"},
    {7, S, P::DatosEmpresa, T::Texto, "Contacto 3"},
    {8, S, P::DatosEmpresa, T::Texto, "Contacto 4"},
    {9, S, P::DatosEmpresa, T::Texto, "Lugar de Expedición"},
    {15, S, P::DatosEmpresa, T::Texto, "Razón Social"},
    {16, S, P::DatosEmpresa, T::Texto, "RFC"},
    {140, S, P::Siempre, T::Texto, "Número Int."},
    {141, S, P::Siempre, T::Texto, "Colonia"},
    {142, S, P::Siempre, T::Texto, "Localidad"},
    {143, S, P::Siempre, T::Texto, "Estado"},
    {144, S, P::Siempre, T::Texto, "C.P."},
    {145, S, P::Siempre, T::Texto, "Municipio"},
    {146, S, P::Siempre, T::Texto, "Regimen Fiscal"},
    {178, S, P::Siempre, T::Texto, "Actualización del panel de avisos"},
    {198, S, P::Siempre, T::Texto, "Calle (Sucursal)"},
    {199, S, P::Siempre, T::Texto, "Número Ext. (Sucursal)"},
    {200, S, P::Siempre, T::Texto, "Número Int. (Sucursal)"},
    {201, S, P::Siempre, T::Texto, "Colonia (Sucursal)"},
    {202, S, P::Siempre, T::Texto, "Localidad (Sucursal)"},
    {204, S, P::Siempre, T::Texto, "Municipio (Sucursal)"},
    {205, S, P::Siempre, T::Texto, "Estado (Sucursal)"},
    {207, S, P::Siempre, T::Texto, "C.P. (Sucursal)"},
    {217, S, P::Siempre, T::Texto, "País"},
    {222, S, P::Siempre, T::Texto, "Giro"},
    {223, S, P::Siempre, T::Texto, "Actividad Económica (Código)"},
    // Tickets: messages and port.
    {17, S, P::Siempre, T::Texto, "Mensaje 1 del ticket de venta"},
    {36, S, P::Siempre, T::Texto, "Mensaje 2 del ticket de venta"},
    {37, S, P::Siempre, T::Texto, "Mensaje 3 del ticket de venta"},
    {38, S, P::Siempre, T::Texto, "Mensaje 1 de la cotización"},
    {40, S, P::Siempre, T::Texto, "Mensaje 2 de la cotización"},
    {35, S, P::Siempre, T::Texto, "Puerto"},
    // Inventarios.
    {18, S, P::Inventarios, T::Bandera, "No bloquear si no hay existencias"},
    // Pantallas and Etiquetas EAN13.
    {75, S, P::Caja, T::Entero, "Logitud del Código"},
    {76, S, P::Caja, T::Entero, "Longitud de la identificación"},
    {77, S, P::Caja, T::Entero, "Identificador"},
    {78, S, P::Caja, T::Entero, "Posición del PLU"},
    {79, S, P::Caja, T::Entero, "Longitud del PLU"},
    {80, S, P::Caja, T::Entero, "Posición del peso"},
    {81, S, P::Caja, T::Entero, "Longitud del peso"},
    {82, S, P::Caja, T::Entero, "Enteros del peso"},
    {83, S, P::Caja, T::Bandera, "Activar PLU"},
    {125, S, P::Siempre, T::Decimal, "Límite de Efectivo en Caja"},
    {165, S, P::Siempre, T::EnteroOpcional, "Límite de días de crédito vencido"},
    {93, L, P::Caja, T::Bandera, "Activar Ventas Gráficas"},
    {94, L, P::Caja, T::Entero, "Ancho Panel Familias"},
    {95, L, P::Caja, T::Entero, "Alto Botón Familias"},
    {96, L, P::Caja, T::Entero, "Ancho Panel Productos"},
    {97, L, P::Caja, T::Bandera, "Nombre del Producto"},
    {98, L, P::Caja, T::Entero, "Ancho Botón Producto"},
    {99, L, P::Caja, T::Entero, "Alto Botón Producto"},
    {114, L, P::Caja, T::Bandera, "Activar Sub-productos"},
    {124, L, P::Siempre, T::Entero, "Posición"},
    // Printing of each document kind: template, printer, copies, mode.
    {41, L, P::Ticket, T::Entero, "Formato de venta"},
    {42, L, P::Ticket, T::Texto, "Impresora de venta"},
    {53, L, P::Ticket, T::Entero, "Copias de venta"},
    {54, L, P::Ticket, T::Entero, "Impresión de venta"},
    {65, L, P::Ticket, T::Entero, "Formato de venta a crédito"},
    {66, L, P::Ticket, T::Texto, "Impresora de venta a crédito"},
    {67, L, P::Ticket, T::Entero, "Copias de venta a crédito"},
    {68, L, P::Ticket, T::Entero, "Impresión de venta a crédito"},
    {43, L, P::Ticket, T::Entero, "Formato de cotización"},
    {44, L, P::Ticket, T::Texto, "Impresora de cotización"},
    {55, L, P::Ticket, T::Entero, "Copias de cotización"},
    {56, L, P::Ticket, T::Entero, "Impresión de cotización"},
    {45, L, P::Ticket, T::Entero, "Formato de pago de crédito"},
    {46, L, P::Ticket, T::Texto, "Impresora de pago de crédito"},
    {57, L, P::Ticket, T::Entero, "Copias de pago de crédito"},
    {58, L, P::Ticket, T::Entero, "Impresión de pago de crédito"},
    {47, L, P::Ticket, T::Entero, "Formato de retiro"},
    {48, L, P::Ticket, T::Texto, "Impresora de retiro"},
    {59, L, P::Ticket, T::Entero, "Copias de retiro"},
    {60, L, P::Ticket, T::Entero, "Impresión de retiro"},
    {49, L, P::Ticket, T::Entero, "Formato de corte"},
    {50, L, P::Ticket, T::Texto, "Impresora de corte"},
    {61, L, P::Ticket, T::Entero, "Copias de corte"},
    {62, L, P::Ticket, T::Entero, "Impresión de corte"},
    {51, L, P::Ticket, T::Entero, "Formato de apartado"},
    {52, L, P::Ticket, T::Texto, "Impresora de apartado"},
    {63, L, P::Ticket, T::Entero, "Copias de apartado"},
    {64, L, P::Ticket, T::Entero, "Impresión de apartado"},
    {115, L, P::Ticket, T::Entero, "Formato de remisión"},
    {116, L, P::Ticket, T::Texto, "Impresora de remisión"},
    {117, L, P::Ticket, T::Entero, "Copias de remisión"},
    {118, L, P::Ticket, T::Entero, "Impresión de remisión"},
    {127, L, P::Ticket, T::Entero, "Formato de traspaso"},
    {128, L, P::Ticket, T::Texto, "Impresora de traspaso"},
    {129, L, P::Ticket, T::Entero, "Copias de traspaso"},
    {130, L, P::Ticket, T::Entero, "Impresión de traspaso"},
    {102, L, P::Ticket, T::Bandera, "Usar Impresión Dual"},
    {103, L, P::Ticket, T::Texto, "2da. Opción Impresora Laser"},
    {104, L, P::Ticket, T::Bandera, "Usar Impresión Dual (crédito)"},
    {105, L, P::Ticket, T::Texto, "2da. Opción Impresora Laser (crédito)"},
    // Báscula.
    {106, L, P::Siempre, T::Bandera, "Activar Báscula"},
    {107, L, P::Siempre, T::Texto, "Puerto"},
    {108, L, P::Siempre, T::Texto, "Parity"},
    {109, L, P::Siempre, T::Texto, "Byte Size"},
    {110, L, P::Siempre, T::Texto, "Stop Bit"},
    {163, L, P::Siempre, T::Texto, "BPS"},
    {164, L, P::Siempre, T::Texto, "Data Send"},
    {167, L, P::Siempre, T::Texto, "Modelo de Báscula"},
};

// None of these Ids appears in kAjustes, and that must stay so: a setting present in both lists
// would be written at once by EscribirCasilla, while Guardar went on comparing it with the copy
// loaded at construction.
const QList<TCasillaConf> kCasillas = {
    {"CheckBox2", "Forzar captura de pago.", 74, S, P::Caja},
    {"ChkCategorias", "Pedir cantidad después de leer código", 24, S, P::Caja},
    {"ChkFijarVendedor", "Fijar Vendedor", 100, S, P::Caja},
    {"ChkFijarPrecios", "Fijar Precios", 101, S, P::Caja},
    {"ChkBancos", "Forzar afectación a bancos", 119, S, P::Caja},
    {"ChkTeclado", "Mostrar Teclado Numérico", 120, L, P::Caja},
    {"ChkDolares", "Mostrar Total en Dólares", 121, S, P::Caja},
    {"ChkCreditoAutomatico", "Enviar a crédito automáticamente.", 122, S, P::Caja},
    {"ChkAlfabetico", "Notas en Orden Alfabético", 123, S, P::Caja},
    {"ChkExistenciasApartados", "NO descontar existencias en apartados", 131, S, P::Caja},
    {"ChkSelVendedor", "Forzar selección de Vendedor", 161, S, P::Caja},
    {"ChkVenApa", "Solicitar Fecha de Vencimiento en Apartados", 173, S, P::Caja},
    {"ChkIdClientesManual", "Id Manual", 179, S, P::Caja},
    {"ChkImgCodBarras", "Imágenes en base a Cod. de Barras", 180, S, P::Caja},
    {"Chksumar", "Sumar productos repetidos en captura", 197, S, P::Caja},
    {"ChkCajonSImpresion", "Abrir Cajón aún sin imprimir", 208, L, P::Caja},
    {"ChkNoDescontar", "No descontar existencias en entrega parcial o pendiente", 209, S, P::Caja},
    {"ChkDescontarOrden", "Descontar existencias desde asignación en orden de trabajo.", 210, S, P::Caja},
    {"ChkSINIVAPrecioEspecial", "Precios SIN IVA en precios manuales", 214, S, P::Caja},
    {"ChkRetirosAEgresos", "Retiros de Efectivo a Egresos", 215, S, P::Caja},
    {"ChkImagenVentas", "Imagen de producto en pantalla de ventas", 218, L, P::Caja},
    {"ChkImagenBusqueda", "Imagen de producto en búsqueda", 219, L, P::Caja},
    {"ChkAjustesAuto", "Realizar Ajustes Automáticamente", 133, S, P::Inventarios},
    {"ChkPonderacion", "Hacer ponderación de costos", 135, S, P::Inventarios},
    {"ChkIdManual", "Permitir asignar manualmente el ID", 136, S, P::Inventarios},
    {"ChkRemId", "Permitir asignar manualmente Id de remisiones", 137, S, P::Inventarios},
    {"ChkCodRep", "Permitir códigos repetidos", 139, S, P::Inventarios},
    {"ChkRemAut", "Cobro y asignación de Remisiones automáticas", 151, S, P::Inventarios},
    {"ChkBarras", "Código de barras prioritario en búsqueda", 160, S, P::Inventarios},
    {"ChkMotivosObligatorios", "Motivos obligatorios", 162, S, P::Inventarios},
    {"ChkCeros", "Incluir ceros (0) en el PLU", 134, S, P::Caja},
    {"ChkEAN13", "Activar Múltiples PLU's", 174, S, P::Caja},
    {"ChkImpVale", "Imprimir Vale", 176, S, P::Ticket},
};

// Gives the base as the bool that TextoConf and AplicarConf take.
bool esLocal(TBaseConf b) {
    return b == TBaseConf::Local;
}

} // namespace

const QList<TAjusteConf>& TModeloConfiguracion::Ajustes() {
    return kAjustes;
}

const QList<TCasillaConf>& TModeloConfiguracion::Casillas() {
    return kCasillas;
}

// Both base and Id must match, so Id 2 is found under Compartida and gives null under Local.
// Checkbox Ids give null too. The pointer refers to the constant table and must not be freed.
const TAjusteConf* TModeloConfiguracion::Ajuste(TBaseConf base, int id) {
    for (const TAjusteConf& a : kAjustes)
        if (a.Id == id && a.base == base)
            return &a;
    return nullptr;
}

// Id 2 of the shared base becomes "S2" and Id 41 of the local one "L41", so the same number in
// both databases would not collide in the maps.
QString TModeloConfiguracion::clave(TBaseConf base, int id) {
    return (esLocal(base) ? QStringLiteral("L") : QStringLiteral("S")) + QString::number(id);
}

TModeloConfiguracion::TModeloConfiguracion(TContexto& ctx) : ctx_(ctx) {
    // A setting with no stored value is taken as empty and then normalised by type: a flag or an
    // integer becomes "0", while text and an optional integer stay empty.
    for (const TAjusteConf& a : kAjustes) {
        const QString v = normal(a, TextoConf(ctx, a.Id, esLocal(a.base)).value_or(QString()));
        // Both maps start from the same normalised text, so an integer stored blank is held as "0"
        // in each, and Guardar does not take it for an edit.
        valores_.insert(clave(a.base, a.Id), v);
        mostrados_.insert(clave(a.base, a.Id), v);
    }
    // This quantity is no row of kAjustes: it is read and saved through TSistema under its own
    // name. With no TSistema, or with nothing stored, it falls back to "1".
    TSistema* sistema = ctx.Configuracion.get();
    const QString cantidad =
        sistema ? sistema->LeerConf(QStringLiteral("CantidadDefaultVentas"), QVLocal) : QString();
    CantidadDefault = cantidad.isEmpty() ? QStringLiteral("1") : cantidad;
}

// An unknown base and Id give an empty string, not an error.
QString TModeloConfiguracion::Valor(TBaseConf base, int id) const {
    return valores_.value(clave(base, id));
}

// Keeps the text as typed; it is normalised when Validar or Guardar reads it. The setting must
// exist in kAjustes: the assertion checks this in debug builds, and Guardar walks the table, so a
// key outside it would never be written.
void TModeloConfiguracion::Fijar(TBaseConf base, int id, const QString& valor) {
    Q_ASSERT(Ajuste(base, id));
    valores_.insert(clave(base, id), valor);
}

// Brings a value to the form in which it is compared and stored, so that spaces around a number or
// a flag do not count as a change. It rejects nothing: a bad figure passes through for Validar to
// report.
QString TModeloConfiguracion::normal(const TAjusteConf& a, const QString& valor) {
    const QString v = valor.trimmed();
    switch (a.tipo) {
    case TTipoConf::Texto:
        // Text is returned untrimmed, so spaces at its ends are kept and do count as a change.
        return valor;
    case TTipoConf::Bandera:
        // Anything other than "1" counts as off, an empty value included.
        return v == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case TTipoConf::Entero:
        return v.isEmpty() ? QStringLiteral("0") : v;
    case TTipoConf::EnteroOpcional:
        // Blank stays blank here, which keeps "no value" distinct from "0".
        return v;
    case TTipoConf::Decimal:
        if (v.isEmpty())
            return QStringLiteral("0");
        // A readable amount is rewritten with two decimals, so one read as 12.5 becomes "12.50"
        // and equals a stored "12.50". One that cannot be read is returned as typed, so that its
        // error message can still be raised.
        if (const auto d = LeeCifraCaja(v, QString::fromUtf8(a.etiqueta), TTipoCifra::Moneda).Cantidad)
            return QString::number(*d, 'f', 2);
        return v;
    }
    return valor;
}

// Gathers every message instead of stopping at the first, so the user can correct them together.
// An empty list means the values may be saved.
QStringList TModeloConfiguracion::Validar() const {
    QStringList errores;
    for (const TAjusteConf& a : kAjustes) {
        // Guardar skips the same rows, so a bad value on a page that is not open cannot block the
        // saving of the others.
        if (!PaginaAbierta(a.guarda))
            continue;
        const QString v = normal(a, Valor(a.base, a.Id)).trimmed();
        // Free text has nothing to check, and normal() has already reduced a flag to "0" or "1".
        if (a.tipo == TTipoConf::Texto || a.tipo == TTipoConf::Bandera)
            continue;
        // The last argument is true for EnteroOpcional alone, the numeric type whose blank
        // normal() leaves as it is instead of turning into "0".
        const TTipoCifra tipo = a.tipo == TTipoConf::Decimal ? TTipoCifra::Moneda : TTipoCifra::Entero;
        const TMonedaCaja r =
            LeeCifraCaja(v, QString::fromUtf8(a.etiqueta), tipo, a.tipo == TTipoConf::EnteroOpcional);
        // The range is looked at only when the figure itself raised no message. For integers
        // 2147483647 passes and 2147483648 is refused; amounts have no upper limit here.
        if (!r.Mensaje.isEmpty())
            errores << r.Mensaje;
        else if (r.Cantidad && *r.Cantidad > std::numeric_limits<int>::max() && tipo == TTipoCifra::Entero)
            errores << QStringLiteral("La cantidad de \"%1\" no puede pasar de %2, gracias!")
                           .arg(QString::fromUtf8(a.etiqueta),
                                QString::number(std::numeric_limits<int>::max()));
    }
    // Checked whichever pages are open, since Guardar also writes it without asking PaginaAbierta.
    // Its last argument is true as for an optional integer, because a blank quantity is saved as
    // "1".
    const TMonedaCaja cantidad = LeeCifraCaja(CantidadDefault, QStringLiteral("Cantidad default en ventas"),
                                              TTipoCifra::CantidadMayorACero, true);
    if (!cantidad.Mensaje.isEmpty())
        errores << cantidad.Mensaje;
    return errores;
}

Connection& TModeloConfiguracion::conexion(TBaseConf base) {
    return esLocal(base) ? ctx_.cnn2 : ctx_.cnn;
}

// Updates the row, or inserts it when the update touched none. It opens no transaction of its own:
// Guardar and EscribirCasilla call it inside enDocumento.
void TModeloConfiguracion::EscribirFila(Connection& cnn, int id, const QString& valor) {
    using platform::db::execCount;
    const platform::db::Params p{{QStringLiteral("id"), id}, {QStringLiteral("v"), valor}};
    if (execCount(cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"), p) > 0)
        return;
    execCount(
        cnn, QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (:id, '', :v)"), p);
    // Inserting an explicit Id does not advance the automatic counter in databases such as
    // PostgreSQL, and a later automatic Id could then collide. The dialect supplies the statement
    // that realigns it; when that is empty there is nothing to run.
    const QString resync =
        cnn.dialect().resyncAutoId(QStringLiteral("Tbl_App_Configuracion"), QStringLiteral("Id"));
    if (!resync.isEmpty())
        platform::db::exec(cnn, resync);
}

// Returns false, with nothing written, when Validar finds any error; `errores` may be null. True
// also covers the case where nothing had changed.
bool TModeloConfiguracion::Guardar(QStringList* errores) {
    const QStringList malos = Validar();
    if (errores)
        *errores = malos;
    if (!malos.isEmpty())
        return false;

    // Only what changed since it was shown: another workstation's newer value of a row this
    // window merely displayed stays as it is.
    QList<const TAjusteConf*> escritos;
    // Each base has its own enDocumento call, the shared one first, so the two are not saved as
    // one unit. The context and mostrados_ are touched only after both: should an exception leave
    // this loop, mostrados_ keeps the old values and the next Guardar writes the same rows again.
    for (TBaseConf base : {TBaseConf::Compartida, TBaseConf::Local}) {
        Connection& cnn = conexion(base);
        QList<const TAjusteConf*> deLaBase;
        platform::db::enDocumento(cnn, [&] {
            // Emptied inside the body, so that running it again would not list a row twice.
            deLaBase.clear();
            for (const TAjusteConf& a : kAjustes) {
                if (a.base != base || !PaginaAbierta(a.guarda))
                    continue;
                const QString k = clave(a.base, a.Id);
                const QString v = normal(a, valores_.value(k));
                if (v == mostrados_.value(k))
                    continue;
                EscribirFila(cnn, a.Id, v);
                deLaBase << &a;
            }
            // The default quantity goes with the local pass and is written on every save, without
            // comparing it with the value loaded.
            if (esLocal(base)) {
                const QString cantidad = CantidadDefault.trimmed();
                if (ctx_.Configuracion)
                    ctx_.Configuracion->GuardarConf(QStringLiteral("CantidadDefaultVentas"),
                                                    cantidad.isEmpty() ? QStringLiteral("1") : cantidad,
                                                    QVLocal);
            }
        });
        // The pointers stay valid because they refer to elements of the constant kAjustes.
        escritos << deLaBase;
    }
    // Storing the normalised value in both maps makes it the new reference: after "12.5" is saved,
    // Valor gives "12.50" and a second Guardar finds no change in that row.
    for (const TAjusteConf* a : escritos) {
        const QString k = clave(a->base, a->Id);
        const QString v = normal(*a, valores_.value(k));
        AplicarConf(ctx_, a->Id, esLocal(a->base), v);
        valores_.insert(k, v);
        mostrados_.insert(k, v);
    }
    return true;
}

// Reads the context, not valores_, so edits made through Fijar play no part. A missing value
// counts as unmarked.
bool TModeloConfiguracion::CasillaMarcada(const TCasillaConf& c) const {
    return TextoConf(ctx_, c.Id, esLocal(c.base)).value_or(QString()).trimmed() == QLatin1String("1");
}

// Takes effect at once, without Validar, Guardar or a check of the page.
void TModeloConfiguracion::EscribirCasilla(const TCasillaConf& c, bool marcada) {
    Connection& cnn = conexion(c.base);
    const QString v = marcada ? QStringLiteral("1") : QStringLiteral("0");
    platform::db::enDocumento(cnn, [&] {
        EscribirFila(cnn, c.Id, v);
        // While one of these three boxes is marked, Ids may be given by hand and run ahead of the
        // counter. Unmarking it moves the counter past the highest Id, in the same enDocumento as
        // the flag, so that automatic numbering does not resume on a used one.
        if (!marcada) {
            if (c.Id == 136)
                ReiniciarConsecutivo(cnn, QStringLiteral("Productos"));
            else if (c.Id == 137)
                ReiniciarConsecutivo(cnn, QStringLiteral("Remisiones"));
            else if (c.Id == 179)
                ReiniciarConsecutivo(cnn, QStringLiteral("Clientes"));
        }
    });
    // Applied after enDocumento returns, so an exception there leaves the context with its former
    // value.
    AplicarConf(ctx_, c.Id, esLocal(c.base), v);
    // Summing repeated products also has a run-time flag of its own, which no loading sets.
    if (c.Id == 197)
        ctx_.ConfSumaAgregados = marcada ? 1 : 0;
}

// Sets the counter in the named column to one past the highest Id in use: with Ids up to 57 it
// becomes 58, and with an empty table COALESCE makes it 1.
void ReiniciarConsecutivo(Connection& cnn, const QString& columna) {
    // Table and column come from this fixed list, never from the user.
    static const QHash<QString, QString> kTablas{
        {QStringLiteral("Productos"), QStringLiteral("Tbl_App_Productos")},
        {QStringLiteral("Remisiones"), QStringLiteral("Tbl_App_SaldosRemisiones")},
        {QStringLiteral("Clientes"), QStringLiteral("Tbl_App_Clientes")}};
    // A column outside the list gives an empty table name: debug builds stop at the assertion,
    // release builds return without touching the database.
    const QString tabla = kTablas.value(columna);
    Q_ASSERT(!tabla.isEmpty());
    if (tabla.isEmpty())
        return;
    // The names are put into the text because SQL parameters can stand for values, not for tables
    // or columns. There is no WHERE, so every row of Tbl_App_Consecutivos receives the number.
    platform::db::execCount(
        cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET %1 = (SELECT COALESCE(MAX(Id), 0) + 1 "
                            "FROM %2)")
                 .arg(columna, tabla));
}
