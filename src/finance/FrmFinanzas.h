/*
 * Declares the form that manages the liabilities and their movements, each with its own tab, grid,
 * side panel and model.
 */
#pragma once

#include "shell/FrmModulo.h"

#include <QPointer>

class QAction;
class QTabWidget;
class TModeloFinanzas;
class TRejillaFinanzas;

// "Control de Pasivos": the liabilities and their movements, on two pages.
class TFrmFinanzas : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmFinanzas(TContexto& principal);

    void Leer();
    void AgregarPasivo();
    void ModificarPasivo();
    void BorrarPasivo();
    void AgregarMovimiento();
    void ModificarMovimiento();
    void BorrarMovimiento();
    // Shows each tab only if the user has its right.
    void FormActivate() override;

    QTabWidget* PageControl1;
    QWidget *TabPasivos, *TabMovimientos;
    // DBGrid1 lists the liabilities and DBGrid2 the movements; Delete and Enter act on the focused
    // one.
    TRejillaFinanzas *DBGrid1, *DBGrid2;
    QWidget *PanelPasivos, *PanelMovimientos;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    TModeloFinanzas *QPasivos, *QMovimientos;
};

extern QPointer<TFrmFinanzas> FrmFinanzas;
