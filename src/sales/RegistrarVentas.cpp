#include "sales/RegistrarVentas.h"

#include "platform/db/Sql.h"
#include "sales/FrmAgregarSaldos.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmCategoriasClientes.h"
#include "sales/FrmClientes.h"
#include "sales/FrmConfDatosExtras.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "sales/FrmVentas.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/FrmPrincipal.h"

#include <QTimer>

namespace {

// The mail window's "Clientes": the chosen customer's addresses go to its boxes (code 11).
void AbrirClientesCorreo(TFrmEnviarCorreo& correo) {
    if (!FrmBuscaClientes)
        return;
    FrmBuscaClientes->AlElegir = [&correo](const TEleccionCliente& e) {
        correo.AgregarCorreosCliente(platform::db::text(e.Cliente.value(QStringLiteral("Correo"))),
                                     platform::db::text(e.Cliente.value(QStringLiteral("Correo2"))));
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

// The customer windows made once and reused, and the mail window's customer choice.
void RegistrarClientes(TFrmPrincipal& p) {
    // The global search opens a found customer in a catalogue of its own.
    p.AccionesBuscar.MostrarCliente = [](TFrmPrincipal& principal, qint64 id) {
        if (auto* catalogo =
                qobject_cast<TFrmClientes*>(principal.AbrirRegistrada(QStringLiteral("AcClientes"))))
            catalogo->Localizar(id);
    };
    FrmBuscaClientes = new TFrmBuscaClientes(p, &p);
    FrmAgregarSaldos = new TFrmAgregarSaldos(p, &p);
    FrmCategoriasClientes = new TFrmCategoriasClientes(p, &p);
    FrmDatosExtrasClientes = new TFrmDatosExtrasClientes(p, &p);
    // The mail window is made after the modules register: its "Clientes" is wired once the
    // program runs its loop.
    QTimer::singleShot(0, &p, [] {
        if (FrmEnviarCorreo)
            FrmEnviarCorreo->AbrirClientes = AbrirClientesCorreo;
    });
}

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesVentas() {
    return {{.nombre = QStringLiteral("AcVentas"),
             .caption = QStringLiteral("Pantalla de Ventas"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 0,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 1,
             .funcion = 1,
             .modulos = {ModPantallaDeVentas},
             .atajos = {QStringLiteral("Ctrl+F1")},
             // Every run opens one more sales window; the newest is FrmVentas.
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 auto* ventas = new TFrmVentas(p);
                 ventas->AccionPrincipal = [&p](const QString& n) {
                     return p.Conectada(n) ? p.Accion(n) : nullptr;
                 };
                 ventas->Mostrar();
                 FrmVentas = ventas;
                 return ventas;
             }},
            {.nombre = QStringLiteral("AcClientes"),
             .caption = QStringLiteral("Catálogo de Clientes"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 8,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 11,
             .funcion = 11,
             .modulos = {ModCatalogoDeClientes},
             // Every run opens one more catalogue; FrmClientes is the newest.
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmClientes(p); }},
            {.nombre = QStringLiteral("AcAsignaCliente"),
             .caption = QStringLiteral("Asignar Cliente y/o Vendedor"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 14},
            {.nombre = QStringLiteral("AcConfDatosExtras"),
             .caption = QStringLiteral("Configuración Datos Extras"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 111,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 10,
             .funcion = 79,
             .modulos = {ModConfiguracionDatosExtras},
             .ejecutar = [](TFrmPrincipal&) {
                 if (FrmConfDatosExtras)
                     FrmConfDatosExtras->exec();
             }}};
}

} // namespace

void RegistrarVentas(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesVentas())
        p.Declarar(d);
    FrmConfDatosExtras = new TFrmConfDatosExtras(p, &p);
    RegistrarClientes(p);
}

void AcVentasExecute(TFrmPrincipal& p) {
    p.AbrirRegistrada(QStringLiteral("AcVentas"));
}
