/*
 * Lets the cashier capture a top-up or bill payment from a two-level list beside a capture panel.
 * Level 0 shows carriers and level 1 the chosen one's products, with index lists that turn a row
 * back into a catalogue id. Opening a product resets the capture; saving takes two presses because
 * the first reference is typed twice, and then TRecargas stores a movement whose id travels on a
 * new line of the sale in Padre. Nothing is sent to the provider from here. An advert window and a
 * splash that hands out progress callbacks complete the code.
 */
#include "topups/FrmRecargasyServicios.h"

#include "platform/ui/Dialogs.h"
#include "sales/EdicionTicket.h"
#include "sales/FrmVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/Redondeo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <tuple>

namespace {

const char* const kRecArticuloVenta = "https://www.quvo.example/ayuda/recargas-y-servicios";

// The badge starts hidden because abrirProducto decides by product name which one shows and
// mostrarCaptura hides them again. `padre` owns the label; `fila` just places it.
QLabel* recLogo(QWidget* padre, const char* nombre, const char* texto, QLayout* fila) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid gray; padding: 4px; font-weight: bold; }"));
    l->hide();
    fila->addWidget(l);
    return l;
}

} // namespace

TFrmRecargasyServicios::TFrmRecargasyServicios(TContexto& principal, TRecargas& recargas, QWidget* parent)
    : QDialog(parent), principal_(principal), recargas_(recargas) {
    setObjectName(QStringLiteral("FrmRecargasyServicios"));
    setWindowTitle(QStringLiteral("Recargas y Servicios"));
    setMinimumSize(760, 460);
    auto* raiz = new QHBoxLayout(this);
    LstProductos = new QListWidget(this);
    LstProductos->setObjectName(QStringLiteral("LstProductos"));
    LstProductos->setMinimumWidth(280);
    raiz->addWidget(LstProductos);

    auto* derecha = new QVBoxLayout;
    raiz->addLayout(derecha, 1);
    auto* logos = new QHBoxLayout;
    logos->addStretch();
    ImgTelcel = recLogo(this, "ImgTelcel", "Telcel", logos);
    ImgMovistar = recLogo(this, "ImgMovistar", "Movistar", logos);
    ImgUnefon = recLogo(this, "ImgUnefon", "Unefon", logos);
    ImgNextel = recLogo(this, "ImgNextel", "Nextel", logos);
    ImgCfe = recLogo(this, "ImgCfe", "CFE", logos);
    ImgTelmex = recLogo(this, "ImgTelmex", "Telmex", logos);
    derecha->addLayout(logos);

    PnlCaptura = new QWidget(this);
    PnlCaptura->setObjectName(QStringLiteral("PnlCaptura"));
    auto* g = new QGridLayout(PnlCaptura);
    LblNombre = new QLabel(PnlCaptura);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    // The product's name and its references' captions come from the provider's catalogue.
    LblNombre->setTextFormat(Qt::PlainText);
    LblNombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    g->addWidget(LblNombre, 0, 0, 1, 2);
    // Running grid row: the name has row 0, the references 1 to 3, "Confirmar" 4, the amount 5,
    // the extra charge 6, the information caption 7, its text 8 and the button 9. A box added in
    // between shifts the rest by itself.
    int fila = 1;
    // Takes the member pointers by reference, so the call both creates the widgets and fills the
    // members; they hold no valid pointer before it.
    const auto referencia = [&](QLabel*& lbl, QLineEdit*& txt, const char* nl, const char* nt) {
        lbl = new QLabel(PnlCaptura);
        lbl->setObjectName(QString::fromLatin1(nl));
        lbl->setTextFormat(Qt::PlainText);
        txt = new QLineEdit(PnlCaptura);
        txt->setObjectName(QString::fromLatin1(nt));
        g->addWidget(lbl, fila, 0);
        g->addWidget(txt, fila, 1);
        ++fila;
    };
    referencia(LblRef1, TxtRef1, "LblRef1", "TxtRef1");
    referencia(LblRef2, TxtRef2, "LblRef2", "TxtRef2");
    referencia(LblRef3, TxtRef3, "LblRef3", "TxtRef3");
    // Reference 1 takes digits only. The pattern also accepts an empty box and sets no length;
    // referenciasValidas compares the length when saving. The other two references accept free
    // text.
    TxtRef1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtRef1));
    LblConfirmar = new QLabel(QStringLiteral("Confirmar"), PnlCaptura);
    LblConfirmar->setObjectName(QStringLiteral("LblConfirmar"));
    LblConfirmar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    g->addWidget(LblConfirmar, fila++, 1);
    g->addWidget(new QLabel(QStringLiteral("Monto"), PnlCaptura), fila, 0);
    TxtMonto = new QLineEdit(PnlCaptura);
    TxtMonto->setObjectName(QStringLiteral("TxtMonto"));
    g->addWidget(TxtMonto, fila++, 1);
    LblCargoExtra = new QLabel(QStringLiteral("Cargo Extra"), PnlCaptura);
    LblCargoExtra->setObjectName(QStringLiteral("LblCargoExtra"));
    TxtCargoExtra = new QLineEdit(PnlCaptura);
    TxtCargoExtra->setObjectName(QStringLiteral("TxtCargoExtra"));
    // Read-only because the charge belongs to the product: agregarLinea adds it from producto_,
    // not from this box.
    TxtCargoExtra->setReadOnly(true);
    g->addWidget(LblCargoExtra, fila, 0);
    g->addWidget(TxtCargoExtra, fila++, 1);
    g->addWidget(new QLabel(QStringLiteral("Información:"), PnlCaptura), fila++, 0, 1, 2);
    TxtLegal = new QPlainTextEdit(PnlCaptura);
    TxtLegal->setObjectName(QStringLiteral("TxtLegal"));
    TxtLegal->setReadOnly(true);
    g->addWidget(TxtLegal, fila++, 0, 1, 2);
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), PnlCaptura);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setDefault(true);
    // With autoDefault the button clicks itself on Enter while it has the focus. Enter in the
    // other boxes is handled by keyPressEvent.
    BtnGuardar->setAutoDefault(true);
    g->addWidget(BtnGuardar, fila, 1, Qt::AlignRight);
    derecha->addWidget(PnlCaptura);
    derecha->addStretch();
    mostrarCaptura(false);
    ColorearEnfoques(this);

    connect(LstProductos, &QListWidget::itemActivated, this, [this] { LstProductosActivar(); });
    // A single click may select another row than the product in the panel, so the panel is hidden
    // until a row is opened again.
    connect(LstProductos, &QListWidget::itemClicked, this, [this] { mostrarCaptura(false); });
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { BtnGuardarClick(); });
    LlenarCarriers();
}

// The logos sit outside PnlCaptura, so hiding the panel would leave them on screen; they are
// hidden one by one. Showing the panel leaves them alone, as abrirProducto sets them right
// afterwards.
void TFrmRecargasyServicios::mostrarCaptura(bool ver) {
    PnlCaptura->setVisible(ver);
    if (!ver)
        for (QLabel* l : {ImgTelcel, ImgMovistar, ImgUnefon, ImgNextel, ImgCfe, ImgTelmex})
            l->hide();
}

// List rows and IndiceCarriers are filled in the same pass and must stay parallel, since the row
// number is the index used to find the carrier.
void TFrmRecargasyServicios::LlenarCarriers() {
    LstProductos->clear();
    IndiceCarriers.clear();
    for (const TCarrierRecarga& c : recargas_.Carriers()) {
        LstProductos->addItem(c.Nombre);
        IndiceCarriers << c.IdUnico;
    }
    Nivel = 0;
    // With an empty catalogue no row is selected, currentRow() is -1 and LstProductosActivar
    // returns at once.
    if (LstProductos->count() > 0)
        LstProductos->setCurrentRow(0);
}

// Acts on the current row according to Nivel: a carrier is replaced by its products, row 0 of the
// products goes back, and another product row opens the capture panel.
void TFrmRecargasyServicios::LstProductosActivar() {
    const int fila = LstProductos->currentRow();
    if (fila < 0)
        return;
    if (Nivel == 0) {
        if (fila >= IndiceCarriers.size())
            return;
        // The index list holds the catalogue's own row id, while products are searched by the
        // carrier's Id and slot. Both are looked up again here and kept in TmpCarrier and
        // TmpService for the next level.
        const int idUnico = IndiceCarriers[fila];
        TCarrierRecarga carrier;
        for (const TCarrierRecarga& c : recargas_.Carriers())
            if (c.IdUnico == idUnico)
                carrier = c;
        Nivel = 1;
        TmpCarrier = carrier.Id;
        TmpService = carrier.Service;
        LstProductos->clear();
        // The leading 0 stands for the "Regresar..." row, so product rows need no offset: the
        // product shown at row 3 is IndiceProductos[3].
        IndiceProductos = {0};
        LstProductos->addItem(QStringLiteral("Regresar..."));
        for (const TProductoRecarga& p : recargas_.ProductosDe(TmpCarrier, TmpService)) {
            LstProductos->addItem(p.Nombre);
            IndiceProductos << p.IdUnico;
        }
        LstProductos->setCurrentRow(0);
        return;
    }
    if (fila == 0) {
        mostrarCaptura(false);
        LlenarCarriers();
        return;
    }
    if (fila >= IndiceProductos.size())
        return;
    // Read afresh by id, carrier and slot. If a catalogue reload has removed the product since the
    // list was filled, nothing opens.
    if (const auto p = recargas_.Producto(IndiceProductos[fila], TmpCarrier, TmpService))
        abrirProducto(*p);
}

// Keeps its own copy of the product, which saving uses later, and clears what was typed for the
// previous one. Without resetting ContadorCapturas, a reference typed once for one product could
// be taken as the first typing for another.
void TFrmRecargasyServicios::abrirProducto(const TProductoRecarga& p) {
    producto_ = p;
    mostrarCaptura(true);
    TmpStrRef1.clear();
    TmpStrRef2.clear();
    ContadorCapturas = 0;
    for (QLineEdit* t : {TxtRef1, TxtRef2, TxtRef3, TxtMonto})
        t->clear();
    TxtLegal->clear();
    LblConfirmar->hide();
    // Logos by the product name's beginning, as the providers spell it.
    const std::pair<const char*, QLabel*> logos[] = {{"TELCEL", ImgTelcel}, {"Movistar", ImgMovistar},
                                                     {"Iusa", ImgUnefon},   {"Nextel", ImgNextel},
                                                     {"CFE", ImgCfe},       {"TELMEX", ImgTelmex}};
    // The match is case-sensitive and on the beginning only: "TELCEL 50" shows ImgTelcel, "Telcel
    // 50" shows no logo.
    for (const auto& [inicio, logo] : logos)
        logo->setVisible(p.Nombre.startsWith(QLatin1String(inicio), Qt::CaseSensitive));
    LblNombre->setText(p.Nombre);
    const std::pair<QLabel*, QLineEdit*> refs[] = {
        {LblRef1, TxtRef1}, {LblRef2, TxtRef2}, {LblRef3, TxtRef3}};
    const QString captions[] = {p.Referencia1, p.Referencia2, p.Referencia3};
    // An empty caption means the product does not use that reference, so label and box are hidden
    // together. referenciasValidas then counts the box as length 0.
    for (int i = 0; i < 3; ++i) {
        refs[i].first->setText(captions[i]);
        refs[i].first->setVisible(!captions[i].isEmpty());
        refs[i].second->setVisible(!captions[i].isEmpty());
    }
    // Format 'g' with 15 digits drops trailing zeros: 50.00 is shown as "50" and 20.50 as "20.5".
    TxtMonto->setText(QString::number(p.Monto, 'g', 15));
    // A product with a price fixes the amount. One whose amount rounds to 0 lets the cashier type
    // it, starting from "0", which BtnGuardarClick refuses until it is changed.
    TxtMonto->setEnabled(RedondeaMoneda(p.Monto) == 0);
    TxtCargoExtra->setText(QString::number(p.CargosExtrasClientes, 'g', 15));
    TxtCargoExtra->setVisible(p.CargosExtrasClientes != 0);
    LblCargoExtra->setVisible(p.CargosExtrasClientes != 0);
    TxtLegal->setPlainText(p.Info1);
    // isHidden() looks at the box's own flag; isVisible() would also depend on the panel and the
    // window being on screen. The first box in use gets the focus.
    for (QLineEdit* t : {TxtRef1, TxtRef2, TxtRef3})
        if (!t->isHidden()) {
            t->setFocus();
            break;
        }
}

// Returns true when all three lengths match exactly; otherwise it names the first wrong box,
// focuses it and returns false. With TamRef1 at 10, nine or eleven digits both fail. It
// dereferences producto_, so a product must be open. It also runs on the second press, where it
// checks the retyped reference 1.
bool TFrmRecargasyServicios::referenciasValidas() {
    const std::tuple<QLabel*, QLineEdit*, int> refs[] = {{LblRef1, TxtRef1, producto_->TamRef1},
                                                         {LblRef2, TxtRef2, producto_->TamRef2},
                                                         {LblRef3, TxtRef3, producto_->TamRef3}};
    for (const auto& [lbl, txt, tam] : refs) {
        // A hidden box is empty and its product must ask for a length of 0.
        const int largo = txt->isHidden() ? 0 : static_cast<int>(txt->text().size());
        if (largo != tam) {
            platform::ui::dialogs().message(
                QStringLiteral("El ") + lbl->text() +
                QStringLiteral(" no tiene el tamaño correcto, por favor captúralo de "
                               "nuevo, gracias!"));
            txt->setFocus();
            return false;
        }
    }
    return true;
}

// The first valid press keeps reference 1 in TmpStrRef1, empties its box and asks for it again.
// The second compares both typings, reads the amount, stores the movement, adds the sale line and
// closes. A failed length or blank-amount check returns before ContadorCapturas changes, so the
// press can be repeated in the same phase.
void TFrmRecargasyServicios::BtnGuardarClick() {
    if (!producto_ || PnlCaptura->isHidden())
        return;
    auto& dlg = platform::ui::dialogs();
    if (!referenciasValidas())
        return;
    const QString monto = TxtMonto->text().trimmed();
    // Catches just a blank box and a plain "0" early, before reference 1 has to be retyped. Other
    // texts, such as "0.00", go to LeeCifraCaja on the second press.
    if (monto.isEmpty() || monto == QLatin1String("0")) {
        dlg.message(QStringLiteral("El monto no puede estar en blanco, gracias!"));
        TxtMonto->setFocus();
        return;
    }
    if (ContadorCapturas == 0) {
        TmpStrRef1 = TxtRef1->text();
        TxtRef1->clear();
        LblConfirmar->show();
        ContadorCapturas = 1;
        TxtRef1->setFocus();
        return;
    }
    // The box and the counter are reset before the comparison, so a mismatch starts over: after
    // 1234567890 and then 1234567891, reference 1 must again be typed twice.
    TmpStrRef2 = TxtRef1->text();
    TxtRef1->clear();
    LblConfirmar->hide();
    ContadorCapturas = 0;
    if (TmpStrRef1 != TmpStrRef2) {
        dlg.message(QStringLiteral("El ") + LblRef1->text() +
                    QStringLiteral(" no coincide, por favor recaptúralo, gracias!"));
        TmpStrRef1.clear();
        TxtRef1->setFocus();
        return;
    }
    // The amount is read from the box on this second press, not remembered from the first. If it
    // cannot be read, reference 1 has already been cleared and needs both typings again.
    const TMonedaCaja leido = LeeCifraCaja(monto, QStringLiteral("Monto"), TTipoCifra::MonedaMayorACero);
    if (!leido.Cantidad) {
        dlg.message(leido.Mensaje, platform::ui::Icon::Warning);
        TxtMonto->setFocus();
        return;
    }
    const double importe = *leido.Cantidad;
    // Stored before the sale line because the line carries the returned id. Reference 1 comes from
    // TmpStrRef1, as its box is empty by now.
    const int movimiento =
        recargas_.GuardarMovimiento(*producto_, importe, TmpStrRef1, TxtRef2->text(), TxtRef3->text());
    if (TxtCargoExtra->text().trimmed().isEmpty())
        TxtCargoExtra->setText(QStringLiteral("0"));
    // Must come before accept(): closing runs done(), which clears producto_ and TmpStrRef1, and
    // both are needed for the line.
    agregarLinea(movimiento, importe);
    TFrmVentas* padre = Padre;
    accept();
    if (padre)
        padre->TxtCodigo->setFocus();
    TmpStrRef1.clear();
    TmpStrRef2.clear();
    ContadorCapturas = 0;
    LblConfirmar->hide();
}

// Without a sales window the movement stays stored but no sale line refers to it.
void TFrmRecargasyServicios::agregarLinea(int movimiento, double monto) {
    if (!Padre)
        return;
    TFrmVentas& v = *Padre;
    // The customer pays amount plus extra charge. With 108 and a charge of 8 the total is 116; at
    // 16 % tax the line gets 116 / 1.16 = 100. Its text ends in the last three characters of
    // reference 1, so 1234567890 shows as "******890".
    const double total = producto_->CargosExtrasClientes + monto;
    // The line is priced with its tax inside, as the provider charges it.
    const int fila =
        AgregarLineaEspecial(principal_, v.Ticket, QStringLiteral("-1"),
                             producto_->Nombre + QStringLiteral("  ******") + TmpStrRef1.right(3), 1,
                             total / (1 + v.Ticket.IVAConf / 100));
    // This id ties the line to its stored movement; the totals are refreshed after it is set.
    v.Ticket.Linea(fila).Movimiento = movimiento;
    v.ActualizaSuma(0, 0);
    v.ExistenRecargas = true;
}

// Escape steps back one stage at a time: from the open panel to the products, from the products to
// the carriers, and from the carriers it closes the window.
void TFrmRecargasyServicios::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        if (Nivel == 0) {
            reject();
        } else if (!PnlCaptura->isHidden()) {
            mostrarCaptura(false);
            LstProductos->setFocus();
        } else {
            LstProductos->setCurrentRow(0);
            LlenarCarriers();
        }
        return;
    }
    // Enter in the list opens its row (the list has done it); elsewhere it is "Guardar".
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        if (!LstProductos->hasFocus() && !PnlCaptura->isHidden())
            BtnGuardarClick();
        // Enter is kept from QDialog, which would click the default button: with the focus in the
        // list and the panel open, that would save the capture.
        return;
    }
    QDialog::keyPressEvent(ev);
}

// accept() and reject() both end here, so anything that needs the captured data must run before
// them. The window is reused, and its next showing starts from the carriers as read now.
void TFrmRecargasyServicios::done(int r) {
    mostrarCaptura(false);
    LlenarCarriers();
    TmpStrRef1.clear();
    TmpStrRef2.clear();
    ContadorCapturas = 0;
    producto_.reset();
    QDialog::done(r);
}

// ---------------------------------------------------------------------------------------------

TFrmPublicidadRecargas::TFrmPublicidadRecargas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPublicidadRecargas"));
    setWindowTitle(QStringLiteral("Información Recargas y Pago de Servicios"));
    // The window deletes itself on closing, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    Image1 =
        new QLabel(QStringLiteral("Recargas electrónicas y pago de servicios en tu punto de venta"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(700, 467);
    Image1->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    // In large type the line is wider than the picture's place: it breaks rather than lose its ends.
    Image1->setWordWrap(true);
    Label1 = new QLabel(
        QStringLiteral("Contacte a su ejecutivo de ventas o DE CLICK AQUI PARA MAS INFORMACIÓN"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Image1->setCursor(Qt::PointingHandCursor);
    l->addWidget(Image1);
    l->addWidget(Label1, 0, Qt::AlignCenter);
    // QLabel has no clicked signal for these labels, so their mouse events are watched through
    // eventFilter.
    Image1->installEventFilter(this);
    Label1->installEventFilter(this);
    AgregarBotonCerrar(this);
}

void TFrmPublicidadRecargas::Abrir() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kRecArticuloVenta)));
}

// Consumes the mouse release on either label; other events go on to QDialog.
bool TFrmPublicidadRecargas::eventFilter(QObject* o, QEvent* ev) {
    if ((o == Image1 || o == Label1) && ev->type() == QEvent::MouseButtonRelease) {
        Abrir();
        return true;
    }
    return QDialog::eventFilter(o, ev);
}

// ---------------------------------------------------------------------------------------------

TFrmSplashRecargas::TFrmSplashRecargas(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName(QStringLiteral("FrmSplashRecargas"));
    setFixedSize(500, 300);
    // The background rule selects by object name, so changing the name set above would lose the
    // blue behind the white text.
    setStyleSheet(QStringLiteral("#FrmSplashRecargas { background: #1d4f91; } QLabel { color: white; }"));
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    l->addWidget(Label1);
    l->addWidget(Label2);
    l->addStretch();
}

// The three callbacks capture this window, so the returned object must not be used after the
// window is destroyed.
TAvanceRecargas TFrmSplashRecargas::Avance() {
    TAvanceRecargas a;
    // Centres and shows the window at each message. repaint() draws at once, without waiting for
    // an event loop that a blocking provider call holds up.
    a.Mensaje = [this](const QString& texto) {
        Label1->setText(texto);
        if (QScreen* s = QApplication::primaryScreen())
            move(s->geometry().center() - rect().center());
        show();
        repaint();
    };
    a.Punto = [this] {
        // The line grows to 51 dots; the next call clears it and starts again with one.
        if (Label2->text().size() > 50)
            Label2->clear();
        Label2->setText(Label2->text() + u'.');
        repaint();
    };
    // Hides without destroying, so the window can serve the next operation, and empties the dots
    // so that one starts from nothing.
    a.Cerrar = [this] {
        hide();
        Label2->clear();
    };
    return a;
}
