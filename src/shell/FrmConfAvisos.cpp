#include "shell/FrmConfAvisos.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/ConfigAvisos.h"
#include "shell/Controles.h"
#include "shell/FrmMenu.h"
#include "shell/FrmPrincipal.h"
#include "shell/Sistema.h"
#include "shell/UsuariosAvisos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMinutosConfAvisos = QStringLiteral("Minutos");
const QString kAlInicioDelDiaConfAvisos = QStringLiteral("Al inicio del día");

// Every edit is stored at once; a failed write is told and the window stays usable.
template <typename F> void guardarConfAvisos(F&& escribir) {
    try {
        escribir();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmConfAvisos"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

QComboBox* unidadConfAvisos(const char* nombre, QWidget* padre) {
    auto* c = Nombrado<QComboBox>(nombre, padre);
    c->addItems({QStringLiteral("Segundos"), kMinutosConfAvisos});
    return c;
}

} // namespace

const QStringList& TFrmConfAvisos::Frecuencias() {
    static const QStringList f{
        QStringLiteral("Por cada producto"),         kAlInicioDelDiaConfAvisos,
        QStringLiteral("En grupos de 5 Productos"),  QStringLiteral("En grupos de 10 Productos"),
        QStringLiteral("En grupos de 20 Productos"), QStringLiteral("En grupos de 30 Productos"),
        QStringLiteral("En grupos de 50 Productos"), QStringLiteral("En grupos de 100 Productos")};
    return f;
}

TFrmConfAvisos::TFrmConfAvisos(TFrmPrincipal& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmConfAvisos"));
    setWindowTitle(QStringLiteral("Configuración Avisos"));
    setModal(true);
    setMinimumSize(894, 571);

    auto* raiz = new QHBoxLayout(this);
    auto* enlaces = new QVBoxLayout;
    raiz->addLayout(enlaces);
    Paginas = Nombrado<QStackedWidget>("Paginas", this);
    raiz->addWidget(Paginas, 1);

    PnlGeneral = crearPagina("PnlGeneral", AcGeneral, "AcGeneral", QStringLiteral("Conf. General"));
    PnlInventarios =
        crearPagina("PnlInventarios", AcInventarios, "AcInventarios", QStringLiteral("Conf. Inventarios"));
    PnlTraspasos = crearPagina("PnlTraspasos", AcTraspasos, "AcTraspasos", QStringLiteral("Conf. Traspasos"));
    PnlCompras = crearPagina("PnlCompras", AcCompras, "AcCompras", QStringLiteral("Conf. Compras"));

    const struct {
        const char* nombre;
        const char* texto;
        QAction* accion;
    } links[] = {
        {"LblGeneral", "General", AcGeneral},
        {"LblInventarios", "Inventarios", AcInventarios},
        {"LblTraspasos", "Traspasos", AcTraspasos},
        {"LblCompras", "Compras", AcCompras},
        // Kept for pages to come; they do nothing yet.
        {"LblTickets", "Tickets", nullptr},
        {"LblInventarios2", "Inventarios", nullptr},
        {"LblDescuentos", "Descuentos", nullptr},
        {"LblBascula", "Báscula", nullptr},
    };
    for (const auto& l : links) {
        auto* b = Nombrado<QToolButton>(l.nombre, this);
        b->setText(QString::fromUtf8(l.texto));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setFocusPolicy(Qt::NoFocus);
        if (l.accion)
            connect(b, &QToolButton::clicked, l.accion, &QAction::trigger);
        else
            b->hide();
        enlaces->addWidget(b);
    }
    enlaces->addStretch(1);

    // General: the menu's polls.
    {
        auto* f = new QGridLayout(PnlGeneral);
        TxtBuscar = Nombrado<QLineEdit>("TxtBuscar", PnlGeneral);
        CmbBuscar = unidadConfAvisos("CmbBuscar", PnlGeneral);
        TxtCargar = Nombrado<QLineEdit>("TxtCargar", PnlGeneral);
        CmbCargar = unidadConfAvisos("CmbCargar", PnlGeneral);
        f->addWidget(Etiqueta("LblBuscar", QStringLiteral("Buscar nuevos avisos cada:"), PnlGeneral), 0, 0);
        f->addWidget(TxtBuscar, 0, 1);
        f->addWidget(CmbBuscar, 0, 2);
        f->addWidget(Etiqueta("LblCargar", QStringLiteral("Cargar nuevos avisos cada:"), PnlGeneral), 1, 0);
        f->addWidget(TxtCargar, 1, 1);
        f->addWidget(CmbCargar, 1, 2);
        f->setRowStretch(2, 1);
        f->setColumnStretch(3, 1);
    }
    connect(TxtBuscar, &QLineEdit::textChanged, this,
            [this](const QString& t) { guardarConfAvisos([&] { general().SetDat(1, t); }); });
    connect(TxtCargar, &QLineEdit::textChanged, this,
            [this](const QString& t) { guardarConfAvisos([&] { general().SetDat(3, t); }); });
    connect(CmbBuscar, &QComboBox::activated, this,
            [this](int i) { guardarConfAvisos([&] { general().SetDat(2, CmbBuscar->itemText(i)); }); });
    connect(CmbCargar, &QComboBox::activated, this,
            [this](int i) { guardarConfAvisos([&] { general().SetDat(4, CmbCargar->itemText(i)); }); });

    // Inventarios: low-stock notices.
    {
        auto* f = new QGridLayout(PnlInventarios);
        TSActivarInventarios = Nombrado<QCheckBox>("TSActivarInventarios", PnlInventarios);
        TSMinimo = Nombrado<QCheckBox>("TSMinimo", PnlInventarios);
        TSAgotado = Nombrado<QCheckBox>("TSAgotado", PnlInventarios);
        CmbFrecuenciaAvisosInventarios =
            Nombrado<QComboBox>("CmbFrecuenciaAvisosInventarios", PnlInventarios);
        CmbFrecuenciaAvisosInventarios->addItems(Frecuencias());
        LstUsuariosAvisosInventarios = Nombrado<QListWidget>("LstUsuariosAvisosInventarios", PnlInventarios);
        int fila = 0;
        const auto renglon = [&](const QString& texto, QWidget* w) {
            auto* e = TextoPlano(new QLabel(texto, PnlInventarios));
            e->setWordWrap(true);
            e->setBuddy(w);
            f->addWidget(e, fila, 0);
            f->addWidget(w, fila++, 1);
        };
        renglon(QStringLiteral("Activar avisos de inventarios:"), TSActivarInventarios);
        renglon(QStringLiteral("Enviar aviso cuando el producto este en el mínimo o menos del mínimo:"),
                TSMinimo);
        renglon(QStringLiteral("Enviar aviso cuando el producto este agotado:"), TSAgotado);
        renglon(QStringLiteral("Frecuencia de Avisos:"), CmbFrecuenciaAvisosInventarios);
        f->addWidget(Etiqueta("LblUsuariosInventarios",
                              QStringLiteral("Usuarios que reciben avisos de inventarios:"), PnlInventarios),
                     fila++, 0, 1, 2);
        f->addWidget(LstUsuariosAvisosInventarios, fila, 0, 1, 2);
        f->setRowStretch(fila, 1);
    }
    const struct {
        QCheckBox* sw;
        int dato;
    } switches[] = {{TSActivarInventarios, 1}, {TSMinimo, 2}, {TSAgotado, 3}};
    for (const auto& s : switches)
        connect(s.sw, &QCheckBox::toggled, this, [this, dato = s.dato](bool on) {
            if (!llenando_)
                guardarConfAvisos(
                    [&] { inventarios().SetDat(dato, on ? QStringLiteral("1") : QStringLiteral("0")); });
        });
    connect(CmbFrecuenciaAvisosInventarios, &QComboBox::activated, this, [this](int i) {
        guardarConfAvisos([&] { inventarios().SetDat(4, CmbFrecuenciaAvisosInventarios->itemText(i)); });
    });

    // Traspasos and Compras: their recipients only.
    const auto paginaLista = [this](QWidget* pagina, const char* nombre, const QString& titulo) {
        auto* l = new QVBoxLayout(pagina);
        auto* lista = Nombrado<QListWidget>(nombre, pagina);
        l->addWidget(TextoPlano(new QLabel(titulo, pagina)));
        l->addWidget(lista, 1);
        return lista;
    };
    LstUsuariosAvisosTraspasos = paginaLista(PnlTraspasos, "LstUsuariosAvisosTraspasos",
                                             QStringLiteral("Usuarios que reciben avisos de traspasos:"));
    LstUsuariosCompras = paginaLista(PnlCompras, "LstUsuariosCompras",
                                     QStringLiteral("Usuarios que reciben avisos de compras:"));

    conectarUsuarios(LstUsuariosAvisosInventarios, IndiceUsuarios, &TSistema::ConfAvisosInventarios);
    conectarUsuarios(LstUsuariosAvisosTraspasos, IndiceUsuariosTraspasos, &TSistema::ConfAvisosTraspasos);
    conectarUsuarios(LstUsuariosCompras, IndiceUsuariosCompras, &TSistema::ConfAvisosCompras);

    AgregarBotonCerrar(this);
    mostrarPagina(PnlGeneral);
}

QWidget* TFrmConfAvisos::crearPagina(const char* nombre, QAction*& accion, const char* accionNombre,
                                     const QString& texto) {
    auto* pagina = Nombrado<QWidget>(nombre, Paginas);
    Paginas->addWidget(pagina);
    accion = new QAction(texto, this);
    accion->setObjectName(QString::fromLatin1(accionNombre));
    addAction(accion);
    connect(accion, &QAction::triggered, this, [this, pagina] { mostrarPagina(pagina); });
    return pagina;
}

void TFrmConfAvisos::mostrarPagina(QWidget* pagina) {
    Paginas->setCurrentWidget(pagina);
    pagina->raise();
    pagina->show();
}

TConfigAvisos& TFrmConfAvisos::grupo(TGrupoAvisos g) {
    return (*principal_.Configuracion).*g;
}

TConfigAvisos& TFrmConfAvisos::general() {
    return grupo(&TSistema::ConfAvisosGeneral);
}

TConfigAvisos& TFrmConfAvisos::inventarios() {
    return grupo(&TSistema::ConfAvisosInventarios);
}

void TFrmConfAvisos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmConfAvisos::ponerIntervalo(QLineEdit* caja, int dato, const QString& porDefecto) {
    const QString guardado = general().Dat(dato);
    const QString t = guardado.isEmpty() ? porDefecto : guardado;
    caja->setText(t);
    // Once the window has been opened the default is a stored value, even when the box
    // already showed it.
    if (general().Dat(dato) != t)
        general().SetDat(dato, t);
}

void TFrmConfAvisos::ponerUnidad(QComboBox* combo, int dato) {
    const bool segundos = general().Dat(dato) == QLatin1String("Segundos");
    combo->setCurrentIndex(segundos ? 0 : 1);
    // The unit shown is the one the menu polls by: an empty one would count seconds.
    if (!segundos && general().Dat(dato) != kMinutosConfAvisos)
        general().SetDat(dato, kMinutosConfAvisos);
}

void TFrmConfAvisos::ponerSwitch(QCheckBox* sw, int dato) {
    const QString v = inventarios().Dat(dato);
    llenando_ = true;
    sw->setChecked(v == QLatin1String("1"));
    llenando_ = false;
    if (v != QLatin1String("1") && v != QLatin1String("0"))
        inventarios().SetDat(dato, QStringLiteral("0"));
}

void TFrmConfAvisos::FormActivate() {
    guardarConfAvisos([this] {
        ponerIntervalo(TxtBuscar, 1, QStringLiteral("3"));
        ponerIntervalo(TxtCargar, 3, QStringLiteral("10"));
        ponerUnidad(CmbBuscar, 2);
        ponerUnidad(CmbCargar, 4);

        ponerSwitch(TSActivarInventarios, 1);
        ponerSwitch(TSMinimo, 2);
        ponerSwitch(TSAgotado, 3);
        const int f = Frecuencias().indexOf(inventarios().Dat(4));
        CmbFrecuenciaAvisosInventarios->setCurrentIndex(
            f >= 0 ? f : Frecuencias().indexOf(kAlInicioDelDiaConfAvisos));

        llenarUsuarios(LstUsuariosAvisosInventarios, IndiceUsuarios, &TSistema::ConfAvisosInventarios);
        llenarUsuarios(LstUsuariosAvisosTraspasos, IndiceUsuariosTraspasos, &TSistema::ConfAvisosTraspasos);
        llenarUsuarios(LstUsuariosCompras, IndiceUsuariosCompras, &TSistema::ConfAvisosCompras);
    });
}

void TFrmConfAvisos::llenarUsuarios(QListWidget* lista, QList<int>& indice, TGrupoAvisos g) {
    llenando_ = true;
    lista->clear();
    indice.clear();
    const auto fin = qScopeGuard([this] { llenando_ = false; });
    for (const TElementoId& u : UsuariosParaAvisos(principal_)) {
        auto* item = new QListWidgetItem(u.Nombre, lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(grupo(g).RecibeAviso(int(u.Id)) ? Qt::Checked : Qt::Unchecked);
        indice << int(u.Id);
    }
}

void TFrmConfAvisos::conectarUsuarios(QListWidget* lista, QList<int>& indice, TGrupoAvisos g) {
    connect(lista, &QListWidget::itemChanged, this, [this, lista, &indice, g](QListWidgetItem* item) {
        const int fila = lista->row(item);
        if (llenando_ || fila < 0 || fila >= indice.size())
            return;
        guardarConfAvisos(
            [&] { grupo(g).GuardarConfUsuario(indice.at(fila), item->checkState() == Qt::Checked); });
    });
}

void TFrmConfAvisos::done(int r) {
    // The menu polls at the intervals just chosen; an empty one is its default in minutes.
    guardarConfAvisos([this] {
        TFrmMenu* menu = principal_.FrmMenu();
        menu->TMBuscaAvisosNuevos->setInterval(IntervaloAvisosMs(general().Dat(1), general().Dat(2), 3));
        menu->TMCargaAvisosNuevos->setInterval(IntervaloAvisosMs(general().Dat(3), general().Dat(4), 10));
    });
    QDialog::done(r);
}
