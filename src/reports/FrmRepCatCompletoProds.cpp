/*
 * Offers the product list in two formats that share one query and one order. The visual format
 * hands the rows to a report template, while the scale format turns them into text lines and saves
 * them to a file the user picks. Preparar chooses between the two by the format button, and
 * EscribeAlPreparar gives its answer from that same button.
 */
#include "reports/FrmRepCatCompletoProds.h"

#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"
#include "shell/FraReportePers.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepCatCompletoProds::Descripcion() {
    return {QStringLiteral("Reporte de Productos para Exportación"),
            QStringLiteral("Reporte de Catálogo de Productos para Exportación"),
            QStringLiteral("Configuración Reporte de Catálogo para Exportación"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QString(), QStringLiteral("CatCompletoProds")}}};
}

TFrmRepCatCompletoProds::TFrmRepCatCompletoProds(TContexto& ctx) : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    RbId = Nombrado<QRadioButton>("RbId", SVParametros, QStringLiteral("Id"));
    RbNombre = Nombrado<QRadioButton>("RbNombre", SVParametros, QStringLiteral("Nombre"));
    RadioButton1 = Nombrado<QRadioButton>("RadioButton1", SVParametros, QStringLiteral("Familia"));
    RbId->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Ordenar por"), {RbId, RbNombre, RadioButton1}, SVParametros));
    RbVisual = Nombrado<QRadioButton>("RbVisual", SVParametros, QStringLiteral("Reporte Visual"));
    RadioButton3 =
        Nombrado<QRadioButton>("RadioButton3", SVParametros, QStringLiteral("Texto para básculas"));
    RbVisual->setChecked(true);
    Parametros->addWidget(GrupoParametros(QStringLiteral("Formato"), {RbVisual, RadioButton3}, SVParametros));

    // The progress bar sits under the preview.
    auto* derecha = new QWidget(this);
    // The preview leaves the window's layout so that a container holding it and the bar can take
    // its place. The delete frees only the layout item; the preview widget lives on and is added
    // to the container below.
    delete layout()->replaceWidget(FraReportePers1, derecha); // the old item is handed back to us
    auto* capas = new QVBoxLayout(derecha);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(FraReportePers1, 1);
    ProgressBar1 = Nombrado<QProgressBar>("ProgressBar1", derecha);
    ProgressBar1->hide();
    capas->addWidget(ProgressBar1);
    IniciarSinPeriodo();
}

TOrdenExportacion TFrmRepCatCompletoProds::Orden() const {
    // "Id" is the fallback, so RbId itself is never tested.
    return RbNombre->isChecked()       ? TOrdenExportacion::Nombre
           : RadioButton1->isChecked() ? TOrdenExportacion::Familia
                                       : TOrdenExportacion::Id;
}

bool TFrmRepCatCompletoProds::Preparar(platform::report::Report& reporte) {
    if (RadioButton3->isChecked()) {
        // Returns true below even if the user cancels the save dialog.
        exportarBasculas();
        return true; // no template: the preview keeps what it showed
    }
    reporte.setDataset(QStringLiteral("DSProductos"), ProductosExportacion(principal, Orden()));
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("CatCompletoProds")));
    return true;
}

bool TFrmRepCatCompletoProds::EscribeAlPreparar() const {
    // Read at each call, since the user can change the format between runs.
    return RadioButton3->isChecked();
}

void TFrmRepCatCompletoProds::exportarBasculas() {
    const platform::report::Dataset productos = ProductosExportacion(principal, Orden());
    // One step per product: with 200 rows, a reported count of 200 fills the bar. With no rows the
    // range is 0 to 0, which Qt draws as a busy indicator.
    ProgressBar1->setRange(0, productos.rowCount());
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Hides the bar on every way out of the function, exceptions included. It therefore stays
    // visible while the save dialog is open.
    struct Ocultar {
        QProgressBar* b;
        ~Ocultar() { b->hide(); }
    } ocultar{ProgressBar1};
    // All the lines are made before a path is asked for, so cancelling leaves no partial file.
    const QStringList lineas = LineasBascula(productos, principal.ConfIVA, [this](int hechos) {
        ProgressBar1->setValue(hechos);
        // Repaints the bar; the user's keys and clicks wait until the file is made.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const QString ruta = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar Como"), QStringLiteral("exportacion.txt"), QStringLiteral("TXT (*.txt)"));
    // An empty path means the dialog was cancelled.
    if (!ruta.isEmpty())
        EscribirArchivoBascula(ruta, lineas);
}
