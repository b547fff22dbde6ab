#pragma once

#include <QObject>

class QBoxLayout;
class QKeyEvent;
class QLineEdit;
class TFrmVentas;

// The sales screen's work on lines already on the ticket: the in-grid editors of a quantity, a
// price or a generic line's name, the line tools beside the grid, offers and discounts, and the
// price level and warehouse the edits use. The screen owns it; its controls stay the screen's.
class TEditoresVentas : public QObject {
    Q_OBJECT
public:
    explicit TEditoresVentas(TFrmVentas& ventas);

    // Wires the editors, the line actions and the level and warehouse boxes.
    void crearEdicion();
    // The line tools panel left of the grid and the tools menu handle.
    void crearHerramientas(QBoxLayout* opciones, QBoxLayout* centro);

    void AcAumentarExecute();
    void AcDisminuirExecute();
    void AcCantidadManualExecute();
    void AcPrecioManualExecute();
    void ProdGenerico();
    void AbonoMonedero();
    void BorrarProducto1Click();
    void Button39Click();
    void Button28Click();
    void Button29Click();
    void Edit4Change();
    void Edit4Enter();
    void Edit7Change();
    void Ofertas(int Producto);
    void Descuento(int Id);
    void AcDescuentosExecute();

    // A click or a move with the keys onto a grid row: the line tools for a line, none (and the
    // default picture) on the empty row.
    void gridClick();
    void CerrarHerramientas();
    // The code box takes the focus: the line tools and the in-grid editors go away.
    void TxtCodigoFoco();
    // Esc in an editor: the line gets back the values it had when the editor opened.
    void restauraEditor();
    // The grid's line keys (+, -, *, Enter, Del); true when one was handled.
    bool teclaDeLinea(QKeyEvent* ev);

    // The activation's choice of warehouse and level by the user's rights.
    void eligeNivelYAlmacen();
    void ChkAlmacenClick();
    void CmbAlmacenClick();
    void CmbPrecioChange();

    // The grid's font size and column widths and the photo panel's width, kept per user.
    void AplicarPreferencias();
    void GuardarPreferencias();
    // The description column as wide as the user left it, but no wider than the room the other
    // columns leave: the grid never scrolls sideways to show the code.
    void AjustarProducto();

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    TFrmVentas& v_;
    // The description's width the user chose (or the default); what the screen keeps.
    int anchoProducto_ = 500;
    // The code's width the user chose (or the default); it gives way only beside the touch pad.
    int anchoCodigo_ = 250;
    bool ajustando_ = false, vigilado_ = false;
    // The line the in-grid editors work on, and its values when they opened (Esc restores them).
    int filaEditada_ = -1;
    double cantidadAnterior_ = 0, precioAnterior_ = 0;

    // The price of line `fila` (0-based) as its editor starts with it.
    QString textoPrecio(int fila) const;
    // Closes the line tools and gives the current line (0-based); -1 on the empty row.
    int lineaDeHerramienta();
    // The editor over column `col` of the edited line.
    void colocaEditor(QLineEdit* editor, int col);
    void cierraEditores();
    // The ticket changed by an edit: shown again with line `fila` (0-based) current.
    void lineaEditada(int fila);
    // The screen's level and warehouse, handed to the editing rules.
    void sincronizaEdicion();
    // The warehouse's position in the list (1-based; 0 none chosen).
    int PosicionAlmacen() const;
};
