#include "shell/BusquedaGlobal.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QSqlQuery>

using namespace platform::db;

namespace busqueda {

QString NombreCategoria(TCategoriaBusqueda categoria) {
    switch (categoria) {
    case TCategoriaBusqueda::Funciones:
        return QStringLiteral("Funciones");
    case TCategoriaBusqueda::Clientes:
        return QStringLiteral("Clientes");
    case TCategoriaBusqueda::Notas:
        return QStringLiteral("Notas");
    case TCategoriaBusqueda::Productos:
        return QStringLiteral("Productos");
    }
    return {};
}

void Buscar(Connection& cnn, TCategoriaBusqueda categoria, const QString& texto,
            const std::function<bool(const TEncontrado&)>& fila) {
    const Dialect& d = cnn.dialect();
    // The typed text is bound as a pattern that holds it literally: a "%" or an apostrophe is
    // searched for, not obeyed. Names are typed without their accents as often as with them.
    Params p{{QStringLiteral("patron"), likePattern(texto, true)}};
    const QString nombre = d.likeIgnoringAccents(QStringLiteral("Nombre"), QStringLiteral("patron"));
    QString sql;
    switch (categoria) {
    case TCategoriaBusqueda::Funciones:
        sql = "SELECT Id, Nombre, Seccion FROM Tbl_App_Funciones WHERE " + nombre + " OR " +
              d.likeIgnoringAccents(QStringLiteral("tags"), QStringLiteral("patron2")) + " ORDER BY Id";
        p.insert(QStringLiteral("patron2"), likePattern(texto, true));
        break;
    case TCategoriaBusqueda::Clientes:
        sql = "SELECT Id, Nombre FROM Tbl_App_Clientes WHERE " + nombre + " ORDER BY Nombre, Id";
        break;
    case TCategoriaBusqueda::Notas:
        sql = "SELECT Id, Saldo, Nombre FROM Tbl_App_Kardex WHERE " + nombre + " ORDER BY Saldo DESC, Id";
        break;
    case TCategoriaBusqueda::Productos:
        sql = "SELECT Id, Nombre FROM Tbl_App_Productos WHERE " +
              d.likeFolded(QStringLiteral("NombreBusqueda"), QStringLiteral("patron")) +
              " ORDER BY Nombre, Id";
        break;
    }
    QSqlQuery q = exec(cnn, sql, p);
    while (q.next()) {
        TEncontrado e;
        switch (categoria) {
        case TCategoriaBusqueda::Funciones:
            e = {text(q.value(1)) + u'(' + text(q.value(2)) + u')', QVEncFuncion, q.value(0).toLongLong()};
            break;
        case TCategoriaBusqueda::Clientes:
            e = {text(q.value(1)), QVEncCliente, q.value(0).toLongLong()};
            break;
        case TCategoriaBusqueda::Notas:
            e = {QStringLiteral("No. ") + text(q.value(0)) + QStringLiteral(" Nota ") + text(q.value(1)) +
                     QStringLiteral("->") + text(q.value(2)),
                 QVEncNota, q.value(1).toLongLong()};
            break;
        case TCategoriaBusqueda::Productos:
            e = {text(q.value(1)), QVEncProducto, q.value(0).toLongLong()};
            break;
        }
        if (!fila(e))
            return;
    }
}

Target Destino(const TContexto& ctx) {
    return ctx.cnn.target();
}

void BuscarEn(const Target& base, const std::array<bool, 4>& categorias, const QString& texto,
              const std::function<void()>& abierta,
              const std::function<bool(int categoria, const TEncontrado&)>& fila) {
    Connection cnn(QStringLiteral("Buscar"));
    cnn.open(base);
    if (abierta)
        abierta();
    bool seguir = true;
    for (int c = 1; c <= 4 && seguir; ++c) {
        if (!categorias[size_t(c - 1)])
            continue;
        Buscar(cnn, TCategoriaBusqueda(c), texto, [&](const TEncontrado& e) { return seguir = fila(c, e); });
    }
}

} // namespace busqueda
