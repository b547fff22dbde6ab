/*
 * Asks for the lots and expiry dates of one purchased product and returns them to the caller.
 * Capturar resets the dialog, runs it modally and hands back Lotes, which the Agregar button fills
 * together with Grid. Grid is for display only; the result comes from Lotes, so both must be
 * changed together.
 */
#include "purchasing/FrmLotesyCaducidades.h"

#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

TFrmLotesyCaducidades::TFrmLotesyCaducidades(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmLotesyCaducidades"));
    setWindowTitle(QStringLiteral("Captura de Lotes y Caducidades"));
    // CustomizeWindowHint with only the title hint leaves the close button out of the title bar,
    // in keeping with Guardar's demand for at least one lot.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* g = new QGridLayout(this);
    g->addWidget(
        new QLabel(QStringLiteral("El siguiente producto requiere de la captura de lotes y caducidades:"),
                   this),
        0, 0, 1, 3);
    auto amarilla = [this](const char* nombre) {
        auto* l = Etiqueta(nombre, {}, this);
        l->setStyleSheet(QStringLiteral("background: yellow"));
        return l;
    };
    TxtId = amarilla("TxtId");
    TxtProducto = amarilla("TxtProducto");
    TxtCodBarras = amarilla("TxtCodBarras");
    g->addWidget(TxtId, 1, 0);
    g->addWidget(TxtProducto, 1, 1);
    g->addWidget(TxtCodBarras, 1, 2);
    TxtLote = Nombrado<QLineEdit>("TxtLote", this);
    CmbFecha = Nombrado<QDateEdit>("CmbFecha", this, platform::Clock::today());
    CmbFecha->setCalendarPopup(true);
    g->addWidget(new QLabel(QStringLiteral("Lote:"), this), 2, 0);
    g->addWidget(TxtLote, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Caducidad"), this), 3, 0);
    g->addWidget(CmbFecha, 3, 1, 1, 2);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Agregar"), this);
    BitBtn2 = BotonSinDefecto("BitBtn2", QStringLiteral("Guardar"), this);
    BitBtn3 = BotonSinDefecto("BitBtn3", QStringLiteral("Limpiar"), this);
    g->addWidget(BitBtn1, 4, 0);
    g->addWidget(BitBtn2, 4, 1);
    g->addWidget(BitBtn3, 4, 2);
    Grid = Nombrado<QTableWidget>("Grid", this, 0, 2);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Caducidad")});
    Grid->setColumnWidth(0, 100);
    Grid->setColumnWidth(1, 180);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(Grid, 5, 0, 1, 3);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmLotesyCaducidades::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmLotesyCaducidades::BitBtn2Click);
    // Limpiar runs the same reset that starts each capture, so it discards all the lots added so
    // far.
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmLotesyCaducidades::IniciaGrid);
    connect(TxtLote, &QLineEdit::returnPressed, this, &TFrmLotesyCaducidades::BitBtn1Click);
}

void TFrmLotesyCaducidades::IniciaGrid() {
    Lotes.clear();
    Grid->setRowCount(0);
}

// Can be called again for another product, because lots and rows are emptied first. It blocks
// until the dialog ends and returns a copy of Lotes, without looking at the result of exec().
std::vector<TLote> TFrmLotesyCaducidades::Capturar(const TLineaCompra& l) {
    IniciaGrid();
    TxtId->setText(QString::number(l.Codigo));
    TxtProducto->setText(l.Producto);
    TxtCodBarras->setText(l.CodigoDeBarras);
    TxtLote->clear();
    TxtLote->setFocus();
    exec();
    return Lotes;
}

// Adds one lot to Lotes and a matching row to Grid. The date is read once so that both get the
// same one.
void TFrmLotesyCaducidades::BitBtn1Click() {
    const QDate fecha = CmbFecha->date();
    Lotes.push_back({TxtLote->text(), fecha});
    // The row count before inserting is the index of the new row: 0 for the first lot, matching
    // its place in Lotes.
    const int fila = Grid->rowCount();
    Grid->insertRow(fila);
    Grid->setItem(fila, 0, new QTableWidgetItem(TxtLote->text()));
    // The fixed Mexican Spanish locale gives the short month name in Spanish whatever the system
    // language; the stored value remains a QDate.
    Grid->setItem(
        fila, 1,
        new QTableWidgetItem(
            QLocale(QLocale::Spanish, QLocale::Mexico).toString(fecha, QStringLiteral("dd/MMM/yyyy"))));
    // Only the lot is cleared; the date stays for the next entry.
    TxtLote->clear();
    TxtLote->setFocus();
}

// Closes the dialog only when there is at least one lot; otherwise it warns and exec() in Capturar
// goes on waiting.
void TFrmLotesyCaducidades::BitBtn2Click() {
    if (Lotes.empty()) {
        platform::ui::dialogs().message(
            QStringLiteral(
                "No puedes cerrar la ventana hasta que captures los lotes y caducidades, gracias!"),
            platform::ui::Icon::Warning);
        return;
    }
    accept();
}
