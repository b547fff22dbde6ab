#include "sales/FrmDescuentos.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmDescuentos> FrmDescuentos;

TFrmDescuentos::TFrmDescuentos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmDescuentos"));
    setWindowTitle(QStringLiteral("Descuentos"));
    setMinimumSize(300, 320);
    LstDescuentos = new QListWidget(this);
    LstDescuentos->setObjectName(QStringLiteral("LstDescuentos"));
    ChkProducto = new QCheckBox(QStringLiteral("Aplicar a producto seleccionado únicamente"), this);
    ChkProducto->setObjectName(QStringLiteral("ChkProducto"));
    BtnAplicar = new QPushButton(QStringLiteral("Aplicar Descuento"), this);
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    BtnAplicar->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(LstDescuentos);
    lay->addWidget(ChkProducto);
    lay->addWidget(BtnAplicar);
    connect(LstDescuentos, &QListWidget::itemActivated, this, [this] { BtnAplicarClick(); });
    connect(BtnAplicar, &QPushButton::clicked, this, [this] { BtnAplicarClick(); });
}

void TFrmDescuentos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmDescuentos::FormActivate() {
    ChkProducto->setVisible(Ventana == 1);
    LstDescuentos->clear();
    IndiceDescuentos.clear();
    LstDescuentos->addItem(QStringLiteral("Ninguno"));
    IndiceDescuentos.push_back(99999);
    try {
        for (const QSqlRecord& r : platform::db::rows(
                 principal_.cnn,
                 QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Descuentos ORDER BY Nombre"))) {
            LstDescuentos->addItem(platform::db::text(r.value(1)));
            IndiceDescuentos.push_back(r.value(0).toInt());
        }
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    LstDescuentos->setCurrentRow(-1);
    LstDescuentos->setFocus();
}

void TFrmDescuentos::BtnAplicarClick() {
    const int fila = LstDescuentos->currentRow();
    if (fila < 0 || fila >= static_cast<int>(IndiceDescuentos.size()))
        return;
    const int id = IndiceDescuentos[static_cast<size_t>(fila)];
    const bool solo = Ventana == 1 && ChkProducto->isChecked();
    accept();
    if (Aplicar)
        Aplicar(id, solo);
}
