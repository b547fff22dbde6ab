#pragma once

#include "platform/report/ReportData.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Seguimiento a Nota": a credit note's sale and every payment made on it.
class TFrmSeguimientoNota : public QDialog {
    Q_OBJECT
public:
    TFrmSeguimientoNota(TContexto& principal, QWidget* parent);

    // Loads sale note `documento` with the labels of its credit note.
    void Cargar(int documento, const QString& cliente, double total, double saldo);
    void BtnImprimirClick();
    void FormActivate();

    TModeloFilas* DsSeguimientoNota;
    QTableView* DBGrid1;
    QLabel *LblNota, *LblCliente, *LblTotal, *LblSaldo;
    QPushButton *BtnImprimir, *BtnModificar;

private:
    platform::report::ReportData datos() const;
    int documento_ = 0;
    TContexto& principal_;
};
