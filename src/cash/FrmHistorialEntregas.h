#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Historial de Entregas": past delivery vouchers by note or period, their lines and a reprint.
// Made once, on the first use, and shown modally from the delivery window; what it lists stays
// between uses.
class TFrmHistorialEntregas : public QDialog {
    Q_OBJECT
public:
    TFrmHistorialEntregas(TContexto& principal, QWidget* parent);

    // The reprint's right, as every opening applies it.
    void FormActivate();
    // The typed note's vouchers, else those of the chosen period.
    void BtnFiltrarClick();
    void BtnReimprimirClick();

    QLineEdit* TxtNota;
    QComboBox* CmbMostrar;
    QPushButton *BtnFiltrar, *BtnReimprimir;
    TModeloFilas *QComprobantes, *QRenglones;
    QTableView *DBGrid1, *DBGrid2;

private:
    void cargar(std::optional<int> nota, std::optional<int> dias);
    void renglones();
    TContexto& principal_;
};

extern QPointer<TFrmHistorialEntregas> FrmHistorialEntregas;

// The history window, made on the first call with the vouchers of the last 30 days.
TFrmHistorialEntregas* HistorialEntregas(TContexto& principal, QWidget* parent);
