/*
 * Builds one label and one text box for each possible extra field once, and reuses them from sale
 * to sale. Capturar() keeps the sale and runs the dialog, the show event reloads the definitions
 * and decides how many fields are seen, and "Guardar" gathers the texts and writes them. Typing
 * looks up a suggestion that floats under the box; Enter takes it or, with none on screen, presses
 * "Guardar". A failed write is kept in error_ until the window has closed, and only then thrown to
 * the caller.
 */
#include "sales/FrmCapturaDatosExtras.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Fields that stand in one column; from the next one on the window takes a second column.
constexpr int kPorColumna = 13;
} // namespace

TFrmCapturaDatosExtras::TFrmCapturaDatosExtras(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCapturaDatosExtras"));
    setWindowTitle(QStringLiteral("Captura de datos extras"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    rejilla_ = new QGridLayout;
    raiz->addLayout(rejilla_);
    for (int i = 1; i <= TDefinicionDatosExtras::kMaxCampos; ++i) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText); // the shop names its own fields
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("Edit%1").arg(i));
        c->setMinimumWidth(250);
        // Field numbers count from 1, so that 0, which toInt() gives for an object without the
        // property, can mean "not a field" in eventFilter().
        c->setProperty("campo", i);
        c->installEventFilter(this);
        // textEdited comes from the user's typing only: the clear() in FormActivate() and the
        // setText() in enter() start no lookup.
        connect(c, &QLineEdit::textEdited, this, [this, i] { buscar(i); });
        // Fields run down the first pair of columns and then the next: field 13 lands in row 12,
        // columns 0 and 1, and field 14 in row 0, columns 2 and 3.
        const int fila = (i - 1) % kPorColumna, columna = (i - 1) / kPorColumna * 2;
        rejilla_->addWidget(l, fila, columna);
        rejilla_->addWidget(c, fila, columna + 1);
        Etiquetas << l;
        Cajas << c;
    }
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setAutoDefault(false);
    raiz->addWidget(BtnGuardar, 0, Qt::AlignRight);
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { BtnGuardarClick(); });
    // The suggestion floats over the fields, below the box being typed in.
    PnBusca = new QLabel(this);
    PnBusca->setObjectName(QStringLiteral("PnBusca"));
    PnBusca->setAutoFillBackground(true);
    PnBusca->setFrameShape(QFrame::Box);
    PnBusca->hide();
}

void TFrmCapturaDatosExtras::Capturar(const TVentaGuardada& venta) {
    venta_ = venta;
    // The dialog can be run again, so an error from an earlier sale must not be thrown for this
    // one.
    error_.clear();
    exec();
    if (!error_.isEmpty())
        throw platform::db::DbError(error_);
}

void TFrmCapturaDatosExtras::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmCapturaDatosExtras::FormActivate() {
    definicion_ = LeerDefinicionDatosExtras(principal_);
    // All the boxes are emptied, hidden ones too, so nothing typed for the previous sale can come
    // back when more fields are shown.
    for (int i = 0; i < Cajas.size(); ++i) {
        const bool visible = i < definicion_.CantidadAMostrar;
        Etiquetas[i]->setText(definicion_.Campos.value(i));
        Cajas[i]->clear();
        Etiquetas[i]->setVisible(visible);
        Cajas[i]->setVisible(visible);
    }
    PnBusca->hide();
    adjustSize();
    Cajas[0]->setFocus();
}

void TFrmCapturaDatosExtras::buscar(int campo) {
    QLineEdit* caja = Cajas[campo - 1];
    std::optional<QString> previo;
    try {
        previo = SugerenciaDatoExtra(principal_, campo, caja->text());
    } catch (const platform::db::DbError&) {
        // Only a suggestion: without it the cashier types the whole value.
    }
    if (!previo || caja->text().isEmpty()) {
        PnBusca->clear();
        PnBusca->hide();
        return;
    }
    PnBusca->setText(*previo);
    PnBusca->adjustSize();
    // At least as wide as the box, and wider when the suggestion needs it.
    PnBusca->resize(std::max(PnBusca->width(), caja->width()), PnBusca->height());
    PnBusca->move(caja->mapTo(this, QPoint(0, caja->height())));
    PnBusca->raise();
    PnBusca->show();
}

// The visible panel is what tells the two meanings of Enter apart, so it has to be hidden whenever
// its text no longer belongs to the box in use.
void TFrmCapturaDatosExtras::enter(int campo) {
    if (!PnBusca->isVisible()) {
        BtnGuardar->click();
        return;
    }
    Cajas[campo - 1]->setText(PnBusca->text());
    PnBusca->hide();
    focusNextChild();
}

bool TFrmCapturaDatosExtras::eventFilter(QObject* obj, QEvent* ev) {
    const int campo = obj->property("campo").toInt();
    if (campo > 0 && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            enter(campo);
            // The key stops here; passed on, the dialog would handle Enter a second time.
            return true;
        }
    }
    if (campo > 0 && ev->type() == QEvent::FocusOut)
        PnBusca->hide();
    return QDialog::eventFilter(obj, ev);
}

void TFrmCapturaDatosExtras::BtnGuardarClick() {
    QStringList valores;
    for (int i = 0; i < Cajas.size(); ++i) {
        const bool visible = i < definicion_.CantidadAMostrar;
        if (visible && Cajas[i]->text().isEmpty()) {
            platform::ui::dialogs().message(QStringLiteral("Te faltan datos por capturar, gracias!"),
                                            platform::ui::Icon::Warning);
            return;
        }
        // A hidden field still adds an empty text, which keeps position i of the list tied to
        // field i + 1.
        valores << (visible ? Cajas[i]->text() : QString());
    }
    try {
        GuardarDatosExtras(principal_, venta_, valores);
    } catch (const std::exception& e) {
        // An exception must not travel through Qt's event loop, so only its text is kept for
        // Capturar().
        error_ = QString::fromUtf8(e.what());
    }
    // The window closes after a failed write as well. It needs done(), because reject() is
    // overridden to do nothing.
    done(QDialog::Accepted);
}
