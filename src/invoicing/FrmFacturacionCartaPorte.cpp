// The invoicing window's "Carta Porte" page and its invoice.

#include "invoicing/CartaPorte.h"
#include "invoicing/FrmFacturacion.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"
#include "shell/RejillaFilas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The page's period boxes offer what the payments page's do.
QComboBox* cartaPortePeriodos(const char* nombre) {
    auto* c = Nombrado<QComboBox>(nombre, nullptr);
    LlenaPeriodos(c);
    return c;
}

// A list whose column `estirada` (a name, an address) gives way to the others; the first, a
// number or a folio, reads whole.
QTreeWidget* cartaPorteLista(const char* nombre, const QStringList& columnas, int estirada) {
    auto* l = Nombrado<QTreeWidget>(nombre, nullptr);
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    RepartirAncho(l, estirada, {0});
    return l;
}

} // namespace

void TFrmFacturacion::crearCartaPorte(QWidget* pagina) {
    const auto boton = [this](const char* nombre, const QString& texto, auto handler) {
        auto* b = Boton(nombre, texto, nullptr);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* fila = new QHBoxLayout(pagina);

    // Notes and transfers, each with the notes page's add and clear.
    auto* paginas = Nombrado<QTabWidget>("PageControlPorte", nullptr);
    fila->addWidget(paginas, 1);
    auto* notas = new QWidget;
    auto* n = new QVBoxLayout(notas);
    auto* mostrar = new QHBoxLayout;
    CmbMostrarNotasPorte = cartaPortePeriodos("CmbMostrarNotasPorte");
    mostrar->addWidget(new QLabel(QStringLiteral("Mostrar:")));
    mostrar->addWidget(CmbMostrarNotasPorte, 1);
    n->addLayout(mostrar);
    ChkNotasPorte = Nombrado<QListWidget>("ChkNotasPorte", nullptr);
    n->addWidget(ChkNotasPorte, 1);
    Pbporte1 = Nombrado<QProgressBar>("Pbporte1", nullptr);
    Pbporte1->hide();
    n->addWidget(Pbporte1);
    n->addWidget(boton("BtnAgregarNotasPorte", QStringLiteral("Agregar a notas a facturar"),
                       [this] { AgregarANotas(); }));
    n->addWidget(new QLabel(QStringLiteral("Notas a Facturar")));
    LstNotasPorte = Nombrado<QListWidget>("LstNotasPorte", nullptr);
    n->addWidget(LstNotasPorte, 1);
    n->addWidget(boton("BtnLimpiarPorte", QStringLiteral("Limpiar"), [this] { LstNotas->clear(); }));
    paginas->addTab(notas, QStringLiteral("Notas"));

    auto* traspasos = new QWidget;
    auto* t = new QVBoxLayout(traspasos);
    CmbMostrarTraspasos = cartaPortePeriodos("CmbMostrarTraspasos");
    t->addWidget(CmbMostrarTraspasos);
    ListView3 = cartaPorteLista("ListView3",
                                {QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                                 QStringLiteral("Fecha y Hora"), QStringLiteral("Información Extra")},
                                1);
    t->addWidget(ListView3, 1);
    t->addWidget(boton("BtnAgregarTraspasos", QStringLiteral("Agregar a traspasos a facturar"),
                       [this] { AgregarANotas(); }));
    t->addWidget(new QLabel(QStringLiteral("Traspasos a Facturar")));
    LstTraspasosPorte = Nombrado<QListWidget>("LstTraspasosPorte", nullptr);
    t->addWidget(LstTraspasosPorte, 1);
    t->addWidget(boton("BtnLimpiarTraspasos", QStringLiteral("Limpiar"), [this] { LstNotas->clear(); }));
    paginas->addTab(traspasos, QStringLiteral("Traspasos"));

    // Destinations, and the invoice.
    auto* der = new QVBoxLayout;
    fila->addLayout(der, 1);
    auto* destinos = Nombrado<QGroupBox>("PnlDestinos", nullptr, QStringLiteral("Destinos"));
    auto* d = new QVBoxLayout(destinos);
    auto* cliente = new QHBoxLayout;
    TxtClientePorte = Nombrado<QLineEdit>("TxtClientePorte", nullptr);
    cliente->addWidget(new QLabel(QStringLiteral("No. de Cliente")));
    cliente->addWidget(TxtClientePorte, 1);
    cliente->addWidget(boton("BtnBuscarClientePorte", QStringLiteral("Buscar Cliente"),
                             [this] { AcBuscarClientePagosExecute(); }));
    d->addLayout(cliente);
    ListView1 = cartaPorteLista(
        "ListView1", {QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Dirección")}, 2);
    d->addWidget(ListView1, 1);
    auto* llegada = new QHBoxLayout;
    FechaLlegada = Nombrado<QDateEdit>("FechaLlegada", nullptr, platform::Clock::today());
    HoraLlegada = Nombrado<QTimeEdit>("HoraLlegada", nullptr, platform::Clock::now().time());
    llegada->addWidget(new QLabel(QStringLiteral("Fecha y Hora de Llegada:")));
    llegada->addWidget(FechaLlegada);
    llegada->addWidget(HoraLlegada);
    d->addLayout(llegada);
    auto* distancia = new QHBoxLayout;
    TxtDistancia = Nombrado<QLineEdit>("TxtDistancia", nullptr);
    distancia->addWidget(new QLabel(QStringLiteral("Distancia Recorrida:")));
    distancia->addWidget(TxtDistancia, 1);
    d->addLayout(distancia);
    BtnAgregarDestino = Boton("BtnAgregarDestino", QStringLiteral("Agregar Destino"), nullptr);
    d->addWidget(BtnAgregarDestino);
    BtnGenerarCartaPorte = boton("AcGenerarFacturaCartaPorte", QStringLiteral("Generar Carta Porte"),
                                 [this] { AcGenerarFacturaCartaPorteExecute(); });
    d->addWidget(BtnGenerarCartaPorte);
    der->addWidget(destinos, 1);

    // The invoices strip and its tools, as on the notes and payments pages.
    auto* tira = new QHBoxLayout;
    CmbMostrarFacturasPorte = cartaPortePeriodos("CmbMostrarFacturasPorte");
    tira->addWidget(new QLabel(QStringLiteral("Mostrar:")));
    tira->addWidget(CmbMostrarFacturasPorte, 1);
    tira->addWidget(boton("BtnReiniciarFacturasPorte", QStringLiteral("Reiniciar"),
                          [this] { AcReiniciarFacturasExecute(); }));
    tira->addWidget(
        boton("BtnFiltrarFacturasPorte", QStringLiteral("Filtrar"), [this] { AcFiltrarFacturasExecute(); }));
    der->addLayout(tira);
    auto* barra = new QHBoxLayout;
    auto* herramientas = new QVBoxLayout;
    herramientas->addWidget(boton("BtnReimprimirPorte", QStringLiteral("Reimprimir Factura"),
                                  [this] { AcReimprimirFacturaPagosExecute(); }));
    herramientas->addWidget(boton("BtnReenviarPorte", QStringLiteral("Reenviar Correo"),
                                  [this] { AcReenviarCorreoPagoExecute(); }));
    herramientas->addWidget(
        boton("BtnGuardarXMLPorte", QStringLiteral("Guardar XML"), [this] { AcGuardarXMLPagosExecute(); }));
    herramientas->addWidget(
        boton("BtnCancelarPorte", QStringLiteral("Cancelar"), [this] { AcCancelarPagoExecute(); }));
    herramientas->addStretch();
    barra->addLayout(herramientas);
    ListView2 =
        cartaPorteLista("ListView2",
                        {QStringLiteral("Factura"), QStringLiteral("Cliente"), QStringLiteral("Fecha y Hora"),
                         QStringLiteral("Fecha Cancelación"), QStringLiteral("Usuario Cancelación")},
                        1);
    barra->addWidget(ListView2, 1);
    der->addLayout(barra, 1);

    for (QComboBox* c : {CmbMostrarNotasPorte, CmbMostrarTraspasos})
        connect(c, &QComboBox::activated, this, [this] { LlenaPagos(); });
    connect(CmbMostrarFacturasPorte, &QComboBox::activated, this, [this] { LlenaPagosConFactura(); });
    for (QTreeWidget* l : {ListView1, ListView3})
        connect(l, &QTreeWidget::itemClicked, this, [this] { LstPagosClick(); });
    for (QLineEdit* caja : {TxtClientePorte, TxtDistancia}) {
        connect(caja, &QLineEdit::returnPressed, this, [this] { ClientePagosEnter(); });
        // Enter finishes the edit too, with the focus still in the box.
        connect(caja, &QLineEdit::editingFinished, this, [this, caja] {
            if (!caja->hasFocus())
                ClientePagosSalida();
        });
    }
}

void TFrmFacturacion::LlenaNotasCartaPorte() {
    TFiltroNotas f;
    f.Todas = true;
    f.Desde = platform::Clock::now().addMonths(-1);
    notas(f, ChkNotasPorte, Pbporte1);
}

void TFrmFacturacion::AcBuscarClientePagosExecute() {
    if (!FrmBuscaClientes)
        return;
    QPointer<TFrmFacturacion> yo(this);
    FrmBuscaClientes->AlElegir = [yo](const TEleccionCliente& e) {
        if (!yo)
            return false;
        yo->TxtNoclientePagos->setText(QString::number(e.Cliente.value(QStringLiteral("Id")).toLongLong()));
        yo->BuscaClientePagos();
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

void TFrmFacturacion::ClientePagosEnter() {
    if (TxtNoclientePagos->text().isEmpty())
        AcBuscarClientePagosExecute();
    else
        BuscaClientePagos();
}

void TFrmFacturacion::ClientePagosSalida() {
    if (!TxtNoclientePagos->text().isEmpty())
        BuscaClientePagos();
}

void TFrmFacturacion::AcGenerarFacturaCartaPorteExecute() {
    if (Facturando)
        return;
    // As on the notes page: without it the invoice would go to whatever customer 0 holds.
    if (!ClienteAlDia())
        return;
    if (!QClientes && !ChkGlobal->isChecked()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        return;
    }
    EmiteFactura(SolicitudCartaPorte(Solicitud()));
    // The notes stay listed and the INE choices kept, for the next document of the same load.
    txtnocliente->setEnabled(true);
    QClientes.reset();
    LimpiaOpciones();
}
