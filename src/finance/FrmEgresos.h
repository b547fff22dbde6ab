#pragma once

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

    QAction *AcAgregar, *AcModificar, *AcBorrar, *AcCategorias;
    TFiltroPanel* filtro;
    QLineEdit* TxtTitulo;
    QListWidget* CmbCategorias; // ticked categories; each item's data is its Id
    QCheckBox* Chktodascate;
    TRejillaFinanzas* DBGrid2;
    QWidget* PanelLateral;

private:
    void abrir(const QString& orden);
    TModeloFinanzas* QMovimientos;
    QString orden_;
};

extern QPointer<TFrmEgresos> FrmEgresos;
