/*
 * Supplies the common frame of the chart windows: a parameter panel with two dates, the actions to
 * draw and configure, and printing or saving a chart as an image. A derived constructor adds its
 * own controls to SVParametros and its charts to Contenido, then calls Iniciar(). Every drawing
 * goes through AcAceptarExecute(), which calls the derived Dibujar() and handles database errors.
 */
#include "reports/FrmGraficaBase.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "reports/FrmReporteConf.h"
#include "shell/Controles.h"

#include <QAction>
#include <QCalendarWidget>
#include <QChartView>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TFrmGraficaBase::TFrmGraficaBase(TContexto& ctx, TDescripcionReporte descripcion, TGraficaPorOmision omision,
                                 QString nombreImagen)
    : TFrmModulo(ctx), desc_(std::move(descripcion)), omision_(omision),
      nombreImagen_(std::move(nombreImagen)) {
    // Taken from desc_ because descripcion has already been moved from.
    setWindowTitle(desc_.Titulo);
    setMinimumSize(1000, 700);
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcActualizar = new QAction(QStringLiteral("Actualizar"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    AcConfiguracion = new QAction(QStringLiteral("Configuración"), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    connect(AcAceptar, &QAction::triggered, this, [this] { AcAceptarExecute(); });
    // Goes through the other action instead of calling the method, so disabling AcAceptar stops
    // both.
    connect(AcActualizar, &QAction::triggered, this, [this] { AcAceptar->trigger(); });
    connect(AcConfiguracion, &QAction::triggered, this, [this] { CrearDialogo()->exec(); });
    SVParametros = new TPanelParametros(AcAceptar, AcActualizar, AcConfiguracion, this);
    Fecha1 = SVParametros->Fecha1;
    Fecha2 = SVParametros->Fecha2;
    // The panel is the first item of this row, so whatever a derived class adds lands to its
    // right.
    Contenido = new QHBoxLayout(this);
    Contenido->setContentsMargins(0, 0, 0, 0);
    Contenido->addWidget(SVParametros);
}

// To be called once the derived class has created everything its Dibujar() uses.
void TFrmGraficaBase::Iniciar() {
    QString v1, v2, v3;
    // Without a settings member or a current user the three values stay empty, and
    // PeriodoGrafica() gets only the present time and omision_ to work with.
    if (desc_.Opcion && principal.UsuarioActual) {
        TUsuarioSettings& s = (*principal.UsuarioActual).*desc_.Opcion;
        v1 = s.ObtenerValor1();
        v2 = s.ObtenerValor2();
        v3 = s.ObtenerValor3();
    }
    const TPeriodo p = PeriodoGrafica(v1, v2, v3, platform::Clock::now(), omision_);
    // The dates must be set before AcAceptarExecute(), as Dibujar() reads them from the calendars.
    // Only the date part of the period is used.
    Fecha1->setSelectedDate(p.Fecha1.date());
    Fecha2->setSelectedDate(p.Fecha2.date());
    Mostrar();
    AcAceptarExecute();
}

void TFrmGraficaBase::AcAceptarExecute() {
    try {
        Dibujar();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(desc_.Titulo, e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Reached after a database error too, once its message has been dismissed.
    SVParametros->Abrir(false);
}

// The dialog deletes itself when closed, so a caller must not use the pointer after exec().
TFrmReporteConf* TFrmGraficaBase::CrearDialogo() {
    auto* d = new TFrmReporteConf(principal, desc_, nullptr, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

// Returns true only if the file was written. An empty file name returns false without a message,
// while a failed write is logged and shown.
bool TFrmGraficaBase::GuardarImagen(QChartView* grafica) {
    const QString archivo = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar como imagen..."), nombreImagen_, QStringLiteral("Bitmaps (*.bmp)"));
    if (archivo.isEmpty())
        return false;
    // grab() renders the view at its present size, so a larger window gives a larger image. No
    // format is passed, so save() picks it from the file name's suffix.
    if (grafica->grab().save(archivo))
        return true;
    platform::logWarning(desc_.Titulo, QStringLiteral("No se pudo escribir ") + archivo);
    platform::ui::dialogs().message(QStringLiteral("No se pudo guardar la imagen en ") + archivo,
                                    platform::ui::Icon::Error);
    return false;
}

void TFrmGraficaBase::Imprimir(QChartView* grafica) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog vista(&impresora, this);
    // The preview asks for the page again whenever it needs it, for instance after a change of
    // orientation, so each call paints everything anew for the printer it receives.
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, [grafica](QPrinter* p) {
        QPainter pintor(p);
        const QPixmap imagen = grafica->grab();
        const QRect area = pintor.viewport();
        // Fits the image to the page without distortion: 800 by 400 on an area of 3000 by 2000
        // becomes 3000 by 1500, placed at the top left.
        const QSize tam = imagen.size().scaled(area.size(), Qt::KeepAspectRatio);
        pintor.drawPixmap(QRect(area.topLeft(), tam), imagen);
    });
    vista.exec();
}

// Returns a box with the buttons above the chart. The layout makes the chart a child of the box,
// so chart and buttons are destroyed together and the pointers captured below stay valid while the
// buttons can be clicked.
QWidget* TFrmGraficaBase::ConBotones(QChartView* grafica, QPushButton*& imprimir, QPushButton*& guardar,
                                     const char* nImprimir, const char* nGuardar, QWidget* padre) {
    auto* caja = new QWidget(padre);
    auto* v = new QVBoxLayout(caja);
    auto* fila = new QHBoxLayout;
    imprimir = Boton(nImprimir, QStringLiteral("Imprimir"), caja);
    guardar = Boton(nGuardar, QStringLiteral("Guardar como imagen..."), caja);
    fila->addWidget(imprimir);
    fila->addWidget(guardar);
    fila->addStretch();
    v->addLayout(fila);
    v->addWidget(grafica, 1);
    connect(imprimir, &QPushButton::clicked, this, [this, grafica] { Imprimir(grafica); });
    connect(guardar, &QPushButton::clicked, this, [this, grafica] { GuardarImagen(grafica); });
    return caja;
}
