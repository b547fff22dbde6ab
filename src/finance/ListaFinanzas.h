#pragma once

#include "platform/report/ReportData.h"
#include "shell/ModeloFilas.h"

#include <QColor>
#include <QTableView>
#include <functional>

class QAction;
class QPushButton;
class QToolBar;
class QWidget;
class TContexto;

// The rows of a finance list, each painted by a rule of its window.
class TModeloFinanzas : public TModeloFilas {
    Q_OBJECT
public:
    // `fechas`: fields shown as dates ("dd/mm/yyyy hh:nn").
    TModeloFinanzas(const QList<Columna>& columnas, const QStringList& fechas, QObject* parent);
    std::function<QColor(const QSqlRecord&)> Color;
    // The field of a column.
    QString Campo(int columna) const { return campos_.value(columna); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList campos_;
    QStringList fechas_;
};

// The grid of a finance list: the side panel with "Modificar" and "Borrar" shows when a key or a
// mouse button is released on a row with an Id above 0; a title click asks for that column's
// ordering, alternating the direction on every click of the window (the first one descends).
class TRejillaFinanzas : public QTableView {
    Q_OBJECT
public:
    TRejillaFinanzas(TModeloFinanzas* modelo, QWidget* panel, QWidget* parent);
    TModeloFinanzas* modelo() const { return modelo_; }
    // Id of the selected row, 0 when none.
    qint64 IdActual() const;
    QVariant Valor(const QString& campo) const;
    // Called with the clicked column's field and whether it sorts descending.
    std::function<void(const QString& campo, bool descendente)> AlOrdenar;

protected:
    void keyReleaseEvent(QKeyEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;

private:
    void mostrarPanel();
    TModeloFinanzas* modelo_;
    QWidget* panel_;
    int order_ = 0;
};

// The rows of Tipo 1 light red, the others green, as the movement lists paint them.
QColor ColorPorTipo(const QSqlRecord& fila);

// Runs a save or a deletion of the finance windows: a refusal of the rules shows its text, a
// database error the program's error message and the log. True when it ran through.
bool Intentar(const std::function<void()>& orden);

// An amount as an editor box shows it: plain decimal text, no more digits than it needs.
QString TextoMonto(double valor);

// What the finance lists share around their grid: the toolbar with "Agregar" and the side panel
// with "Modificar" and "Borrar", each action wired to the window's handler.
struct TAccionesLista {
    QToolBar* barra;
    QAction *AcAgregar, *AcModificar, *AcBorrar;
    QWidget* panel;
};
TAccionesLista CrearAccionesLista(QWidget* ventana, const std::function<void()>& agregar,
                                  const std::function<void()>& modificar,
                                  const std::function<void()>& borrar);

// The list laid out as every finance list shows it: the toolbar above, then the side panel, the
// grid and whatever the window puts at its right (its filter, its right side panel).
void DisponerLista(QWidget* ventana, const TAccionesLista& acciones, QWidget* rejilla,
                   const QList<QWidget*>& derecha = {});

// A list's report: "Imprimir" on the toolbar previews template `nombre` filled by `datos`;
// "Modificar Reporte" opens it in the designer and sits on the right side panel ("||||", closed
// at first) with the window's `otras` actions. The window enables "Modificar Reporte" with the
// right to change report formats when activated.
struct TAccionesReporte {
    QAction *AcImprimir, *AcModificarReporte;
    QWidget* panel;
};
TAccionesReporte CrearAccionesReporte(QWidget* ventana, TContexto& ctx, QToolBar* barra,
                                      const QString& nombre,
                                      const std::function<platform::report::ReportData()>& datos,
                                      const QList<QAction*>& otras = {});

// Previews template `nombre` filled by `datos`; a template or database failure is shown, not thrown.
void VistaPrevia(TContexto& ctx, const QString& nombre,
                 const std::function<platform::report::ReportData()>& datos);
