// The settings' save without the window: what reaches the loaded settings, what is created,
// what a bad value stops, and what another workstation wrote.
#include "admin/ModeloConfiguracion.h"
#include "admin/CatalogosConf.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

namespace {

using platform::db::exec;
// The tests look for S rows through ctx->cnn and for L rows through ctx->cnn2. Each connection has
// its own Tbl_App_Configuracion, so an Id means nothing here without its base.
constexpr auto S = TBaseConf::Compartida;
constexpr auto L = TBaseConf::Local;

class ModeloConfiguracion : public prueba::PruebaBase {
protected:
    // Asks the database directly, past the model and the loaded context, so a test can tell a
    // stored value from one that merely sits in memory.
    QString fila(platform::db::Connection& cnn, int id) {
        return platform::db::text(platform::db::scalar(
            cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
            {{QStringLiteral("id"), id}}));
    }
    void poner(platform::db::Connection& cnn, int id, const QString& v) {
        exec(cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
             {{QStringLiteral("v"), v}, {QStringLiteral("id"), id}});
    }
};

TEST_P(ModeloConfiguracion, CadaPaginaLlegaALaConfiguracionCargada) {
    TModeloConfiguracion m(*ctx);
    // The pages are marked as opened before the save, because a change on an unopened page is left
    // out: without DatosEmpresa, for one, the new name in row 2 would not be written.
    for (TPaginaConf p :
         {TPaginaConf::DatosEmpresa, TPaginaConf::Inventarios, TPaginaConf::Caja, TPaginaConf::Ticket})
        m.MarcarPagina(p);
    m.Fijar(S, 2, QStringLiteral("Ferretería La Llave"));
    m.Fijar(S, 16, QStringLiteral("FLL010101AAA"));
    m.Fijar(S, 17, QStringLiteral("¡Gracias por su compra!"));
    m.FijarBandera(S, 18, true);
    m.Fijar(S, 75, QStringLiteral("13"));
    m.Fijar(S, 125, QStringLiteral("1500.5"));
    m.Fijar(S, 223, QStringLiteral("46"));
    m.FijarBandera(L, 93, true);
    m.Fijar(L, 94, QString()); // an emptied number box is 0
    m.Fijar(L, 42, QStringLiteral("Laser"));
    m.Fijar(L, 53, QStringLiteral("3"));
    m.Fijar(L, 54, QStringLiteral("2"));
    m.Fijar(L, 107, QStringLiteral("Com3"));
    // An emptied default quantity is stored as 1, unlike the emptied box of row 94, which becomes
    // 0. The last expectation of this test reads it back from the workstation's settings.
    m.CantidadDefault = QString();
    QStringList errores;
    ASSERT_TRUE(m.Guardar(&errores)) << errores.join(u'\n').toStdString();

    // The running program sees them at once, and a fresh start reads the same.
    EXPECT_EQ(ctx->ConfNombreEmpresa, QStringLiteral("Ferretería La Llave"));
    EXPECT_EQ(ctx->ConfCImpVenta, 3);
    auto otro = instalacion->abrir();
    // ctx shows whether the save refreshed the values in memory; otro, opened after the save, can
    // know just what was stored. Checking both catches a value that reached one side and not the
    // other.
    for (const TContexto* c : {ctx.get(), otro.get()}) {
        EXPECT_EQ(c->ConfNombreEmpresa, QStringLiteral("Ferretería La Llave"));
        EXPECT_EQ(c->ConfRFC, QStringLiteral("FLL010101AAA"));
        EXPECT_EQ(c->ConfMensajeTicket, QStringLiteral("¡Gracias por su compra!"));
        EXPECT_EQ(c->ConfInventarios, 1);
        EXPECT_EQ(c->PLULong, 13);
        EXPECT_DOUBLE_EQ(c->ConfLimiteEfectivo, 1500.5);
        EXPECT_EQ(c->ConfActEco, QStringLiteral("46"));
        EXPECT_EQ(c->ConfVenGraAct, 1);
        EXPECT_EQ(c->ConfVenGraanchofamilias, 0);
        EXPECT_EQ(c->ConfNImpVenta, QStringLiteral("Laser"));
        EXPECT_EQ(c->ConfCImpVenta, 3);
        EXPECT_EQ(c->ConfHImpVenta, 2);
        EXPECT_EQ(c->ConfBasPue, QStringLiteral("Com3"));
    }
    EXPECT_EQ(otro->Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"), QVLocal),
              QStringLiteral("1"));
}

TEST_P(ModeloConfiguracion, UnaFilaQueFaltaSeCreaConSuId) {
    // The rows go after ctx has loaded its settings, so the program still holds values for them
    // while an UPDATE would match nothing. The save has to insert them, under the same Ids.
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id IN (2, 223)"));
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 54"));
    TModeloConfiguracion m(*ctx);
    m.MarcarPagina(TPaginaConf::DatosEmpresa);
    m.MarcarPagina(TPaginaConf::Ticket);
    m.Fijar(S, 2, QStringLiteral("Abarrotes Lupita"));
    m.Fijar(S, 223, QStringLiteral("46"));
    // A save writes what changed, so the new value must differ from the loaded one: 1 when 2 is
    // loaded, and 2 in any other case.
    m.Fijar(L, 54, ctx->ConfHImpVenta == 2 ? QStringLiteral("1") : QStringLiteral("2"));
    ASSERT_TRUE(m.Guardar());
    EXPECT_EQ(fila(ctx->cnn, 2), QStringLiteral("Abarrotes Lupita"));
    EXPECT_EQ(fila(ctx->cnn, 223), QStringLiteral("46"));
    // The expected text comes from ctx after the save, so this compares the created row with the
    // refreshed value in memory, whichever of the two numbers was chosen above.
    EXPECT_EQ(fila(ctx->cnn2, 54), QString::number(ctx->ConfHImpVenta));
    EXPECT_FALSE(fila(ctx->cnn2, 54).isEmpty());
    EXPECT_EQ(instalacion->abrir()->ConfActEco, QStringLiteral("46"));
}

TEST_P(ModeloConfiguracion, UnValorMaloNoEscribeNada) {
    const QString antes = fila(ctx->cnn, 2);
    const QString antesLocal = fila(ctx->cnn2, 94);
    TModeloConfiguracion m(*ctx);
    m.MarcarPagina(TPaginaConf::DatosEmpresa);
    m.MarcarPagina(TPaginaConf::Caja);
    // Two good changes, one in each base, wait beside every bad value below. If the save wrote
    // before it had checked everything, one of them would show up in its table.
    m.Fijar(S, 2, QStringLiteral("Nombre nuevo"));
    m.Fijar(L, 94, QStringLiteral("250"));
    struct Caso {
        TBaseConf base;
        int id;
        const char* valor;
        const char* caja; // the caption the one check's message names
    };
    // The cases cover text after digits, plain words, negative amounts and numbers too large.
    // 99999999999 and 1e300 do parse as numbers, so refusing them takes a range check besides the
    // parse.
    for (const Caso& c :
         {Caso{S, 75, "12a", "Logitud del Código"}, Caso{S, 125, "mil", "Límite de Efectivo en Caja"},
          Caso{S, 125, "-5", "Límite de Efectivo en Caja"},
          Caso{S, 125, "99999999999", "Límite de Efectivo en Caja"},
          Caso{S, 165, "30 días", "Límite de días de crédito vencido"},
          Caso{S, 165, "-1", "Límite de días de crédito vencido"}, Caso{L, 95, "x", "Alto Botón Familias"},
          Caso{L, 95, "1e300", "Alto Botón Familias"}}) {
        SCOPED_TRACE(c.id);
        // The value held before the bad one is put back at the end of the round. Otherwise the
        // next case would start with two bad values pending, and the count of one message would no
        // longer speak for the case being tried.
        const QString bueno = m.Valor(c.base, c.id);
        m.Fijar(c.base, c.id, QString::fromUtf8(c.valor));
        QStringList errores;
        EXPECT_FALSE(m.Guardar(&errores));
        ASSERT_EQ(errores.size(), 1);
        EXPECT_TRUE(errores[0].contains(u'"' + QString::fromUtf8(c.caja) + u'"')) << errores[0].toStdString();
        EXPECT_EQ(fila(ctx->cnn, 2), antes);
        EXPECT_EQ(fila(ctx->cnn2, 94), antesLocal);
        // A refused save must leave the running program alone too, not just the tables.
        EXPECT_NE(ctx->ConfNombreEmpresa, QStringLiteral("Nombre nuevo"));
        m.Fijar(c.base, c.id, bueno);
    }
    // With the bad values gone the same model saves, which shows that the refused attempts kept
    // the pending name instead of discarding it.
    EXPECT_TRUE(m.Guardar());
    EXPECT_EQ(fila(ctx->cnn, 2), QStringLiteral("Nombre nuevo"));
}

TEST_P(ModeloConfiguracion, SoloEscribeLoCambiadoYLoDePaginasAbiertas) {
    // Two workstations open the window on the same settings.
    TModeloConfiguracion aqui(*ctx);
    auto otroCtx = instalacion->abrir();
    TModeloConfiguracion alla(*otroCtx);
    alla.Fijar(S, 17, QStringLiteral("Mensaje de la otra caja"));
    alla.Fijar(S, 165, QStringLiteral("45"));
    // aqui was built before this save and still holds rows 17 and 165 as they were. Were it to
    // write all its rows later, it would put the old values back over these.
    ASSERT_TRUE(alla.Guardar());

    // This one changes its own rows only; an unopened page is not written at all.
    aqui.Fijar(S, 36, QStringLiteral("Vuelva pronto"));
    aqui.Fijar(S, 2, QStringLiteral("No se guarda: página cerrada"));
    // The change on the unopened page is left out without making the save fail.
    ASSERT_TRUE(aqui.Guardar());
    EXPECT_EQ(fila(ctx->cnn, 17), QStringLiteral("Mensaje de la otra caja"));
    EXPECT_EQ(fila(ctx->cnn, 165), QStringLiteral("45"));
    EXPECT_EQ(fila(ctx->cnn, 36), QStringLiteral("Vuelva pronto"));
    EXPECT_NE(fila(ctx->cnn, 2), QStringLiteral("No se guarda: página cerrada"));
}

TEST_P(ModeloConfiguracion, CasillaInmediataYReinicioDeConsecutivos) {
    TModeloConfiguracion m(*ctx);
    // Returns a copy of the box with that Id. An unknown Id is reported as a failure, and the
    // first box is returned so that the lambda still has a value to give.
    const auto casilla = [](int id) {
        for (const TCasillaConf& c : TModeloConfiguracion::Casillas())
            if (c.Id == id)
                return c;
        ADD_FAILURE() << id;
        return TModeloConfiguracion::Casillas().first();
    };
    const auto productos = [&] {
        return valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toInt();
    };
    // EscribirCasilla stores the box and updates the context at once; this test never calls
    // Guardar.
    m.EscribirCasilla(casilla(136), true);
    EXPECT_EQ(ctx->ConfIdManual, 1);
    EXPECT_EQ(fila(ctx->cnn, 136), QStringLiteral("1"));
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos"));
    // Clearing box 136 also sets the products counter to the number after the highest one in use,
    // which is 1 once the table is empty.
    m.EscribirCasilla(casilla(136), false);
    EXPECT_EQ(productos(), 1) << "an empty table starts at 1";
    EXPECT_EQ(ctx->ConfIdManual, 0);
    prueba::insertarProducto(ctx->cnn, 41);
    // The box is already clear, yet writing it again recomputes the counter: with product 41 now
    // present it goes from 1 to 42.
    m.EscribirCasilla(casilla(136), false);
    EXPECT_EQ(productos(), 42);

    // A workstation box, on a missing row.
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 120"));
    // The row is created just as Guardar creates one, and the table, the context and
    // CasillaMarcada must then agree.
    m.EscribirCasilla(casilla(120), true);
    EXPECT_EQ(fila(ctx->cnn2, 120), QStringLiteral("1"));
    EXPECT_EQ(ctx->ConfTeclado, 1);
    EXPECT_TRUE(m.CasillaMarcada(casilla(120)));
}

TEST_P(ModeloConfiguracion, DescuentosFamiliasYCodigosDePeso) {
    using namespace CatalogosConf;
    // The counter holds the next number to hand out, not the last one used, so it is read before
    // the save and the new discount must receive exactly that number.
    const qint64 siguiente =
        valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 4")).toLongLong();
    // Id 0 asks for a new discount; the Id returned here is then used to edit it and to delete it.
    const qint64 id = GuardarDescuento(*ctx, {{QStringLiteral("id"), 0},
                                              {QStringLiteral("nombre"), QStringLiteral("Mayoreo")},
                                              {QStringLiteral("descuento"), QStringLiteral("12.5")}});
    EXPECT_EQ(id, siguiente);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Descuento FROM Tbl_App_Descuentos WHERE Id = :id"),
                           {{QStringLiteral("id"), id}})
                         .toDouble(),
                     12.5);
    // Naming an existing Id makes this an edit, and a discount that is not a number is refused
    // with an exception instead of being stored as zero.
    EXPECT_THROW(GuardarDescuento(*ctx, {{QStringLiteral("id"), id},
                                         {QStringLiteral("nombre"), QStringLiteral("Mayoreo")},
                                         {QStringLiteral("descuento"), QStringLiteral("doce")}}),
                 platform::db::DbError);
    BorrarDescuento(*ctx, id);
    // Zero rows shows that the delete worked and also that the refused edit left no second
    // discount behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Descuentos")).toInt(), 0);

    const qint64 ean = GuardarEAN13(*ctx, {{QStringLiteral("id"), 0},
                                           {QStringLiteral("nombre"), QStringLiteral("Báscula 2")},
                                           {QStringLiteral("longitud"), 13},
                                           {QStringLiteral("incluirceros"), 1}});
    EXPECT_GT(ean, 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT IncluirCeros FROM Tbl_App_EAN13 WHERE Id = :id"),
                      {{QStringLiteral("id"), ean}})
                    .toBool());

    // The family starts hidden, so the true found at the end can come from nowhere but
    // MostrarFamilia.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Familias (Id, Nombre, MostrarVenGra) VALUES (70, 'Tornillería', 0)"));
    MostrarFamilia(*ctx, 70, true);
    // The list is kept in a local because the iterator found below points into it. The ASSERT on
    // end() must come before the iterator is dereferenced.
    const QList<TFamilia> familias = Familias(*ctx);
    const auto it =
        std::find_if(familias.begin(), familias.end(), [](const TFamilia& f) { return f.Id == 70; });
    ASSERT_NE(it, familias.end());
    EXPECT_TRUE(it->Mostrar);
}

// TEST_P merely defines the tests; they run once the suite is instantiated with its parameters, so
// this line has to stay.
QUVO_MOTORES(ModeloConfiguracion);

} // namespace
