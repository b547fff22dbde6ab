#pragma once

#include "platform/ui/WindowDrag.h"
#include "shell/Contexto.h"
#include "updater/Actualizacion.h"
#include "updater/Pasos.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace actualizador {

// What the window is started with.
struct TOpcionesVentana {
    QString raiz;           // the installation root (ends with '/')
    QString carpetaPaquete; // the updater's working folder, holding Archivos/ (ends with '/')
    QString prefijoPostgres;
    // The change notes of the versions newer than the one given.
    std::function<void(const QString&, const DescAdd&)> descripciones = &MostrarDescripcionesDe;
    TActualizacion::Pasos pasos = &LlamarActualizaciones;
};

// The updater's borderless wizard: welcome with the change notes, machine kind, backup warning,
// progress of the run, and the up-to-date and failure pages.
class TFrmPrincipal : public QWidget, private IVistaActualizacion {
    Q_OBJECT
public:
    explicit TFrmPrincipal(TOpcionesVentana opciones, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    static const QString kTitulo;

    QString VersionActualizada;
    QString VersionSistema;
    int CantidadDeActualizaciones = 1;
    bool ActualizacionForzada = false;
    QString TmpSql;
    QString TmpCarpeta;

    QFrame* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QStackedWidget* Paginas = nullptr;
    QWidget *P1 = nullptr, *P0 = nullptr, *P2 = nullptr, *P3 = nullptr, *P4 = nullptr, *P00 = nullptr;
    QTableWidget* Grid = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label3 = nullptr;
    // Under the heading: whether this run changed the installation or there was nothing to do.
    QLabel* LblResultado = nullptr;
    QPushButton* BtnForzarActualizacion = nullptr;
    QRadioButton* RbServer = nullptr;
    QRadioButton* RbEsclavo = nullptr;
    QLabel* lblstatus = nullptr;
    QProgressBar* pb = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnSiguiente = nullptr;

    void DescAdd(const QString& Resumen, const QString& Mensaje, const QString& InfoAct,
                 TTipoDescripcion Tipo);
    void MostrarDescripciones();
    // Paints over a cell the grid has drawn: the heading rows of the versions in pale green.
    void GridDrawCell(QPainter* painter, int columna, int fila, const QRect& rect);
    void Button1Click();
    void BtnSiguienteClick();
    void BtnAnteriorClick();
    void BtnForzarActualizacionClick();
    void BtnCancelarClick();
    void Image1Click();
    void AddLog(const QString& Mensaje);
    void AplicarActualizaciones();

    // The page showing.
    QWidget* PaginaActual() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void FormCreate();
    void crearControles();
    QWidget* crearP1();
    QWidget* crearP0();
    QWidget* crearP2();
    QWidget* crearP3();
    QWidget* crearP4();
    QWidget* crearP00();
    void mostrarActualizado(bool aplicada);
    void mostrarPorCorregir(const QStringList& valores);
    // The run's view.
    void Estado(const QString& texto) override;
    void LimpiarLog() override;
    void AgregarLinea(const QString& linea) override;
    void Progreso(int posicion, int maximo) override;
    void AvanzarProgreso() override;
    void Mensaje(const QString& texto) override;
    bool Preguntar(const QString& texto) override;
    void Terminar(TPaginaFinal pagina) override;

    TOpcionesVentana opciones_;
    TContexto ctx_;
    bool sinConfiguracion_ = false;
    // What the databases lack of today's schema though their version is today's.
    QStringList pendiente_;
    platform::WindowDrag arrastre_{this}; // the top band and the title move the window
};

} // namespace actualizador
