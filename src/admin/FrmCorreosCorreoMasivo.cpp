/*
 * Edits the accounts table in a grid whose rows are written back through CorreoMasivo, so the
 * dialog holds no copy of its own. Showing the dialog triggers Leer, which fills the grid; a row
 * edited there goes to GuardarFilaCuenta through the callback given at construction. Adding and
 * deleting are handed to the grid, which gives the id of the row to delete. A delegate on the
 * password column replaces the text by dots and masks its editor.
 */
#include "admin/FrmCorreosCorreoMasivo.h"

#include "admin/CorreoMasivo.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

// The constructor does not fill this in: it stays null until whoever creates the dialog assigns
// it.
TFrmCorreosCorreoMasivo* FrmCorreosCorreoMasivo = nullptr;

namespace {

// The password column shows dots and is typed into a masked box.
class DelegadoPassCorreoMasivo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale&) const override {
        // The dots are a fixed six, so they do not give away the length. An empty password stays
        // blank, which lets the user see that an account has none.
        return valor.toString().isEmpty() ? QString() : QStringLiteral("••••••");
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(255);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor gets the real value from EditRole, not the dots of displayText; otherwise
        // closing an untouched editor would store the dots as the password.
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }
};

} // namespace

TFrmCorreosCorreoMasivo::TFrmCorreosCorreoMasivo(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCorreosCorreoMasivo"));
    setWindowTitle(QStringLiteral("Correos para correo masivo"));
    setMinimumSize(860, 360);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    BtnAgregarCorreo = BotonSinDefecto("BtnAgregarCorreo", QStringLiteral("Agregar Correo"), this);
    BtnBorrarCorreo = BotonSinDefecto("BtnBorrarCorreo", QStringLiteral("Borrar Correo"), this);
    botones->addWidget(BtnAgregarCorreo);
    botones->addWidget(BtnBorrarCorreo);
    botones->addStretch();
    lay->addLayout(botones);
    DBGrid1 = Nombrado<TRejillaCatalogo>(
        "DBGrid1", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Correo"), QStringLiteral("Correo"), 200, 255},
                                {QStringLiteral("Relays"), QStringLiteral("Relays"), 70, 0},
                                {QStringLiteral("Prueba"), QStringLiteral("Prueba"), 70, 5},
                                {QStringLiteral("Host"), QStringLiteral("Host"), 160, 255},
                                {QStringLiteral("Usuario"), QStringLiteral("Usuario"), 140, 255},
                                {QStringLiteral("Pass"), QStringLiteral("Password"), 100, 255},
                                {QStringLiteral("Puerto"), QStringLiteral("Puerto"), 0, 10}},
        [&principal](const QVariantMap& fila) { return CorreoMasivo::GuardarFilaCuenta(principal, fila); });
    // The 5 counts from zero in the list above: Correo 0, Relays 1, Prueba 2, Host 3, Usuario 4,
    // Pass 5. Inserting or moving a column before Pass must change it too, or the mask lands on
    // another column. The view does not take ownership of a delegate, hence the grid as its
    // parent.
    DBGrid1->setItemDelegateForColumn(5, new DelegadoPassCorreoMasivo(DBGrid1));
    lay->addWidget(DBGrid1, 1);
    connect(BtnAgregarCorreo, &QPushButton::clicked, this, &TFrmCorreosCorreoMasivo::AgregarCorreo);
    connect(BtnBorrarCorreo, &QPushButton::clicked, this, &TFrmCorreosCorreoMasivo::BorrarCorreo);
}

void TFrmCorreosCorreoMasivo::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    Leer();
}

void TFrmCorreosCorreoMasivo::Leer() {
    ConMensajeDeError([this] { DBGrid1->Cargar([this] { return CorreoMasivo::FilasCuentas(principal_); }); });
}

void TFrmCorreosCorreoMasivo::AgregarCorreo() {
    DBGrid1->Agregar();
}

void TFrmCorreosCorreoMasivo::BorrarCorreo() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer eliminar la cuenta de correo?"), {}, {}, [this](qint64 id) {
             // An exception from BorrarCuenta leaves before the true below, so the grid is told of
             // success just when the call returned normally.
             CorreoMasivo::BorrarCuenta(principal_, id);
             return true;
         }});
}
