/*
 * Shows bank account movements in a grid and ties filtering, sorting, reporting and editing to it.
 * Each load goes through abrir, which reads the filter controls with Filtrado, remembers the ORDER
 * BY clause in orden_ and fills QBancos. The report uses the same filter and clause, so it matches
 * the list. Adding and changing are handed to the FrmAddBancos dialog, which calls back into
 * abrir.
 */
#include "finance/FrmMovCuentas.h"
#include <QLineEdit>

#include "finance/Bancos.h"
#include "finance/FiltroFinanzas.h"
#include "finance/FrmAddBancos.h"
#include "finance/ListaFinanzas.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

QPointer<TFrmMovCuentas> FrmMovCuentas;

TFrmMovCuentas::TFrmMovCuentas(TContexto& p, QAction* cuentas) : TFrmModulo(p), AcCuentas(cuentas) {
    setObjectName(QStringLiteral("FrmMovCuentas"));
    setWindowTitle(QStringLiteral("Movimientos en Cuentas"));
    setMinimumSize(900, 500);

    const TAccionesLista acciones = CrearAccionesLista(
        this, [this] { AcAgregarExecute(); }, [this] { AcModificarExecute(); },
        [this] { AcBorrarExecute(); });
    AcAgregar = acciones.AcAgregar;
    AcModificar = acciones.AcModificar;
    AcBorrar = acciones.AcBorrar;
    PanelLateral = acciones.panel;
    // The lambda reads the filter controls and orden_ when it is called, not when the window is
    // built, so the report follows the current filter and sorting.
    const TAccionesReporte reporte = CrearAccionesReporte(
        this, p, acciones.barra, QStringLiteral("MovCuentas"),
        [this] { return TBancos::DatosMovCuentas(principal, Filtrado(), orden_); },
        AcCuentas ? QList<QAction*>{AcCuentas} : QList<QAction*>{});
    AcImprimir = reporte.AcImprimir;
    AcModificarReporte = reporte.AcModificarReporte;
    PanelDerecho = reporte.panel;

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
    // TBancos::Orden turns the clicked column into the clause, and going through abrir makes later
    // refreshes and the report keep that sorting.
    DBGrid1->AlOrdenar = [this](const QString& campo, bool descendente) {
        abrir(TBancos::Orden(campo, descendente));
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmMovCuentas::AcModificarExecute);

    filtro = new TFiltroPanel(this);
    CmbCategorias = new QComboBox(filtro);
    CmbCategorias->setObjectName(QStringLiteral("CmbCategorias"));
    for (const TCuentaBanco& c : TBancos::Cuentas(p))
        CmbCategorias->addItem(c.Cuenta + u' ' + c.Banco, c.Id);
    Chktodascate = filtro->AgregarTodas(CmbCategorias);
    // Connected only after the combo is filled and Chktodascate is assigned. Adding the first item
    // can change the index, and Filtro would then use a pointer that is not set yet.
    connect(CmbCategorias, &QComboBox::currentIndexChanged, this, &TFrmMovCuentas::Filtro);
    connect(filtro, &TFiltroPanel::Cambio, this, &TFrmMovCuentas::Filtro);

    DisponerLista(this, acciones, DBGrid1, {filtro, PanelDerecho});

    Filtro();
    Mostrar(true);
}

// A filter change also goes back to newest first, dropping any column sorting; refreshes that
// should keep it call abrir(orden_) instead.
void TFrmMovCuentas::Filtro() {
    abrir(QStringLiteral(" ORDER BY a.Fecha DESC"));
}

// Dates are copied only when the panel has them in use, and the account only when the "all
// accounts" box is unchecked. Otherwise those fields keep their defaults.
TFiltroBancos TFrmMovCuentas::Filtrado() const {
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
    return f;
}

// The clause is stored before loading, so it stays in force for the next refresh even if this load
// fails. Callers may pass orden_ itself; the assignment then changes nothing.
void TFrmMovCuentas::abrir(const QString& orden) {
    orden_ = orden;
    const TFiltroBancos f = Filtrado();
    Intentar([&] { QBancos->Cargar([&] { return TBancos::Filas(principal, f, orden); }); });
}

void TFrmMovCuentas::FormActivate() {
    AcModificarReporte->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
    AcCuentas->setEnabled(principal.Activado(ModCatalogoDeCuentas));
    abrir(orden_);
}

void TFrmMovCuentas::AcAgregarExecute() {
    if (!FrmAddBancos)
        return;
    // Set on each use, just before opening, so that the dialog refreshes this list with its
    // current sorting.
    FrmAddBancos->padre = [this] { abrir(orden_); };
    FrmAddBancos->Nuevo();
    FrmAddBancos->exec();
}

void TFrmMovCuentas::AcModificarExecute() {
    if (!FrmAddBancos || DBGrid1->IdActual() <= 0)
        return;
    // An empty account name in the row means that the movement's account no longer exists, so the
    // dialog would have no account to show for it.
    if (platform::db::text(DBGrid1->Valor(QStringLiteral("Cuenta"))).isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("No se puede modificar un movimiento de una cuenta que ya no existe gracias"));
        return;
    }
    FrmAddBancos->padre = [this] { abrir(orden_); };
    // Opens the dialog only if the movement could be loaded; the row may have been deleted since
    // the list was read.
    if (FrmAddBancos->Modificar(DBGrid1->IdActual()))
        FrmAddBancos->exec();
}

void TFrmMovCuentas::AcBorrarExecute() {
    // Taken before the question is asked, so the movement deleted is the one that was selected
    // when the command started.
    const qint64 id = DBGrid1->IdActual();
    if (id <= 0)
        return;
    if (platform::ui::dialogs().ask(QStringLiteral("¿En verdad quieres eliminar el movimiento?")))
        Intentar([&] { TBancos::BorrarMovimiento(principal, id); });
    // Runs whether the user agreed, declined or the deletion failed, so the grid shows what is
    // stored now.
    abrir(orden_);
}
