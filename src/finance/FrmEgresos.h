#pragma once

#include "finance/MovimientosFinanzas.h"
#include "shell/FrmModulo.h"

#include <QList>
#include <QPointer>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class TFiltroPanel;
class TModeloFinanzas;
class TRejillaFinanzas;

// "Egresos y Otros Ingresos": the finance movements, filtered, sorted and deleted, and the
// editor that adds or changes one.
class TFrmEgresos : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmEgresos(TContexto& principal);

    void Filtro();
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();
    void AcCategoriasExecute();
    void FormActivate() override;
    // The filter as the controls set it.
    TFiltroFinanzas Filtrado() const;

    QAction *AcAgregar, *AcModificar, *AcBorrar, *AcCategorias, *AcImprimir, *AcModificarReporte;
    TFiltroPanel* filtro;
    QLineEdit* TxtTitulo;
    QListWidget* CmbCategorias; // ticked categories; each item's data is its Id
    QCheckBox* Chktodascate;
    TRejillaFinanzas* DBGrid2;
    QWidget *PanelLateral, *PanelDerecho;

private:
    void abrir(const QString& orden);
    TModeloFinanzas* QMovimientos;
    QString orden_;
};

extern QPointer<TFrmEgresos> FrmEgresos;
