/*
 * Loads, checks and stores the invoicing settings, carried whole in one TConfigFactura. Reading
 * gathers them from rows of Tbl_App_Configuracion, from the context's fields, from TSistema and
 * from the row of Tbl_App_Consecutivos. Saving validates first, writes in one transaction and only
 * then updates the context, so a failed write leaves memory as it was. The `timbrado` flag picks
 * the panel: false checks the rate and stores four settings, true also covers folio, mail and
 * addresses.
 */
#include "invoicing/ConfigFactura.h"

#include "invoicing/ConfiguracionId.h"
#include "invoicing/Factura.h"
#include "invoicing/Timbrado.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/ConfGeneral.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QUrl>

using platform::db::exec;
using platform::db::text;

namespace {

QString bandera(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A blank address passes, so a service can be left unset. Other text must parse as a URL with the
// https scheme and a host: an http address fails on its scheme, a bare scheme on its missing host.
bool esDireccionSegura(const QString& d) {
    if (d.trimmed().isEmpty())
        return true;
    const QUrl u(d.trimmed());
    return u.isValid() && u.scheme() == QLatin1String("https") && !u.host().isEmpty();
}

// The IVA box through the one check: a percentage from 0 to 100.
TMonedaCaja leeIVA(const QString& texto) {
    return LeeCifraCaja(texto, QStringLiteral("IVA"), TTipoCifra::Porcentaje);
}

// The validators and the save read the folio through this one function, so the number stored is
// the number that was checked.
TMonedaCaja leeFolio(const QString& texto) {
    return LeeCifraCaja(texto, QStringLiteral("Folio"), TTipoCifra::Entero);
}

// An empty text is not a number here, which is why the caller tests for a blank port first. "587"
// passes; "-25" and "5 87" do not.
bool sonDigitos(const QString& t) {
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

TConfigFactura LeeConfigFactura(TContexto& ctx) {
    namespace k = ajustes_timbrado;
    TConfigFactura c;
    c.RFC = LeeConfiguracionId(ctx, IdConf::RFCFEL);
    c.Cuenta = LeeConfiguracionId(ctx, IdConf::CuentaFEL);
    c.Password = LeeConfiguracionId(ctx, IdConf::PasswordFEL);
    c.IVA = LeeConfiguracionId(ctx, IdConf::IVA);
    c.Certificado = LeeConfiguracionId(ctx, IdConf::Certificado);
    c.Llave = LeeConfiguracionId(ctx, IdConf::LlavePrivada);
    c.ClaveLlave = LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada);
    // Only a stored "0" turns this off: an absent row reads as "" and leaves it on. The flags
    // compared with "1" work the other way round and stay off when absent.
    c.Prueba = LeeConfiguracionId(ctx, 150) != QLatin1String("0");
    // The mail fields come from the context, not from a query. GuardaConfigFactura refreshes the
    // same fields after its commit, so a panel opened again shows what was saved.
    c.Correo = ctx.ConfCuenta;
    c.SMTPServer = ctx.ConfSMTPServer;
    c.SMTPUser = ctx.ConfSMPTUser;
    c.SMTPPass = ctx.ConfSMTPPass;
    c.SMTPPuerto = ctx.ConfSMTPPuerto;
    c.CorreoCopia = ctx.ConfCuentacopia;
    c.MensajeCorreo = ctx.ConfMensajeCorreo;
    c.CorreoAut = LeeConfiguracionId(ctx, 158) == QLatin1String("1");
    c.XmlAut = LeeConfiguracionId(ctx, 159) == QLatin1String("1");
    c.MensajeSiempre = LeeConfiguracionId(ctx, IdConf::PedirAlFacturar) == QLatin1String("1");
    c.TLS = LeeConfiguracionId(ctx, IdConf::TLS) == QLatin1String("1");
    // Without a TSistema the addresses and the token stay empty. GuardaConfigFactura skips its own
    // writes of them in that case, so these blanks never replace stored values.
    if (ctx.Configuracion) {
        TSistema& s = *ctx.Configuracion;
        c.Facturacion40 = s.ConfFacturacion33.Dat(1) == QLatin1String("1");
        c.BloquearCliente = s.ConfFacturacion33.Dat(2) == QLatin1String("1");
        c.Nube = s.LeerConf(k::kNube, QVGlobal) == QLatin1String("1");
        c.DireccionFEL = s.LeerConf(k::kDireccionFEL, QVGlobal);
        c.DireccionNubeTimbrado = s.LeerConf(k::kNubeTimbrado, QVGlobal);
        c.DireccionNubeCreditos = s.LeerConf(k::kNubeCreditos, QVGlobal);
        c.DireccionNubeCancelacion = s.LeerConf(k::kNubeCancelacion, QVGlobal);
        c.Token = s.LeerConf(k::kToken, QVGlobal);
    }
    // FacturaConsecutivo is the last number used, not the next one. With no row, series and folio
    // stay empty.
    const auto fila = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT FacturaSerie, FacturaConsecutivo FROM Tbl_App_Consecutivos"));
    if (fila) {
        c.Serie = text(fila->value(0));
        c.Folio = text(fila->value(1));
    }
    return c;
}

QString ValidaConfigFactura(const TConfigFactura& c, bool timbrado) {
    // The rate is checked for both panels because both store it. Checks run in order and the first
    // failure is the only one reported.
    if (const TMonedaCaja iva = leeIVA(c.IVA); !iva.Cantidad)
        return iva.Mensaje;
    if (!timbrado)
        return {};
    if (const TMonedaCaja folio = leeFolio(c.Folio); !folio.Cantidad)
        return folio.Mensaje;
    if (!c.SMTPPuerto.trimmed().isEmpty() && !sonDigitos(c.SMTPPuerto.trimmed()))
        return QStringLiteral("El puerto SMTP debe ser un número.");
    if (c.MensajeCorreo.size() > 250)
        return QStringLiteral("El mensaje del correo admite a lo más 250 caracteres.");
    for (const QString& d :
         {c.DireccionFEL, c.DireccionNubeTimbrado, c.DireccionNubeCreditos, c.DireccionNubeCancelacion})
        if (!esDireccionSegura(d))
            return QStringLiteral("Las direcciones de timbrado deben empezar con https://.");
    return {};
}

// The stored folio is the last one used, so equality is allowed. If 120 is the last stamped in
// series A, 120 passes and the next invoice takes 121; 119 is refused because the next would be
// 120 again. An unreadable folio counts as 0, which is why ValidaConfigFactura has to run before
// this.
QString ValidaFolioFactura(TContexto& ctx, const TConfigFactura& c) {
    const qint64 ultimo = UltimoFolioEmitido(ctx, c.Serie);
    if (qint64(leeFolio(c.Folio).Cantidad.value_or(0)) >= ultimo)
        return {};
    return QStringLiteral("El folio no puede ser menor que %1: la factura %2 ya fue timbrada y la siguiente "
                          "factura repetiría un folio de la serie.")
        .arg(QString::number(ultimo), c.Serie + QString::number(ultimo));
}

void GuardaConfigFactura(TContexto& ctx, const TConfigFactura& c, bool timbrado) {
    namespace k = ajustes_timbrado;
    // Checked again here, so no caller stores a rate the counter would then sell with.
    if (const QString error = ValidaConfigFactura(c, timbrado); !error.isEmpty())
        throw EFactura(error);
    // Holds a value from here on: the validation above refuses a text that leeIVA cannot read.
    const std::optional<double> iva = leeIVA(c.IVA).Cantidad;
    if (timbrado)
        if (const QString folio = ValidaFolioFactura(ctx, c); !folio.isEmpty())
            throw EFactura(folio);
    // The remote-generation panel ends here. It leaves the folio, certificate, mail and addresses
    // as stored, since the caller may not have shown them.
    if (!timbrado) {
        platform::db::enDocumento(ctx.cnn, [&] {
            GuardaConfiguracionId(ctx, IdConf::RFCFEL, c.RFC);
            GuardaConfiguracionId(ctx, IdConf::CuentaFEL, c.Cuenta);
            GuardaConfiguracionId(ctx, IdConf::PasswordFEL, c.Password);
            GuardaConfiguracionId(ctx, IdConf::IVA, c.IVA.trimmed());
        });
        ctx.ConfIVA = *iva;
        return;
    }
    // The RFC is not in this list: only the remote-generation branch writes it. The Ids must match
    // the ones LeeConfigFactura reads, and flags go in as "1" or "0" because that is what it
    // compares with.
    const QList<QPair<int, QString>> textos = {
        {72, c.Cuenta},       {73, c.Password},       {70, c.IVA.trimmed()},       {147, c.Certificado},
        {148, c.Llave},       {149, c.ClaveLlave},    {150, bandera(c.Prueba)},    {152, c.Correo},
        {153, c.CorreoCopia}, {154, c.SMTPServer},    {155, c.SMTPUser},           {156, c.SMTPPass},
        {157, c.SMTPPuerto},  {175, c.MensajeCorreo}, {158, bandera(c.CorreoAut)}, {159, bandera(c.XmlAut)}};
    platform::db::enDocumento(ctx.cnn, [&] {
        for (const auto& [id, v] : textos)
            GuardaConfiguracionId(ctx, id, v);
        // Position 2 is the one LeeConfigFactura reads through ConfFacturacion33. The copy in
        // memory is changed at the end, after the commit.
        grupos::escribir(ctx.cnn, QStringLiteral("tbl_app_ConfiguracionV2"), 0, 2,
                         bandera(c.BloquearCliente));
        if (ctx.Configuracion) {
            TSistema& s = *ctx.Configuracion;
            s.GuardarConf(k::kDireccionFEL, c.DireccionFEL.trimmed(), QVGlobal);
            s.GuardarConf(k::kNubeTimbrado, c.DireccionNubeTimbrado.trimmed(), QVGlobal);
            s.GuardarConf(k::kNubeCreditos, c.DireccionNubeCreditos.trimmed(), QVGlobal);
            s.GuardarConf(k::kNubeCancelacion, c.DireccionNubeCancelacion.trimmed(), QVGlobal);
            s.GuardarConf(k::kToken, c.Token.trimmed(), QVGlobal);
        }
        // Series and folio change in one statement, so no other workstation can take a number from
        // the new series with the old count. The folio has a value here because
        // ValidaConfigFactura already read it.
        exec(ctx.cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_Consecutivos SET FacturaSerie = :serie, FacturaConsecutivo = :folio"),
             {{QStringLiteral("serie"), c.Serie},
              {QStringLiteral("folio"), qint64(*leeFolio(c.Folio).Cantidad)}});
    });

    // Reached only once the transaction has ended well: an exception from it leaves the function
    // before these lines, and the context keeps the settings still in the database.
    ctx.ConfIVA = *iva;
    ctx.ConfCorreoAut = bandera(c.CorreoAut);
    ctx.ConfXMLAut = bandera(c.XmlAut);
    ctx.ConfCuenta = c.Correo;
    ctx.ConfCuentacopia = c.CorreoCopia;
    ctx.ConfSMTPServer = c.SMTPServer;
    ctx.ConfSMPTUser = c.SMTPUser;
    ctx.ConfSMTPPass = c.SMTPPass;
    ctx.ConfSMTPPuerto = c.SMTPPuerto;
    ctx.ConfMensajeCorreo = c.MensajeCorreo;
    if (ctx.Configuracion)
        ctx.Configuracion->ConfFacturacion33.SetDat(2, bandera(c.BloquearCliente));
}
