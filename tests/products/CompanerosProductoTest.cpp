#include "ProductosPrueba.h"

#include "products/CodigosBarrasExtra.h"

using namespace platform::db;

namespace {

const QString kRepetido = QStringLiteral(
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de barras "
    "seleccionado, por favor selecciona uno diferente, Gracias!");
const QString kVacio = QStringLiteral("Por favor captura el código de barras, Gracias!");

// Extra barcodes stored without a window.
class CodigosExtra : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        alta(10, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501000000017")},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("PROV-10")}});
        alta(20);
        codigoExtra(10, QStringLiteral("EXTRA-A"));
        codigoExtra(20, QStringLiteral("PROPIO"));
    }
    qint64 contador() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 31"))
            .toLongLong();
    }
    // The product's codes, sorted.
    QStringList codigos(int producto) {
        QStringList l;
        for (const QSqlRecord& r :
             rows(ctx->cnn, QStringLiteral("SELECT Codigo FROM Tbl_App_CodigosDeBarras WHERE Producto = :p"),
                  {{QStringLiteral("p"), producto}}))
            l << r.value(0).toString();
        l.sort();
        return l;
    }
    // The refusal's text, or empty when the code was stored.
    QString guardar(qint64 Id, const QString& codigo) {
        try {
            TCodigosBarrasExtra(*ctx).Guardar(Id, 20, codigo);
            return {};
        } catch (const TCodigoRechazado& e) {
            return e.message();
        }
    }
};

TEST_P(CodigosExtra, ACodeAnyProductAlreadyAnswersToIsRefusedAndNothingIsWritten) {
    const qint64 antes = contador();
    const struct {
        const char* caso;
        const char* codigo;
        const QString& rechazo;
    } casos[] = {
        {"another product's extra code", "EXTRA-A", kRepetido},
        {"an extra code in other case", "extra-a", kRepetido},
        {"the product's own extra code", "PROPIO", kRepetido},
        {"a main barcode", "7501000000017", kRepetido},
        {"a product's Id", "10", kRepetido},
        {"a supplier code", "PROV-10", kRepetido},
        {"blank", "   ", kVacio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(guardar(0, QString::fromUtf8(c.codigo)), c.rechazo);
        EXPECT_EQ(codigos(20), QStringList{QStringLiteral("PROPIO")});
        EXPECT_EQ(contador(), antes);
    }

    // A free code, and one whose leading zero keeps it from being an Id, are stored with the next
    // numbers of the counter; the spaces a scanner adds are not kept.
    EXPECT_EQ(guardar(0, QStringLiteral(" 7509999999999 ")), QString());
    EXPECT_EQ(guardar(0, QStringLiteral("010")), QString());
    EXPECT_EQ(codigos(20), (QStringList{QStringLiteral("010"), QStringLiteral("7509999999999"),
                                        QStringLiteral("PROPIO")}));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = '010'")).toLongLong(),
        antes + 1);
    EXPECT_EQ(contador(), antes + 2);
    EXPECT_FALSE(
        valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_CodigosDeBarras WHERE Codigo = '010'"))
            .toBool());

    // With repeated codes allowed, as the editor honours the setting, the code is taken.
    ctx->ConfPermRep = 1;
    EXPECT_EQ(guardar(0, QStringLiteral("7501000000017")), QString());
    EXPECT_EQ(guardar(0, QStringLiteral(" ")), kVacio);
}

TEST_P(CodigosExtra, ChangingACodeKeepsItsRowAndIsCheckedAgainstTheOthers) {
    const qint64 propio =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'PROPIO'")).toLongLong();
    // Its own old value is no collision.
    EXPECT_EQ(guardar(propio, QStringLiteral("propio")), QString());
    EXPECT_EQ(guardar(propio, QStringLiteral("EXTRA-A")), kRepetido);
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("propio")});
    EXPECT_EQ(guardar(propio, QStringLiteral("NUEVO")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_CodigosDeBarras WHERE Id = :id"),
                    {{QStringLiteral("id"), propio}})
                  .toString(),
              QStringLiteral("NUEVO"));
    // A row deleted meanwhile is not written back.
    sql(QStringLiteral("DELETE FROM Tbl_App_CodigosDeBarras WHERE Id = :id"),
        {{QStringLiteral("id"), propio}});
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(propio, 20, QStringLiteral("OTRO")), DbError);
    EXPECT_TRUE(codigos(20).isEmpty());
}

TEST_P(CodigosExtra, AFailedWriteGivesItsNumberBackAndAGoneProductTakesNoCode) {
    // A stale counter points at a taken Id: the insert fails and the number is not spent.
    const qint64 tomado = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_CodigosDeBarras")).toLongLong();
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :c WHERE Id = 31"),
        {{QStringLiteral("c"), tomado}});
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(0, 20, QStringLiteral("LIBRE")), DbError);
    EXPECT_EQ(contador(), tomado);
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("PROPIO")});

    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(0, 99, QStringLiteral("HUERFANO")), DbError);
    EXPECT_EQ(contador(), tomado);
    EXPECT_TRUE(codigos(99).isEmpty());
}

TEST_P(CodigosExtra, DeletingQueuesTheDeletionInTheSameTransaction) {
    const qint64 propio =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'PROPIO'")).toLongLong();
    const qint64 otro =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'EXTRA-A'")).toLongLong();
    TCodigosBarrasExtra(*ctx).Borrar(propio);
    EXPECT_TRUE(codigos(20).isEmpty());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'CodigosDeBarras' AND "
                             "Accion = 'B' AND Status = 'N' AND Registro = :id"),
              {{QStringLiteral("id"), propio}})
            .toInt(),
        1);
    // A row already gone queues nothing more.
    TCodigosBarrasExtra(*ctx).Borrar(propio);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones")).toInt(), 1);

    // Without the queue the deletion does not happen either.
    sql(QStringLiteral("DROP TABLE Tbl_Web_Acciones"));
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Borrar(otro), DbError);
    EXPECT_EQ(codigos(10), QStringList{QStringLiteral("EXTRA-A")});
}

QUVO_MOTORES(CodigosExtra);

} // namespace
