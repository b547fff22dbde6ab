// The demo installation invoices out of the box as far as a shop can without a provider account:
// the preview works, and "Generar Factura" says what is missing before it clears anything.
#include "invoicing/FrmFacturacion.h"
#include "invoicing/RegistrarFacturacion.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/FrmPrincipal.h"
#include "shell/Sistema.h"
#include "shell/TiendaDemo.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

constexpr int kClienteFiscal = 2; // the demo's customer with tax data

class DemoFacturacion : public PrincipalPrueba {
protected:
    DemoFacturacion() : PrincipalPrueba(RegistrarFacturacion) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)));
        CrearTiendaDemo(p->cnn, p->cnn2, certificados.path());
        p->CargarConf();
        // A cash sale of one soft drink to the customer with tax data, as the counter stores it.
        insertar(p->cnn, QStringLiteral("Tbl_App_Kardex"),
                 {{QStringLiteral("Codigo"), 8},
                  {QStringLiteral("Nombre"), QStringLiteral("Refresco de cola 600 ml")},
                  {QStringLiteral("Precio"), 18.5},
                  {QStringLiteral("PrecioSIVA"), 15.95},
                  {QStringLiteral("Cantidad"), 1.0},
                  {QStringLiteral("Subtotal"), 15.95},
                  {QStringLiteral("Iva"), 16.0},
                  {QStringLiteral("TotalIVA"), 2.55},
                  {QStringLiteral("Saldo"), 1},
                  {QStringLiteral("Sincronizado"), false}});
        insertar(p->cnn, QStringLiteral("Tbl_App_Saldos"),
                 {{QStringLiteral("Id"), 1},
                  {QStringLiteral("Total"), 18.5},
                  {QStringLiteral("SubTotal"), 15.95},
                  {QStringLiteral("TotalIVA"), 2.55},
                  {QStringLiteral("Iva"), 0},
                  {QStringLiteral("Cliente"), kClienteFiscal},
                  {QStringLiteral("MetodoPago"), QStringLiteral("01-Efectivo")},
                  {QStringLiteral("Credito"), false},
                  {QStringLiteral("Factura"), QStringLiteral("0")},
                  {QStringLiteral("Fecha"), platform::Clock::now()},
                  {QStringLiteral("Sincronizado"), false}});
    }
    void TearDown() override {
        if (FrmFacturacion)
            delete FrmFacturacion.data();
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // The invoicing window with the demo's note listed to be invoiced.
    TFrmFacturacion* abrirConNota() {
        mostrarSinMenu();
        ejecutar("AcFacturacion");
        TFrmFacturacion* v = FrmFacturacion;
        if (!v)
            return nullptr;
        v->MostrarReporte = [this](const QString& plantilla, const platform::report::ReportData&) {
            mostradas << plantilla;
        };
        teclear(v->TxtNota, QStringLiteral("1"));
        tecla(v->TxtNota, Qt::Key_Return);
        return v;
    }
    // The form as the user left it, and nothing stored.
    void nadaCambio(TFrmFacturacion* v) {
        EXPECT_EQ(v->NotasAFacturar(), std::vector<int>{1});
        EXPECT_EQ(v->txtnocliente->text(), QString::number(kClienteFiscal));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = 1")).toString(),
                  QStringLiteral("0"));
    }

    QTemporaryDir certificados;
    QStringList mostradas;
};

TEST_P(DemoFacturacion, ThePreviewWorksAndGenerarSaysWhatIsMissingFirst) {
    TFrmFacturacion* v = abrirConNota();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{1});
    ASSERT_EQ(v->txtnocliente->text(), QString::number(kClienteFiscal));

    dialogos.shown.clear();
    v->AcPrevisualizar->trigger();
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("CFDI33")});
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'\n').toStdString();

    // No provider account in the demo: said, and the form kept.
    v->Button1->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Para timbrar falta el usuario y el password del proveedor de timbrado. Se "
                             "captura en Configuraciones, \"Configuración de Facturación\", \"CFDi Timbrado "
                             "FEL\", \"Configuración...\", gracias!"));
    nadaCambio(v);
    EXPECT_TRUE(v->Button1->isEnabled());

    // With invoicing switched off (no 4.0 and no 3.2 kind) the message says so and where to switch it on.
    p->Configuracion->ConfFacturacion33.SetDat(1, QStringLiteral("0"));
    p->ConfTipoFactura = 4;
    v->Button1->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La facturación está desactivada: actívala con \"Facturación 4.0\" en "
                             "Configuraciones, \"Configuración de Facturación\", \"CFDi Timbrado FEL\", "
                             "\"Configuración...\", gracias!"));
    nadaCambio(v);
}

// Every text the preview was handed, for finding the customer it names.
QStringList textosDe(const platform::report::ReportData& datos) {
    QStringList r;
    for (const QString& nombre : datos.datasetNames())
        if (const platform::report::Dataset* d = datos.dataset(nombre))
            for (int f = 0; f < d->rowCount(); ++f)
                for (int c = 0; c < d->fields().size(); ++c)
                    r << d->value(f, c).toString();
    return r;
}

// A note of the general public invoiced to the customer typed in "No. de Cliente": leaving the box
// by Tab, by a click elsewhere or straight for "Previsualizar" loads that customer before the
// preview; a number no customer has is said, and nothing is previewed for the general public.
TEST_P(DemoFacturacion, LeavingTheCustomerBoxLoadsTheCustomerTyped) {
    platform::db::exec(p->cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Cliente = 0 WHERE Id = 1"));
    QList<platform::report::ReportData> datos;
    const struct {
        const char* caso;
        std::function<void(TFrmFacturacion*)> salir;
        int avisos; // of a number no customer has: on leaving the box, and instead of the preview
    } casos[] = {
        {"Tab", [](TFrmFacturacion* v) { tecla(v->txtnocliente, Qt::Key_Tab); }, 2},
        {"clic en otra caja",
         [](TFrmFacturacion* v) { QTest::mouseClick(v->TxtComentarios, Qt::LeftButton); }, 2},
        {"directo a Previsualizar", [](TFrmFacturacion*) {}, 1},
    };
    TFrmFacturacion* v = abrirConNota();
    ASSERT_NE(v, nullptr);
    v->MostrarReporte = [&datos](const QString&, const platform::report::ReportData& d) { datos << d; };
    ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{1});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_FALSE(v->QClientes);
        teclear(v->txtnocliente, QString::number(kClienteFiscal));
        c.salir(v);
        datos.clear();
        dialogos.shown.clear();
        v->AcPrevisualizar->trigger();
        EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'\n').toStdString();
        ASSERT_TRUE(v->QClientes);
        EXPECT_EQ(v->QClientes->Id, kClienteFiscal);
        EXPECT_EQ(v->lblnombre->text(), QStringLiteral("XOCHILT CASAS CHAVEZ"));
        ASSERT_EQ(datos.size(), 1);
        const QStringList textos = textosDe(datos.first());
        EXPECT_TRUE(textos.contains(QStringLiteral("XOCHILT CASAS CHAVEZ")))
            << textos.join(u'|').toStdString();
        EXPECT_FALSE(textos.contains(QStringLiteral("XAXX010101000")));

        // A number no customer has: said on leaving, and again instead of a preview.
        teclear(v->txtnocliente, QStringLiteral("999"));
        dialogos.shown.clear();
        c.salir(v);
        datos.clear();
        v->AcPrevisualizar->trigger();
        EXPECT_EQ(dialogos.shown,
                  QStringList(c.avisos, QStringLiteral("El cliente no fue encontrado, gracias")));
        EXPECT_TRUE(datos.isEmpty());
        EXPECT_FALSE(v->QClientes);
        EXPECT_EQ(v->lblnombre->text(), QString());
        v->txtnocliente->clear();
    }
}

QUVO_MOTORES(DemoFacturacion);

} // namespace
