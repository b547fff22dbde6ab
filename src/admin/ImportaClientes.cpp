#include "admin/ImportaClientes.h"

#include "platform/db/SqlBound.h"
#include "platform/db/Transaction.h"
#include "sales/Clientes.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::db;

const QList<TCampoImportacion>& TImportaClientes::Campos() {
    static const QList<TCampoImportacion> c = [] {
        const std::pair<const char*, const char*> campos[] = {
            {"TxtCId", "Id (No. Identificador)"},
            {"TxtCNombre", "Nombre"},
            {"TxtCRazonSocial", "Razón Social"},
            {"TxtCRFC", "RFC"},
            {"TxtCTelefono", "Teléfono"},
            {"TxtCCalle", "Calle"},
            {"TxtCNumeroExt", "Numero Exterior"},
            {"TxtCNumeroInt", "Número Interior"},
            {"TxtCColonia", "Colonia"},
            {"TxtCLocalidad", "Localidad"},
            {"TxtCMunicipio", "Municipio"},
            {"TxtCEstado", "Estado"},
            {"TxtCCP", "C.P."},
            {"TxtCReferencia", "Referencia"},
            {"TxtCCredito", "Crédito(Si/No)"},
            {"TxtCLimiteCredito", "Limite de Crédito"},
            {"TxtCDiasCredito", "Días de Crédito"},
            {"TxtCTipoPagoPlazos", "Tipo Pago Plazos(S/Q/M)"},
            {"TxtCDescuento", "Descuento"},
            {"TxtCPrecio", "Precio(1/2/3/4/5)"},
            {"TxtCCategoria", "Categoría"},
            {"TxtCCorreo", "Correo"},
            {"TxtCCorreo2", "Correo 2"},
            {"TxtCVendedor", "Vendedor"}};
        QList<TCampoImportacion> l;
        for (const auto& [selector, titulo] : campos)
            l << TCampoImportacion{QString::fromLatin1(selector), QString::fromUtf8(titulo),
                                   QString::fromLatin1(selector), qstrcmp(selector, "TxtCNombre") == 0};
        return l;
    }();
    return c;
}

QString TImportaClientes::Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo) {
    if (!mapeo.contains(QStringLiteral("TxtCNombre")))
        return kColumnasObligatorias;
    if (modo == TModoImportacion::Actualizar && !mapeo.contains(QStringLiteral("TxtCId")))
        return kImportaClientesSinId;
    return {};
}

namespace {
Q_LOGGING_CATEGORY(lcImportaClientes, "quvo.admin.importaclientes")

// New customers are kept and written this many at a time: a statement for many rows, and one
// savepoint per block rather than per row, which on a server would pile up subtransactions.
constexpr size_t kBloqueImportaClientes = 512;

QString importaClientesYaExiste(qint64 id) {
    return QStringLiteral("Ya existe un cliente con el número %1, por favor usa otro, gracias!").arg(id);
}

// The discount row of a percentage, added when the catalogue lacks it.
qint64 importaClientesDescuento(Connection& cnn, QHash<qint64, qint64>& hallados, double porcentaje) {
    // Percentages are compared to the hundredth, as the discount catalogue shows them.
    const qint64 clave = std::llround(porcentaje * 100);
    if (const auto it = hallados.constFind(clave); it != hallados.cend())
        return *it;
    qint64 id = 0;
    for (const QVariantList& f :
         rowValues(cnn, QStringLiteral("SELECT Id, Descuento FROM Tbl_App_Descuentos ORDER BY Id")))
        if (std::llround(f.at(1).toDouble() * 100) == clave) {
            id = f.at(0).toLongLong();
            break;
        }
    if (id == 0) {
        id = SiguienteConsecutivo(cnn, 4);
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (:id, :nombre, :descuento)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("nombre"), QStringLiteral("Agregado automático al importar clientes")},
              {QStringLiteral("descuento"), porcentaje}});
    }
    hallados.insert(clave, id);
    return id;
}

} // namespace

// What one run keeps from row to row.
struct TImportaClientes::Corrida {
    explicit Corrida(TContexto& ctx)
        : clientes(ctx), categorias(ctx.cnn, {QStringLiteral("Tbl_App_CategoriasClientes"), 6, 255, {}, {}}),
          vendedores(ctx.cnn, {QStringLiteral("Tbl_App_Vendedores"), 5, 255, {}, {}}) {}
    TClientes clientes;
    TCatalogoPorNombre categorias, vendedores;
    QHash<qint64, qint64> descuentos; // percentage in hundredths → discount row
    std::optional<qint64> general;    // the category of every customer when none is chosen
    bool ciudad = false;              // the municipality column is chosen: the city follows it
    // Rows not written yet, with their sheet lines; and every new customer's Id of the run,
    // written or kept, so a second row with one is refused as the save would refuse it.
    struct Pendiente {
        int linea;
        bool nuevo;           // an INSERT; else an UPDATE of a stored customer
        QVariantList valores; // Id, ColumnasCliente() in order, then the city when it is chosen
    };
    std::vector<Pendiente> pendientes;
    QSet<qint64> enEspera; // the Ids of `pendientes`
    QSet<qint64> nuevos;
};

TImportaClientes::TImportaClientes(TContexto& ctx)
    : TImportacionExcel(ctx, QStringLiteral("Tbl_App_Clientes"), QStringLiteral("Clientes")) {}

TImportaClientes::~TImportaClientes() = default;

void TImportaClientes::preparar(const TFilaImportacion& c, TModoImportacion modo) {
    if (modo == TModoImportacion::BorrarTodo) {
        // Customer 0, the general public, stays: sales without a customer point at it.
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_Clientes WHERE Id <> 0"));
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_CategoriasClientes"));
    }
    corrida_ = std::make_unique<Corrida>(ctx_);
    corrida_->ciudad = c.Elegida(QStringLiteral("TxtCMunicipio"));
    if (!c.Elegida(QStringLiteral("TxtCCategoria")))
        corrida_->general = corrida_->categorias.BuscarOAgregar(QStringLiteral("General"));
}

TIdPosible TImportaClientes::idPosible(const TFilaImportacion& c, TModoImportacion modo) const {
    if (c.Texto(QStringLiteral("TxtCNombre")).trimmed().isEmpty())
        return {};
    qint64 idHoja = 0;
    if (c.Elegida(QStringLiteral("TxtCId")))
        idHoja = c.Entero(QStringLiteral("TxtCId"), 0, kIdMaximoImportacion).value_or(0);
    // As importarFila numbers a new customer; a sheet's Id not stored yet may also be new with the next.
    switch (modo) {
    case TModoImportacion::BorrarTodo:
        return idHoja != 0 ? TIdPosible{false, idHoja} : TIdPosible{true, std::nullopt};
    case TModoImportacion::AgregarTodo:
        return idHoja > 0 ? TIdPosible{true, idHoja} : TIdPosible{true, std::nullopt};
    case TModoImportacion::Actualizar:
        break;
    }
    return {true, std::nullopt};
}

void TImportaClientes::terminar() {
    escribirBloque();
}

bool TImportaClientes::importarFila(const TFilaImportacion& c, TModoImportacion modo) {
    try {
        return importarCliente(c, modo);
    } catch (const TErrorCeldaImportacion&) {
        // A row kept before this one may fail to write: that earlier line is the one to tell.
        escribirBloque();
        throw;
    }
}

void TImportaClientes::escribirBloque() {
    Corrida& e = *corrida_;
    if (e.pendientes.empty())
        return;
    std::vector<Corrida::Pendiente> bloque;
    bloque.swap(e.pendientes);
    e.enEspera.clear();
    const QString coma = QStringLiteral(", ");
    QStringList columnas{QStringLiteral("Id"), QStringLiteral("Sincronizado")},
        marcas{QStringLiteral(":id"), QStringLiteral("FALSE")};
    for (const QString& col : ColumnasCliente()) {
        columnas << col;
        marcas << u':' + col.toLower();
    }
    if (e.ciudad) {
        columnas << QStringLiteral("Ciudad");
        marcas << QStringLiteral(":ciudad");
    }
    QStringList nombres{QStringLiteral("id")}, asignaciones;
    for (qsizetype i = 2; i < columnas.size(); ++i) {
        nombres << marcas.at(i).mid(1);
        asignaciones << columnas.at(i) + QStringLiteral(" = ") + marcas.at(i);
    }
    // Sincronizado goes false so the cloud copy takes the rows.
    const QString cabeza = "INSERT INTO Tbl_App_Clientes (" + columnas.join(coma) + ") VALUES";
    const QString fila = u'(' + marcas.join(coma) + u')';
    const QString actualizar = "UPDATE Tbl_App_Clientes SET Sincronizado = FALSE, " +
                               asignaciones.join(coma) + QStringLiteral(" WHERE Id = :id");
    const auto escribirActualizado = [&](const Corrida::Pendiente& x) {
        if (execCountBound(ctx_.cnn, actualizar, nombres, x.valores) == 0)
            throw DbError(QStringLiteral("El cliente %1 ya no existe.").arg(x.valores.at(0).toLongLong()));
    };
    // The new rows and the stored ones of a block never share an Id: the order between them
    // matters only to tell which line failed, which the row-by-row pass below keeps.
    std::vector<QVariantList> nuevos;
    for (const Corrida::Pendiente& x : bloque)
        if (x.nuevo)
            nuevos.push_back(x.valores);
    // SQLite finds each bound name by walking the statement's names: small parts there.
    const size_t parte = ctx_.cnn.dialect().namesBoundLinearly() ? 8 : nuevos.size();
    try {
        Transaction t(ctx_.cnn);
        for (size_t desde = 0; desde < nuevos.size(); desde += parte)
            execRowValues(ctx_.cnn, cabeza, fila, {},
                          std::vector<QVariantList>(nuevos.begin() + qsizetype(desde),
                                                    nuevos.begin() +
                                                        qsizetype(std::min(nuevos.size(), desde + parte))));
        for (const Corrida::Pendiente& x : bloque)
            if (!x.nuevo)
                escribirActualizado(x);
        t.commit();
    } catch (const DbError& error) {
        if (error.retryable())
            throw;
        // Back to before the block, each row is written alone to find the line that fails. A
        // customer saved from the catalogue meanwhile with a typed number holds it: the row that
        // gives the same one is refused as the catalogue's save refuses it.
        for (const Corrida::Pendiente& x : bloque) {
            const qint64 id = x.valores.at(0).toLongLong();
            if (x.nuevo && e.clientes.Leer(id))
                throw TErrorCeldaImportacion{x.linea, {}, importaClientesYaExiste(id)};
            try {
                if (x.nuevo)
                    execRowValues(ctx_.cnn, cabeza, fila, {}, {x.valores});
                else
                    escribirActualizado(x);
            } catch (const DbError& enFila) {
                if (enFila.retryable())
                    throw;
                qCWarning(lcImportaClientes)
                    << "customers import stopped at line" << x.linea << enFila.message();
                throw TErrorCeldaImportacion{x.linea, {}, enFila.message()};
            }
        }
    }
}

bool TImportaClientes::importarCliente(const TFilaImportacion& c, TModoImportacion modo) {
    Corrida& e = *corrida_;
    TClientes& clientes = e.clientes;
    const QString nombre = c.Texto(QStringLiteral("TxtCNombre")).trimmed();
    if (nombre.isEmpty())
        return false;
    std::optional<QSqlRecord> guardado;
    qint64 id = 0;
    qint64 idHoja = 0; // 0: none given
    if (c.Elegida(QStringLiteral("TxtCId")))
        idHoja = c.Entero(QStringLiteral("TxtCId"), 0, kIdMaximoImportacion).value_or(0);
    bool idDeHoja = false; // a new customer with the sheet's Id
    switch (modo) {
    case TModoImportacion::BorrarTodo:
        idDeHoja = idHoja != 0;
        break;
    case TModoImportacion::Actualizar:
        // A customer the run added or changed is read back once written.
        if (e.enEspera.contains(idHoja))
            escribirBloque();
        if (idHoja != 0)
            guardado = clientes.Leer(idHoja);
        break;
    case TModoImportacion::AgregarTodo:
        idDeHoja = idHoja > 0 && !e.nuevos.contains(idHoja) && !clientes.Leer(idHoja);
        break;
    }
    if (guardado || idDeHoja)
        id = idHoja;
    if (idDeHoja)
        ids().Tomar(id);
    else if (!guardado)
        id = ids().Siguiente();

    TCliente cli;
    cli.Id = id;
    if (guardado) {
        for (const QString& col : ColumnasCliente())
            cli.Datos.insert(col, guardado->value(col));
    } else {
        for (const QString& col : ColumnasCliente())
            cli.Datos.insert(col, QVariant());
        for (const char* col : {"Credito", "DescuentoCosto"})
            cli.Datos.insert(QLatin1String(col), false);
        for (const char* col :
             {"LimiteCredito", "DiasCredito", "Descuento", "Vendedor", "DescuentoCostoPorcentaje"})
            cli.Datos.insert(QLatin1String(col), 0);
        cli.Datos.insert(QStringLiteral("Precio"), 1);
    }
    cli.Datos.insert(QStringLiteral("Nombre"), nombre.left(250));
    const struct {
        const char* campo;
        const char* columna;
        int largo;
    } textos[] = {{"TxtCCorreo", "Correo", 250},
                  {"TxtCTelefono", "Telefono", 250},
                  {"TxtCRazonSocial", "RazonSocial", 250},
                  {"TxtCRFC", "RFC", 250},
                  {"TxtCCalle", "Direccion", 250},
                  {"TxtCColonia", "Colonia", 250},
                  {"TxtCMunicipio", "Municipio", 250},
                  {"TxtCEstado", "Estado", 250},
                  {"TxtCCP", "CP", 250},
                  {"TxtCNumeroExt", "Numeroext", 250},
                  {"TxtCNumeroInt", "Numeroint", 250},
                  {"TxtCLocalidad", "Localidad", 250},
                  {"TxtCReferencia", "Referencia", 250},
                  {"TxtCCorreo2", "Correo2", 255}};
    for (const auto& x : textos)
        if (c.Elegida(QLatin1String(x.campo)))
            cli.Datos.insert(QLatin1String(x.columna),
                             c.Texto(QLatin1String(x.campo)).trimmed().left(x.largo));
    if (c.Elegida(QStringLiteral("TxtCCredito")))
        cli.Datos.insert(QStringLiteral("Credito"),
                         c.Texto(QStringLiteral("TxtCCredito")).trimmed() == QLatin1String("Si"));
    if (const auto v = c.Cifra(QStringLiteral("TxtCLimiteCredito")))
        cli.Datos.insert(QStringLiteral("LimiteCredito"), *v);
    if (const auto v = c.Entero(QStringLiteral("TxtCDiasCredito"), 0, kIdMaximoImportacion))
        cli.Datos.insert(QStringLiteral("DiasCredito"), *v);
    if (const auto v = c.Entero(QStringLiteral("TxtCPrecio"), 1, 5))
        cli.Datos.insert(QStringLiteral("Precio"), *v);
    static const QHash<QString, QString> plazos{{QStringLiteral("S"), QStringLiteral("Semanal")},
                                                {QStringLiteral("Q"), QStringLiteral("Quincenal")},
                                                {QStringLiteral("M"), QStringLiteral("Mensual")}};
    if (const auto it = plazos.constFind(c.Texto(QStringLiteral("TxtCTipoPagoPlazos")).trimmed());
        it != plazos.cend())
        cli.Datos.insert(QStringLiteral("TipoDePagoPlazos"), *it);
    if (c.Elegida(QStringLiteral("TxtCDescuento"))) {
        // A discount of 0 or less is no discount; above 100 % it would pay the customer.
        double d = c.Numero(QStringLiteral("TxtCDescuento")).value_or(0);
        if (d > 0)
            d = c.Cifra(QStringLiteral("TxtCDescuento"), {0, 100}).value_or(0);
        cli.Datos.insert(QStringLiteral("Descuento"),
                         d > 0 ? importaClientesDescuento(ctx_.cnn, e.descuentos, d) : 0);
    } else if (!guardado) {
        cli.Datos.insert(QStringLiteral("Descuento"), 0);
    }
    if (c.Elegida(QStringLiteral("TxtCVendedor"))) {
        const QString v = c.Texto(QStringLiteral("TxtCVendedor")).trimmed();
        cli.Datos.insert(QStringLiteral("Vendedor"), v.isEmpty() ? 0 : e.vendedores.BuscarOAgregar(v));
    }
    // The category is looked up as typed, blanks and all; a blank cell takes "General".
    const QString categoria = c.Texto(QStringLiteral("TxtCCategoria"));
    cli.Datos.insert(QStringLiteral("Categoria"), e.general ? *e.general
                                                  : categoria.trimmed().isEmpty()
                                                      ? e.categorias.BuscarOAgregar(QStringLiteral("General"))
                                                      : e.categorias.BuscarOAgregar(categoria));

    if (!guardado && e.nuevos.contains(id)) {
        escribirBloque();
        throw DbError(importaClientesYaExiste(id));
    }
    QVariantList valores{id};
    for (const QString& col : ColumnasCliente())
        valores << cli.Datos.value(col);
    // The catalogue edits the municipality; the older city column is kept alike.
    if (e.ciudad)
        valores << cli.Datos.value(QStringLiteral("Municipio"));
    e.pendientes.push_back({c.Linea(), !guardado, std::move(valores)});
    e.enEspera.insert(id);
    if (!guardado)
        e.nuevos.insert(id);
    if (e.pendientes.size() >= kBloqueImportaClientes)
        escribirBloque();
    return !guardado;
}
