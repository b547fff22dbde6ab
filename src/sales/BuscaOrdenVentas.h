#pragma once

#include <QDialog>
#include <QPointer>

class TFrmVentas;

// The work-order search as the sales screen opens it. The search belongs to cash operations,
// which the sales screen cannot include: that window derives from this and its registration sets
// `BuscaOrdenVentas`. While none exists the screen's two work-order actions stay disabled.
class TBuscaOrdenVentas : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows the search modally for `ventas`: with `ventana` 2 the order chosen receives the
    // ticket's lines, with 3 the order chosen is loaded onto the ticket to be charged.
    virtual void BuscarDesdeVentas(TFrmVentas& ventas, int ventana) = 0;
};

extern QPointer<TBuscaOrdenVentas> BuscaOrdenVentas;
