// The "Usuarios" page: users, their rights and the rights profiles.
#include "admin/FrmConfiguracion.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Modulos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using platform::ui::dialogs;
constexpr int kId = Qt::UserRole;
enum { ColNombre, ColUsuario, ColPassword };

// Enter in the users grid posts the row being typed.
class FiltroEnter : public QObject {
public:
    FiltroEnter(QObject* padre, std::function<void()> alEnter)
        : QObject(padre), alEnter_(std::move(alEnter)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                alEnter_();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> alEnter_;
};

// The password column: typed behind dots and never shown, not even before the row is stored.
class DelegadoPassword : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& op,
                          const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(padre, op, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setEchoMode(QLineEdit::Password);
        return w;
    }
    QString displayText(const QVariant&, const QLocale&) const override { return {}; }
};

} // namespace

QWidget* TFrmConfiguracion::crearUsuarios() {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    auto* izquierda = new QVBoxLayout;
    GridUsuarios = new QTableWidget(0, 3);
    GridUsuarios->setObjectName(QStringLiteral("GridUsuarios"));
    GridUsuarios->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Usuario"), QStringLiteral("Password")});
    GridUsuarios->horizontalHeader()->setStretchLastSection(true);
    GridUsuarios->setItemDelegateForColumn(ColPassword, new DelegadoPassword(GridUsuarios));
    GridUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUsuarios->installEventFilter(new FiltroEnter(GridUsuarios, [this] { PostUsuario(); }));
    izquierda->addWidget(GridUsuarios, 1);
    Label25 = new QLabel(QStringLiteral("Presiona enter para guardar el usuario"));
    Label25->setObjectName(QStringLiteral("Label25"));
    Label25->hide();
    izquierda->addWidget(Label25);
    auto* botones = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Nuevo"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Borrar"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    botones->addWidget(BitBtn2);
    botones->addWidget(BitBtn3);
    botones->addStretch();
    izquierda->addLayout(botones);
    l->addLayout(izquierda, 1);

    Panel3 = new QWidget;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* derecha = new QVBoxLayout(Panel3);
    ChkModulos = new QListWidget;
    ChkModulos->setObjectName(QStringLiteral("ChkModulos"));
    ChkOpciones = new QListWidget;
    ChkOpciones->setObjectName(QStringLiteral("ChkOpciones"));
    LstPerfiles = new QListWidget;
    LstPerfiles->setObjectName(QStringLiteral("LstPerfiles"));
    auto* listas = new QHBoxLayout;
    listas->addWidget(ChkModulos);
    listas->addWidget(ChkOpciones);
    derecha->addLayout(listas, 1);
    derecha->addWidget(new QLabel(QStringLiteral("Perfiles")));
    derecha->addWidget(LstPerfiles);
    auto* perfiles = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Guardar Perfil"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Aplicar Perfil"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Borrar Perfil"));
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* b : {Button1, Button2, Button3})
        perfiles->addWidget(b);
    derecha->addLayout(perfiles);
    l->addWidget(Panel3, 2);

    connect(BitBtn2, &QPushButton::clicked, this, &TFrmConfiguracion::nuevoUsuario);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmConfiguracion::borrarUsuario);
    connect(GridUsuarios, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            llenarModulos();
    });
    connect(ChkModulos, &QListWidget::currentRowChanged, this, [this] { llenarOpciones(); });
    connect(ChkModulos, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* i) { derechoClick(ChkModulos, ChkModulos->row(i)); });
    connect(ChkOpciones, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* i) { derechoClick(ChkOpciones, ChkOpciones->row(i)); });
    connect(Button1, &QPushButton::clicked, this, &TFrmConfiguracion::guardarPerfil);
    connect(Button2, &QPushButton::clicked, this, &TFrmConfiguracion::aplicarPerfil);
    connect(Button3, &QPushButton::clicked, this, &TFrmConfiguracion::borrarPerfil);
    llenarUsuarios();
    return w;
}

void TFrmConfiguracion::llenarUsuarios() {
    const QSignalBlocker b(GridUsuarios);
    GridUsuarios->setRowCount(0);
    for (const TFilaUsuario& u : usuarios_.Usuarios()) {
        const int fila = GridUsuarios->rowCount();
        GridUsuarios->insertRow(fila);
        auto* nombre = new QTableWidgetItem(u.Nombre);
        nombre->setData(kId, u.Id);
        GridUsuarios->setItem(fila, ColNombre, nombre);
        GridUsuarios->setItem(fila, ColUsuario, new QTableWidgetItem(u.Usuario));
        // The password is never shown; typing one here replaces it.
        GridUsuarios->setItem(fila, ColPassword, new QTableWidgetItem);
    }
    if (GridUsuarios->rowCount() > 0)
        GridUsuarios->setCurrentCell(0, ColNombre);
    llenarModulos();
}

int TFrmConfiguracion::usuarioActual() const {
    const int fila = GridUsuarios->currentRow();
    const QTableWidgetItem* i = fila < 0 ? nullptr : GridUsuarios->item(fila, ColNombre);
    return i ? i->data(kId).toInt() : 0;
}

void TFrmConfiguracion::nuevoUsuario() {
    Label25->show();
    Panel3->hide();
    const int fila = GridUsuarios->rowCount();
    GridUsuarios->insertRow(fila);
    auto* nombre = new QTableWidgetItem;
    nombre->setData(kId, 0);
    GridUsuarios->setItem(fila, ColNombre, nombre);
    GridUsuarios->setItem(fila, ColUsuario, new QTableWidgetItem);
    GridUsuarios->setItem(fila, ColPassword, new QTableWidgetItem);
    GridUsuarios->setCurrentCell(fila, ColNombre);
    GridUsuarios->setFocus();
}

bool TFrmConfiguracion::PostUsuario() {
    const int fila = GridUsuarios->currentRow();
    if (fila < 0)
        return false;
    const auto celda = [&](int col) {
        const QTableWidgetItem* i = GridUsuarios->item(fila, col);
        return i ? i->text() : QString();
    };
    try {
        TUsuariosConf::TResultadoUsuario resultado{};
        const int id = usuarios_.GuardarUsuario(usuarioActual(), celda(ColNombre), celda(ColUsuario),
                                                celda(ColPassword), &resultado);
        // Refused, the row stays being typed.
        if (resultado == TUsuariosConf::TResultadoUsuario::PasswordVacio) {
            dialogs().message(QStringLiteral("Por favor captura el password del usuario, gracias!"));
            return false;
        }
        if (resultado == TUsuariosConf::TResultadoUsuario::UsuarioExiste) {
            dialogs().message(QStringLiteral("El nombre de usuario ya existe (sin importar mayúsculas y "
                                             "minúsculas), por favor selecciona otro, gracias!"));
            return false;
        }
        const QSignalBlocker b(GridUsuarios);
        GridUsuarios->item(fila, ColNombre)->setData(kId, id);
        GridUsuarios->item(fila, ColPassword)->setText(QString());
    } catch (const std::exception& e) {
        // The row stays being typed, as it was.
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
        return false;
    }
    Label25->hide();
    Panel3->show();
    llenarModulos();
    return true;
}

void TFrmConfiguracion::borrarUsuario() {
    const int id = usuarioActual();
    if (id == TUsuariosConf::kUsuarioDueno) {
        dialogs().message(QStringLiteral("¡No puedes borrar este usuario!"));
        return;
    }
    if (GridUsuarios->currentRow() < 0 ||
        !dialogs().ask(QStringLiteral("¿Estas seguro de querer borrar este usuario?")))
        return;
    if (id != 0)
        usuarios_.BorrarUsuario(id);
    Label25->hide();
    Panel3->show();
    llenarUsuarios();
}

void TFrmConfiguracion::AgregarMarcable(QListWidget* lista, const QString& texto, int id, bool marcada) {
    auto* i = new QListWidgetItem(texto, lista);
    i->setData(kId, id);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

// The modules under `padre`, each checked when the current user holds it.
void TFrmConfiguracion::llenarDerechos(QListWidget* lista, int padre) {
    const bool antes = llenando_;
    llenando_ = true;
    lista->clear();
    const int usuario = usuarioActual();
    const QSet<TModulo> derechos = usuario ? usuarios_.Derechos(usuario) : QSet<TModulo>();
    for (const TFilaModulo& m : usuarios_.Modulos(padre))
        AgregarMarcable(lista, m.Nombre, m.Id, derechos.contains(TModulo(m.Id)));
    llenando_ = antes;
}

void TFrmConfiguracion::llenarModulos() {
    ChkOpciones->clear();
    llenarDerechos(ChkModulos, 0);
}

void TFrmConfiguracion::llenarOpciones() {
    const QListWidgetItem* modulo = ChkModulos->currentItem();
    if (modulo && usuarioActual())
        llenarDerechos(ChkOpciones, modulo->data(kId).toInt());
    else
        ChkOpciones->clear();
}

void TFrmConfiguracion::derechoClick(QListWidget* lista, int fila) {
    QListWidgetItem* i = lista->item(fila);
    const int usuario = usuarioActual();
    if (llenando_ || !i || !usuario)
        return;
    const bool si = i->checkState() == Qt::Checked;
    try {
        if (!usuarios_.FijarDerecho(usuario, TModulo(i->data(kId).toInt()), si)) {
            const bool antes = llenando_;
            llenando_ = true;
            i->setCheckState(Qt::Checked);
            llenando_ = antes;
            dialogs().message(
                QStringLiteral("El usuario principal no puede perder la Configuración General."));
            return;
        }
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
        dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    if (aplicarPermisos_)
        aplicarPermisos_();
}

void TFrmConfiguracion::llenarPerfiles() {
    LstPerfiles->clear();
    for (const TFilaPerfil& p : usuarios_.Perfiles()) {
        auto* i = new QListWidgetItem(p.Nombre, LstPerfiles);
        i->setData(kId, p.Id);
    }
}

void TFrmConfiguracion::guardarPerfil() {
    const auto nombre =
        dialogs().input(QStringLiteral("QUVO Punto de Venta"),
                        QStringLiteral("Por favor captura el nombre del perfil, gracias!"), {}, false);
    const auto r = usuarios_.GuardarPerfil(usuarioActual(), nombre.value_or(QString()));
    if (r == TUsuariosConf::TResultadoPerfil::NombreExiste)
        dialogs().message(
            QStringLiteral("El nombre de perfil ya existe, por favor selecciona uno nuevo, gracias!"));
    llenarPerfiles();
}

void TFrmConfiguracion::aplicarPerfil() {
    const QListWidgetItem* p = LstPerfiles->currentItem();
    if (!p) {
        dialogs().message(QStringLiteral("Por favor selecciona un perfil, gracias!"));
        return;
    }
    const QTableWidgetItem* u =
        GridUsuarios->currentRow() < 0 ? nullptr : GridUsuarios->item(GridUsuarios->currentRow(), ColNombre);
    if (!u || !usuarioActual())
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de aplicar el perfil de usuario: %1 al usuario: %2?")
                           .arg(p->text(), u->text())))
        return;
    usuarios_.AplicarPerfil(usuarioActual(), p->data(kId).toInt());
    llenarModulos();
    if (aplicarPermisos_)
        aplicarPermisos_();
}

void TFrmConfiguracion::borrarPerfil() {
    const QListWidgetItem* p = LstPerfiles->currentItem();
    if (!p) {
        dialogs().message(QStringLiteral("Por favor selecciona un perfil para borrar, gracias!"));
        return;
    }
    if (dialogs().ask(QStringLiteral("Estas seguro de querer borrar el perfil llamado: %1?").arg(p->text())))
        usuarios_.BorrarPerfil(p->data(kId).toInt());
    llenarPerfiles();
}
