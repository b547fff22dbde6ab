#pragma once

#include <QString>
#include <QStringList>

// The settings loaded by Id into the main window's fields: the shared copy by CargarConf, the
// workstation's copy at start-up. Zero or empty until loaded. The writers of a row also assign
// its field, so nobody reloads to see a change.
struct TConfCampos {
    // ---- Shared copy (company's main database) ----

    // Company and its address.
    QString ConfNombreEmpresa, ConfDireccion1, ConfDireccion2, ConfNumeroInt, ConfColonia, ConfLocalidad,
        ConfEstado, ConfCP, ConfMunicipio, ConfPais, ConfRegimen, ConfGiro, ConfActEco;
    QString ConfContacto1, ConfContacto2, ConfContacto3, ConfContacto4, ConfContacto5;
    QString ConfRazonSocial, ConfRFC;
    QString ConfSucursal;
    QString ConfSuc_Calle, ConfSuc_NoExt, ConfSuc_NoInt, ConfSuc_Colonia, ConfSuc_Localidad,
        ConfSuc_Municipio, ConfSuc_Estado, ConfSuc_CP;

    // Main window's background picture (Ids 11, 13, 14); the window applies them.
    QString ConfFondoImagen;
    int ConfFondoIzquierda = 0;
    bool ConfFondoTransparente = false;

    // Tickets.
    QString ConfMensajeTicket, ConfMensajeTicket2, ConfMensajeTicket3, ConfMensajeTicket4, ConfMensajeTicket5;
    QString ConfPuertoImpresora;
    int ConfImpresora = 0;
    QString ConfValeCambio;

    // Sales, stock and charge.
    int ConfInventarios = 0;
    int ConfCategorias = 0;
    int ConfCantidadPagada = 0;
    int ConfBloVendedor = 0, ConfBloPrecios = 0;
    int ConfSiempreBancos = 0, ConfMuestraDolares = 0, ConfCreditoAutomatico = 0, ConfOrdenAlfabetico = 0;
    int ConfExistenciaApartados = 0, ConfForzarMerca = 0, ConfAjustesAuto = 0, ConfUtilizaCeros = 0;
    int ConfPonderacion = 0, ConfIdManual = 0, ConfIdRem = 0, ConfConseAuto = 0, ConfPermRep = 0;
    int ConfRemAut = 0, ConfBarrasPrioritario = 0, ConfSiempreVendedor = 0, ConfMotOpc = 0;
    int ConfDiasCreditoV = 0;
    double ConfIVA = 0;
    double ConfTipoCambio = 0;
    double ConfLimiteEfectivo = 0;
    // The messages of the stored settings the last loading refused (each then holds its default).
    QStringList ConfRechazadas;
    int ConfDecimales = 0;
    QString ConfComprasOverride, ConfNubeVentas, ConfNubeProductos, ConfNubeExistencias, ConfVenApa,
        ConfEAN13;
    QString ConfIdClientesManual, ConfImagenesCodBarras, ConfSumarProductos, ConfDescontarPendiente,
        ConfDescontarOrden, ConfPrecioEspecialSIVA, ConfRetirosAEgresos;
    QString ConfActPanel;

    // Weighed-article barcodes.
    int PLULong = 0, PLUIdLong = 0, PLUIdId = 0, PLUPLUPos = 0, PLUPLULong = 0, PLUPesoPos = 0,
        PLUPesoLong = 0, PLUPesoEnt = 0, PLUAct = 0;

    // Electronic wallet.
    int MonAct = 0, MonLonCod = 0, MonLonIde = 0, MonPosIde = 0;
    QString MonIde, MonFecha;

    // Catalogue exchange server (Ids 90-92); empty keeps the client's own defaults.
    QString ConfFtpHost, ConfFtpUsuario, ConfFtpPassword;

    // Invoicing and mail.
    int ConfTipoFactura = 0;
    QString ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto;
    QString ConfCorreoAut, ConfXMLAut, ConfMensajeCorreo, ConfMensajeSiempre, ConfCnn2015, ConfUsarTLS;

    // Top-ups and bill payments, providers 1 and 2.
    QString ConfRecargas;
    QString Rec_ClienteIdServ1, Rec_ClienteIdServ2, Rec_TiendaIdServ1, Rec_TiendaIdServ2, Rec_PDVIdServ1,
        Rec_PDVIdServ2, Rec_CajeroCodigoServ1, Rec_CajeroCodigoServ2, Rec_UrlServ1, Rec_UrlServ2,
        Rec_TimeOutServ1, Rec_TimeOutServ2, Rec_WSDLServ1, Rec_WSDLServ2;

    // ---- Workstation copy (configuration database) ----

    QString ConfLlave;

    // Sales grid sizes.
    int ConfTamCantidad = 0, ConfTamProducto = 0, ConfTamPrecio = 0, ConfTamTotal = 0, ConfTamCodigo = 0,
        ConfTamExistencias = 0, ConfAlturaRenglones = 0, ConfTamLetra = 0;

    // Graphic sales screen.
    int ConfVenGraAct = 0, ConfVenGraanchofamilias = 0, ConfVenGraAltoBotonFamilias = 0,
        ConfVenGraAnchoPanel = 0, ConfVenGraNombreProd = 0, ConfVenGraAnchoBoton = 0, ConfVenGraAltoBoton = 0,
        ConfVenGraSubProds = 0;
    int ConfTeclado = 0;
    int ConfPosicion = 0;
    int ConfImagenVentas = 0, ConfImagenBusqueda = 0;
    QString ConfCajonSImpresion;

    // Scale.
    QString ConfBasAct, ConfBasPue, ConfBasPar, ConfBasByt, ConfBasSto, ConfBasBPS, ConfBasDS, ConfBasModelo;
    // The device behind the scale's port name ("/dev/ttyUSB0"); empty takes the system's own.
    QString ConfBasDispositivo;

    // Printing per document: kind (1 ticket, 2 sheet…), printer, copies, print (0 no, 1 yes, 2 preview).
    int ConfImpVenta = 0, ConfImpCotizacion = 0, ConfImpCredito = 0, ConfImpRetiro = 0, ConfImpCorte = 0,
        ConfImpApartado = 0, ConfImpVentaCredito = 0, ConfImpRemision = 0, ConfImpTraspaso = 0;
    QString ConfNImpVenta, ConfNImpCotizacion, ConfNImpCredito, ConfNImpRetiro, ConfNImpCorte,
        ConfNImpApartado, ConfNImpVentaCredito, ConfNImpRemision, ConfNImpTraspaso;
    int ConfCImpVenta = 0, ConfCImpCotizacion = 0, ConfCImpCredito = 0, ConfCImpRetiro = 0, ConfCImpCorte = 0,
        ConfCImpApartado = 0, ConfCImpVentaCredito = 0, ConfCImpRemision = 0, ConfCImpTraspaso = 0;
    int ConfHImpVenta = 0, ConfHImpCotizacion = 0, ConfHImpCredito = 0, ConfHImpRetiro = 0, ConfHImpCorte = 0,
        ConfHImpApartado = 0, ConfHImpVentaCredito = 0, ConfHImpRemision = 0, ConfHImpTraspaso = 0;
    // Dual printing of the sale and credit-sale tickets.
    int Conf2daopcion = 0, Conf2daopcioncredito = 0;
    QString Conf2daopcionnombre, Conf2daopcionnombrecredito;

    // ---- Not loaded by Id ----

    // Only the settings window changes it.
    int ConfSumaAgregados = 0;
    // Decimals of money texts for the rest of the run: the regional 2, or 4 when Id 126 says so or
    // the purchase window's "4 Decimales" switch sets it.
    int DecimalesMoneda = 2;
};
