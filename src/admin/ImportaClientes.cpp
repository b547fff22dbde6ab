#include "admin/ImportaClientes.h"

#include "platform/db/Sql.h"
#include "sales/Clientes.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <cmath>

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

bool TImportaClientes::importarFila(const TFilaImportacion& c, TModoImportacion modo) {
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
        if (idHoja != 0)
            guardado = clientes.Leer(idHoja);
        break;
    case TModoImportacion::AgregarTodo:
        idDeHoja = idHoja > 0 && !clientes.Leer(idHoja);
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

    const TClientes::Resultado g = clientes.Guardar(cli, !guardado, true);
    if (!g.Rechazo.isEmpty())
        throw DbError(g.Rechazo);
    // The catalogue edits the municipality; the older city column is kept alike.
    if (c.Elegida(QStringLiteral("TxtCMunicipio")))
        exec(ctx_.cnn, QStringLiteral("UPDATE Tbl_App_Clientes SET Ciudad = :ciudad WHERE Id = :id"),
             {{QStringLiteral("ciudad"), cli.Datos.value(QStringLiteral("Municipio"))},
              {QStringLiteral("id"), g.Id}});
    return !guardado;
}
