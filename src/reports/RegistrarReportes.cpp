/*
 * Ties the report actions of the main window to the code that opens their screens. Most actions
 * get a factory that builds a fresh module window on use, so start-up constructs none of those
 * windows. Three label and chart actions instead share a single report screen, which is brought
 * forward or opened and then told which group to show. Two dialogs are built at once and kept in
 * globals, and the products window receives a callback that prints labels through one of them.
 */
#include "reports/RegistrarReportes.h"

#include "reports/FrmGrafica.h"
#include "reports/FrmRepApartados.h"
#include "reports/FrmRepBalanceGeneral.h"
#include "reports/FrmRepCambios.h"
#include "reports/FrmRepComVendedores.h"
#include "reports/FrmRepCompras.h"
#include "reports/FrmRepCorteCajaSimplificado.h"
#include "reports/FrmRepDatosExtras.h"
#include "reports/FrmRepDetalleNotas.h"
#include "reports/FrmRepDiario.h"
#include "reports/FrmRepFlujoEfectivo.h"
#include "reports/FrmRepPagosCreditos.h"
#include "reports/FrmRepRemisiones.h"
#include "reports/FrmRepSaldosClientes.h"
#include "reports/FrmRepSeguimientoCreditos.h"
#include "reports/FrmRepTopVentas.h"
#include "reports/FrmRepVentas.h"
#include "reports/FrmRepVentasGananciasCobranza.h"
#include "reports/FrmRepVentasPorCliente.h"
#include "reports/FrmRepVentasXFamilia.h"
#include "reports/FrmRepVentasXProducto.h"
#include "reports/FrmRepVentasXVendedor.h"
#include "reports/FrmVentasVsCobranza.h"
#include "reports/RepVentasProveedor.h"
#include "shell/FrmPrincipal.h"

#include "reports/FrmRepAjustesPorFecha.h"
#include "reports/FrmRepCaducidades.h"
#include "reports/FrmRepCatClientes.h"
#include "reports/FrmRepCatCompletoProds.h"
#include "reports/FrmRepCatalogoProductos.h"
#include "reports/FrmRepInventarios.h"
#include "reports/FrmRepMermas.h"
#include "reports/FrmRepResurtido.h"
#include "reports/FrmRepSeguimientoCot.h"
#include "reports/FrmRepTraspasos.h"

#include "products/FrmProductos.h"
#include "reports/EtiquetasRapidas.h"
#include "reports/FrmDiagIA.h"
#include "reports/FrmDiagnostico.h"
#include "reports/FrmRepEtiquetasCB.h"
#include "reports/FrmReportes.h"

// Each factory captures the main window by reference and passes it on as the context, so the
// window must outlive its registrations. The first argument is the action's name and has to match
// the declared action letter for letter. The names follow no single pattern, with prefixes such as
// "Ac", "Act" and "Reporte", so they cannot be derived from the class names.
void RegistrarReportes(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcVentasDia"), [&p]() -> TFrmModulo* { return new TFrmRepVentas(p); });
    p.RegistrarVentana(QStringLiteral("ActDetalleNotas"),
                       [&p]() -> TFrmModulo* { return new TFrmRepDetalleNotas(p); });
    p.RegistrarVentana(QStringLiteral("AcCorteSimplificado"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCorteCajaSimplificado(p); });
    p.RegistrarVentana(QStringLiteral("AcGraficaVentas"),
                       [&p]() -> TFrmModulo* { return new TFrmGrafica(p); });
    // Easily confused with "AcRepVentasGananciasCob" further down: this one opens the sales
    // against collections chart, that one a separate report class.
    p.RegistrarVentana(QStringLiteral("AcReporteVentasCobranza"),
                       [&p]() -> TFrmModulo* { return new TFrmVentasVsCobranza(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasVendedor"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasXVendedor(p); });
    p.RegistrarVentana(QStringLiteral("ActRepComisionesVendedores"),
                       [&p]() -> TFrmModulo* { return new TFrmRepComVendedores(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasxProveedor"),
                       [&p]() -> TFrmModulo* { return new TRepVentasProveedor(p); });
    p.RegistrarVentana(QStringLiteral("AcRepTopVentas"),
                       [&p]() -> TFrmModulo* { return new TFrmRepTopVentas(p); });
    p.RegistrarVentana(QStringLiteral("AcRepVentasGananciasCob"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasGananciasCobranza(p); });
    p.RegistrarVentana(QStringLiteral("AcRepCompras"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCompras(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasProducto"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasXProducto(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasFamilia"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasXFamilia(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasCliente"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasPorCliente(p); });
    p.RegistrarVentana(QStringLiteral("AcRepRemisiones"),
                       [&p]() -> TFrmModulo* { return new TFrmRepRemisiones(p); });
    p.RegistrarVentana(QStringLiteral("AcRepDiario"), [&p]() -> TFrmModulo* { return new TFrmRepDiario(p); });
    p.RegistrarVentana(QStringLiteral("AcFlujoDeEfectivo"),
                       [&p]() -> TFrmModulo* { return new TFrmRepFlujoEfectivo(p); });
    p.RegistrarVentana(QStringLiteral("AcBalanceGeneral"),
                       [&p]() -> TFrmModulo* { return new TFrmRepBalanceGeneral(p); });
    p.RegistrarVentana(QStringLiteral("AcSaldosClientes"),
                       [&p]() -> TFrmModulo* { return new TFrmRepSaldosClientes(p); });
    // This action and "ReporteClientes" carry no "Ac" prefix; adding one for uniformity would
    // break the match with the action.
    p.RegistrarVentana(QStringLiteral("ReportePagosCreditos"),
                       [&p]() -> TFrmModulo* { return new TFrmRepPagosCreditos(p); });
    p.RegistrarVentana(QStringLiteral("AcRepSeguimientoCred"),
                       [&p]() -> TFrmModulo* { return new TFrmRepSeguimientoCreditos(p); });
    p.RegistrarVentana(QStringLiteral("AcRepApartados"),
                       [&p]() -> TFrmModulo* { return new TFrmRepApartados(p); });
    p.RegistrarVentana(QStringLiteral("AcRepCambiosMercancia"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCambios(p); });
    p.RegistrarVentana(QStringLiteral("AcRepDatosExtras"),
                       [&p]() -> TFrmModulo* { return new TFrmRepDatosExtras(p); });
    // The product catalogue and the complete product list are separate window classes, so a change
    // to one does not carry over to the other.
    p.RegistrarVentana(QStringLiteral("AcCatProductos"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCatalogoProductos(p); });
    p.RegistrarVentana(QStringLiteral("AcCompletoProds"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCatCompletoProds(p); });
    p.RegistrarVentana(QStringLiteral("AcInventarios"),
                       [&p]() -> TFrmModulo* { return new TFrmRepInventarios(p); });
    p.RegistrarVentana(QStringLiteral("AcResurtido"),
                       [&p]() -> TFrmModulo* { return new TFrmRepResurtido(p); });
    p.RegistrarVentana(QStringLiteral("AcReporteTraspasos"),
                       [&p]() -> TFrmModulo* { return new TFrmRepTraspasos(p); });
    p.RegistrarVentana(QStringLiteral("AcRepMermas"), [&p]() -> TFrmModulo* { return new TFrmRepMermas(p); });
    p.RegistrarVentana(QStringLiteral("AcRepCaducidades"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCaducidades(p); });
    p.RegistrarVentana(QStringLiteral("AcRepAjustesPorFecha"),
                       [&p]() -> TFrmModulo* { return new TFrmRepAjustesPorFecha(p); });
    p.RegistrarVentana(QStringLiteral("ReporteClientes"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCatClientes(p); });
    p.RegistrarVentana(QStringLiteral("AcSegCot"),
                       [&p]() -> TFrmModulo* { return new TFrmRepSeguimientoCot(p); });
    // Barcode labels have a window of their own, while the two other label actions go through the
    // shared screen set up below.
    p.RegistrarVentana(QStringLiteral("AcEtCodigosBarras"),
                       [&p]() -> TFrmModulo* { return new TFrmRepEtiquetasCB(p); });
    // The two diagnosis actions differ only by the "IA" suffix but open different classes. The
    // diagnosis chart is a third action, handled with the shared screen.
    p.RegistrarVentana(QStringLiteral("AcDiagnosticoIA"),
                       [&p]() -> TFrmModulo* { return new TFrmDiagIA(p); });
    p.RegistrarVentana(QStringLiteral("AcDiagnostico"),
                       [&p]() -> TFrmModulo* { return new TFrmDiagnostico(p); });
    // The label and chart actions share the one older report screen, each showing its group there.
    const std::pair<const char*, int> grupos[] = {
        {"AcEtiquetasCabezeras", TFrmReportes::kEtiquetasCabeceras},
        {"AcEtPrecioycodigo", TFrmReportes::kEtiquetasPreciosCodigos},
        {"AcGraficaDiagnostico", TFrmReportes::kGraficaDiagnostico}};
    // The group number is captured by value because the array and the loop variables are gone by
    // the time the action is used. The main window is captured by reference, as in the factories
    // above.
    for (const auto& [accion, reporte] : grupos)
        p.Conectar(QString::fromLatin1(accion), [&p, reporte] {
            // Both the open flag and the pointer must hold before the existing screen is reused.
            // Otherwise a new one is opened, and if that does not succeed the handler stops before
            // touching the pointer.
            if (p.ReportesOpen && FrmReportes)
                FrmReportes->AlFrente();
            else if (!p.AperturaMdi([&p]() -> TFrmModulo* { return new TFrmReportes(p); }, false))
                return;
            // Reached by both paths, so a screen that is already open switches to the requested
            // group too. After an opening, FrmReportes must already point to the new screen,
            // because it is used here without another test.
            FrmReportes->Reporte(reporte);
        });
    // These two dialogs are built once and receive the main window both as context and as second
    // argument. A second call of this function would build another pair and redirect the globals
    // to it.
    FrmGraficaDiagnostico = new TFrmGraficaDiagnostico(p, &p);
    FrmEtiquetasRapidas = new TFrmEtiquetasRapidas(p, &p);
    // The callback captures nothing and reads the global on each use, so it acts on whichever
    // dialog is current and does nothing when there is none. Assigning it replaces any callback
    // set earlier.
    TFrmProductos::ImprimirCodigosRapidos = [](qint64 producto, int cantidad) {
        if (!FrmEtiquetasRapidas)
            return;
        // Product and quantity are set before exec(), which blocks until the dialog closes; set
        // afterwards, they would come too late for that run. The same dialog serves each request,
        // so both values are overwritten every time.
        FrmEtiquetasRapidas->Producto = producto;
        FrmEtiquetasRapidas->Cantidad = cantidad;
        FrmEtiquetasRapidas->exec();
    };
}
