#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <array>
#include <initializer_list>

// A general setting group: twenty text values of one row of tbl_app_ConfiguracionV2, each read
// from the database the first time it is asked for and written through at once.
class TConfGeneral {
public:
    // `defaults` are the first values' starting texts, kept when the group has no row; the
    // others start as "nil".
    TConfGeneral(platform::db::Connection& cnn, int registroId, std::initializer_list<QString> defaults = {});

    int Id;
    // Value n (1 to 20).
    QString Dat(int n);
    void SetDat(int n, const QString& valor);

private:
    platform::db::Connection& cnn_;
    std::array<QString, 20> Dato_;
    std::array<bool, 20> DbDato_{};
};

// Both group tables share the column layout Id, Dato1 … Dato20.
namespace grupos {
QString columna(int n); // "Dato<n>", n checked to be 1…20
void escribir(platform::db::Connection& cnn, const QString& tabla, int id, int n, const QString& valor);
} // namespace grupos
