/*
 * Lists the finance movements under a filter and a sort order, and opens the editor to add or
 * change one. Filtrado() turns the filter controls into a TFiltroFinanzas and abrir() loads the
 * grid from it, remembering the order in orden_. Filter changes go through Filtro(), sorting calls
 * abrir() with its own order, and saves or deletions repeat the last one. The report reads the
 * same Filtrado() and orden_, so it follows the grid's filter and order.
 */
#include "finance/FrmEgresos.h"

#include "finance/FiltroFinanzas.h"
#include "finance/FrmModMovimientos.h"
#include "finance/ListaFinanzas.h"
#include "finance/MovimientosFinanzas.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

QPointer<TFrmEgresos> FrmEgresos;

namespace {

// Newest first: the order at opening and after each filter change.
const QString kRecientes = QStringLiteral(" ORDER BY a.Fecha DESC");

} // namespace

TFrmEgresos::TFrmEgresos(TContexto& p, QAction* categorias) : TFrmModulo(p), AcCategorias(categorias) {
    setObjectName(QStringLiteral("FrmEgresos"));
    setWindowTitle(QStringLiteral("Egresos y Otros Ingresos"));
    setMinimumSize(960, 520);

    const TAccionesLista acciones = CrearAccionesLista(
        this, [this] { AcAgregarExecute(); }, [this] { AcModificarExecute(); },
        [this] { AcBorrarExecute(); });
    AcAgregar = acciones.AcAgregar;
    AcModificar = acciones.AcModificar;
    AcBorrar = acciones.AcBorrar;
    PanelLateral = acciones.panel;
    // The report's data function reads the filter and the order when it runs, not now; the filter
    // controls it needs are created further down.
    const TAccionesReporte reporte = CrearAccionesReporte(
        this, p, acciones.barra, QStringLiteral("Egresos"),
        [this] { return TMovimientosFinanzas::DatosEgresos(principal, Filtrado(), orden_); },
        AcCategorias ? QList<QAction*>{AcCategorias} : QList<QAction*>{});
    AcImprimir = reporte.AcImprimir;
    AcModificarReporte = reporte.AcModificarReporte;
    PanelDerecho = reporte.panel;

    QMovimientos = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("Titulo"), QStringLiteral("Título")},
         {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
         {QStringLiteral("Categoria"), QStringLiteral("Categoría")},
         {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
         {QStringLiteral("Tipo"), QStringLiteral("Tipo")}},
        {QStringLiteral("Fecha")}, this);
    QMovimientos->Color = ColorPorTipo;
    DBGrid2 = new TRejillaFinanzas(QMovimientos, PanelLateral, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The description gives way to the title, the date, the category and the amount.
    RepartirAncho(DBGrid2, 5, {0});
    DBGrid2->AlOrdenar = [this](const QString& campo, bool descendente) {
        abrir(TMovimientosFinanzas::Orden(campo, descendente));
    };
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TFrmEgresos::AcModificarExecute);

    filtro = new TFiltroPanel(this);
    if (auto* etiqueta = qobject_cast<QLabel*>(filtro->descripcion->labelForField(filtro->TxtDescripcion)))
        etiqueta->setText(QStringLiteral("Descripción:"));
    TxtTitulo = new QLineEdit(filtro);
    TxtTitulo->setObjectName(QStringLiteral("TxtTitulo"));
    auto* titulo = new QFormLayout;
    titulo->addRow(QStringLiteral("Título:"), TxtTitulo);
    filtro->extra->addLayout(titulo);
    CmbCategorias = new QListWidget(filtro);
    CmbCategorias->setObjectName(QStringLiteral("CmbCategorias"));
    // The list is filled and unticked before itemChanged is connected. setCheckState can emit that
    // signal, and Filtro() run from it would read Chktodascate before it is assigned.
    LlenaLista(CmbCategorias, TMovimientosFinanzas::Categorias(p));
    for (int i = 0; i < CmbCategorias->count(); ++i) {
        QListWidgetItem* item = CmbCategorias->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Chktodascate = filtro->AgregarTodas(CmbCategorias);
    connect(TxtTitulo, &QLineEdit::textChanged, this, &TFrmEgresos::Filtro);
    connect(CmbCategorias, &QListWidget::itemChanged, this, &TFrmEgresos::Filtro);
    connect(filtro, &TFiltroPanel::Cambio, this, &TFrmEgresos::Filtro);

    DisponerLista(this, acciones, DBGrid2, {filtro, PanelDerecho});

    Filtro();
    Mostrar(true);
}

// A filter change drops the order chosen in the grid: after sorting by Cantidad, one letter typed
// in TxtTitulo brings back newest first.
void TFrmEgresos::Filtro() {
    abrir(kRecientes);
}

TFiltroFinanzas TFrmEgresos::Filtrado() const {
    TFiltroFinanzas f;
    f.Id = filtro->Id();
    f.Titulo = TxtTitulo->text();
    // Without conFechas() the date boxes are not read, and Del and Al keep their defaults.
    if (filtro->conFechas()) {
        f.Del = filtro->Fecha1->date();
        f.Al = filtro->Fecha2->date();
    }
    // With "all" unticked the ticked Ids are assigned even when there are none, which sets an
    // empty list; ticking the items with Ids 3 and 7 gives those two, in list order. With "all"
    // ticked, Categorias keeps its default.
    if (!Chktodascate->isChecked()) {
        QList<int> marcadas;
        for (int i = 0; i < CmbCategorias->count(); ++i)
            if (CmbCategorias->item(i)->checkState() == Qt::Checked)
                marcadas << static_cast<int>(IdElemento(CmbCategorias->item(i)));
        f.Categorias = marcadas;
    }
    f.De = filtro->De();
    f.A = filtro->A();
    f.Descripcion = filtro->TxtDescripcion->text();
    f.Tipo = filtro->Tipo();
    return f;
}

// The right to change report formats is looked up again on each call.
void TFrmEgresos::FormActivate() {
    AcModificarReporte->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

void TFrmEgresos::abrir(const QString& orden) {
    // Stored before the load, so the next reload and the report use this order even if the load
    // fails. Callers that pass orden_ itself merely assign it to itself.
    orden_ = orden;
    const TFiltroFinanzas f = Filtrado();
    Intentar([&] { QMovimientos->Cargar([&] { return TMovimientosFinanzas::Filas(principal, f, orden); }); });
}

void TFrmEgresos::AcAgregarExecute() {
    if (!FrmModMovimientos)
        return;
    FrmModMovimientos->Padre2 = [this] { abrir(orden_); };
    FrmModMovimientos->Nuevo();
    FrmModMovimientos->exec();
}

void TFrmEgresos::AcModificarExecute() {
    if (!FrmModMovimientos || DBGrid2->IdActual() <= 0)
        return;
    FrmModMovimientos->Padre2 = [this] { abrir(orden_); };
    if (FrmModMovimientos->Modificar(DBGrid2->IdActual()))
        FrmModMovimientos->exec();
}

void TFrmEgresos::AcBorrarExecute() {
    const qint64 id = DBGrid2->IdActual();
    if (id <= 0)
        return;
    if (platform::ui::dialogs().ask(QStringLiteral("¿En verdad quieres eliminar el movimiento?")))
        Intentar([&] { TMovimientosFinanzas::Borrar(principal, id); });
    // Runs after a declined question too; the reload then only refreshes the list.
    abrir(orden_);
}

// Switches off the pane's button, found by name, rather than hiding the pane directly, which would
// leave the button checked.
void TFrmEgresos::CerrarHerramientas() {
    if (auto* boton = PanelDerecho->findChild<QToolButton*>(QStringLiteral("BtnPanelDerecho")))
        boton->setChecked(false);
}
