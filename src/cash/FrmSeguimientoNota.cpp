/*
 * Shows one sale note's payments in a grid under four labels, and previews them as the
 * "SeguimientoNota" report or opens its template for editing. Cargar sets the note for everything
 * else: it keeps the number in documento_ and writes the labels, and datos() later builds the
 * report from both. It therefore has to run before printing; until then documento_ is 0 and the
 * labels are empty.
 */
#include "cash/FrmSeguimientoNota.h"

#include "cash/Credito.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::report::Dataset;

TFrmSeguimientoNota::TFrmSeguimientoNota(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmSeguimientoNota"));
    setWindowTitle(QStringLiteral("Seguimiento a Nota"));
    setMinimumSize(620, 360);
    using C = TModeloFilas::Columna;
    using F = TModeloFilas::Formato;
    DsSeguimientoNota = new TModeloFilas(
        {C{QStringLiteral("Fecha")}, C{QStringLiteral("Pago"), {}, F::Moneda},
         C{QStringLiteral("NomUsuario"), QStringLiteral("Usuario")},
         C{QStringLiteral("Efectivo"), {}, F::Moneda}, C{QStringLiteral("Tarjeta"), {}, F::Moneda},
         C{QStringLiteral("Cheque"), {}, F::Moneda}},
        this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", DsSeguimientoNota);
    const auto etiqueta = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText); // a customer's name, as typed
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    LblNota = etiqueta("LblNota");
    LblCliente = etiqueta("LblCliente");
    LblTotal = etiqueta("LblTotal");
    LblSaldo = etiqueta("LblSaldo");
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnModificar = new QPushButton(QStringLiteral("Modificar Reporte"), this);
    BtnModificar->setObjectName(QStringLiteral("BtnModificar"));
    auto* datosNota = new QGridLayout;
    datosNota->addWidget(LblNota, 0, 0);
    datosNota->addWidget(LblCliente, 0, 1);
    datosNota->addWidget(LblTotal, 1, 0);
    datosNota->addWidget(LblSaldo, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnImprimir);
    botones->addWidget(BtnModificar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(datosNota);
    lay->addWidget(DBGrid1);
    lay->addLayout(botones);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // Opens the same template that BtnImprimirClick previews, filled with the same data, so the
    // user edits the report with the note on screen.
    connect(BtnModificar, &QPushButton::clicked, this, [this] {
        TFrmDisenador disenador(principal_,
                                TImpresion(principal_).RutaPlantilla(QStringLiteral("SeguimientoNota")),
                                datos(), this);
        disenador.exec();
    });
    FormActivate();
    AgregarBotonCerrar(this);
}

void TFrmSeguimientoNota::FormActivate() {
    // Only editing the template depends on a right; printing does not.
    BtnModificar->setEnabled(principal_.Activado(ModModificarFormatosDeReportes));
}

// The total and balance are shown as the caller gives them and are not worked out from the
// payments. For documento 125 the first label reads "Nota: 125".
void TFrmSeguimientoNota::Cargar(int documento, const QString& cliente, double total, double saldo) {
    // Kept because datos() queries the payments again by this number when the report is built.
    documento_ = documento;
    LblNota->setText(QStringLiteral("Nota: %1").arg(documento));
    LblCliente->setText(QStringLiteral("Cliente: ") + cliente);
    LblTotal->setText(QStringLiteral("Total: ") + TextoMoneda(total));
    LblSaldo->setText(QStringLiteral("Saldo: ") + TextoMoneda(saldo));
    try {
        DsSeguimientoNota->Cargar([&] { return TCredito(principal_).Seguimiento(documento); });
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Builds the report from a new read of the payments, not from the grid's rows, so a payment
// recorded since Cargar is included. The labels are not refreshed and keep the amounts Cargar was
// given.
platform::report::ReportData TFrmSeguimientoNota::datos() const {
    platform::report::ReportData d;
    QList<QVariantMap> filas;
    for (const QSqlRecord& r : TCredito(principal_).Seguimiento(documento_)) {
        QVariantMap m;
        // Every field of the record is passed on under its own name, so the template can also use
        // fields the grid has no column for.
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), r.value(i));
        filas << m;
    }
    // The template finds the data by these names, so renaming one here means changing the template
    // as well.
    d.setDataset(QStringLiteral("DsSeguimientoNota"), Dataset::fromRecords(filas));
    // The variables take the whole label text, caption included, as in "Nota: 125". A template
    // that adds its own caption would print it twice.
    d.setVariable(QStringLiteral("nota"), LblNota->text());
    d.setVariable(QStringLiteral("cliente"), LblCliente->text());
    d.setVariable(QStringLiteral("total"), LblTotal->text());
    d.setVariable(QStringLiteral("saldo"), LblSaldo->text());
    return d;
}

void TFrmSeguimientoNota::BtnImprimirClick() {
    try {
        TImpresion(principal_).Previsualizar(QStringLiteral("SeguimientoNota"), datos());
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
