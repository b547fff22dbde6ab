#include "cash/FrmCorteDeCaja.h"

#include "cash/CorteDeCaja.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Login.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kTituloFondo = QStringLiteral("Cantidad Inicial/Fondo");

// The pattern takes digits and at most one point, so "12.5" can be typed and "-3" cannot. It also
// matches an empty box and a lone ".", which is why the handlers still check the text through
// LeeMonedaCaja.
QLineEdit* caja(QWidget* padre, const char* nombre) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), e));
    return e;
}

// Two decimals with a point whatever the locale, the form the boxes' validator accepts: 12.5 shows
// as "12.50".
QString texto(double v) {
    return QString::number(v, 'f', 2);
}

} // namespace

TFrmCorteDeCaja::TFrmCorteDeCaja(TContexto& principal) : TFrmModulo(principal) {
    setObjectName(QStringLiteral("FrmCorteDeCaja"));
    setWindowTitle(QStringLiteral("Corte de Caja"));
    FechaCorte = new QDateTimeEdit(platform::Clock::now(), this);
    FechaCorte->setObjectName(QStringLiteral("FechaCorte"));
    FechaCorte->setCalendarPopup(true);
    CmbUsuarios = new QComboBox(this);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    ChkCorte = new QCheckBox(QStringLiteral("Por Turno"), this);
    ChkCorte->setObjectName(QStringLiteral("ChkCorte"));
    Edit3 = caja(this, "Edit3");
    Edit1 = caja(this, "Edit1");
    Edit9 = caja(this, "Edit9");
    Edit5 = caja(this, "Edit5");
    Edit6 = caja(this, "Edit6");
    BitBtn1 = Boton("BitBtn1", QStringLiteral("✓"), this);
    BtnProcesar = Boton("BtnProcesar", QStringLiteral("Procesar Corte de Caja"), this);
    BitBtn3 = Boton("BitBtn3", QStringLiteral("Desbloquear Corte"), this);
    auto* parametros = new QGroupBox(QStringLiteral("Parametros"), this);
    ChkNotas = new QCheckBox(QStringLiteral("Conteo de notas"), parametros);
    ChkNotas->setObjectName(QStringLiteral("ChkNotas"));
    ChkIva = new QCheckBox(QStringLiteral("Desglose de IVA"), parametros);
    ChkIva->setObjectName(QStringLiteral("ChkIva"));
    ChkIeps = new QCheckBox(QStringLiteral("Desglose de IEPS"), parametros);
    ChkIeps->setObjectName(QStringLiteral("ChkIeps"));
    auto* pl = new QVBoxLayout(parametros);
    pl->addWidget(new QLabel(QStringLiteral("Excluir los siguientes datos:"), parametros));
    pl->addWidget(ChkNotas);
    pl->addWidget(ChkIva);
    pl->addWidget(ChkIeps);

    auto* fondo = new QHBoxLayout;
    fondo->addWidget(Edit3);
    fondo->addWidget(BitBtn1);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Fecha:"), FechaCorte);
    forma->addRow(QStringLiteral("Usuario:"), CmbUsuarios);
    forma->addRow(QString(), ChkCorte);
    forma->addRow(kTituloFondo, fondo);
    auto* actuales = new QGroupBox(QStringLiteral("Cantidades Actuales"), this);
    auto* fa = new QFormLayout(actuales);
    fa->addRow(QStringLiteral("Efectivo"), Edit1);
    fa->addRow(QStringLiteral("Dólares"), Edit9);
    fa->addRow(QStringLiteral("Tarjetas"), Edit5);
    fa->addRow(QStringLiteral("Cheques/Transferencia/Otros"), Edit6);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(forma);
    todo->addWidget(actuales);
    todo->addWidget(BtnProcesar);
    todo->addWidget(BitBtn3);
    todo->addWidget(parametros);
    todo->addStretch();
    ColorearEnfoques(this);

    // The cashier list is filled and preselected before the signals are connected below, so
    // filling it does not run ActivarTxt; the FormActivate call at the end does the first load.
    LlenaCombo(CmbUsuarios, TLogin::UsuariosPorNombre(principal), QStringLiteral("Todos"));
    SeleccionaIdCombo(CmbUsuarios, principal.ConfUsuario);

    // Enter walks the boxes to the button.
    const QList<QLineEdit*> orden{Edit3, Edit1, Edit9, Edit5, Edit6};
    for (int i = 0; i < orden.size(); ++i)
        connect(orden[i], &QLineEdit::returnPressed, this, [this, orden, i] {
            if (i + 1 < orden.size())
                orden[i + 1]->setFocus();
            else
                BtnProcesar->setFocus();
        });
    connect(FechaCorte, &QDateTimeEdit::dateTimeChanged, this, [this] { ActivarTxt(); });
    connect(CmbUsuarios, &QComboBox::currentIndexChanged, this, [this] { ActivarTxt(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BtnProcesar, &QPushButton::clicked, this, [this] { BtnProcesarClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    FormActivate();
}

int TFrmCorteDeCaja::UsuarioElegido() const {
    return static_cast<int>(IdCombo(CmbUsuarios, principal.ConfUsuario));
}

// Without the module for other users' cuts the list is locked, and the cashier stays the one the
// constructor selected. ActivarTxt comes last to load that cashier's row.
void TFrmCorteDeCaja::FormActivate() {
    CmbUsuarios->setEnabled(principal.Activado(ModCorteDeOtrosUsuarios));
    BitBtn3->setEnabled(principal.Activado(ModDesbloquearCorte));
    ActivarTxt();
}

void TFrmCorteDeCaja::ActivarTxt() {
    // A shift belongs to one cashier: "Todos" is cut by day only.
    const bool todos = UsuarioElegido() == 0;
    if (todos)
        ChkCorte->setChecked(false);
    ChkCorte->setEnabled(!todos);
    const TFilaCorte f = TCorteDeCaja(principal).Fila(UsuarioElegido(), FechaCorte->date());
    const QList<QLineEdit*> declarados{Edit1, Edit9, Edit5, Edit6};
    // A processed or closed cut shows what was declared and locks its boxes, including the opening
    // balance and its button. BitBtn3Click is the way to open them again.
    if (f.Estado == TEstadoCorte::Procesado || f.Estado == TEstadoCorte::Cerrado) {
        Edit3->setText(texto(f.Declarado.SaldoInicial));
        Edit1->setText(texto(f.Declarado.Efectivo));
        Edit9->setText(texto(f.Declarado.Dolares));
        Edit5->setText(texto(f.Declarado.Tarjeta));
        Edit6->setText(texto(f.Declarado.Cheques));
        for (QLineEdit* e : declarados)
            e->setEnabled(false);
        Edit3->setEnabled(false);
        BitBtn1->setEnabled(false);
        BtnProcesar->setFocus();
        return;
    }
    // Nothing is declared yet, so the boxes go back to "0" rather than empty, which
    // BtnProcesarClick would refuse. Amounts typed but not processed are lost when the date or
    // cashier changes.
    for (QLineEdit* e : declarados) {
        e->setEnabled(true);
        e->setText(QStringLiteral("0"));
    }
    BitBtn1->setEnabled(true);
    if (f.Estado == TEstadoCorte::Abierto) {
        Edit3->setText(texto(f.Declarado.SaldoInicial));
        // An opening balance above zero after rounding counts as already recorded, so its box is
        // locked: 500 locks it, 0 does not.
        if (RedondeaMoneda(f.Declarado.SaldoInicial) > 0)
            Edit3->setEnabled(false);
    } else {
        Edit3->setText(QStringLiteral("0"));
        Edit3->setEnabled(true);
    }
}

void TFrmCorteDeCaja::BitBtn1Click() {
    // An empty Cantidad means the text was not accepted, and Mensaje then holds the reason to
    // show. Nothing is recorded in that case.
    const TMonedaCaja fondo = LeeMonedaCaja(Edit3->text(), kTituloFondo, TMinimoMoneda::Cero);
    if (!fondo.Cantidad) {
        platform::ui::dialogs().message(fondo.Mensaje, platform::ui::Icon::Error);
        return;
    }
    try {
        TCorteDeCaja(principal).RegistrarFondo(UsuarioElegido(), FechaCorte->dateTime(), *fondo.Cantidad);
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Reached only when the balance was stored; a failure leaves the box open to try again.
    Edit3->setEnabled(false);
}

// Reads and checks all five boxes before anything is processed: the first empty or refused one
// shows a message and returns false. The result is otherwise that of ProcesarCorte.
bool TFrmCorteDeCaja::BtnProcesarClick() {
    const QList<QLineEdit*> cajas{Edit3, Edit1, Edit9, Edit5, Edit6};
    const QString titulos[] = {kTituloFondo, QStringLiteral("Efectivo"), QStringLiteral("Dólares"),
                               QStringLiteral("Tarjetas"), QStringLiteral("Cheques/Transferencia/Otros")};
    TDeclaradoCorte d;
    // The three lists run in parallel and must keep the same order: index 2 is Edit9, titled
    // "Dólares", and fills d.Dolares.
    double* destinos[] = {&d.SaldoInicial, &d.Efectivo, &d.Dolares, &d.Tarjeta, &d.Cheques};
    for (int i = 0; i < cajas.size(); ++i) {
        if (cajas[i]->text().isEmpty()) {
            platform::ui::dialogs().message(
                QStringLiteral("Por favor asegurate de que han sido capturados todos los datos, gracias!"));
            return false;
        }
        const TMonedaCaja v = LeeMonedaCaja(cajas[i]->text(), titulos[i], TMinimoMoneda::Cero);
        if (!v.Cantidad) {
            platform::ui::dialogs().message(v.Mensaje, platform::ui::Icon::Error);
            return false;
        }
        *destinos[i] = *v.Cantidad;
    }
    TParametrosCorte p;
    p.Usuario = UsuarioElegido();
    p.Dia = FechaCorte->date();
    // A shift needs one cashier, so for user 0 this is false whatever the box says.
    p.PorTurno = ChkCorte->isChecked() && p.Usuario != 0;
    p.SinNotas = ChkNotas->isChecked();
    p.SinIva = ChkIva->isChecked();
    p.SinIeps = ChkIeps->isChecked();
    p.Cajero = CmbUsuarios->currentText();
    const bool ok = TCorteDeCaja(principal).ProcesarCorte(p, FechaCorte->dateTime(), d);
    // Runs whether or not the cut succeeded, so the boxes show and lock according to the row as it
    // now stands.
    ActivarTxt();
    return ok;
}

// Only enables the widgets; the stored row is not touched and the amounts stay as shown. The next
// ActivarTxt, such as after a change of date, locks them again if the row is still processed or
// closed.
void TFrmCorteDeCaja::BitBtn3Click() {
    for (QLineEdit* e : {Edit3, Edit1, Edit9, Edit5, Edit6})
        e->setEnabled(true);
    BitBtn1->setEnabled(true);
    Edit3->setFocus();
}
