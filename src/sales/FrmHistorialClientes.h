#pragma once

#include "shell/FrmModulo.h"

#include <QDateTime>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class TModeloFilas;

// "Historial Clientes": a customer's sale notes of a period with the lines of the chosen one; it
// prints them as a report and reprints a note's ticket.
class TFrmHistorialClientes : public TFrmModulo {
    Q_OBJECT
public:
    // Opens on every note of the customer up to today.
    TFrmHistorialClientes(TContexto& principal, qint64 cliente, const QString& nombre);

    qint64 Cliente = 0;
    QDateEdit *FechaVentasProducto1, *FechaVentasProducto2;
    QPushButton *BtnActualizar, *BtnImprimir, *BtnModificar, *BtnReimprimir;
    QLabel *Label2, *Label4;
    QTableView *DBGrid1, *DBGrid2;
    TModeloFilas *QNotas, *QLineas;

    // Reads the notes between the two moments (both included).
    void Cargar(const QDateTime& desde, const QDateTime& hasta);
    // The refresh button: the period of the pickers, whole days.
    void Actualizar();
    // "&Imprimir Reporte": the lines of the notes listed, in the preview.
    void ImprimirReporte();
    // "&Modificar Reporte": the designer on the report's template, with the notes listed.
    void ModificarReporte();
    // "&Reimprimir Nota": the chosen note's ticket again, sale, credit or layaway note as it was
    // sold, through the reprint window when cash operations have wired it (ReimprimeNotaHistorial).
    void ReimprimirNota();

    void FormActivate() override;

private:
    void mostrarLineas();

    // The period of the notes listed, which the report covers too.
    QDateTime desde_, hasta_;
};

// The history's reprint through the reprint window, which belongs to cash operations: their
// registration sets it. While unset, the history prints the note's ticket itself.
extern std::function<void(int nota)> ReimprimeNotaHistorial;
