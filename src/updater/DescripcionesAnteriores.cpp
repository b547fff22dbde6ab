/*
 * Feeds the release notes of versions 6.1 to 7.6 to a caller-supplied callback, leaving out the
 * versions the given system version already has. Each version has a function holding its texts,
 * and they all hand them to one shared helper, which compares versions and emits a heading row
 * followed by the notes. A table lists those functions from newest to oldest, and the last
 * function walks it, so rows reach the callback newest version first. Nothing is stored between
 * calls: the result depends only on the version passed in, and the callback receives the rows one
 * by one, in display order.
 */
#include "updater/PasosAnteriores.h"

namespace actualizador {

namespace {

using T = TTipoDescripcion;

// One note of a version, written as a braced entry in the order type, summary, message. Summary
// and message have the same C++ type, so swapping them compiles without complaint and shows the
// texts in the wrong places. The pointers own nothing; they refer to string literals, which live
// as long as the program.
struct Nota {
    T tipo;
    // Area of the program the note belongs to. It is not a key: one version may repeat it, with
    // the same type or with another.
    const char* resumen;
    // Full sentence for the user. One message may sum up several changes, so the number of notes
    // is not the number of changes.
    const char* mensaje;
};

// Under each version's row the grid shows a rule.
const QString kRaya = QString(60, u'-');

// Emits one version: a heading row, then its notes in the order written, or nothing at all when
// the system is already at that version or past it. A version with 2 notes therefore makes 3 calls
// to descAdd. The list is read only during this call, which matters because the array behind a
// braced list ends with the caller's statement.
void agregar(const QString& versionSistema, const char* version, const char* infoAct,
             std::initializer_list<Nota> notas, const DescAdd& descAdd) {
    // Equality also returns, so a version's own notes are not shown to a system already on it:
    // with "7.5.12", version 7.5.12 is skipped and 7.5.13 is shown. The comparison has to go by
    // the numbers of each part, since as plain text "7.5.10" would sort before "7.5.9".
    if (CompararVersiones(versionSistema, QString::fromLatin1(version)) >= 0)
        return;
    // Converted once and passed with the heading and every note, so each row carries the text that
    // ties it to its version. It is display text only: the test above uses the separate version
    // argument, so the two must be kept in agreement by hand.
    const QString info = QString::fromUtf8(infoAct);
    // The heading must go out before the notes, because the callback gets rows in display order.
    // Its summary is left empty and the rule takes the place of the message; the type marks it as
    // the start of a version.
    descAdd(QString(), kRaya, info, T::QVD_InicioVersion);
    // The callback takes the type last although Nota holds it first. The texts contain accented
    // letters, so the literals must be compiled as UTF-8 for fromUtf8 to read them properly.
    for (const Nota& n : notas)
        descAdd(QString::fromUtf8(n.resumen), QString::fromUtf8(n.mensaje), info, n.tipo);
}

} // namespace

// Oldest entry. A system at "6.0" gets 3 rows from it, the heading and two notes; one at "6.1" or
// later gets none.
void ActDesc_6_1(const QString& v, const DescAdd& d) {
    // The first string decides whether the notes are shown and the second is what the user reads.
    // Changing the version in one of them means changing it in the other, and in the table at the
    // end.
    agregar(v, "6.1", "6.1 14/10/2017",
            {{T::QVD_ActualizacionSAT, "Productos",
              "Actualización SAT: los productos ahora llevan su clave de unidad y su clave de producto o "
              "servicio del SAT."},
             {T::QVD_Correcion, "General", "Se corrigieron detalles generales del sistema."}},
            d);
}

// Eight notes, so nine rows with the heading. Improvements are written before corrections because
// agregar keeps the written order and does not sort by type.
void ActDesc_6_1_1(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.1", "6.1.1 17/10/2017",
            {{T::QVD_Mejora, "Productos", "Se hizo más rápida la búsqueda de productos."},
             {T::QVD_Mejora, "Clientes", "Se hizo más rápida la búsqueda de clientes."},
             {T::QVD_Mejora, "Catálogo de Productos",
              "Se agregó un botón para refrescar el catálogo de productos."},
             {T::QVD_Correcion, "Apartados", "Se corrigieron las existencias de los productos apartados."},
             {T::QVD_Correcion, "Claves SAT", "Se corrigió la asignación masiva de claves SAT."},
             {T::QVD_Correcion, "Búsqueda de Productos",
              "Se corrigieron las existencias que mostraba la búsqueda de productos."},
             {T::QVD_Correcion, "Ventas", "Se corrigieron las ventas de productos sin existencias."},
             {T::QVD_Correcion, "Avisos", "Se corrigió el tamaño del panel de avisos."}},
            d);
}

// "Importar de Excel" appears twice, once as an improvement and once as a correction; only the
// type tells these rows apart at a glance, so it must be right for each.
void ActDesc_6_1_2(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.2", "6.1.2 23/10/2017",
            {{T::QVD_Mejora, "Importar de Excel", "Se agregaron más campos a la importación desde Excel."},
             {T::QVD_Mejora, "Teclado", "Se agregaron funciones de teclado."},
             {T::QVD_Mejora, "Claves SAT", "Se hizo más rápida la búsqueda de claves SAT."},
             {T::QVD_Mejora, "Familias", "Ya no se puede borrar una familia que tiene productos."},
             {T::QVD_Correcion, "Importar de Excel", "Se corrigió la importación de clientes."},
             {T::QVD_Correcion, "Precios", "Se corrigieron los precios en dólares."},
             {T::QVD_Correcion, "Apartados", "Se corrigieron detalles en apartados."},
             {T::QVD_Correcion, "Productos", "Se corrigieron detalles en productos."},
             {T::QVD_Correcion, "Ventas", "Se corrigieron detalles en la venta manual."},
             {T::QVD_Correcion, "Ventas Gráficas", "Se corrigieron detalles en la venta gráfica."},
             {T::QVD_Correcion, "General", "Se corrigieron otros 3 detalles."}},
            d);
}

// The SAT update is placed first so that it comes straight after the heading, ahead of the
// corrections.
void ActDesc_6_1_3(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.3", "6.1.3 13/11/2017",
            {{T::QVD_ActualizacionSAT, "Facturación", "Actualización SAT: facturas de venta CFDI 3.3."},
             {T::QVD_Correcion, "Ventas", "Se corrigieron las imágenes en ventas."},
             {T::QVD_Correcion, "Recargas", "Se corrigió el costo de las recargas."},
             {T::QVD_Correcion, "Reportes", "Se corrigió el reporte de catálogo con IEPS."},
             {T::QVD_Correcion, "Monedero Electrónico", "Se corrigieron detalles del monedero electrónico."},
             {T::QVD_Correcion, "Traspasos", "Se corrigieron los traspasos entre sucursales."},
             {T::QVD_Correcion, "General", "Se corrigió otro detalle."}},
            d);
}

// Two SAT notes share the summary "Facturación". They stay as separate rows, since agregar neither
// merges nor drops repeated summaries.
void ActDesc_6_1_4(const QString& v, const DescAdd& d) {
    agregar(
        v, "6.1.4", "6.1.4 22/11/2017",
        {{T::QVD_ActualizacionSAT, "Facturación", "Actualización SAT: complemento de pagos."},
         {T::QVD_ActualizacionSAT, "Facturación", "Se agregaron los datos de pago al formato de factura."},
         {T::QVD_Correcion, "Formas de Pago", "Se corrigieron las formas de pago."},
         {T::QVD_Correcion, "Ayuda", "Se corrigieron las opciones de ayuda."},
         {T::QVD_Correcion, "Clientes", "Se corrigieron las categorías de clientes."},
         {T::QVD_Correcion, "Compras", "Se corrigieron las compras con descuento en blanco."},
         {T::QVD_Correcion, "Ventas", "Se corrigieron descuentos que aparecían sin aplicarse."},
         {T::QVD_Correcion, "General", "Se corrigió otro detalle."}},
        d);
}

// A single SAT row stands for 4 updates, and the closing "General" row for 6 more corrections: the
// 11 notes here cover more changes than there are rows.
void ActDesc_6_1_5(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.5", "6.1.5 12/12/2017",
            {{T::QVD_ActualizacionSAT, "Facturación", "Se aplicaron 4 actualizaciones SAT de CFDI 3.3."},
             {T::QVD_Correcion, "Ventas", "Se corrigieron detalles en ventas."},
             {T::QVD_Correcion, "Órdenes de Trabajo", "Se corrigieron detalles en órdenes de trabajo."},
             {T::QVD_Correcion, "Facturación", "Se corrigió la facturación con folios."},
             {T::QVD_Correcion, "Gráfica de Ventas", "Se corrigió la gráfica de ventas."},
             {T::QVD_Correcion, "Inventario Físico", "Se corrigió el inventario físico."},
             {T::QVD_Correcion, "Reimpresión", "Se corrigió la reimpresión."},
             {T::QVD_Correcion, "Importar de Excel", "Se corrigió la importación desde Excel."},
             {T::QVD_Correcion, "Restaurar Base de Datos", "Se corrigió la restauración desde la versión 5."},
             {T::QVD_Correcion, "Productos", "Se corrigieron los productos compuestos."},
             {T::QVD_Correcion, "General", "Se corrigieron otros 6 detalles."}},
            d);
}

// Corrections only. A version needs no improvements or SAT notes, since agregar accepts any mix of
// types.
void ActDesc_6_1_6(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.6", "6.1.6 22/12/2017",
            {{T::QVD_Correcion, "Crédito", "Se corrigieron detalles en crédito."},
             {T::QVD_Correcion, "Ventas", "Se corrigieron detalles en ventas."},
             {T::QVD_Correcion, "Multiempresa", "Se corrigió la sincronización entre empresas."},
             {T::QVD_Correcion, "Multiempresa", "Se corrigió la impresión en otras empresas."},
             {T::QVD_Correcion, "Precios", "Se corrigieron los decimales de los precios."},
             {T::QVD_Correcion, "Facturación", "Se corrigieron las facturas sin desglose de IVA."},
             {T::QVD_Correcion, "General", "Se corrigieron otros 3 detalles."}},
            d);
}

void ActDesc_6_1_7(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.7", "6.1.7 14/01/2018",
            {{T::QVD_Correcion, "Ventas", "Se corrigieron detalles en ventas."},
             {T::QVD_Correcion, "Multiempresa", "Se corrigieron finanzas y tipo de cambio en multiempresa."},
             {T::QVD_Correcion, "Facturación", "Se corrigieron detalles en facturación."},
             {T::QVD_Correcion, "Producción", "Se corrigieron detalles en producción."},
             {T::QVD_Correcion, "Catálogo de Productos", "Se corrigió el costo en el catálogo de productos."},
             {T::QVD_Correcion, "Importar de Excel", "Se corrigió la importación desde Excel."},
             {T::QVD_Correcion, "Reportes", "Se corrigió el reporte de ajustes."},
             {T::QVD_Correcion, "General", "Se corrigieron otros 7 detalles."}},
            d);
}

// The last row gathers 20 corrections into one message, so the version takes just 4 rows with its
// heading.
void ActDesc_6_1_8(const QString& v, const DescAdd& d) {
    agregar(v, "6.1.8", "6.1.8 13/02/2018",
            {{T::QVD_Mejora, "Etiquetas",
              "Las etiquetas pueden llevar el código del proveedor y el código de barras."},
             {T::QVD_Mejora, "Facturación", "Se pueden cancelar las facturas de pagos."},
             {T::QVD_Correcion, "Facturación", "Se corrigieron 20 detalles, la mayoría en facturación."}},
            d);
}

// A two-part version number that must rank after 6.1.8 and before 6.2.1. A system at "6.2" skips
// these notes but still gets those of 6.2.1.
void ActDesc_6_2(const QString& v, const DescAdd& d) {
    agregar(v, "6.2", "6.2 25/04/2018",
            {{T::QVD_Mejora, "Nube", "Versión 2 de la nube."},
             {T::QVD_Mejora, "Ventas", "Se puede bloquear la modificación de cantidades capturadas."},
             {T::QVD_Mejora, "Clientes", "Se mejoró la edición de clientes."},
             {T::QVD_Mejora, "Pagos con Tarjeta", "Se agregaron los pagos con tarjeta."},
             {T::QVD_Correcion, "General", "Se corrigieron 15 detalles."}},
            d);
}

void ActDesc_6_2_1(const QString& v, const DescAdd& d) {
    agregar(v, "6.2.1", "6.2.1 04/06/2018",
            {{T::QVD_Mejora, "Ventas", "Se pueden teclear las cantidades."},
             {T::QVD_Mejora, "Traspasos", "Permisos de traspaso por almacén."},
             {T::QVD_Mejora, "Cancelaciones", "Permisos de cancelación por almacén."},
             {T::QVD_Mejora, "Reportes", "Las claves SAT aparecen en el reporte de exportación."},
             {T::QVD_Correcion, "General", "Se corrigieron 7 detalles."}},
            d);
}

void ActDesc_6_2_2(const QString& v, const DescAdd& d) {
    agregar(v, "6.2.2", "6.2.2 12/06/2018",
            {{T::QVD_Mejora, "Ventas", "Se puede configurar la cantidad de venta por omisión."},
             {T::QVD_Mejora, "Traspasos", "Permisos de traspaso de y a cada almacén."},
             {T::QVD_Correcion, "General", "Se corrigieron 6 detalles."}},
            d);
}

// "General" closes the list twice, first for the remaining improvements and then for the
// corrections, so each total stays with its own type.
void ActDesc_6_2_3(const QString& v, const DescAdd& d) {
    agregar(v, "6.2.3", "6.2.3 14/08/2018",
            {{T::QVD_Mejora, "Reportes", "Mejoras en reportes."},
             {T::QVD_Mejora, "Facturación", "Mejoras en facturación."},
             {T::QVD_Mejora, "Cuentas por Pagar", "Mejoras en cuentas por pagar."},
             {T::QVD_Mejora, "Traspasos", "Mejoras en traspasos."},
             {T::QVD_Mejora, "Compras", "Mejoras en compras."},
             {T::QVD_Mejora, "Nube", "Sincronización de usuarios con la nube."},
             {T::QVD_Mejora, "Nube", "Sincronización de avisos con la nube."},
             {T::QVD_Mejora, "General", "Otras 2 mejoras."},
             {T::QVD_Correcion, "General", "Se corrigieron 24 detalles."}},
            d);
}

void ActDesc_6_3(const QString& v, const DescAdd& d) {
    agregar(v, "6.3", "6.3 12/09/2018",
            {{T::QVD_Mejora, "Órdenes de Trabajo", "Se agregó la búsqueda de órdenes de trabajo."},
             {T::QVD_Mejora, "Facturación", "Se agregaron los datos bancarios al complemento de pagos."},
             {T::QVD_Correcion, "General", "Se corrigieron 6 detalles."}},
            d);
}

void ActDesc_6_3_1(const QString& v, const DescAdd& d) {
    agregar(v, "6.3.1", "6.3.1 25/09/2018",
            {{T::QVD_Mejora, "Compras", "Se pueden recibir compras desde la nube."},
             {T::QVD_Mejora, "Reportes", "Se agregó el promedio de artículos por nota."},
             {T::QVD_Correcion, "General", "Se corrigió un detalle."}},
            d);
}

// Last of the 6.x entries. The next newer one in the table is 7.4, so a system at "6.4" starts
// from there and gets everything up to 7.6.
void ActDesc_6_4(const QString& v, const DescAdd& d) {
    agregar(
        v, "6.4", "6.4 18/02/2019",
        {{T::QVD_Mejora, "Órdenes de Trabajo", "Mejoras en órdenes de trabajo."},
         {T::QVD_Mejora, "Traspasos", "Mejoras en traspasos."},
         {T::QVD_Mejora, "Formas de Pago", "Mejoras en formas de pago."},
         {T::QVD_Mejora, "Impuestos", "Se pueden vender productos con distintas tasas de IVA en una nota."},
         {T::QVD_Mejora, "Productos", "Se agregaron los productos con tasa cero."},
         {T::QVD_Mejora, "Compras", "Mejoras en compras."},
         {T::QVD_Mejora, "Facturación", "Mejoras en facturación."},
         {T::QVD_Mejora, "General", "Otras 9 mejoras."},
         {T::QVD_Correcion, "General", "Se corrigieron 13 detalles."}},
        d);
}

// From this entry on, the heading text writes the month as a word instead of a number. That is
// harmless to the selection, because agregar passes this text along without parsing it.
void ActDesc_7_4(const QString& v, const DescAdd& d) {
    agregar(v, "7.4", "7.4 07/Junio/2022",
            {{T::QVD_Correcion, "General", "Se corrigieron detalles generales del sistema."}}, d);
}

// A system at "7.4" receives these 4 notes as well as those of every later version, since each
// version is tested on its own against the same system version.
void ActDesc_7_5(const QString& v, const DescAdd& d) {
    agregar(v, "7.5", "7.5 08/Julio/2022",
            {{T::QVD_Mejora, "Facturación", "Se agregaron las leyendas de la factura global."},
             {T::QVD_Mejora, "Reimpresión",
              "Se muestran los códigos en la pantalla de reimpresión (refaccionarias)."},
             {T::QVD_Mejora, "Apartados", "Se muestra el nombre de la familia en el reporte de apartados."},
             {T::QVD_Correcion, "General", "Se corrigieron 5 detalles."}},
            d);
}

void ActDesc_7_5_1(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.1", "7.5.1 31/Octubre/2022",
            {{T::QVD_Mejora, "Importar de Excel", "Se agregó la bitácora de la importación."},
             {T::QVD_Mejora, "Clientes", "Se agregó el descuento sobre el costo."},
             {T::QVD_Correcion, "General", "Se corrigieron 4 detalles."}},
            d);
}

void ActDesc_7_5_2(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.2", "7.5.2 02/Enero/2023",
            {{T::QVD_Mejora, "Nube", "Sincronización de clientes con la nube."},
             {T::QVD_Correcion, "Permisos", "Se corrigieron 2 detalles en los permisos de pagos."}},
            d);
}

void ActDesc_7_5_3(const QString& v, const DescAdd& d) {
    agregar(
        v, "7.5.3", "7.5.3 14/Marzo/2023",
        {{T::QVD_Mejora, "Ventas", "Se puede mostrar la imagen del producto en la pantalla de ventas."},
         {T::QVD_Mejora, "Búsqueda de Productos", "Se puede mostrar la imagen del producto en la búsqueda."},
         {T::QVD_Mejora, "Reportes", "Se agregaron campos a los reportes."},
         {T::QVD_Correcion, "General", "Se corrigieron 3 detalles."}},
        d);
}

void ActDesc_7_5_4(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.4", "7.5.4 31/Marzo/2023",
            {{T::QVD_Correcion, "Facturación", "Se corrigió el complemento de pagos 2.0."},
             {T::QVD_Correcion, "Facturación", "Se corrigió la factura global."},
             {T::QVD_Correcion, "Refacciones", "Se corrigió la búsqueda de refacciones."}},
            d);
}

void ActDesc_7_5_5(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.5", "7.5.5 13/Abril/2023",
            {{T::QVD_Correcion, "Facturación", "Se corrigió el complemento de pagos 2.0."}}, d);
}

void ActDesc_7_5_6(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.6", "7.5.6 05/Julio/2023",
            {{T::QVD_Mejora, "Reimpresión", "Se agregaron bloqueos a la reimpresión."},
             {T::QVD_Mejora, "Reportes", "Se agregó el filtro por forma de pago."},
             {T::QVD_Mejora, "Productos", "Se puede bloquear el descuento por producto."},
             {T::QVD_Mejora, "Crédito", "Se agregó un filtro en crédito."},
             {T::QVD_Mejora, "Finanzas", "Se pueden hacer transferencias sin cuenta."},
             {T::QVD_Mejora, "Accesos Directos", "Mejoras en los accesos directos."},
             {T::QVD_Correcion, "General", "Se corrigieron 2 detalles."}},
            d);
}

void ActDesc_7_5_7(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.7", "7.5.7 22/Febrero/2024",
            {{T::QVD_Mejora, "Formas de Pago", "Ya no se pide cuenta para pagos con tarjeta o cheque."},
             {T::QVD_Correcion, "General", "Se corrigieron 2 detalles."}},
            d);
}

void ActDesc_7_5_8(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.8", "7.5.8 07/Mayo/2024",
            {{T::QVD_Mejora, "Entrega de Mercancía", "Se puede bloquear la entrega parcial."},
             {T::QVD_Mejora, "Facturación", "La factura global puede desglosar los productos."},
             {T::QVD_Correcion, "Corte de Caja", "Se corrigió un detalle en el corte de caja."}},
            d);
}

void ActDesc_7_5_9(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.9", "7.5.9 24/Septiembre/2024",
            {{T::QVD_Mejora, "Pagos con Tarjeta", "Se agregaron los pagos con tarjeta en la terminal EVO."},
             {T::QVD_Mejora, "Impuestos", "El IEPS puede ser una cantidad fija."},
             {T::QVD_Mejora, "Apartados", "Los pagos de apartados pueden ser por transferencia."},
             {T::QVD_Correcion, "General", "Se corrigió un detalle."}},
            d);
}

// First entry with a two-digit last part. It shows why versions must be compared by number: a
// system at "7.5.9" has to get these notes, and one at "7.5.10" must not.
void ActDesc_7_5_10(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.10", "7.5.10 23/Octubre/2024",
            {{T::QVD_Correcion, "Facturación", "Se corrigieron detalles en facturación."},
             {T::QVD_Correcion, "Pagos con Tarjeta", "Se corrigieron los pagos con EVO."},
             {T::QVD_Correcion, "General", "Se corrigió otro detalle."}},
            d);
}

void ActDesc_7_5_11(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.11", "7.5.11 14/Noviembre/2024",
            {{T::QVD_Mejora, "Facturación", "Se agregó el timbrado en la nube (beta)."}}, d);
}

void ActDesc_7_5_12(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.12", "7.5.12 12/Diciembre/2024",
            {{T::QVD_Correcion, "Multiempresa", "Se corrigieron 2 detalles en multiempresa."}}, d);
}

void ActDesc_7_5_13(const QString& v, const DescAdd& d) {
    agregar(v, "7.5.13", "7.5.13 27/Febrero/2025",
            {{T::QVD_Correcion, "Facturación", "Se corrigió la facturación con tasa cero."}}, d);
}

// Newest entry, and so the first one offered to the callback. A later version needs its own
// function like this one plus a line at the top of the table below; without that line the walk
// never reaches it.
void ActDesc_7_6(const QString& v, const DescAdd& d) {
    agregar(
        v, "7.6", "7.6 19/Marzo/2025",
        {{T::QVD_Mejora, "Ventas Gráficas", "Los productos inactivos ya no aparecen en la venta gráfica."},
         {T::QVD_Mejora, "Pagos con Tarjeta", "Se agregó la bitácora de pagos EVO."},
         {T::QVD_Correcion, "General", "Se corrigieron 2 detalles."}},
        d);
}

// Gives a view of the table, newest version first, without copying it. Callers may keep the span
// for the rest of the program and must rely on the order only as written here, as nothing sorts
// it.
std::span<const DescripcionVersion> DescripcionesAnteriores() {
    // Static because the returned span only points at the array; a plain local would be gone on
    // return. It is built on the first call and the language makes that safe across threads. Each
    // line pairs a version with its function, and the version must match the one the function
    // passes to agregar, which is the one that decides what is shown.
    static const DescripcionVersion lista[] = {
        {"7.6", ActDesc_7_6},       {"7.5.13", ActDesc_7_5_13}, {"7.5.12", ActDesc_7_5_12},
        {"7.5.11", ActDesc_7_5_11}, {"7.5.10", ActDesc_7_5_10}, {"7.5.9", ActDesc_7_5_9},
        {"7.5.8", ActDesc_7_5_8},   {"7.5.7", ActDesc_7_5_7},   {"7.5.6", ActDesc_7_5_6},
        {"7.5.5", ActDesc_7_5_5},   {"7.5.4", ActDesc_7_5_4},   {"7.5.3", ActDesc_7_5_3},
        {"7.5.2", ActDesc_7_5_2},   {"7.5.1", ActDesc_7_5_1},   {"7.5", ActDesc_7_5},
        {"7.4", ActDesc_7_4},       {"6.4", ActDesc_6_4},       {"6.3.1", ActDesc_6_3_1},
        {"6.3", ActDesc_6_3},       {"6.2.3", ActDesc_6_2_3},   {"6.2.2", ActDesc_6_2_2},
        {"6.2.1", ActDesc_6_2_1},   {"6.2", ActDesc_6_2},       {"6.1.8", ActDesc_6_1_8},
        {"6.1.7", ActDesc_6_1_7},   {"6.1.6", ActDesc_6_1_6},   {"6.1.5", ActDesc_6_1_5},
        {"6.1.4", ActDesc_6_1_4},   {"6.1.3", ActDesc_6_1_3},   {"6.1.2", ActDesc_6_1_2},
        {"6.1.1", ActDesc_6_1_1},   {"6.1", ActDesc_6_1},
    };
    // The span takes its length from the array, so adding or removing a line needs no count to be
    // updated.
    return lista;
}

// Calls every function in the table and leaves the filtering to them. With "7.5.12" the callback
// gets 6 rows: the heading and 3 notes of 7.6, then the heading and 1 note of 7.5.13; the other 30
// functions return without calling it. At "7.6" or later it is not called at all, so the caller
// must be ready for no rows.
void MostrarDescripcionesAnteriores(const QString& versionSistema, const DescAdd& descAdd) {
    // The loop does not stop at the first version the system already has. It needs no such test,
    // because agregar makes the older ones return at once, and the result stays right even if a
    // line is out of order, apart from the order of the rows.
    for (const DescripcionVersion& d : DescripcionesAnteriores())
        d.proveedor(versionSistema, descAdd);
}

} // namespace actualizador
