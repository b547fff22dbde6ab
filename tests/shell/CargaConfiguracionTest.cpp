// Tests of the settings loaded by Id.
#include "shell/CargaConfiguracion.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "schema/DefaultRows.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class CargaConfiguracion : public prueba::PruebaBase {
protected:
    void poner(int id, const QString& valor) {
        ASSERT_EQ(execCount(ctx->cnn,
                            QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"),
                            {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}}),
                  1);
    }
    // Runs the load and gives what it logged.
    QString avisos(const std::function<void()>& carga) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("avisos.log"));
        struct Bitacora {
            explicit Bitacora(const QString& r) { platform::setLogFile(r); }
            ~Bitacora() { platform::setLogFile(QString()); }
        } bitacora(ruta);
        carga();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void vaciar() { static_cast<TConfCampos&>(*ctx) = TConfCampos{}; }
    QSet<int> ids(Connection& c) {
        QSet<int> r;
        QSqlQuery q = exec(c, QStringLiteral("SELECT Id FROM Tbl_App_Configuracion"));
        while (q.next())
            r.insert(q.value(0).toInt());
        return r;
    }
};

TEST_P(CargaConfiguracion, FreshInstallationLoadsItsFirstRowsWithoutWarnings) {
    vaciar();
    const QString log = avisos([this] {
        CargarConf(*ctx);
        CargarConfLocal(*ctx);
    });
    EXPECT_EQ(log, QString());
    EXPECT_EQ(ctx->ConfNombreEmpresa, QStringLiteral("Mi Tienda"));
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 16);
    EXPECT_DOUBLE_EQ(ctx->ConfTipoCambio, 1);
    EXPECT_EQ(ctx->ConfImpresora, 1);
    EXPECT_EQ(ctx->ConfSMTPPuerto, QStringLiteral("587"));
    EXPECT_EQ(ctx->ConfDiasCreditoV, 0);
    EXPECT_EQ(ctx->DecimalesMoneda, 2);
    for (int tipo : {ctx->ConfImpVenta, ctx->ConfImpCotizacion, ctx->ConfImpVentaCredito,
                     ctx->ConfImpRemision, ctx->ConfImpTraspaso})
        EXPECT_EQ(tipo, 1);
    EXPECT_EQ(ctx->ConfCImpVenta, 1);
    EXPECT_EQ(ctx->ConfHImpVenta, 1);
    EXPECT_EQ(ctx->PLULong, 13);

    // The settings window only updates existing rows: each loaded Id has its row in its own database.
    const QSet<int> compartida = ids(ctx->cnn), local = ids(ctx->cnn2);
    for (int id : IdsConfCompartida())
        EXPECT_TRUE(compartida.contains(id)) << "shared Id " << id;
    for (int id : IdsConfLocal())
        EXPECT_TRUE(local.contains(id)) << "workstation Id " << id;
    if (GetParam() == Engine::PostgreSQL) {
        // Separate databases here: neither holds the other's settings.
        EXPECT_FALSE(compartida.contains(41));
        EXPECT_FALSE(local.contains(70));
    }
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Valor IS NULL"))
            .toInt(),
        0);
}

TEST_P(CargaConfiguracion, CompletingAnOlderDatabaseAddsOnlyMissingRows) {
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 70"));
    poner(2, QStringLiteral("Abarrotes Lupita"));
    schema::insertDefaultSettings(ctx->cnn, schema::Database::Main);
    CargarConf(*ctx);
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 16);
    EXPECT_EQ(ctx->ConfNombreEmpresa, QStringLiteral("Abarrotes Lupita"));
}

struct Caso {
    int id;
    const char* valor;
    std::function<QString(const TContexto&)> campo;
    const char* esperado;
};

QString decimal(double d) {
    return QString::number(d);
}

TEST_P(CargaConfiguracion, ConvertsEachValueByItsRule) {
    const auto puerto = [](const TContexto& c) { return c.ConfSMTPPuerto; };
    const auto cambio = [](const TContexto& c) { return decimal(c.ConfTipoCambio); };
    const auto iva = [](const TContexto& c) { return decimal(c.ConfIVA); };
    const auto decimales = [](const TContexto& c) {
        return QStringLiteral("%1/%2").arg(c.ConfDecimales).arg(c.DecimalesMoneda);
    };
    const auto transparente = [](const TContexto& c) { return QString::number(c.ConfFondoTransparente); };
    const auto dias = [](const TContexto& c) { return QString::number(c.ConfDiasCreditoV); };
    const Caso casos[] = {
        {157, "", puerto, "3535"},     {157, "587", puerto, "587"},    {111, "0", cambio, "1"},
        {111, "", cambio, "1"},        {111, "17.50", cambio, "17.5"}, {111, "abc", cambio, "1"},
        {70, "16,5", iva, "16.5"},     {70, "1,234.5", iva, "16"}, // above 100: a new installation's rate
        {126, "2", decimales, "0/2"},  {126, "4", decimales, "4/4"},   {14, "si", transparente, "0"},
        {14, "Si", transparente, "1"}, {165, "30", dias, "30"},        {165, "x", dias, "9999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "Id " << c.id << " = \"" << c.valor << "\"");
        poner(c.id, QString::fromUtf8(c.valor));
        vaciar();
        ctx->ConfFondoTransparente = true; // so that "si" has to turn it off
        CargarConf(*ctx);
        EXPECT_EQ(c.campo(*ctx), QString::fromUtf8(c.esperado));
    }
}

// A rate the counter uses passes the one check when it is read at start-up: a stored NaN, infinite,
// negative or out-of-range value is named in a message and never used; the rate of a new installation
// stands in for it (a NaN IVA once sold every taxed product without IVA, a -5 exchange rate rang a $10
// dollar product up at -$50).
TEST_P(CargaConfiguracion, ARefusedRateIsNamedAndNeverUsed) {
    const auto cambio = [](const TContexto& c) { return c.ConfTipoCambio; };
    const auto iva = [](const TContexto& c) { return c.ConfIVA; };
    const auto limite = [](const TContexto& c) { return c.ConfLimiteEfectivo; };
    const struct {
        int id;
        const char* valor;
        std::function<double(const TContexto&)> campo;
        double usado;
        const char* caja;
    } casos[] = {
        {70, "nan", iva, 16, "IVA"},
        {70, "NaN", iva, 16, "IVA"},
        {70, "inf", iva, 16, "IVA"},
        {70, "-5", iva, 16, "IVA"},
        {70, "100.5", iva, 16, "IVA"},
        {70, "1e300", iva, 16, "IVA"},
        {111, "-5", cambio, 1, "Tipo de Cambio"},
        {111, "NaN", cambio, 1, "Tipo de Cambio"},
        {111, "inf", cambio, 1, "Tipo de Cambio"},
        {111, "1e300", cambio, 1, "Tipo de Cambio"},
        {111, "1000.5", cambio, 1, "Tipo de Cambio"},
        {125, "-5", limite, 0, "Límite de Efectivo en Caja"},
        {125, "nan", limite, 0, "Límite de Efectivo en Caja"},
        {125, "99999999999", limite, 0, "Límite de Efectivo en Caja"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "Id " << c.id << " = \"" << c.valor << "\"");
        poner(c.id, QString::fromUtf8(c.valor));
        ctx->ConfIVA = 8;
        ctx->ConfTipoCambio = 20;
        ctx->ConfLimiteEfectivo = 500;
        const QString log = avisos([this] { CargarConf(*ctx); });
        EXPECT_DOUBLE_EQ(c.campo(*ctx), c.usado);
        ASSERT_EQ(ctx->ConfRechazadas.size(), 1) << ctx->ConfRechazadas.join(u'|').toStdString();
        EXPECT_TRUE(ctx->ConfRechazadas[0].contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.caja))))
            << ctx->ConfRechazadas[0].toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Id %1:").arg(c.id))) << log.toStdString();
        poner(c.id, c.id == 70    ? QStringLiteral("16")
                    : c.id == 111 ? QStringLiteral("1")
                                  : QStringLiteral("0"));
    }
    CargarConf(*ctx);
    EXPECT_TRUE(ctx->ConfRechazadas.isEmpty());
}

TEST_P(CargaConfiguracion, EmptyTextKeepsThePreviousCompanysValueOnlyWhereMarked) {
    poner(16, QStringLiteral("AAA010101AAA"));
    poner(3, QStringLiteral("Hidalgo"));
    CargarConf(*ctx);
    poner(16, QStringLiteral(""));
    poner(3, QStringLiteral(""));
    CargarConf(*ctx);
    EXPECT_EQ(ctx->ConfRFC, QStringLiteral("AAA010101AAA"));
    EXPECT_EQ(ctx->ConfDireccion1, QString());
}

TEST_P(CargaConfiguracion, MissingPrinterRowGivesKindOne) {
    poner(23, QStringLiteral("2"));
    CargarConf(*ctx);
    EXPECT_EQ(ctx->ConfImpresora, 2);
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 23"));
    CargarConf(*ctx);
    EXPECT_EQ(ctx->ConfImpresora, 1);
}

TEST_P(CargaConfiguracion, BadValueIsLoggedAndTheLoadGoesOn) {
    poner(18, QStringLiteral("1"));
    CargarConf(*ctx);
    poner(18, QStringLiteral("x"));
    poner(70, QStringLiteral("12.5"));
    const QString log = avisos([this] { CargarConf(*ctx); });
    EXPECT_EQ(ctx->ConfInventarios, 1);
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 12.5);
    EXPECT_TRUE(log.contains(QStringLiteral("Id 18: \"x\""))) << log.toStdString();
    EXPECT_EQ(log.count(u'\n'), 1) << log.toStdString();
}

QUVO_MOTORES(CargaConfiguracion);

} // namespace
