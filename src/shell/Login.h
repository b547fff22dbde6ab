#pragma once

#include "shell/ListaIds.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TContexto;

namespace platform::db {
class Connection;
}

// A row of Tbl_App_Empresas.
struct TEmpresa {
    int Id = 0;
    QString Empresa;
    QString BaseDeDatos;
    bool Sincronizar = false;
    bool ConfiguracionSeparada = false;
};

// What copying one table made: the rows copied and those skipped (Id, Nombre).
struct TResultadoCopia {
    int copiados = 0;
    QList<QPair<QString, QString>> fallidos;
};

// The copy of the principal company's products and customers into another company.
struct TCopiaEmpresa {
    TResultadoCopia productos;
    TResultadoCopia clientes;
};

// A user as the login finds him: the stored password is checked by TUsuario::ComprobarPassword.
struct TUsuarioLogin {
    int Id = 0;
    QString Nombre;
    QString Password;
};

// What the login and the change of cashier read and write: the companies and their databases,
// the copy of products and customers into another company, and the users.
class TLogin {
public:
    // The companies kept side by side, as the principal company's main database lists them.
    static QList<TEmpresa> Empresas(platform::db::Connection& cnn);

    // Whether a company name or database file name keeps its files inside the database folder:
    // no separators, no drive colon, no "..", no NUL, not blank.
    static bool NombreDeArchivoSeguro(const QString& nombre);

    // Points cnn, CnnCom and CnnAne at the company's databases, or at the principal company's
    // when `empresa` is null, with the paths that go with them. Throws platform::db::DbError, or
    // std::invalid_argument for a name that would leave the folder.
    static void AbrirBasesEmpresa(TContexto& ctx, const TEmpresa* empresa);

    // Copies the rows of `tabla` from `origen` into `destino`, keeping their Ids: a row found by
    // Id is updated, a missing one appended; rows only in `destino` stay. Only the `columnas` that
    // both tables have are copied. One transaction for the whole copy; a row that fails is
    // skipped and its Id and Nombre reported. `contador` is the column of Tbl_App_Consecutivos
    // that gives the table's next Id; it is moved past the highest Id. `avance` gets (rows done,
    // rows in all).
    static TResultadoCopia CopiarTabla(platform::db::Connection& origen, platform::db::Connection& destino,
                                       const QString& tabla, const QStringList& columnas,
                                       const QString& contador,
                                       const std::function<void(int, int)>& avance = {});

    // Copies the products, then the customers, of the company open in cnn into `empresa`'s main
    // database, through cnn3 (closed again whatever happens). `tablaCopiada` is told each table's
    // result as soon as it is done ("producto", then "cliente"). Throws platform::db::DbError.
    static TCopiaEmpresa CopiarProductosYClientes(
        TContexto& ctx, const TEmpresa& empresa, const std::function<void(int, int)>& avance = {},
        const std::function<void(const QString&, const TResultadoCopia&)>& tablaCopiada = {});

    // The user of that login name, matched without regard to case as it always has been.
    static std::optional<TUsuarioLogin> BuscarUsuario(platform::db::Connection& cnn, const QString& usuario);
    static std::optional<TUsuarioLogin> UsuarioPorId(platform::db::Connection& cnn, int id);
    // The users by login name, as the change of cashier lists them.
    static TListaIds Usuarios(platform::db::Connection& cnn);
    // The users by their names, as the windows that choose a cashier list them.
    static TListaIds UsuariosPorNombre(platform::db::Connection& cnn);
    static TListaIds UsuariosPorNombre(TContexto& ctx);

    static const QStringList kColumnasCopiaProductos;
    static const QStringList kColumnasCopiaClientes;
};
