#include "products/FrmHistCostos.h"

#include "products/HistorialCostos.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmHistCostos> FrmHistCostos;

namespace {

// The purchase date as the shop reads it; both engines' spellings of a date-time are accepted.
class TModeloHistCostos : public TModeloFilas {
public:
    using TModeloFilas::TModeloFilas;
    static constexpr int kColumnaFecha = 2;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.column() != kColumnaFecha)
            return TModeloFilas::data(index, role);
        const QVariant v = valor(index.row(), QStringLiteral("Fecha"));
        const QDateTime f = v.typeId() == QMetaType::QString
                                ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                : v.toDateTime();
        return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    }
};

} // namespace

TFrmHistCostos::TFrmHistCostos(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmHistCostos"));
    setWindowTitle(QStringLiteral("Historial de Costos"));
    setFixedSize(560, 340);
    auto* lay = new QVBoxLayout(this);
    QHistCostos = new TModeloHistCostos({{QStringLiteral("Compra")},
                                         {QStringLiteral("Costo"), {}, TModeloFilas::Formato::Moneda},
                                         {QStringLiteral("Fecha")},
                                         {QStringLiteral("NomProveedor"), QStringLiteral("Proveedor")}},
                                        this);
    DBGrid7 = RejillaDeFilas(this, "DBGrid7", QHistCostos);
    DBGrid7->horizontalHeader()->setStretchLastSection(true);
    DBGrid7->setColumnWidth(TModeloHistCostos::kColumnaFecha, 130);
    lay->addWidget(DBGrid7, 1);
    AgregarBotonCerrar(this);
}

int TFrmHistCostos::Mostrar() {
    adjustPosition(Padre ? Padre.data() : parentWidget());
    return exec();
}

void TFrmHistCostos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmHistCostos::FormActivate() {
    QHistCostos->Vaciar();
    const qint64 prod = ProductoDePadre ? ProductoDePadre() : 0;
    if (prod > 0)
        ConMensajeDeError([this, prod] { THistorialCostos::Cargar(principal.cnn, prod, *QHistCostos); });
    if (QHistCostos->rowCount() > 0)
        DBGrid7->setCurrentIndex(QHistCostos->index(0, 0));
    DBGrid7->setFocus();
}
