#pragma once

#include "finance/Bancos.h"
#include "shell/FrmModulo.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class TFiltroPanel;
class TModeloFinanzas;
class TRejillaFinanzas;

// "Movimientos en Cuentas": the bank movements, filtered, sorted and deleted, and the dialog that
// adds or changes one. The list is read again on every activation, so a sale booked on an
// account shows when the user comes back to it.
class TFrmMovCuentas : public TFrmModulo {
    Q_OBJECT
public:
    // `cuentas`: the main window's action of the accounts catalogue, whose button the tool pane
    // shows with the user's rights over it.
    explicit TFrmMovCuentas(TContexto& principal, QAction* cuentas = nullptr);

    void Filtro();
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();
    void FormActivate() override;
    // The filter as the controls set it.
    TFiltroBancos Filtrado() const;

    QAction *AcAgregar, *AcModificar, *AcBorrar, *AcImprimir, *AcModificarReporte;
    QAction* AcCuentas; // not owned: the main window's, or none
    TFiltroPanel* filtro;
    QComboBox* CmbCategorias;
    QCheckBox* Chktodascate;
    TRejillaFinanzas* DBGrid1;
    QWidget *PanelLateral, *PanelDerecho;

private:
    void abrir(const QString& orden);
    TModeloFinanzas* QBancos;
    QString orden_ = QStringLiteral(" ORDER BY a.Fecha DESC");
};

extern QPointer<TFrmMovCuentas> FrmMovCuentas;
