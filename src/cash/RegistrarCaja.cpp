#include "cash/RegistrarCaja.h"

#include "cards/CancelarEVO.h"
#include "cash/FrmApartados.h"
#include "cash/FrmBuscarOrdenDeTrabajo.h"
#include "cash/FrmCambios.h"
#include "cash/FrmCancelaciones.h"
#include "cash/FrmCancelacionesCredito.h"
#include "cash/FrmCorteDeCaja.h"
#include "cash/FrmCotizaciones.h"
#include "cash/FrmCredito.h"
#include "cash/FrmEntregaMercancia.h"
#include "cash/FrmOrdenesDeTrabajo.h"
#include "cash/FrmReimpresion.h"
#include "cash/FrmRetiros.h"
#include "cash/FrmSeguimientoCot.h"
#include "sales/FrmHistorialClientes.h"
#include "sales/FrmVentas.h"
#include "sales/RegistrarVentas.h"
#include "shell/FrmPrincipal.h"

void RegistrarCaja(TFrmPrincipal& p) {
    FrmRetiros = new TFrmRetiros(p, &p);
    FrmRetiros->AlRetirar = [] {
        if (FrmVentas)
            FrmVentas->ChecaEfectivo();
    };
    p.Conectar(QStringLiteral("AcRetiroEfectivo"), [] {
        if (FrmRetiros)
            FrmRetiros->exec();
    });
    // Cancelling works beside the counter: the sales screen is opened first when none is.
    p.Conectar(QStringLiteral("AcCancelacionventas"), [&p] {
        if (!FrmVentas)
            AcVentasExecute(p);
        TCancelarEVO reverso(p);
        TFrmCancelaciones ventana(p, &p, &reverso);
        ventana.exec();
    });
    // Reprints too work beside the counter, whose code box takes the focus back.
    p.Conectar(QStringLiteral("AcReimpresionVentas"), [&p] {
        if (!FrmVentas)
            AcVentasExecute(p);
        TFrmReimpresion ventana(p, FrmVentas, &p);
        ventana.exec();
    });
    // A sale note the global search found: the sales screen, and the reprint window on that note.
    p.AccionesBuscar.MostrarNota = [](TFrmPrincipal& principal, qint64 nota) {
        if (!FrmVentas)
            AcVentasExecute(principal);
        TFrmReimpresion ventana(principal, FrmVentas, &principal);
        ventana.MostrarNota(int(nota));
        ventana.exec();
    };
    // The customer history reprints a note as the reprint window does, beside a sales screen
    // opened for the purpose when none is, and closed again afterwards.
    ReimprimeNotaHistorial = [&p](int nota) {
        const bool abierta = FrmVentas;
        if (!abierta)
            AcVentasExecute(p);
        QPointer<TFrmVentas> ventas = FrmVentas.data();
        {
            TFrmReimpresion ventana(p, ventas, &p);
            ventana.Edit1->setText(QString::number(nota));
            ventana.BtnBuscarClick();
            ventana.BitBtn3Click();
        }
        if (!abierta && ventas)
            ventas->Cerrar();
    };
    QObject::connect(&p, &QObject::destroyed, [] { ReimprimeNotaHistorial = {}; });
    p.RegistrarVentana(QStringLiteral("AcCorteCaja"), [&p]() -> TFrmModulo* {
        auto* corte = new TFrmCorteDeCaja(p);
        corte->Mostrar(false);
        return corte;
    });
    p.RegistrarVentana(QStringLiteral("AcControlDeCredito"),
                       [&p]() -> TFrmModulo* { return new TFrmCredito(p); });
    // The receipt list works over a credit window of its own, opened behind it.
    p.Conectar(QStringLiteral("AcCancelacionPagos"), [&p] {
        new TFrmCredito(p);
        TFrmCancelacionesCredito lista(p, &p);
        lista.Abrir();
        lista.exec();
    });
    p.RegistrarVentana(QStringLiteral("AcApartados"), [&p]() -> TFrmModulo* { return new TFrmApartados(p); });
    p.RegistrarVentana(QStringLiteral("Cambios"), [&p]() -> TFrmModulo* { return new TFrmCambios(p); });
    p.RegistrarVentana(QStringLiteral("AcEntregaMercancia"),
                       [&p]() -> TFrmModulo* { return new TFrmEntregaMercancia(p); });
    // The quotes window opens from the sales screen; the follow-up from it and from the screen.
    FrmCotizaciones = new TFrmCotizaciones(p, &p);
    FrmCotizaciones->AbreVentana = [&p] { p.AbreVentana(); };
    p.RegistrarAbreVentana([&p]() -> TFrmModulo* { return new TFrmSeguimientoCot(p); });
    // The work-order search serves the work-order window and the sales screen alike.
    FrmBuscarOrdenDeTrabajo = new TFrmBuscarOrdenDeTrabajo(p, &p);
    BuscaOrdenVentas = FrmBuscarOrdenDeTrabajo.data();
    p.RegistrarVentana(QStringLiteral("AcOrdenesDeTrabajo"),
                       [&p]() -> TFrmModulo* { return new TFrmOrdenesDeTrabajo(p); });
}
