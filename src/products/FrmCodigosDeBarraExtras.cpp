#include "products/FrmCodigosDeBarraExtras.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/CodigosBarrasExtra.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

QPointer<TFrmCodigosDeBarraExtras> FrmCodigosDeBarraExtras;

TFrmCodigosDeBarraExtras::TFrmCodigosDeBarraExtras(TContexto& p, QWidget* parent)
    : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmCodigosDeBarraExtras"));
    setWindowTitle(QStringLiteral("Códigos de Barras Extra"));
    setFixedSize(340, 360);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    // Enter belongs to the grid: it stores the code and opens the next row, never a button.
    BtnAgregar = BotonSinDefecto("BtnAgregar", QStringLiteral("Agregar"), this);
    BtnBorrar = BotonSinDefecto("BtnBorrar", QStringLiteral("Borrar"), this);
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    lay->addLayout(botones);
    DBGrid1 = Nombrado<TRejillaCatalogo>(
        "DBGrid1", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Codigo"), QStringLiteral("Código"), 0, 255}},
        [this](const QVariantMap& fila) { return guardar(fila); });
    lay->addWidget(DBGrid1, 1);
    AgregarBotonCerrar(this);

    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmCodigosDeBarraExtras::BtnAgregarClick);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmCodigosDeBarraExtras::BtnBorrarClick);
    // Enter in a cell being typed stores the row through the grid's own connection, made before
    // this one: the next row follows once that store is over.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    trasEnter();
            });
    DBGrid1->installEventFilter(this);
}

void TFrmCodigosDeBarraExtras::Abrir(qint64 prod) {
    Prod = prod;
    ConMensajeDeError(
        [this] { DBGrid1->Cargar([&] { return TCodigosBarrasExtra::Filas(principal, Prod); }); });
}

int TFrmCodigosDeBarraExtras::Mostrar() {
    adjustPosition(parentWidget());
    DBGrid1->setFocus();
    return exec();
}

qint64 TFrmCodigosDeBarraExtras::guardar(const QVariantMap& fila) {
    fallo_.clear();
    try {
        return TCodigosBarrasExtra(principal).Guardar(fila.value(QStringLiteral("id")).toLongLong(), Prod,
                                                      fila.value(QStringLiteral("codigo")).toString());
    } catch (const platform::db::DbError& e) {
        fallo_ = e.message();
        rechazado_ = dynamic_cast<const TCodigoRechazado*>(&e) != nullptr;
        throw;
    }
}

void TFrmCodigosDeBarraExtras::BtnAgregarClick() {
    DBGrid1->Agregar();
}

void TFrmCodigosDeBarraExtras::BtnBorrarClick() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer borrar el código?"), QString(), {}, [this](qint64 Id) {
             TCodigosBarrasExtra(principal).Borrar(Id);
             return true;
         }});
    DBGrid1->setFocus();
}

void TFrmCodigosDeBarraExtras::PostearYAgregar() {
    try {
        DBGrid1->Postear();
    } catch (const platform::db::DbError& e) {
        // trasEnter tells the user; the row stays in the grid to be corrected.
        if (!dynamic_cast<const TCodigoRechazado*>(&e))
            platform::logWarning(QStringLiteral("CodigosDeBarras"), e.message());
    }
    trasEnter();
}

void TFrmCodigosDeBarraExtras::trasEnter() {
    const QString fallo = std::exchange(fallo_, QString());
    if (!DBGrid1->HayFila()) {
        DBGrid1->Agregar();
        return;
    }
    const int fila = DBGrid1->currentIndex().row();
    TModeloCatalogo* m = DBGrid1->modelo();
    // An empty row waits for its code: Enter neither stores it nor opens another.
    if (m->Nueva(fila) && !m->Tocada(fila))
        return;
    if (m->EnEdicion(fila)) {
        if (!fallo.isEmpty())
            platform::ui::dialogs().message(fallo, rechazado_ ? platform::ui::Icon::Warning
                                                              : platform::ui::Icon::Error);
        return;
    }
    DBGrid1->Agregar();
}

bool TFrmCodigosDeBarraExtras::eventFilter(QObject* o, QEvent* ev) {
    // Only keys typed on the grid itself: while a cell is being typed its editor has the focus, and
    // the Enter it passes on is the grid's own business (the cell is committed after it).
    if (o != DBGrid1 || ev->type() != QEvent::KeyPress || !DBGrid1->hasFocus())
        return QDialog::eventFilter(o, ev);
    switch (static_cast<QKeyEvent*>(ev)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PostearYAgregar();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        BtnBorrarClick();
        return true;
    default:
        return false;
    }
}
