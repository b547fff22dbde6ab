#include "products/FrmHistorialInvFisicos.h"

#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "products/InventarioFisico.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmHistorialInvFisicos> FrmHistorialInvFisicos;

namespace {

// The count's date as the shop reads it; both engines' spellings of a date-time are accepted.
class TModeloSaldosInvFis : public TModeloFilas {
public:
    using TModeloFilas::TModeloFilas;
    static constexpr int kColumnaFecha = 1;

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

TFrmHistorialInvFisicos::TFrmHistorialInvFisicos(TContexto& p, QWidget* parent)
    : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmHistorialInvFisicos"));
    setWindowTitle(QStringLiteral("Historial Inventarios Físicos"));
    setMinimumSize(760, 520);
    auto* lay = new QVBoxLayout(this);
    using F = TModeloFilas::Formato;
    QSaldos = new TModeloSaldosInvFis(
        {{QStringLiteral("Id")}, {QStringLiteral("Fecha")}, {QStringLiteral("Total"), {}, F::Moneda}}, this);
    QLineas = new TModeloFilas({{QStringLiteral("Codigo")},
                                {QStringLiteral("CBarras")},
                                {QStringLiteral("CProveedor")},
                                {QStringLiteral("Nombre")},
                                {QStringLiteral("Cantidad")},
                                {QStringLiteral("Existencia")},
                                {QStringLiteral("Diferencia")},
                                {QStringLiteral("Costo"), {}, F::Moneda},
                                {QStringLiteral("Total"), {}, F::Moneda}},
                               this);
    lay->addWidget(new QLabel(QStringLiteral("Seleccionar Venta:"), this));
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QSaldos);
    DBGrid1->setColumnWidth(TModeloSaldosInvFis::kColumnaFecha, 130);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(new QLabel(QStringLiteral("Seleccionar Producto:"), this));
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", QLineas);
    DBGrid2->setColumnWidth(3, 200);
    lay->addWidget(DBGrid2, 2);
    auto* botones = new QHBoxLayout;
    BtnReimprimir = BotonSinDefecto("BtnReimprimir", QStringLiteral("&Reimprimir"), this);
    botones->addWidget(BtnReimprimir);
    botones->addStretch();
    lay->addLayout(botones);
    AgregarBotonCerrar(this);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialInvFisicos::Reimprimir);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmHistorialInvFisicos::listarLineas);
}

int TFrmHistorialInvFisicos::Mostrar(QWidget* padre) {
    adjustPosition(padre ? padre : parentWidget());
    return exec();
}

void TFrmHistorialInvFisicos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmHistorialInvFisicos::FormActivate() {
    QLineas->Vaciar();
    ConMensajeDeError([this] { QSaldos->Cargar(principal.cnn, ConsultaInventariosFisicos()); });
    if (QSaldos->rowCount() > 0)
        DBGrid1->setCurrentIndex(QSaldos->index(0, 0));
    DBGrid1->setFocus();
}

int TFrmHistorialInvFisicos::SaldoActual() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila < 0 ? 0 : QSaldos->valor(fila, QStringLiteral("Id")).toInt();
}

void TFrmHistorialInvFisicos::listarLineas() {
    QLineas->Vaciar();
    const int saldo = SaldoActual();
    if (saldo <= 0)
        return;
    ConMensajeDeError([this, saldo] {
        QLineas->Cargar(principal.cnn, ConsultaLineasInvFisico(), {{QStringLiteral("saldo"), saldo}});
    });
}

void TFrmHistorialInvFisicos::Reimprimir() {
    const int saldo = SaldoActual();
    if (saldo <= 0)
        return;
    try {
        ConMensajeDeError([this, saldo] { ImprimirComprobanteInvFisico(principal, saldo); });
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
