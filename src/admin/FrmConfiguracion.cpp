/*
 * Builds the settings window as a stack of pages, each reached by a navigator action, with Aceptar
 * and Cancelar below. The helpers texto, bandera and lista tie a widget to a setting given by base
 * and id: the widget starts with the model's value and hands later changes back to modelo_, whose
 * Guardar runs when Aceptar is pressed. Boxes made by casillas don't wait for that and are written
 * at each click. Opening a page also marks it in the model, and AcAceptarExecute checks that mark
 * before posting the users row being edited.
 */
#include "admin/FrmConfiguracion.h"
#include <QLabel>

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmConfiguracion::TFrmConfiguracion(TContexto& principal, std::function<void()> aplicarPermisos)
    : TFrmModulo(principal), modelo_(principal), usuarios_(principal),
      aplicarPermisos_(std::move(aplicarPermisos)) {
    setObjectName(QStringLiteral("FrmConfiguracion"));
    setWindowTitle(QStringLiteral("Configuración General"));
    // Held until the constructor ends, so that filling a combo box while the pages are built can't
    // reach modelo_ through the handler in lista.
    llenando_ = true;

    auto* raiz = new QVBoxLayout(this);
    auto* cuerpo = new QHBoxLayout;
    raiz->addLayout(cuerpo, 1);
    auto* Panel50 = new QWidget(this);
    Panel50->setObjectName(QStringLiteral("Panel50"));
    auto* nav = new QVBoxLayout(Panel50);
    cuerpo->addWidget(Panel50);
    Paginas = new QStackedWidget(this);
    // This blank page takes index 0, which a QStackedWidget shows by default.
    Paginas->addWidget(new QWidget(Paginas)); // nothing shown until a page is chosen
    cuerpo->addWidget(Paginas, 1);

    PnDatosEmpresa = crearDatosEmpresa();
    PnCaja = crearPantallas();
    PnEAN = crearEAN();
    PnUsuarios = crearUsuarios();
    PnTicket = crearTickets();
    PnInventarios = crearInventarios();
    PnOfertas = crearDescuentos();
    PnBascula = crearBascula();

    // Creates the action, its scrolling page and its button in one go. The action pointer comes by
    // reference so the member itself is set, while the click handler copies what it needs, because
    // it outlives this constructor.
    const auto entrada = [&](QAction*& a, const char* nombre, const char* texto, QWidget* pagina,
                             TPaginaConf bandera) {
        a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nombre));
        addAction(a);
        // Long pages scroll instead of squeezing their boxes.
        auto* marco = new QScrollArea(Paginas);
        marco->setWidgetResizable(true);
        marco->setFrameShape(QFrame::NoFrame);
        marco->setWidget(pagina);
        Paginas->addWidget(marco);
        connect(a, &QAction::triggered, this, [this, marco, pagina, bandera] {
            // The mark is set on the first visit and not cleared here. Etiquetas EAN13 passes the
            // same flag as Pantallas, so opening either one marks Caja.
            modelo_.MarcarPagina(bandera);
            Paginas->setCurrentWidget(marco);
            // The profile list is filled again at each visit to the users page.
            if (pagina == PnUsuarios)
                llenarPerfiles();
        });
        auto* b = new QToolButton(Panel50);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(140);
        nav->addWidget(b);
    };
    entrada(AcDatosGenerales, "AcDatosGenerales", "Datos Generales", PnDatosEmpresa,
            TPaginaConf::DatosEmpresa);
    entrada(AcPantallas, "AcPantallas", "Pantallas", PnCaja, TPaginaConf::Caja);
    entrada(AcEtiquetasEAN, "AcEtiquetasEAN", "Etiquetas EAN13", PnEAN, TPaginaConf::Caja);
    entrada(AcUsuarios, "AcUsuarios", "Usuarios", PnUsuarios, TPaginaConf::Usuarios);
    entrada(AcTickets, "AcTickets", "Tickets", PnTicket, TPaginaConf::Ticket);
    entrada(AcInventarios, "AcInventarios", "Inventarios", PnInventarios, TPaginaConf::Inventarios);
    entrada(AcDescuentos, "AcDescuentos", "Descuentos", PnOfertas, TPaginaConf::Siempre);
    entrada(AcBascula, "AcBascula", "Báscula", PnBascula, TPaginaConf::Siempre);
    nav->addStretch();

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcCancelar = new QAction(QStringLiteral("Cancelar"), this);
    AcCancelar->setObjectName(QStringLiteral("AcCancelar"));
    for (QAction* a : {AcAceptar, AcCancelar}) {
        addAction(a);
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setMinimumWidth(100);
        barra->addWidget(b);
    }
    raiz->addLayout(barra);
    connect(AcAceptar, &QAction::triggered, this, &TFrmConfiguracion::AcAceptarExecute);
    connect(AcCancelar, &QAction::triggered, this, [this] { Cerrar(); });

    llenando_ = false;
    Mostrar(true);
}

void TFrmConfiguracion::AcAceptarExecute() {
    QStringList errores;
    try {
        // Guardar can fail in two ways: it returns false with its reasons in errores, shown one
        // per line, or it throws. Both return here, so the users row is not posted and the window
        // stays open for another try.
        if (!modelo_.Guardar(&errores)) {
            platform::ui::dialogs().message(errores.join(u'\n'), platform::ui::Icon::Error);
            return;
        }
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
        platform::ui::dialogs().message(
            QStringLiteral("No fue posible guardar la configuración, no se guardó ningún cambio.\n%1")
                .arg(QString::fromUtf8(e.what())),
            platform::ui::Icon::Error);
        return;
    }
    // isVisible is true only while Label25 and its ancestors are shown, so the row is posted only
    // in that state and only if the users page was opened.
    if (modelo_.PaginaAbierta(TPaginaConf::Usuarios) && Label25->isVisible())
        PostUsuario();
    platform::ui::dialogs().message(QStringLiteral("Datos guardados correctamente, gracias!"));
}

// The value is loaded before the signal is connected, so creating the box doesn't write back to
// the model. It has no parent yet: the caller must place it in a layout or a parent widget, which
// then owns it.
QLineEdit* TFrmConfiguracion::texto(const char* nombre, TBaseConf base, int id) {
    auto* e = new QLineEdit(modelo_.Valor(base, id));
    e->setObjectName(QString::fromLatin1(nombre));
    connect(e, &QLineEdit::textChanged, this,
            [this, base, id](const QString& t) { modelo_.Fijar(base, id, t); });
    return e;
}

QCheckBox* TFrmConfiguracion::bandera(const char* nombre, const QString& caption, TBaseConf base, int id) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(modelo_.Bandera(base, id));
    connect(c, &QCheckBox::toggled, this, [this, base, id](bool si) { modelo_.FijarBandera(base, id, si); });
    return c;
}

void TFrmConfiguracion::lista(QComboBox* c, const QStringList& items, TBaseConf base, int id) {
    c->addItems(items);
    // Must follow addItems, which selects the first item of an empty list by itself. With items
    // "A" and "B" and a stored "C", indexOf gives -1 and the box shows no selection.
    c->setCurrentIndex(static_cast<int>(items.indexOf(modelo_.Valor(base, id))));
    connect(c, &QComboBox::currentTextChanged, this, [this, c, base, id](const QString& t) {
        // Clearing the list also emits this signal, with an empty text and index -1; without the
        // index test that would overwrite the stored value.
        if (!llenando_ && c->currentIndex() >= 0)
            modelo_.Fijar(base, id, t);
    });
}

void TFrmConfiguracion::casillas(QVBoxLayout* l, const std::function<bool(const TCasillaConf&)>& aqui) {
    for (const TCasillaConf& cc : TModeloConfiguracion::Casillas()) {
        if (!aqui(cc))
            continue;
        auto* c = new QCheckBox(QString::fromUtf8(cc.texto));
        c->setObjectName(QString::fromLatin1(cc.nombre));
        c->setChecked(modelo_.CasillaMarcada(cc));
        // The handler keeps this pointer after the loop, so Casillas() has to return a list that
        // lives at least as long as the window.
        const TCasillaConf* p = &cc;
        // Uses clicked, not toggled, so only the user's click writes; a setChecked from code
        // doesn't.
        connect(c, &QCheckBox::clicked, this, [this, p](bool si) {
            try {
                modelo_.EscribirCasilla(*p, si);
            } catch (const std::exception& e) {
                platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
                platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
            }
        });
        l->addWidget(c);
    }
}
