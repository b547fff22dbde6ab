#include "finance/FrmMovCuentas.h"

#include "finance/Bancos.h"
#include "finance/FiltroFinanzas.h"
#include "finance/FrmAddBancos.h"
#include "finance/ListaFinanzas.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TFrmMovCuentas> FrmMovCuentas;

TFrmMovCuentas::TFrmMovCuentas(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmMovCuentas"));
    setWindowTitle(QStringLiteral("Movimientos en Cuentas"));
    setMinimumSize(900, 500);

    const TAccionesLista acciones = CrearAccionesLista(
        this, [this] { AcAgregarExecute(); }, [this] { AcModificarExecute(); },
        [this] { AcBorrarExecute(); });
    QToolBar* barra = acciones.barra;
    AcAgregar = acciones.AcAgregar;
    AcModificar = acciones.AcModificar;
    AcBorrar = acciones.AcBorrar;
    PanelLateral = acciones.panel;

    QBancos = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
         {QStringLiteral("Cuenta"), QStringLiteral("Cuenta")},
         {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("Concepto"), QStringLiteral("Concepto")}},
        {QStringLiteral("Fecha")}, this);
    QBancos->Color = ColorPorTipo;
    DBGrid1 = new TRejillaFinanzas(QBancos, PanelLateral, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AlOrdenar = [this](const QString& campo, bool descendente) {
        abrir(TBancos::Orden(campo, descendente));
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmMovCuentas::AcModificarExecute);

    filtro = new TFiltroPanel(this);
    Chktodascate = new QCheckBox(QStringLiteral("Todas"), filtro);
    Chktodascate->setObjectName(QStringLiteral("Chktodascate"));
    Chktodascate->setChecked(true);
    CmbCategorias = new QComboBox(filtro);
    CmbCategorias->setObjectName(QStringLiteral("CmbCategorias"));
    CmbCategorias->setEnabled(false);
    filtro->extra->addWidget(Chktodascate);
    filtro->extra->addWidget(CmbCategorias);
    for (const QSqlRecord& c : platform::db::rows(
             p.cnn, QStringLiteral("SELECT Id, Cuenta, Banco FROM Tbl_App_CuentasBancos ORDER BY "
                                   "Banco, Cuenta")))
        CmbCategorias->addItem(platform::db::text(c.value(1)) + u' ' + platform::db::text(c.value(2)),
                               c.value(0));
    connect(Chktodascate, &QCheckBox::toggled, this, [this](bool todas) {
        CmbCategorias->setEnabled(!todas);
        Filtro();
    });
    connect(CmbCategorias, &QComboBox::currentIndexChanged, this, &TFrmMovCuentas::Filtro);
    connect(filtro, &TFiltroPanel::Cambio, this, &TFrmMovCuentas::Filtro);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(PanelLateral);
    cuerpo->addWidget(DBGrid1, 1);
    cuerpo->addWidget(filtro);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(barra);
    lay->addLayout(cuerpo, 1);

    Filtro();
    Mostrar(true);
}

void TFrmMovCuentas::Filtro() {
    abrir(QStringLiteral(" ORDER BY a.Fecha DESC"));
}

void TFrmMovCuentas::abrir(const QString& orden) {
    orden_ = orden;
    TFiltroBancos f;
    f.Id = filtro->Id();
    if (filtro->conFechas()) {
        f.Del = filtro->Fecha1->date();
        f.Al = filtro->Fecha2->date();
    }
    if (!Chktodascate->isChecked())
        f.Cuenta = CmbCategorias->currentData().toInt();
    f.De = filtro->De();
    f.A = filtro->A();
    f.Concepto = filtro->TxtDescripcion->text();
    f.Tipo = filtro->Tipo();
    Intentar([&] { QBancos->Cargar(principal.cnn, TBancos::Consulta(f) + orden, TBancos::Parametros(f)); });
}

void TFrmMovCuentas::FormActivate() {
    abrir(orden_);
}

void TFrmMovCuentas::AcAgregarExecute() {
    if (!FrmAddBancos)
        return;
    FrmAddBancos->padre = [this] { abrir(orden_); };
    FrmAddBancos->Nuevo();
    FrmAddBancos->exec();
}

void TFrmMovCuentas::AcModificarExecute() {
    if (!FrmAddBancos || DBGrid1->IdActual() <= 0)
        return;
    if (platform::db::text(DBGrid1->Valor(QStringLiteral("Cuenta"))).isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("No se puede modificar un movimiento de una cuenta que ya no existe gracias"));
        return;
    }
    FrmAddBancos->padre = [this] { abrir(orden_); };
    if (FrmAddBancos->Modificar(DBGrid1->IdActual()))
        FrmAddBancos->exec();
}

void TFrmMovCuentas::AcBorrarExecute() {
    const qint64 id = DBGrid1->IdActual();
    if (id <= 0)
        return;
    if (platform::ui::dialogs().ask(QStringLiteral("¿En verdad quieres eliminar el movimiento?")))
        Intentar([&] { TBancos::BorrarMovimiento(principal.cnn, id); });
    abrir(orden_);
}
