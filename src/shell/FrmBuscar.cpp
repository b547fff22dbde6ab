#include "shell/FrmBuscar.h"

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "shell/FrmPrincipal.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBuscarExpandirHasta = 22;
// Always a little see-through (240 of 255), and shown and hidden by fading.
constexpr double kBuscarOpacidad = 240.0 / 255.0;
constexpr int kBuscarFundidoMs = 250;

QCheckBox* buscarInterruptor(const char* nombre, const QString& texto, QWidget* padre) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(true);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

} // namespace

TBuscar::TBuscar(const platform::db::Target& destino, const QString& texto,
                 const std::array<bool, 4>& categorias, QObject* parent)
    : QThread(parent), RutaBase(destino), texto_(texto), categorias_(categorias) {}

TBuscar::~TBuscar() {
    requestInterruption();
    wait();
}

void TBuscar::run() {
    try {
        busqueda::BuscarEn(
            RutaBase, categorias_, texto_, [this] { Q_EMIT Inicio(); },
            [this](int c, const TEncontrado& e) {
                if (isInterruptionRequested())
                    return false;
                Q_EMIT Encontrado(c, e.Texto, e.Tipo, e.Numero);
                return true;
            });
        Q_EMIT Fin({});
    } catch (const platform::db::DbError& e) {
        Q_EMIT Fin(e.message());
    }
}

TFrmBuscar::TFrmBuscar(TFrmPrincipal& principal)
    : QDialog(&principal, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      principal_(principal) {
    setObjectName(QStringLiteral("FrmBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    setWindowOpacity(kBuscarOpacidad);
    resize(649, 522);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    SearchBox1 = new QLineEdit(this);
    SearchBox1->setObjectName(QStringLiteral("SearchBox1"));
    SearchBox1->setPlaceholderText(QStringLiteral("Buscar..."));
    SearchBox1->setClearButtonEnabled(true);
    Buscando = new QProgressBar(this);
    Buscando->setObjectName(QStringLiteral("Buscando"));
    Buscando->setRange(0, 0); // turns while shown
    Buscando->setTextVisible(false);
    Buscando->setFixedSize(48, 12);
    Buscando->hide();
    arriba->addWidget(SearchBox1, 1);
    arriba->addWidget(Buscando);
    raiz->addLayout(arriba);

    auto* cuerpo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    TSTodo = buscarInterruptor("TSTodo", QStringLiteral("Buscar en Todo"), this);
    TSFunciones = buscarInterruptor("TSFunciones", QStringLiteral("Funciones Sistema"), this);
    TSClientes = buscarInterruptor("TSClientes", QStringLiteral("Clientes"), this);
    TSNotas = buscarInterruptor("TSNotas", QStringLiteral("Notas"), this);
    TsProductos = buscarInterruptor("TsProductos", QStringLiteral("Productos"), this);
    TSFacturas = buscarInterruptor("TSFacturas", QStringLiteral("Facturas"), this);
    TSRemisiones = buscarInterruptor("TSRemisiones", QStringLiteral("Remisiones"), this);
    TSCotizaciones = buscarInterruptor("TSCotizaciones", QStringLiteral("Cotizaciones"), this);
    TSCompras = buscarInterruptor("TSCompras", QStringLiteral("Compras"), this);
    for (QCheckBox* c : {TSTodo, TSFunciones, TSClientes, TSNotas, TsProductos, TSFacturas, TSRemisiones,
                         TSCotizaciones, TSCompras})
        izquierda->addWidget(c);
    // No search reads these yet; "Buscar en Todo" and the indicator still switch them.
    for (QCheckBox* c : {TSFacturas, TSRemisiones, TSCotizaciones, TSCompras})
        c->hide();
    izquierda->addStretch(1);
    Resultados = new QTreeWidget(this);
    Resultados->setObjectName(QStringLiteral("Resultados"));
    Resultados->setHeaderHidden(true);
    Resultados->setColumnCount(1);
    cuerpo->addLayout(izquierda);
    cuerpo->addWidget(Resultados, 1);
    raiz->addLayout(cuerpo, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    connect(Timer1, &QTimer::timeout, this, &TFrmBuscar::Timer1Timer);
    connect(SearchBox1, &QLineEdit::textChanged, this, [this] {
        // A pass for an older text stops after its current row.
        if (buscar_)
            buscar_->requestInterruption();
        Timer1->start();
    });
    for (QCheckBox* c : Categorias())
        connect(c, &QCheckBox::clicked, this, [this, c] { CategoriaClick(c); });
    connect(TSTodo, &QCheckBox::toggled, this, [this] { TSTodoClick(); });
    connect(Resultados, &QTreeWidget::itemDoubleClicked, this, [this] { ResultadosDblClick(); });
    SearchBox1->installEventFilter(this);
    Resultados->installEventFilter(this);
}

TFrmBuscar::~TFrmBuscar() {
    DetenerBusqueda(true);
}

QList<QCheckBox*> TFrmBuscar::Categorias() const {
    return {TSFunciones, TSClientes,   TSNotas,        TsProductos,
            TSFacturas,  TSRemisiones, TSCotizaciones, TSCompras};
}

void TFrmBuscar::Abrir() {
    {
        const QSignalBlocker sin(SearchBox1);
        SearchBox1->clear();
    }
    Resultados->clear();
    IndicadorPrendido(false);
    exec();
}

void TFrmBuscar::fundido(double hasta, const std::function<void()>& alTerminar) {
    auto* a = new QPropertyAnimation(this, "windowOpacity", this);
    a->setDuration(kBuscarFundidoMs);
    a->setStartValue(windowOpacity());
    a->setEndValue(hasta);
    if (alTerminar)
        connect(a, &QPropertyAnimation::finished, this, alTerminar);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFrmBuscar::done(int r) {
    if (!isVisible() || desvaneciendo_) {
        QDialog::done(r);
        return;
    }
    desvaneciendo_ = true;
    fundido(0.0, [this, r] {
        QDialog::done(r);
        setWindowOpacity(kBuscarOpacidad);
        desvaneciendo_ = false;
    });
}

void TFrmBuscar::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    setWindowOpacity(0.0);
    fundido(kBuscarOpacidad, {});
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    SearchBox1->setFocus();
}

void TFrmBuscar::IndicadorPrendido(bool Valor) {
    Buscando->setVisible(Valor);
    // "Productos" stays usable: only the other switches wait for the pass.
    for (QCheckBox* c :
         {TSTodo, TSFunciones, TSClientes, TSNotas, TSFacturas, TSRemisiones, TSCotizaciones, TSCompras})
        c->setEnabled(!Valor);
}

void TFrmBuscar::CategoriaClick(QCheckBox* caja) {
    DesdeOtro = true;
    if (!caja->isChecked())
        TSTodo->setChecked(false);
    DesdeOtro = false;
    Timer1->start();
}

void TFrmBuscar::TSTodoClick() {
    if (TSTodo->isChecked()) {
        for (QCheckBox* c : Categorias())
            c->setChecked(true);
    } else if (!DesdeOtro) {
        for (QCheckBox* c : Categorias())
            c->setChecked(false);
    }
    DesdeOtro = false;
    Timer1->start();
}

void TFrmBuscar::DetenerBusqueda(bool esperar) {
    if (!buscar_)
        return;
    buscar_->requestInterruption();
    if (esperar) {
        buscar_->wait();
        delete buscar_;
    }
}

void TFrmBuscar::Timer1Timer() {
    Timer1->stop();
    DetenerBusqueda(true);
    Resultados->clear();
    hijos_ = 0;
    IndicadorPrendido(false);
    IniciarBusqueda();
}

void TFrmBuscar::IniciarBusqueda() {
    // Pasted text may carry a NUL or a line break that would cut or change what is searched.
    BusquedaActual = platform::withoutControlCharacters(SearchBox1->text());
    ++generacion_;
    if (BusquedaActual.isEmpty())
        return;
    const std::array<bool, 4> categorias = {TSFunciones->isChecked(), TSClientes->isChecked(),
                                            TSNotas->isChecked(), TsProductos->isChecked()};
    auto* b = new TBuscar(busqueda::Destino(principal_), BusquedaActual, categorias);
    const int generacion = generacion_;
    connect(b, &TBuscar::Inicio, this, [this, generacion] {
        if (generacion == generacion_)
            IndicadorPrendido(true);
    });
    connect(b, &TBuscar::Encontrado, this,
            [this, generacion](int categoria, const QString& texto, int tipo, qint64 numero) {
                if (generacion == generacion_)
                    Agregar(categoria, texto, tipo, numero);
            });
    connect(b, &TBuscar::Fin, this, [this, generacion](const QString& error) {
        if (generacion == generacion_)
            Terminar(error);
    });
    buscar_ = b;
    b->start();
}

void TFrmBuscar::Agregar(int categoria, const QString& texto, int tipo, qint64 numero) {
    const QString nombre = busqueda::NombreCategoria(TCategoriaBusqueda(categoria));
    QTreeWidgetItem* raiz = nullptr;
    for (int i = 0; i < Resultados->topLevelItemCount() && !raiz; ++i)
        if (Resultados->topLevelItem(i)->text(0) == nombre)
            raiz = Resultados->topLevelItem(i);
    if (!raiz)
        raiz = new QTreeWidgetItem(Resultados, {nombre});
    auto* hijo = new QTreeWidgetItem(raiz, {texto});
    hijo->setData(0, kTipoRol, tipo);
    hijo->setData(0, kNumeroRol, numero);
    ++hijos_;
}

void TFrmBuscar::Terminar(const QString& error) {
    // A failed pass gives the switches back like any other: the next typing searches again.
    if (!error.isEmpty())
        platform::logWarning(QStringLiteral("FrmBuscar"), error);
    IndicadorPrendido(false);
    if (hijos_ <= kBuscarExpandirHasta)
        Resultados->expandAll();
    Q_EMIT BusquedaTerminada();
}

void TFrmBuscar::CerrarVentanaBusqueda() {
    done(QDialog::Rejected);
    DetenerBusqueda(false);
    Timer1->stop();
    Resultados->clear();
    const QSignalBlocker sin(SearchBox1);
    SearchBox1->clear();
}

void TFrmBuscar::reject() {
    CerrarVentanaBusqueda();
}

void TFrmBuscar::ResultadosDblClick() {
    const QTreeWidgetItem* item = Resultados->currentItem();
    if (!item || !item->parent())
        return;
    const int tipo = item->data(0, kTipoRol).toInt();
    const qint64 numero = item->data(0, kNumeroRol).toLongLong();
    const auto ejecutar = [this](const QString& accion) {
        if (QAction* a = principal_.Accion(accion))
            a->trigger();
    };
    // The neighbour's opening when it registered one, else its plain action; either only for a
    // user whom that action's rights allow, as its menu button.
    const auto abrir = [&](const std::function<void(TFrmPrincipal&, qint64)>& mostrar, const char* accion) {
        if (!principal_.Permitida(QString::fromLatin1(accion)))
            return;
        if (mostrar)
            mostrar(principal_, numero);
        else
            ejecutar(QString::fromLatin1(accion));
    };
    const TAccionesBuscar& acciones = principal_.AccionesBuscar;
    switch (tipo) {
    case QVEncProducto:
        abrir(acciones.MostrarProducto, "AcProductos");
        break;
    case QVEncCliente:
        abrir(acciones.MostrarCliente, "AcClientes");
        break;
    case QVEncNota:
        // The reprint window is modal too: this one, always on top, makes way first.
        hide();
        abrir(acciones.MostrarNota, "AcVentas");
        break;
    case QVEncFuncion:
        if (const QString accion = principal_.AccionDeFuncion(numero); !accion.isEmpty())
            ejecutar(accion);
        break;
    default:
        break;
    }
    CerrarVentanaBusqueda();
}

bool TFrmBuscar::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (obj == SearchBox1 && tecla == Qt::Key_Down) {
            Resultados->setFocus();
            if (!Resultados->currentItem() && Resultados->topLevelItemCount() > 0)
                Resultados->setCurrentItem(Resultados->topLevelItem(0));
            return true;
        }
        if (obj == Resultados && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            ResultadosDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
