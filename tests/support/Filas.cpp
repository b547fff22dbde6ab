#include "support/Filas.h"

#include <QStringList>

using namespace platform::db;

namespace prueba {

void insertar(Connection& cnn, const QString& tabla, const QVariantMap& campos) {
    QStringList columnas, marcas;
    Params params;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        columnas << it.key();
        marcas << u':' + it.key().toLower();
        params.insert(it.key().toLower(), it.value());
    }
    exec(cnn, "INSERT INTO " + tabla + " (" + columnas.join(u',') + ") VALUES (" + marcas.join(u',') + ')',
         params);
}

QVariantMap con(QVariantMap base, const QVariantMap& cambios) {
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

void insertarProducto(Connection& cnn, int id, const QVariantMap& campos) {
    insertar(cnn, QStringLiteral("Tbl_App_Productos"),
             con({{QStringLiteral("Id"), id},
                  {QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(id)},
                  {QStringLiteral("TipoProducto"), 1},
                  {QStringLiteral("Grabable"), true},
                  {QStringLiteral("Inactivo"), false},
                  {QStringLiteral("TasaCero"), false}},
                 campos));
}

void insertarCliente(Connection& cnn, int id, const QVariantMap& campos) {
    insertar(
        cnn, QStringLiteral("Tbl_App_Clientes"),
        con({{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QStringLiteral("Cliente %1").arg(id)}},
            campos));
}

} // namespace prueba
