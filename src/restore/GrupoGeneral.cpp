#include "platform/db/Sql.h"
#include "restore/GruposRestauracion.h"

namespace {

// Settings a restore brings over; the rest (among them 12, the schema version) stay the target's.
bool generalSeCopia(TTipoFuente tipo, qint64 id) {
    if ((id >= 2 && id <= 9) || (id >= 15 && id <= 17))
        return true;
    return tipo != TTipoFuente::Pelmora && (id == 18 || id >= 24);
}

TTablaCopia generalConfiguracion(TTipoFuente tipo) {
    TTablaCopia t;
    t.tabla = QStringLiteral("Tbl_App_Configuracion");
    t.marcador = QStringLiteral("--------Configuración");
    t.proceso = QStringLiteral("Importación de configuraciones");
    // The target keeps every setting row it has: only values of the chosen Ids change.
    t.borrar = false;
    t.escribirFila = [tipo](TCorridaRestauracion& c, const TFilaFuente& f) {
        const qint64 id = f.Entero(QStringLiteral("Id"));
        if (!generalSeCopia(tipo, id))
            return;
        // A setting the target lacks is left out: it belongs to a program this one is not.
        platform::db::execCount(
            c.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"),
            {{QStringLiteral("valor"), f.Texto(QStringLiteral("Valor"))}, {QStringLiteral("id"), id}});
    };
    return t;
}

TTablaCopia generalTabla(const QString& tabla, const QString& marcador, const QString& proceso,
                         const QStringList& columnas) {
    TTablaCopia t;
    t.tabla = tabla;
    t.marcador = marcador;
    t.proceso = proceso;
    t.columnas = Columnas(columnas);
    return t;
}

QStringList generalCampos() {
    QStringList c{QStringLiteral("MostrarSiempre"), QStringLiteral("CantidadAMostrar")};
    for (int i = 1; i <= 25; ++i)
        c << QStringLiteral("Campo%1").arg(i);
    return c;
}

} // namespace

std::vector<TTablaCopia> TablasGeneral(TTipoFuente tipo) {
    if (tipo == TTipoFuente::Pelmora)
        return {generalConfiguracion(tipo)};
    return {
        generalConfiguracion(tipo),
        generalTabla(QStringLiteral("Tbl_App_CorreosCorreoMasivo"),
                     QStringLiteral("--------correos correos masivos"),
                     QStringLiteral("Importación de configuración de correos correo masivo"),
                     {"Correo", "Relays", "Prueba", "Host", "Usuario", "Pass", "Puerto"}),
        generalTabla(QStringLiteral("Tbl_Hist_ImportacionExcel"),
                     QStringLiteral("--------Historial Importación excel"),
                     QStringLiteral("Importación de historial de importación excel"),
                     {"NombreProducto",
                      "Costo",
                      "CodigoProveedor",
                      "CodigoBarras",
                      "Precio1",
                      "Precio2",
                      "Precio3",
                      "Precio4",
                      "Precio5",
                      "Familia",
                      "Proveedor",
                      "Minimo",
                      "Maximo",
                      "Existencia",
                      "Gravable",
                      "TipoProducto",
                      "UnidadMedida",
                      "IDInterno",
                      "InformacionExtra",
                      "IEPS",
                      "ISH",
                      "Ganancia",
                      "Marca",
                      "UnidadesPaquete",
                      "TxtCReferencia",
                      "TxtCId",
                      "TxtCColonia",
                      "TxtCCP",
                      "TxtCEstado",
                      "TxtCRazonSocial",
                      "TxtCTelefono",
                      "TxtCNombre",
                      "TxtCRFC",
                      "TxtCCalle",
                      "TxtCNumeroExt",
                      "TxtCNumeroInt",
                      "TxtCMunicipio",
                      "TxtCLocalidad",
                      "TxtCLimiteCredito",
                      "TxtCCredito",
                      "TxtCDescuento",
                      "TxtCPrecio",
                      "TxtCDiasCredito",
                      "TxtCTipoPagoPlazos",
                      "TxtCCategoria",
                      "TxtCCorreo2",
                      "TxtCCorreo",
                      "TxtCVendedor"}),
        generalTabla(QStringLiteral("Tbl_App_Sucursales"), QStringLiteral("--------Sucursales"),
                     QStringLiteral("Importación de sucursales"), {"Sucursal", "NomCarpeta"}),
        generalTabla(QStringLiteral("Tbl_App_SaldosDatosExtras_Descripciones"),
                     QStringLiteral("--------datos extras descripciones"),
                     QStringLiteral("Importación de descripciones datos extras"), generalCampos()),
        generalTabla(QStringLiteral("Tbl_App_Plazos"), QStringLiteral("--------plazos"),
                     QStringLiteral("Importación de plazos"), {"Nombre", "Meses", "Intereses", "Enganche"}),
        generalTabla(QStringLiteral("Tbl_App_Mercadotecnia"), QStringLiteral("--------Mercadotecnia"),
                     QStringLiteral("Importación de mercadotecnia"), {"Nombre"}),
        generalTabla(QStringLiteral("Tbl_App_EAN13"), QStringLiteral("--------EAN13"),
                     QStringLiteral("Importación de EAN13"),
                     {"Nombre", "Longitud", "IdentificadorLong", "Identificador", "PLUPosicion",
                      "PLULongitud", "PesoPosicion", "PesoEnteros", "PesoLongitud", "IncluirCeros"}),
    };
}
