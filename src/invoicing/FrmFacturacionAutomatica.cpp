#include "invoicing/FrmFacturacionAutomatica.h"

#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmFacturacion.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/Redondeo.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<TFrmFacturacionAutomatica> FrmFacturacionAutomatica;

using platform::ui::dialogs;

TFrmFacturacionAutomatica::TFrmFacturacionAutomatica(TContexto& principal, TFrmFacturacion& facturacion,
                                                     QWidget* parent)
    : QDialog(parent), principal_(principal), facturacion_(facturacion) {
    setObjectName(QStringLiteral("FrmFacturacionAutomatica"));
    setWindowTitle(QStringLiteral("Facturación Automática"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);

    auto* fechas = new QGroupBox(QStringLiteral("Rango de Fechas"), this);
    auto* f = new QHBoxLayout(fechas);
    fecha1 = new QCalendarWidget(fechas);
    fecha1->setObjectName(QStringLiteral("fecha1"));
    fecha2 = new QCalendarWidget(fechas);
    fecha2->setObjectName(QStringLiteral("fecha2"));
    for (auto [texto, cal] : {std::pair{"De:", fecha1}, std::pair{"A:", fecha2}}) {
        auto* c = new QVBoxLayout;
        c->addWidget(new QLabel(QString::fromLatin1(texto), fechas));
        c->addWidget(cal);
        f->addLayout(c);
    }
    raiz->addWidget(fechas);

    auto* cliente = new QHBoxLayout;
    TxtCliente = new QLineEdit(this);
    TxtCliente->setObjectName(QStringLiteral("TxtCliente"));
    BtnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    BtnAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnAgregar->setAutoDefault(false);
    BtnBuscar->setAutoDefault(false);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    cliente->addWidget(TxtCliente, 1);
    cliente->addWidget(BtnBuscar);
    cliente->addWidget(BtnAgregar);
    raiz->addLayout(cliente);

    auto* clientes = new QGroupBox(QStringLiteral("Clientes"), this);
    auto* g = new QVBoxLayout(clientes);
    Grid = new QTableWidget(clientes);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    g->addWidget(Grid);
    raiz->addWidget(clientes, 1);

    auto* botones = new QHBoxLayout;
    const auto boton = [&](QPushButton*& b, const char* nombre, const char* texto) {
        b = BotonSinDefecto(nombre, QString::fromUtf8(texto), this);
        botones->addWidget(b);
    };
    boton(BitBtn2, "BitBtn2", "Agregar Todos");
    boton(BitBtn3, "BitBtn3", "Eliminar");
    boton(BitBtn4, "BitBtn4", "Limpiar");
    boton(BitBtn5, "BitBtn5", "Facturar");
    raiz->addLayout(botones);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->hide();
    raiz->addWidget(PB);

    const QDate hoy = platform::Clock::today();
    fecha1->setSelectedDate(hoy);
    fecha2->setSelectedDate(hoy);
    IniciaGrid();
    ColorearEnfoques(this);
    setMinimumSize(560, 520);

    connect(BtnAgregar, &QPushButton::clicked, this, [this] { BtnAgregarClick(); });
    connect(BtnBuscar, &QPushButton::clicked, this, [this] { BtnBuscarClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { LimpiarGrid(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(TxtCliente, &QLineEdit::returnPressed, this, [this] {
        if (TxtCliente->text().trimmed().isEmpty())
            BtnBuscar->click();
        else
            BtnAgregar->click();
    });
    AgregarBotonCerrar(this);
}

TFrmFacturacionAutomatica::~TFrmFacturacionAutomatica() {}

void TFrmFacturacionAutomatica::IniciaGrid() {
    Clientes.clear();
    Grid->clear();
    Grid->setColumnCount(5);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Id"), QStringLiteral("Cliente"),
                                     QStringLiteral("Notas"), QStringLiteral("Total")});
    const int anchos[] = {10, 40, 110, 45, 75};
    for (int c = 0; c < 5; ++c)
        Grid->setColumnWidth(c, anchos[c]);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(std::max(15, Grid->fontMetrics().height() + 4));
    mostrar();
}

void TFrmFacturacionAutomatica::mostrar() {
    Grid->setRowCount(static_cast<int>(Clientes.size()) + 1);
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const bool hay = r < static_cast<int>(Clientes.size());
        const TClienteLote* c = hay ? &Clientes[static_cast<size_t>(r)] : nullptr;
        const QStringList celdas = c ? QStringList{QString(), QString::number(c->Cliente), c->Nombre,
                                                   QString::number(c->Notas), FormatoMoneda(c->Total)}
                                     : QStringList{QString(), QString(), QString(), QString(), QString()};
        for (int col = 0; col < 5; ++col)
            Grid->setItem(r, col, new QTableWidgetItem(celdas[col]));
    }
}

bool TFrmFacturacionAutomatica::listado(qint64 cliente) const {
    return std::any_of(Clientes.begin(), Clientes.end(),
                       [cliente](const TClienteLote& c) { return c.Cliente == cliente; });
}

void TFrmFacturacionAutomatica::agregar(const TClienteLote& c) {
    Clientes.push_back(c);
}

bool TFrmFacturacionAutomatica::LimpiarGrid() {
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer eliminar todos los registros agregados?")))
        return false;
    IniciaGrid();
    return true;
}

void TFrmFacturacionAutomatica::BtnAgregarClick() {
    const QString texto = TxtCliente->text().trimmed();
    const auto volver = [this] {
        TxtCliente->setFocus();
        TxtCliente->selectAll();
    };
    if (texto.isEmpty()) {
        volver();
        return;
    }
    const std::optional<int> leido = LeeEnteroCaja(texto);
    const qint64 numero = leido.value_or(0);
    if (!leido) {
        dialogs().message(QStringLiteral("'%1' no es un valor entero válido").arg(texto),
                          platform::ui::Icon::Error);
        volver();
        return;
    }
    if (listado(numero)) {
        dialogs().message(QStringLiteral("El cliente ya existe en el listado, gracias!"));
        volver();
        return;
    }
    const std::vector<TClienteLote> r =
        ResumenClientes(principal_, fecha1->selectedDate(), fecha2->selectedDate(), numero);
    if (r.empty()) {
        dialogs().message(
            QStringLiteral("El cliente no tiene notas por facturar en la fecha seleccionada, gracias!"));
        volver();
        return;
    }
    agregar(r.front());
    mostrar();
    TxtCliente->clear();
    TxtCliente->setFocus();
}

void TFrmFacturacionAutomatica::BitBtn2Click() {
    // Declining the clean-up keeps the list; customers already in it are not listed twice.
    if (!Clientes.empty())
        LimpiarGrid();
    const std::vector<TClienteLote> r =
        ResumenClientes(principal_, fecha1->selectedDate(), fecha2->selectedDate());
    PB->setMaximum(static_cast<int>(r.size()));
    PB->setValue(0);
    PB->show();
    for (const TClienteLote& c : r) {
        if (!listado(c.Cliente))
            agregar(c);
        PB->setValue(PB->value() + 1);
    }
    mostrar();
    PB->hide();
}

void TFrmFacturacionAutomatica::BitBtn3Click() {
    const int fila = Grid->currentRow();
    // The empty row at the end is no customer: it is never removed.
    if (fila < 0 || fila >= static_cast<int>(Clientes.size())) {
        dialogs().message(QStringLiteral("Por favor selecciona un cliente del listado, gracias!"));
        return;
    }
    if (!dialogs().ask(
            QStringLiteral("Estas seguro de querer eliminar del listado el cliente seleccionado?")))
        return;
    Clientes.erase(Clientes.begin() + fila);
    mostrar();
}

void TFrmFacturacionAutomatica::BtnBuscarClick() {
    if (!FrmBuscaClientes)
        return;
    QPointer<TFrmFacturacionAutomatica> yo(this);
    FrmBuscaClientes->AlElegir = [yo](const TEleccionCliente& e) {
        if (!yo)
            return false;
        yo->TxtCliente->setText(QString::number(e.Cliente.value(QStringLiteral("Id")).toLongLong()));
        yo->BtnAgregar->click();
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

void TFrmFacturacionAutomatica::BitBtn5Click() {
    auto& d = dialogs();
    if (Clientes.empty()) {
        d.message(QStringLiteral("No hay clientes en el listado para facturar, gracias!"));
        return;
    }
    if (!d.ask(QStringLiteral("Estas seguro de querer realizar las facturas? Serían %1 facturas en total.")
                   .arg(Clientes.size())))
        return;
    PB->setMaximum(static_cast<int>(Clientes.size()));
    PB->setValue(0);
    PB->show();
    // The invoicing window's options as they stand, its wait panel and its printing; the batch
    // prints each invoice straight away, choosing the printer once.
    TFrmFacturacion& f = facturacion_;
    struct Guardia {
        TFrmFacturacion& f;
        ~Guardia() { f.DesdeFacAutomatica = f.Facturando = false; }
    } guardia{f};
    f.ContadorImpresiones = 0;
    f.DesdeFacAutomatica = f.Facturando = true;
    TEmisorLote emisor = f.EmisorLote();
    TSeguimientoLote seguimiento;
    seguimiento.Terminada = [&f](TEmisorLote& e, TResultadoEmision& r, const TClienteFactura& c) {
        f.TerminaLote(e, r, c);
    };
    seguimiento.Avance = [this](const QString&) {
        PB->setValue(PB->value() + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const std::vector<TClienteLote> lote = Clientes;
    Informe = FacturaLote(principal_, emisor, f.Solicitud(), lote, fecha1->selectedDate(),
                          fecha2->selectedDate(), seguimiento);
    // The window is left as each invoice used to leave it: no notes, no customer.
    f.LstNotas->clear();
    f.txtnocliente->clear();
    f.lblnombre->clear();
    f.lbldireccion->clear();
    f.QClientes.reset();
    if (FrmComplementoINE)
        FrmComplementoINE->Limpiar();
    PB->hide();
    d.message(QStringLiteral("Ha terminado el proceso de generación de facturación automática\n") +
              Informe.join(u'\n'));
}
