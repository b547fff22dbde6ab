#pragma once

#include "cash/Reimpresion.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class TContexto;
class TFrmVentas;
class TModeloFilas;

// "Reimpresión": past sale notes, delivery notes, transfers and cash withdrawals, each printed
// again as its kind prints; below the notes, the corrections of a note's customer, salesperson
// and payment method. Made anew for every opening and shown modally beside the sales screen.
class TFrmReimpresion : public QDialog {
    Q_OBJECT
public:
    TFrmReimpresion(TContexto& principal, TFrmVentas* padre, QWidget* parent);

    // The sales screen it was opened beside: Esc on a list or a reprint button hands the focus
    // back to its code box.
    QPointer<TFrmVentas> Padre;
    // Set by the global search after loading its note (MostrarNota): the opening keeps that list.
    bool DesdeBusqueda = false;
    // The customer chosen with "Buscar Cliente" in this opening; none until one is chosen.
    std::optional<int> clienteId;

    // The global search's note alone in the list; the next opening shows it as it is.
    void MostrarNota(int nota);

    // Rights, list and focus, as every opening does.
    void FormActivate();
    // The tab the user chose: its right, its number box, its list.
    void PageControl1Change(int pagina);

    // "Ventas".
    void BtnBuscarClick();
    void CmbDiasChange();
    void BtnDetalleClick();
    void BitBtn3Click();
    // "Remisiones".
    void BtnBuscarRemisionClick();
    void CmbDiasRemisionesChange();
    void BtnDetalleRemisionClick();
    void BtnReimprimirRemisionClick();
    // "Traspasos" and "Retiros de Efectivo".
    void TxtTraspasoChange();
    void BtnReimprimirTraspasoClick();
    void BtnReimprimirRetiroClick();
    // Corrections of the selected note.
    void BtnBuscarClienteClick();
    void BtnReasignarClick();
    void BtnReasignarMetodoClick();
    void BtnDatosExtrasClick();
    // The salespeople's Ids in the order of their list.
    QList<qint64> IndiceVendedores() const;

    QTabWidget* PageControl1;
    // "Ventas".
    QLineEdit *Edit1, *TxtInfoExtra;
    QPushButton *BtnBuscar, *BtnDetalle, *BitBtn3;
    QComboBox* CmbDias;
    QCheckBox* ChkDetalle;
    TModeloFilas *QSaldos, *QKardex;
    QTableView *DBGrid1, *DBGrid2;
    QGroupBox* GbVendedor;
    QListWidget* LstVendedores;
    QPushButton *BtnBuscarCliente, *BtnReasignar;
    QLabel* LblNombre;
    QGroupBox* GbFormaPago;
    QCheckBox *ChkEfectivo, *ChkTransferencia, *ChkTarjetaCredito, *ChkTarjetaDebito, *ChkCheque,
        *ChkTarjetaServicios, *ChkPorDefinir;
    QListWidget* LstMetodos;
    QLineEdit* TxtCuenta;
    QPushButton *BtnReasignarMetodo, *BtnDatosExtras;
    // "Remisiones".
    QLineEdit* TxtRemision;
    QPushButton *BtnBuscarRemision, *BtnDetalleRemision, *BtnReimprimirRemision;
    QComboBox* CmbDiasRemisiones;
    QCheckBox* ChkDetalleRemision;
    TModeloFilas *QRemisiones, *QKardexRemisiones;
    QTableView *DBGrid3, *DBGrid4;
    // "Traspasos".
    QLineEdit* TxtTraspaso;
    TModeloFilas *QTraspasos, *QKardexTraspasos;
    QTableView *DBGrid5, *DBGrid6;
    QPushButton* BtnReimprimirTraspaso;
    // "Retiros de Efectivo".
    TModeloFilas* QRetiros;
    QTableView* DBGrid7;
    QPushButton* BtnReimprimirRetiro;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearVentas(QWidget* pagina);
    void crearCorrecciones(QWidget* pagina, QBoxLayout* lay);
    void crearRemisiones(QWidget* pagina);
    void crearTraspasos(QWidget* pagina);
    void crearRetiros(QWidget* pagina);
    // Loads a list and puts the cursor on its first row; a failure is told and leaves it empty.
    template <typename Fn> void cargar(TModeloFilas* m, QTableView* g, Fn&& leer);
    void listarNotas(const TFiltroNotas& f);
    void listarRemisiones(std::optional<int> remision, int dias);
    // The last day, with "Mostrar:" back on "Último Día".
    void ultimoDia(QComboBox* dias);
    // A list whose document's lines show on demand, or always with its box ticked.
    struct TListaDetalle {
        QTableView* lista;
        TModeloFilas* filas;
        QPushButton* reimprimir;
        QCheckBox* siempre;
        QTableView* detalle;
        TModeloFilas* lineas;
        void (TReimpresion::*cargarLineas)(TModeloFilas&, int) const;
    };
    // The selection moved: its lines, and its reprint button (off for a cancelled document).
    void elegido(const TListaDetalle& l);
    void mostrarDetalle(const TListaDetalle& l);
    void notaElegida() { elegido(notas_); }
    void remisionElegida() { elegido(remisiones_); }
    void traspasoElegido();
    // Runs a correction of the chosen note and, when it was written, shows the list again on the
    // same row.
    void corregir(const std::function<bool(int)>& reasignar);
    // The document under the cursor of a list; nothing when the list is empty.
    std::optional<int> idElegido(const QTableView* g, const TModeloFilas* m) const;
    bool canceladaElegida(const QTableView* g, const TModeloFilas* m) const;
    // A method box ticked or unticked.
    void formaCambiada(TFormaReasignable forma, bool marcada);
    void porDefinirCambiado(bool marcada);
    TReasignacionMetodo metodoElegido() const;
    // Runs a reprint, telling the user what failed.
    template <typename Fn> void reimprimir(Fn&& imprimir);

    TContexto& principal_;
    TReimpresion reimp_;
    TFiltroNotas filtroNotas_;
    TListaDetalle notas_{}, remisiones_{};
    QList<std::pair<QCheckBox*, TFormaReasignable>> formas_;
};
