/*
 * Reads, adds and deletes the vehicles a product fits, and supplies the brand, model and engine
 * lists, each narrowed by the choice before it. A new fitment has its typed years expanded by
 * AnosDesplegados before anything reaches the database, and both forms are stored in the row.
 */
#include "products/Semejantes.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QStringList>

using namespace platform::db;

namespace {

// The length of TblCat_Semejantes.AnoDesplegado.
constexpr int kLargoAnosDesplegados = 1000;

bool cuatroDigitos(QStringView s) {
    if (s.size() != 4)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// An unset key is bound as a null of the key's own type rather than as 0, which would read as an
// Id.
QVariant claveOpcional(const std::optional<qint64>& clave) {
    return clave ? QVariant(*clave) : QVariant(QMetaType::fromType<qint64>());
}

} // namespace

std::optional<QString> AnosDesplegados(const QString& anos) {
    // Nine characters are two years and one separator. The separator itself is not looked at, so
    // "2000/2005" is taken like "2000-2005".
    if (anos.size() != 9 || !cuatroDigitos(QStringView(anos).left(4)) ||
        !cuatroDigitos(QStringView(anos).right(4)))
        return std::nullopt;
    const int primero = anos.left(4).toInt();
    const QString fin = anos.right(4);
    // "1990-0000" runs to 2040, which makes 51 years as both ends are included.
    const int ultimo = fin == QLatin1String("0000") ? primero + 50 : fin.toInt();
    QStringList lista;
    // With a last year before the first the loop does not run and the result is an empty text, not
    // a refusal; callers must tell the two apart.
    for (int a = primero; a <= ultimo; ++a)
        lista << QString::number(a);
    QString r = lista.join(u',');
    // Four-digit years take 5n - 1 characters for n years: 200 years make 999 and fit, 201 make
    // 1004 and are refused.
    if (r.size() > kLargoAnosDesplegados)
        return std::nullopt;
    return r;
}

const QString& TSemejantes::MensajeAnos() {
    static const QString m = QStringLiteral("Por favor verifica el año que tenga el formato indicado.");
    return m;
}

TListaIds TSemejantes::Marcas(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Marca"));
}

TListaIds TSemejantes::Modelos(TContexto& ctx, qint64 marca) {
    Connection& cnn = ctx.cnn;
    return LeeListaIds(
        cnn, QStringLiteral("SELECT Id, Modelo FROM TblCat_Modelos WHERE Marca = :marca ORDER BY Modelo"),
        {{QStringLiteral("marca"), marca}});
}

TListaIds TSemejantes::Motores(TContexto& ctx, qint64 modelo) {
    Connection& cnn = ctx.cnn;
    return LeeListaIds(
        cnn, QStringLiteral("SELECT Id, Motor FROM TblCat_Motores WHERE Modelo = :modelo ORDER BY Motor"),
        {{QStringLiteral("modelo"), modelo}});
}

QList<TSemejante> TSemejantes::Lista(TContexto& ctx, qint64 producto) {
    Connection& cnn = ctx.cnn;
    QList<TSemejante> lista;
    for (const QVariantList& r : rowValues(
             cnn,
             QStringLiteral("SELECT A.Id, (SELECT Marca FROM TblCat_Marcas WHERE Id = A.Marca) AS Marcanom, "
                            "(SELECT Modelo FROM TblCat_Modelos WHERE Id = A.Modelo) AS Modelonom, "
                            "(SELECT Motor FROM TblCat_Motores WHERE Id = A.Motor) AS MotorNom, A.Ano "
                            "FROM TblCat_Semejantes A WHERE A.Producto = :producto ORDER BY A.Id"),
             {{QStringLiteral("producto"), producto}}))
        lista.push_back({r.value(0).toLongLong(), text(r.value(1)), text(r.value(2)), text(r.value(3)),
                         text(r.value(4))});
    return lista;
}

std::optional<qint64> TSemejantes::Agregar(TContexto& ctx, const TNuevoSemejante& s) {
    Connection& cnn = ctx.cnn;
    // The years are checked first, so a refusal leaves the database untouched.
    const std::optional<QString> desplegados = AnosDesplegados(s.Ano);
    if (!desplegados)
        return std::nullopt;
    return insertReturningId(
        cnn,
        QStringLiteral("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Motor, Ano, AnoDesplegado) "
                       "VALUES (:producto, :marca, :modelo, :motor, :ano, :desplegado) RETURNING Id"),
        {{QStringLiteral("producto"), s.Producto},
         {QStringLiteral("marca"), claveOpcional(s.Marca)},
         {QStringLiteral("modelo"), claveOpcional(s.Modelo)},
         {QStringLiteral("motor"), claveOpcional(s.Motor)},
         {QStringLiteral("ano"), s.Ano},
         {QStringLiteral("desplegado"), *desplegados}});
}

bool TSemejantes::Borrar(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    return execCount(cnn, QStringLiteral("DELETE FROM TblCat_Semejantes WHERE Id = :id"),
                     {{QStringLiteral("id"), id}}) > 0;
}
