#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Historial Inventarios Físicos": the applied counts newest first, the lines of the chosen one and
// the reprint of its voucher. Made once at start-up and reused; every showing reads the list again.
class TFrmHistorialInvFisicos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHistorialInvFisicos(TContexto& principal, QWidget* parent = nullptr);

    // Shows it modally, centred on `padre` (on its own parent without one).
    int Mostrar(QWidget* padre = nullptr);
    void FormActivate();
    // "&Reimprimir": the chosen count's voucher in the preview.
    void Reimprimir();
    // The count the list's current row shows, or 0.
    int SaldoActual() const;

    QTableView *DBGrid1, *DBGrid2;
    TModeloFilas *QSaldos, *QLineas;
    QPushButton* BtnReimprimir;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void listarLineas();
    TContexto& principal;
};

extern QPointer<TFrmHistorialInvFisicos> FrmHistorialInvFisicos;
