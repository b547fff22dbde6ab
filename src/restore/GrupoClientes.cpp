/*
 * Describes, as data, which customer-related tables a restore copies and which columns go into
 * each; nothing is read or written here. TablasClientes picks the list by the type of source, and
 * the helpers above it fill in the descriptions so that both non-empty lists share the same
 * vendedores entry. In both of those lists Tbl_App_Clientes comes last.
 */
#include "restore/GruposRestauracion.h"

namespace {

// Gathers the settings of one table copy. An empty `fuente` is passed for every table here but the
// Pelmora customers, which come from TblCat_Clientes. `contador` may be left out, as the datos
// extras table does.
TTablaCopia clientesTabla(const QString& tabla, const QString& fuente, const QString& marcador,
                          const QString& proceso, std::vector<TColumnaCopia> columnas,
                          TContadorCopia contador = {}) {
    TTablaCopia t;
    t.tabla = tabla;
    t.fuente = fuente;
    t.marcador = marcador;
    t.proceso = proceso;
    // Both arguments were taken by value, so they are moved into the description without a second
    // copy.
    t.columnas = std::move(columnas);
    t.contador = std::move(contador);
    return t;
}

// These names serve both the Pelmora list and the general one, so a change here affects restores
// from either kind of file.
QStringList clientesVendedores() {
    return {"Id",          "Nombre",      "Direccion",   "TelCasa",     "TelCelular",  "Correo",
            "TelAlterno1", "TelAlterno2", "CampoExtra1", "CampoExtra2", "CampoExtra3", "Sobrecomision"};
}

TTablaCopia clientesVendedoresTabla() {
    return clientesTabla(QStringLiteral("Tbl_App_Vendedores"), {}, QStringLiteral("--------Vendedores"),
                         QStringLiteral("Importación de vendedores"), Columnas(clientesVendedores()),
                         ContadorFila(5));
}

} // namespace

std::vector<TTablaCopia> TablasClientes(TTipoFuente tipo) {
    // An empty list means this group has no tables to copy from a version 7 file.
    if (tipo == TTipoFuente::Version7)
        return {};
    // In a two-name Col the first is the column filled and the second the source's name for it:
    // Correo is taken from Email, Colonia from ColoniaFac. A single name serves for both sides.
    // Precio has no source column and gets the constant 1.
    if (tipo == TTipoFuente::Pelmora) {
        // The sibling edition names the customer's columns its own way and keeps no price level.
        std::vector<TColumnaCopia> clientes = {
            Col(QStringLiteral("Id")),
            Col(QStringLiteral("Nombre")),
            Col(QStringLiteral("Correo"), QStringLiteral("Email")),
            Col(QStringLiteral("Telefono"), QStringLiteral("Telefono1")),
            Col(QStringLiteral("RazonSocial"), QStringLiteral("NombreFiscal")),
            Col(QStringLiteral("RFC")),
            Col(QStringLiteral("Direccion"), QStringLiteral("Calle")),
            Col(QStringLiteral("Colonia"), QStringLiteral("ColoniaFac")),
            Col(QStringLiteral("Ciudad"), QStringLiteral("CiudadFac")),
            Col(QStringLiteral("Estado"), QStringLiteral("EstadoFac")),
            Col(QStringLiteral("CP"), QStringLiteral("CPFac")),
            Col(QStringLiteral("Credito")),
            Col(QStringLiteral("Numeroext"), QStringLiteral("Numero")),
            Col(QStringLiteral("Numeroint")),
            Constante(QStringLiteral("Precio"), 1),
        };
        // Only vendedores and customers are listed for this source. Its customer description sets
        // 15 columns against the 28 of the general list below; LimiteCredito, DiasCredito,
        // Descuento, Categoria and Vendedor are among the 13 it does not mention. A column added
        // to the general list therefore does not reach this one by itself.
        return {clientesVendedoresTabla(),
                clientesTabla(QStringLiteral("Tbl_App_Clientes"), QStringLiteral("TblCat_Clientes"),
                              QStringLiteral("--------clientes"),
                              QStringLiteral("Importación de catálogo de clientes"), std::move(clientes),
                              ContadorColumna(QStringLiteral("Clientes")))};
    }
    // Reached by any type other than the two handled above. The columns are given by one name
    // each, so source and destination must spell them alike, apart from case on the source side,
    // where lookups ignore it. Each entry carries its own marker and process text, so a new table
    // needs both as well as its columns.
    return {
        clientesTabla(
            QStringLiteral("Tbl_App_ClientesDatosExtras"), {}, QStringLiteral("--------datos extras"),
            QStringLiteral("Importación de datos extras clientes"), Columnas({"Dato", "Cliente", "Campo"})),
        clientesTabla(QStringLiteral("Tbl_App_Descuentos"), {}, QStringLiteral("--------descuentos"),
                      QStringLiteral("Importación de descuentos"), Columnas({"Id", "Nombre", "Descuento"}),
                      ContadorFila(4)),
        clientesVendedoresTabla(),
        clientesTabla(QStringLiteral("Tbl_App_CategoriasClientes"), {},
                      QStringLiteral("--------categorias clientes"),
                      QStringLiteral("Importación de categorías de clientes"), Columnas({"Id", "Nombre"}),
                      ContadorFila(6)),
        clientesTabla(QStringLiteral("Tbl_App_Clientes"), {}, QStringLiteral("--------clientes"),
                      QStringLiteral("Importación de catálogo de clientes"),
                      Columnas({"Id",
                                "Nombre",
                                "Correo",
                                "Telefono",
                                "RazonSocial",
                                "RFC",
                                "Direccion",
                                "Colonia",
                                "Ciudad",
                                "Estado",
                                "CP",
                                "Credito",
                                "LimiteCredito",
                                "DiasCredito",
                                "Numeroext",
                                "Numeroint",
                                "Localidad",
                                "Referencia",
                                "TipoDePagoPlazos",
                                "Descuento",
                                "Categoria",
                                "Vendedor",
                                "Monedero",
                                "Precio",
                                "Correo2",
                                "CodigoContable",
                                "IdNomina",
                                "CodigoSegmentoNegocio"}),
                      ContadorColumna(QStringLiteral("Clientes"))),
    };
}
