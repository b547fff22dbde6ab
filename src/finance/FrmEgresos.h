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
    // `categorias`: the main window's action of the finance categories, whose button the tool
    // pane shows; its rights are the user's rights over the categories.
    explicit TFrmEgresos(TContexto& principal, QAction* categorias = nullptr);

    void Filtro();
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();
    // Closes the tool pane, as the categories do before they open.
    void CerrarHerramientas();
    void FormActivate() override;
    // The filter as the controls set it.
    TFiltroFinanzas Filtrado() const;

    QAction *AcAgregar, *AcModificar, *AcBorrar, *AcImprimir, *AcModificarReporte;
    QAction* AcCategorias; // not owned: the main window's, or none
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
