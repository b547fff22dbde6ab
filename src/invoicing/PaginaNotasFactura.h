#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
namespace Ui {
class PaginaNotasFactura;
}

// The controls of the invoicing window's "Notas" page, by the names the window and the tests reach them.
struct TControlesNotasFactura {
    QLineEdit *TxtNota, *TxtCliente, *txtnocliente, *TxtComentarios, *TxtRetencionIVA, *TxtRetencionISR,
        *Edit1;
    QDateEdit *FechaNotasDe, *FechaNotasA, *FechaFac, *FechaFacturasDe, *FechaFacturasA;
    QComboBox *CmbUsuarios, *CmbMetodosPAgo, *CmbCondiciones, *CmbPeriodicidad, *CmbMeses, *CmbUsoCFDI,
        *CmbDias;
    QSpinBox* Sano;
    QCheckBox *chkcontado, *chkcredito, *ChkTodo, *ChkParcialidades, *ChkRetencion, *ChkRetencionISR,
        *ChkNoDesglosar, *ChkNoIEPS, *ChkGlobal, *ChkDesglosar;
    QListWidget *ChkNotas, *LstNotas, *LstFacturas;
    QLabel *lblnombre, *lbldireccion;
    QPushButton *BtnAgregarNotas, *BtnLimpiar, *Button1, *BtnIne, *BtnBuscarNotas, *BtnAgregarNota,
        *BtnFiltrarNotas, *BtnReiniciarNotas, *BtnFiltrarFacturas, *BtnReiniciarFacturas;
    QProgressBar *pbf2, *PBf;
};

// The "Notas" page: the filters and list of the notes without invoice, the notes to invoice, the
// customer and options of the invoice, and the invoices issued. Its window wires the behaviour.
class TPaginaNotasFactura : public QWidget, public TControlesNotasFactura {
    Q_OBJECT
public:
    explicit TPaginaNotasFactura(QWidget* parent = nullptr);
    ~TPaginaNotasFactura() override;

private:
    std::unique_ptr<Ui::PaginaNotasFactura> ui_;
};
