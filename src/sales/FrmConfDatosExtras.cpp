/*
 * Edits the definition of the extra fields: their names, how many are shown and whether every sale
 * asks for them. The constructor builds one name box per possible field, and each showing reads
 * the stored definition into the controls through FormActivate. The spin box only hides or reveals
 * boxes, so their texts stay in place. Aceptar copies the controls back into definicion_ and saves
 * it.
 */
#include "sales/FrmConfDatosExtras.h"

#include "platform/core/Log.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QPointer<TFrmConfDatosExtras> FrmConfDatosExtras;

TFrmConfDatosExtras::TFrmConfDatosExtras(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmConfDatosExtras"));
    setWindowTitle(QStringLiteral("Configuración Datos Extras"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QFormLayout;
    SpCantidad = new QSpinBox(this);
    SpCantidad->setObjectName(QStringLiteral("SpCantidad"));
    SpCantidad->setRange(1, TDefinicionDatosExtras::kMaxCampos);
    arriba->addRow(QStringLiteral("Cantidad de datos a mostrar:"), SpCantidad);
    ChkMostrarSiempre = new QCheckBox(QStringLiteral("Pedir en todas las ventas"), this);
    ChkMostrarSiempre->setObjectName(QStringLiteral("ChkMostrarSiempre"));
    arriba->addRow(ChkMostrarSiempre);
    raiz->addLayout(arriba);
    // The names in two columns: one under another, twenty-five of them took the screen's height.
    auto* columnas = new QHBoxLayout;
    // The loop variable is a reference to the pointer, so each new layout lands in nombres_; with
    // a plain copy columnaDe would return null.
    for (QFormLayout*& columna : nombres_) {
        columna = new QFormLayout;
        columnas->addLayout(columna, 1);
    }
    for (int i = 1; i <= TDefinicionDatosExtras::kMaxCampos; ++i) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("Campo%1").arg(i));
        c->setMaxLength(255);
        columnaDe(i - 1)->addRow(QStringLiteral("Dato %1:").arg(i), c);
        Campos << c;
    }
    raiz->addLayout(columnas);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    raiz->addWidget(BtnAceptar, 0, Qt::AlignRight);
    connect(SpCantidad, &QSpinBox::valueChanged, this, [this](int n) { SpCantidadChange(n); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    AgregarBotonCerrar(this);
}

// Takes an index from 0. An odd count gives the extra field to the first column: with 25 fields,
// (25 + 1) / 2 = 13, so 0 to 12 go left and 13 to 24 right.
QFormLayout* TFrmConfDatosExtras::columnaDe(int indice) const {
    return nombres_[indice < (TDefinicionDatosExtras::kMaxCampos + 1) / 2 ? 0 : 1];
}

void TFrmConfDatosExtras::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmConfDatosExtras::FormActivate() {
    definicion_ = LeerDefinicionDatosExtras(principal_);
    for (int i = 0; i < Campos.size(); ++i)
        Campos[i]->setText(definicion_.Campos.value(i));
    ChkMostrarSiempre->setChecked(definicion_.MostrarSiempre);
    SpCantidad->setValue(definicion_.CantidadAMostrar);
    // setValue emits valueChanged only when the number differs, so this direct call sets the rows
    // when the stored count equals the one already in the box.
    SpCantidadChange(SpCantidad->value());
}

// Hides whole rows, label included. With cantidad 3, indices 0, 1 and 2 stay visible.
void TFrmConfDatosExtras::SpCantidadChange(int cantidad) {
    for (int i = 0; i < Campos.size(); ++i)
        columnaDe(i)->setRowVisible(Campos[i], i == 0 || i < cantidad);
    adjustSize();
}

void TFrmConfDatosExtras::BtnAceptarClick() {
    definicion_.CantidadAMostrar = SpCantidad->value();
    definicion_.MostrarSiempre = ChkMostrarSiempre->isChecked();
    // Hidden boxes are stored too, so lowering the count does not erase the names beyond it.
    for (int i = 0; i < Campos.size(); ++i)
        definicion_.Campos[i] = Campos[i]->text();
    try {
        GuardarDefinicionDatosExtras(principal_, definicion_);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("ConfDatosExtras"), QString::fromUtf8(e.what()));
    }
    accept();
}
