#include "RestauracionPrueba.h"
#include "cash/CorteDeCaja.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QCryptographicHash>
#include <QFile>

using namespace prueba;

namespace {

const QList<TGrupo> kGruposHermana{TGrupo::Productos, TGrupo::Compras, TGrupo::Finanzas,
                                   TGrupo::HistorialFinanzas, TGrupo::HistorialVentas};
const QDateTime kFechaHermana(QDate(2026, 12, 1), QTime(9, 30));

} // namespace

// One database of the sibling auto-parts edition for every test of these groups. Its products
// are keyed by text; one key holds an apostrophe.
class GruposHermana : public RestauracionPrueba {
protected:
    void SetUp() override {
        RestauracionPrueba::SetUp();
        // Each run's backup is named after the time it starts.
        platform::Clock::set(kFechaHermana);
        FuentePrueba& f = *fuente;
        for (TGrupo g : QList<TGrupo>{TGrupo::General} + kGruposHermana)
            f.vacias(static_cast<int>(g), static_cast<int>(TTipoFuente::Pelmora));
        productos({});
        f.tabla("TblCat_MarcasProductos", {"Id", "Marca"}, {{1, "Bosch"}});
        f.filas("TblCat_Semejantes", {"Id", "Producto", "Marca"}, {{1, "o'neil-7", 11}, {2, "ZZ-404", 12}});

        const QStringList nota{"Id", "Total", "Usuario", "Fecha"};
        f.filas("TblCtrl_SaldosVentas", nota,
                {{5, 10, 1, kFechaHermana},
                 {7, 100, 1, kFechaHermana},
                 {7, 999, 1, kFechaHermana},
                 {9, 30, 1, kFechaHermana}});
        f.filas("TblCtrl_SaldosVentasCancelaciones", nota, {{11, 77, 1, kFechaHermana}});
        const QStringList linea{"Id", "Producto", "Precio", "Cantidad", "Saldo", "Usuario", "Fecha"};
        lineas(
            "TblCtrl_KardexVentas", linea,
            {{1, "O'Neil-7", 33.333, 3, 7, 1, kFechaHermana}, {2, "", 1, 1, QVariant(), 1, kFechaHermana}});
        lineas("TblCtrl_KardexVentasCancelaciones", linea, {{1, "a-1", 2, 1, 11, 1, kFechaHermana}});
        lineas("TblCtrl_KardexCotizaciones", {"Id", "Producto", "Precio", "Cantidad", "Saldo"},
               {{1, "B-2", 5, 1, 1}});
        f.filas("TblCtrl_Credito", {"Id", "Cliente", "Cantidad", "Fecha"}, {{3, 0, 100, kFechaHermana}});
        f.filas("TblCtrl_KardexCredito", {"Id", "Credito", "Cantidad", "Fecha"}, {{1, 3, 10, kFechaHermana}});
        f.filas("Tbl_App_CFDIs", {"Id", "Folio"}, {{1, 50}});
        f.tabla("Tbl_app_Consecutivos", {"FacturaConsecutivo"}, {{120}});
        f.tabla("Tbl_app_Consecutivos2", {"Id", "Consecutivo"}, {{29, 15}});

        f.filas("TblCtrl_SaldosCompras", {"Id", "Total"}, {{1, 10}});
        f.filas("TblCtrl_KardexCompras", {"Id", "Codigo", "Precio", "Cantidad", "Saldo"},
                {{1, "b-2", 5, 2, 1}});
    }

    void TearDown() override {
        platform::Clock::set({});
        RestauracionPrueba::TearDown();
    }

    // Every column the groups read from a source table, and `extra`.
    static QStringList columnasLeidas(const QString& tabla, const QStringList& extra) {
        QStringList c{QStringLiteral("Id")};
        for (TGrupo g : kGruposHermana)
            for (const TTablaCopia& t : TablasDeGrupo(g, TTipoFuente::Pelmora))
                if (t.TablaFuente().compare(tabla, Qt::CaseInsensitive) == 0)
                    for (const TColumnaCopia& col : t.columnas)
                        if (!col.valor)
                            c << (col.origen.isEmpty() ? col.destino : col.origen);
        c << extra;
        c.removeDuplicates();
        return c;
    }

    // The products, with `numeros` as the file's own IdUnico column when given.
    void productos(const QVariantList& numeros) {
        QStringList extra{"MarcaProducto", "Moneda", "Marca", "Modelo", "Ano", "AnoDesplegado", "Motor"};
        QList<QVariantList> filas{{"B-2", "Balata", 1, "Pesos", 10, 20},
                                  {"a-1", "Amortiguador", QVariant(), "pesos", 10, 21},
                                  {"O'Neil-7", "Faro O'Neil", 99, QVariant(), 13, 22}};
        QStringList columnas{"Id", "Parte", "MarcaProducto", "Moneda", "Marca", "Modelo"};
        if (!numeros.isEmpty()) {
            extra << QStringLiteral("IdUnico");
            columnas << QStringLiteral("IdUnico");
            for (int i = 0; i < filas.size(); ++i)
                filas[i] << numeros.value(i);
        }
        fuente->tabla(QStringLiteral("TblCat_Productos"),
                      columnasLeidas(QStringLiteral("TblCat_Productos"), extra));
        fuente->filas(QStringLiteral("TblCat_Productos"), columnas, filas);
    }

    void lineas(const QString& tabla, const QStringList& columnas, const QList<QVariantList>& filas) {
        fuente->tabla(tabla, columnasLeidas(tabla, {QStringLiteral("Producto")}));
        fuente->filas(tabla, columnas, filas);
    }

    // Product Id by its text key.
    QStringList numeros() {
        return columna(QStringLiteral("SELECT CodigoParte || '=' || Id FROM Tbl_App_Productos ORDER BY Id"));
    }

    QByteArray huella() {
        QFile a(fuente->archivo());
        EXPECT_TRUE(a.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(a.readAll(), QCryptographicHash::Sha256);
    }
};

// Without a number column in the file the products are numbered in the order of their keys,
// the same on every restore, and the file is left as it was.
TEST_P(GruposHermana, NumbersProductsByTheirKeysTheSameOnEveryRestoreWithoutTouchingTheFile) {
    const QByteArray antes = huella();
    ASSERT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Productos}), TFinRestauracion::Terminada);
    const QStringList primera = numeros();
    EXPECT_EQ(primera, QStringList({"a-1=1", "B-2=2", "O'Neil-7=3"}));
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Productos")), 4);
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT Nombre || '/' || COALESCE(Marca, '-') FROM Tbl_App_Productos ORDER BY Id")),
              QStringList({"Amortiguador/-", "Balata/Bosch", "Faro O'Neil/-"}));
    // Only the exact word "Pesos" means pesos.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CASE WHEN Dolares THEN 'USD' ELSE 'MXN' END FROM Tbl_App_Productos "
                               "ORDER BY Id")),
        QStringList({"USD", "MXN", "USD"}));
    // Each product's own vehicle, then the file's equivalences: a key regardless of case, and
    // one no product has.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT COALESCE(Producto, 0) || '/' || Marca FROM TblCat_Semejantes ORDER BY Id")),
              QStringList({"1/10", "2/10", "3/13", "3/11", "0/12"}));

    platform::Clock::set(kFechaHermana.addSecs(1));
    ASSERT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Productos}), TFinRestauracion::Terminada);
    EXPECT_EQ(numeros(), primera);
    EXPECT_EQ(huella(), antes);
}

// A file an older restore gave a number column keeps those numbers; a product the column left
// empty follows the highest.
TEST_P(GruposHermana, KeepsTheNumbersOfTheFilesOwnNumberColumn) {
    productos({3, 7, QVariant()});
    ASSERT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Productos}), TFinRestauracion::Terminada);
    EXPECT_EQ(numeros(), QStringList({"B-2=3", "a-1=7", "O'Neil-7=8"}));
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Productos")), 9);
}

// Documents restored without the products group still name the products by the numbers that
// group gives them; sale numbers continue past the notes; nothing restored falls in a cash cut.
TEST_P(GruposHermana, RestoresDocumentsWithProductNumbersAsAlreadyCut) {
    ASSERT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Compras, TGrupo::HistorialVentas}),
              TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Saldos ORDER BY Id")),
              QStringList({"5", "7", "9"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = 7")).toDouble(), 100);
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Notas")), 12); // past the cancelled note 11
    // The apostrophe key finds its product; an empty key and an empty note still copy the line.
    const QList<QVariantList> k = platform::db::rowValues(
        ctx->cnn, QStringLiteral("SELECT Codigo, Nombre, Subtotal, Total FROM Tbl_App_Kardex ORDER BY Id"));
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0][0].toInt(), 3);
    EXPECT_EQ(k[0][1].toString(), QStringLiteral("Faro O'Neil"));
    EXPECT_DOUBLE_EQ(k[0][2].toDouble(), 100);
    EXPECT_DOUBLE_EQ(k[0][3].toDouble(), 100);
    EXPECT_TRUE(k[1][0].isNull() && k[1][1].isNull() && k[1][3].isNull());
    // A cancelled line takes the total of its cancelled note.
    EXPECT_EQ(valor(QStringLiteral("SELECT Total FROM Tbl_App_KardexCanceladas")).toDouble(), 77);
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_KardexCanceladas")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_KardexCompras")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_KardexCompras")).toString(),
              QStringLiteral("Balata"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_KardexCotizaciones")).toInt(), 2);
    EXPECT_EQ(consecutivoColumna(QStringLiteral("FacturaConsecutivo")), 121);
    EXPECT_EQ(consecutivo(29), 15);

    TParametrosCorte p;
    p.Usuario = 1;
    p.Dia = kFechaHermana.date();
    p.PorTurno = true;
    const TResultadoCorte corte = TCorteDeCaja(*ctx).Calcular(p);
    for (const auto& [tabla, ids] : corte.Contadas)
        EXPECT_TRUE(ids.empty()) << tabla.toStdString();
    EXPECT_EQ(corte.Figuras.Total, 0);
}

QUVO_MOTORES(GruposHermana);
