#include "FacturaPrueba.h"

#include "invoicing/TextosCfdi.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

#include <QXmlStreamReader>

namespace prueba {

using platform::db::exec;

QStringList atributos(const QByteArray& xml, const QString& elemento, const QString& nombre) {
    QStringList valores;
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.qualifiedName() == elemento)
            valores << (x.attributes().hasAttribute(nombre) ? x.attributes().value(nombre).toString()
                                                            : QStringLiteral("<none>"));
    return valores;
}

QString atributo(const QByteArray& xml, const QString& elemento, const QString& nombre) {
    return atributos(xml, elemento, nombre).value(0, QStringLiteral("<no element>"));
}

double cobradoEnNotas(const TFacturaConstruida& f) {
    double total = 0;
    for (const TNotaFactura& n : f.Notas)
        total += n.Total;
    return total;
}

void FacturaPrueba::SetUpTestSuite() {
    carpeta = new QTemporaryDir;
    cer = creaCertificado(carpeta->path());
}

void FacturaPrueba::TearDownTestSuite() {
    delete carpeta;
    carpeta = nullptr;
}

void FacturaPrueba::configuracion(int id, const QString& valor) {
    if (platform::db::execCount(ctx->cnn,
                                QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
                                {{QStringLiteral("v"), valor}, {QStringLiteral("id"), id}}) == 0)
        insertar(ctx->cnn, QStringLiteral("Tbl_App_Configuracion"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Nombre"), QString()},
                  {QStringLiteral("Valor"), valor}});
}

void FacturaPrueba::SetUp() {
    PruebaBase::SetUp();
    platform::Clock::set(QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)));
    configuracion(147, cer.cer);
    configuracion(148, cer.key);
    configuracion(149, cer.clave);
    configuracion(15, QStringLiteral("ESCUELA KEMPER URGATE"));
    configuracion(16, QStringLiteral("EKU9003173C9"));
    configuracion(144, QStringLiteral(" 42501 "));
    configuracion(146, QStringLiteral("601 General de Ley Personas Morales"));
    ctx->ConfIVA = 16;
    insertarProducto(ctx->cnn, 1,
                     {{QStringLiteral("UnidadSAT"), QStringLiteral("H87")},
                      {QStringLiteral("ClaveSAT"), QStringLiteral("50202306")},
                      {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501000000017")}});
    insertarProducto(ctx->cnn, 2, {{QStringLiteral("UnidadSAT"), QStringLiteral("KGM")}});
    insertarProducto(ctx->cnn, 3, {{QStringLiteral("TasaCero"), true}});
    insertarProducto(ctx->cnn, 4,
                     {{QStringLiteral("TipoIEPS"), 1}, {QStringLiteral("UnidadSAT"), QStringLiteral("LTR")}});
    insertarProducto(ctx->cnn, 5, {{QStringLiteral("UnidadSAT"), QStringLiteral("XKI")}});
    insertarCliente(ctx->cnn, kCliente,
                    {{QStringLiteral("RazonSocial"), QStringLiteral("  XOCHILT CASAS CHAVEZ ")},
                     {QStringLiteral("RFC"), QStringLiteral("CACX7605101P8")},
                     {QStringLiteral("CP"), QStringLiteral("10740")},
                     {QStringLiteral("RegimenFiscal"),
                      QStringLiteral("612 Personas Físicas con Actividades Empresariales")}});
}

void FacturaPrueba::restauraDatosFiscales() {
    configuracion(15, QStringLiteral("ESCUELA KEMPER URGATE"));
    configuracion(16, QStringLiteral("EKU9003173C9"));
    configuracion(144, QStringLiteral(" 42501 "));
    configuracion(146, QStringLiteral("601 General de Ley Personas Morales"));
    ctx->ConfSuc_CP.clear();
    uso = QStringLiteral("G03");
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET RazonSocial = :nombre, RFC = :rfc, CP = :cp, "
                       "RegimenFiscal = :regimen WHERE Id = :id"),
        {{QStringLiteral("nombre"), QStringLiteral("  XOCHILT CASAS CHAVEZ ")},
         {QStringLiteral("rfc"), QStringLiteral("CACX7605101P8")},
         {QStringLiteral("cp"), QStringLiteral("10740")},
         {QStringLiteral("regimen"), QStringLiteral("612 Personas Físicas con Actividades Empresariales")},
         {QStringLiteral("id"), kCliente}});
}

std::vector<FacturaPrueba::DatoRechazado> FacturaPrueba::datosRechazados() {
    auto cliente = [](const char* columna, QString valor) {
        const QString sql = QStringLiteral("UPDATE Tbl_App_Clientes SET ") + QLatin1String(columna) +
                            QStringLiteral(" = :v WHERE Id = :id");
        return [sql, valor](FacturaPrueba& t) {
            t.sql(sql, {{QStringLiteral("v"), valor}, {QStringLiteral("id"), kCliente}});
        };
    };
    auto rfcInvalido = [](const char* rfc) {
        return QStringLiteral(
                   "El RFC del cliente no es válido (\"%1\"): deben ser 12 o 13 letras y números en "
                   "mayúsculas, sin espacios ni guiones. Por favor corrígelo en el catálogo de "
                   "clientes, gracias!")
            .arg(QLatin1String(rfc));
    };
    auto cpInvalido = [](const char* cp) {
        return QStringLiteral(
                   "El código postal del domicilio fiscal del cliente no es válido (\"%1\"): deben "
                   "ser 5 dígitos. Por favor corrígelo en el catálogo de clientes, gracias!")
            .arg(QLatin1String(cp));
    };
    auto empresa = [](int id, QString valor) {
        return [id, valor](FacturaPrueba& t) { t.configuracion(id, valor); };
    };
    return {
        {"nombre del cliente", cliente("RazonSocial", QStringLiteral("  \t ")),
         QStringLiteral("Por favor captura la razón social del cliente, gracias!")},
        // A name of nothing but what a scanner leaves is blank as well.
        {"nombre del cliente de controles", cliente("RazonSocial", QStringLiteral("\x01\x1b|")),
         QStringLiteral("Por favor captura la razón social del cliente, gracias!")},
        {"CP del cliente", cliente("CP", QString()),
         QStringLiteral("Por favor captura el código postal del domicilio fiscal del cliente, gracias!")},
        {"régimen del cliente", cliente("RegimenFiscal", QStringLiteral(" ")),
         QStringLiteral("Por favor captura el régimen fiscal del cliente, gracias!")},
        {"RFC del cliente", cliente("RFC", QString()),
         QStringLiteral("Por favor captura el RFC del cliente, gracias!")},
        {"nombre de la empresa", empresa(15, QStringLiteral(" ")),
         QStringLiteral("Por favor captura la razón social de la empresa en sus datos fiscales, gracias!")},
        {"CP de la empresa", empresa(144, QString()),
         QStringLiteral("Por favor captura el código postal de la empresa (lugar de expedición), gracias!")},
        {"régimen de la empresa", empresa(146, QString()),
         QStringLiteral("Por favor captura el régimen fiscal de la empresa en sus datos fiscales, gracias!")},
        {"RFC de la empresa", empresa(16, QString()),
         QStringLiteral("Por favor captura el RFC de la empresa en sus datos fiscales, gracias!")},
        // Values the authority's schema refuses.
        {"RFC corto", cliente("RFC", QStringLiteral("CACX760510")), rfcInvalido("CACX760510")},
        {"RFC con mes 13", cliente("RFC", QStringLiteral("CACX7613101P8")), rfcInvalido("CACX7613101P8")},
        {"RFC en minúsculas", cliente("RFC", QStringLiteral("cacx7605101p8")), rfcInvalido("cacx7605101p8")},
        {"RFC con guiones", cliente("RFC", QStringLiteral("CACX-760510-1P8")),
         rfcInvalido("CACX-760510-1P8")},
        {"CP de 4 dígitos", cliente("CP", QStringLiteral("1074")), cpInvalido("1074")},
        {"CP con letras", cliente("CP", QStringLiteral("C.P. 10740")), cpInvalido("C.P. 10740")},
        {"régimen fuera del catálogo", cliente("RegimenFiscal", QStringLiteral("699 Inventado")),
         QStringLiteral("El régimen fiscal del cliente no está en el catálogo del SAT (\"699\"), por favor "
                        "corrígelo en el catálogo de clientes, gracias!")},
        {"CP de la empresa de 6 dígitos", empresa(144, QStringLiteral("425011")),
         QStringLiteral(
             "El código postal de la empresa (lugar de expedición) no es válido (\"425011\"): deben "
             "ser 5 dígitos. Por favor corrígelo en sus datos fiscales, gracias!")},
        {"uso fuera del catálogo", [](FacturaPrueba& t) { t.uso = QStringLiteral("G09"); },
         QStringLiteral("El uso del CFDi no está en el catálogo del SAT (\"G09\"), por favor elige otro, "
                        "gracias!"),
         true},
    };
}

void FacturaPrueba::TearDown() {
    platform::Clock::set({});
    PruebaBase::TearDown();
}

int FacturaPrueba::nota(int id, const std::vector<LineaNota>& lineas, const QString& metodoPago,
                        bool credito) {
    double subtotal = 0, totalIva = 0, totalIeps = 0, totalIsh = 0;
    for (const LineaNota& l : lineas) {
        const double importe = r2(l.precio * l.cantidad);
        const double ieps = l.cuota ? r2(l.ieps * l.cantidad) : r2(importe * l.ieps / 100);
        const double ish = r2(importe * l.ish / 100);
        const double iva = l.precio > 0 ? r2((importe + ieps + ish) * l.iva / 100) : 0;
        const double precio = l.cantidad != 0 ? r2((importe + ieps + ish + iva) / l.cantidad) : 0;
        subtotal += importe;
        totalIva += iva;
        totalIeps += ieps;
        totalIsh += ish;
        const QString nombre = !l.nombre.isEmpty()
                                   ? l.nombre
                                   : (l.precio < 0 ? QStringLiteral("Descuento")
                                                   : QStringLiteral("Producto %1").arg(l.producto));
        insertar(ctx->cnn, QStringLiteral("Tbl_App_Kardex"),
                 {{QStringLiteral("Codigo"), l.precio < 0 ? 0 : l.producto},
                  {QStringLiteral("Nombre"), nombre},
                  {QStringLiteral("Precio"), precio},
                  {QStringLiteral("PrecioSIVA"), l.precio},
                  {QStringLiteral("Cantidad"), l.cantidad},
                  {QStringLiteral("Subtotal"), importe},
                  {QStringLiteral("Iva"), l.iva},
                  {QStringLiteral("TotalIVA"), iva},
                  {QStringLiteral("IEPS"), l.ieps},
                  {QStringLiteral("TotalIEPS"), ieps},
                  {QStringLiteral("ISH"), l.ish},
                  {QStringLiteral("TotalISH"), ish},
                  {QStringLiteral("Saldo"), id},
                  {QStringLiteral("Sincronizado"), false}});
    }
    insertar(ctx->cnn, QStringLiteral("Tbl_App_Saldos"),
             {{QStringLiteral("Id"), id},
              {QStringLiteral("Total"), r2(subtotal + totalIva + totalIeps + totalIsh)},
              {QStringLiteral("SubTotal"), subtotal},
              {QStringLiteral("TotalIVA"), totalIva},
              {QStringLiteral("TotalIEPS"), totalIeps},
              {QStringLiteral("TotalISH"), totalIsh},
              {QStringLiteral("Iva"), 0},
              {QStringLiteral("MetodoPago"), metodoPago},
              {QStringLiteral("Cuenta"), QStringLiteral("1234")},
              {QStringLiteral("InfoDescuento"), QStringLiteral("Descuento de la nota %1").arg(id)},
              {QStringLiteral("Credito"), credito},
              {QStringLiteral("Factura"), QStringLiteral("0")},
              {QStringLiteral("Fecha"), platform::Clock::now()},
              {QStringLiteral("Sincronizado"), false}});
    return id;
}

TSolicitudFactura FacturaPrueba::solicitud(std::vector<int> notas) const {
    TSolicitudFactura s;
    s.Notas = std::move(notas);
    s.Cliente = kCliente;
    s.UsoCFDI = uso;
    return s;
}

QByteArray FacturaPrueba::timbra(const QByteArray& xml, const QString& uuid, const QString& leyenda) {
    const QString doc = QString::fromUtf8(xml);
    const qsizetype i = doc.indexOf(QLatin1String("Sello=\""));
    const QString sello = doc.mid(i + 7, doc.indexOf(u'"', i + 7) - i - 7);
    QString timbre =
        QStringLiteral(
            "<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
            "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
            "http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd\" "
            "Version=\"1.1\" UUID=\"%1\" FechaTimbrado=\"2026-12-01T10:31:02\" "
            "RfcProvCertif=\"SPR190613I52\" ")
            .arg(uuid);
    if (!leyenda.isEmpty())
        timbre += QStringLiteral("Leyenda=\"%1\" ").arg(leyenda);
    timbre += QStringLiteral("SelloCFD=\"%1\" NoCertificadoSAT=\"30001000000500003456\" SelloSAT=\"%2\"/>")
                  .arg(sello, QString::fromLatin1(QByteArray(256, '\x5a').toBase64()));
    QString r = doc;
    if (r.contains(QLatin1String("</cfdi:Complemento>")))
        r.replace(QLatin1String("</cfdi:Complemento>"), timbre + QStringLiteral("</cfdi:Complemento>"));
    else
        r.replace(QLatin1String("</cfdi:Comprobante>"),
                  QStringLiteral("<cfdi:Complemento>") + timbre +
                      QStringLiteral("</cfdi:Complemento></cfdi:Comprobante>"));
    return r.toUtf8();
}

} // namespace prueba
