/*
 * Lets the user write one message and mail it to all customers, to one category of them or, as a
 * test, to the configured test accounts. The constructor builds the form and loads the categories;
 * AcEnviarCorreosExecute then gathers sending accounts and recipients, asks for confirmation and
 * passes everything to CorreoMasivo::Enviar. That call reports back through a callback that feeds
 * the log and the progress bar, and its result picks the closing message. The accounts are edited
 * in a separate dialog opened from the side panel.
 */
#include "admin/FrmCorreoMasivo.h"

#include "admin/CorreoMasivo.h"
#include "admin/FrmCorreosCorreoMasivo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "shell/Controles.h"
#include "shell/PanelDeslizante.h"
#include "shell/RejillaCatalogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

TFrmCorreoMasivo::TFrmCorreoMasivo(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmCorreoMasivo"));
    setWindowTitle(QStringLiteral("Correo Masivo a Clientes"));
    setMinimumSize(760, 520);
    auto* todo = new QHBoxLayout(this);
    auto* lay = new QVBoxLayout;
    todo->addLayout(lay, 1);
    auto* form = new QFormLayout;
    TxtTitulo = Nombrado<QLineEdit>("TxtTitulo", this);
    form->addRow(QStringLiteral("Título"), TxtTitulo);
    auto* destino = new QHBoxLayout;
    ChkTodos = Nombrado<QCheckBox>("ChkTodos", this, QStringLiteral("Todos"));
    CmbCategorias = Nombrado<QComboBox>("CmbCategorias", this);
    ChkPrueba = Nombrado<QCheckBox>("ChkPrueba", this, QStringLiteral("Correo de Prueba"));
    destino->addWidget(ChkTodos);
    destino->addWidget(CmbCategorias, 1);
    destino->addWidget(ChkPrueba);
    form->addRow(QStringLiteral("Categoría"), destino);
    auto* formato = new QHBoxLayout;
    RbTexto = Nombrado<QRadioButton>("RbTexto", this, QStringLiteral("Mandar como Texto"));
    RbHtml = Nombrado<QRadioButton>("RbHtml", this, QStringLiteral("Mandar como HTML"));
    RbTexto->setChecked(true);
    formato->addWidget(RbTexto);
    formato->addWidget(RbHtml);
    formato->addStretch();
    form->addRow(formato);
    lay->addLayout(form);
    Memo1 = Nombrado<QPlainTextEdit>("Memo1", this);
    lay->addWidget(Memo1, 2);
    MemoLog = Nombrado<QPlainTextEdit>("MemoLog", this);
    MemoLog->setReadOnly(true);
    MemoLog->hide();
    lay->addWidget(MemoLog, 1);
    Pb = Nombrado<QProgressBar>("Pb", this);
    Pb->hide();
    lay->addWidget(Pb);
    auto* botones = new QHBoxLayout;
    AcEnviarCorreos = BotonSinDefecto("AcEnviarCorreos", QStringLiteral("Enviar Correos"), this);
    botones->addWidget(AcEnviarCorreos);
    botones->addStretch();
    lay->addLayout(botones);
    // The accounts' settings wait on the side bar, out of the way of the message.
    SvTools = new TPanelDeslizante(QStringLiteral("LblSvTools"), QStringLiteral("SvTools"), this, true);
    AcCorreos = BotonSinDefecto("AcCorreos", QStringLiteral("Configuración Correos"), SvTools->Cuerpo);
    SvTools->AgregarControl(AcCorreos);
    todo->addWidget(SvTools);

    ConMensajeDeError([this] {
        for (const TElementoId& c : CorreoMasivo::Categorias(principal))
            CmbCategorias->addItem(c.Nombre, c.Id);
    });
    // Adding the first item selects it by itself. Resetting to -1 makes the user choose a
    // category, and the send checks for exactly that value.
    CmbCategorias->setCurrentIndex(-1);
    connect(ChkTodos, &QCheckBox::toggled, CmbCategorias, &QWidget::setDisabled);
    connect(AcEnviarCorreos, &QPushButton::clicked, this, &TFrmCorreoMasivo::AcEnviarCorreosExecute);
    connect(AcCorreos, &QPushButton::clicked, this, &TFrmCorreoMasivo::AcCorreosExecute);
    Mostrar(true);
}

void TFrmCorreoMasivo::AcCorreosExecute() {
    SvTools->Cerrar();
    // The dialog is a shared global that may still be null, in which case the button just closes
    // the panel.
    if (FrmCorreosCorreoMasivo)
        FrmCorreosCorreoMasivo->exec();
}

// Works in a fixed order: read accounts and recipients, confirm, send, report. Up to the
// confirmation nothing has been sent, so a database error, a missing category or a refusal simply
// returns.
void TFrmCorreoMasivo::AcEnviarCorreosExecute() {
    auto& d = platform::ui::dialogs();
    const bool prueba = ChkPrueba->isChecked();
    QList<TCuentaMasiva> cuentas;
    QList<TDestinatarioMasivo> destinatarios;
    try {
        cuentas = CorreoMasivo::Cuentas(principal, false);
        if (prueba) {
            // A test run takes its recipients from the accounts returned with the flag set to
            // true, with no second field filled, while the senders above come from the call with
            // false.
            for (const TCuentaMasiva& c : CorreoMasivo::Cuentas(principal, true))
                destinatarios.append({c.Correo, {}});
        } else {
            std::optional<int> categoria;
            if (!ChkTodos->isChecked()) {
                // Without a category there is nobody to mail: ask for one instead of failing.
                if (CmbCategorias->currentIndex() < 0) {
                    d.message(QStringLiteral("Selecciona una categoría de clientes, o marca Todos."));
                    return;
                }
                categoria = CmbCategorias->currentData().toInt();
            }
            destinatarios = CorreoMasivo::Destinatarios(principal, categoria);
        }
    } catch (const platform::db::DbError& e) {
        d.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Both questions show the same count, 120 recipients giving "120" twice. Refusing the first
    // skips the second, and a test run asks neither.
    if (!prueba) {
        const QString n = QString::number(destinatarios.size());
        if (!d.ask(QStringLiteral("Estas apunto de mandar un correo a todos los clientes de la categoría "
                                  "seleccionada(") +
                   n + QStringLiteral(" en total), estas seguro?")) ||
            !d.ask(QStringLiteral("Esta es una segunda confirmación, estas seguro de mandar un correo a ") +
                   n + QStringLiteral(" clientes?")))
            return;
    }
    // With no recipients the range is 0 to 0, which Qt draws as a busy indicator instead of a
    // percentage.
    Pb->setRange(0, int(destinatarios.size()));
    Pb->setValue(0);
    Pb->show();
    MemoLog->clear();
    TEnviadorSmtpMasivo smtp(principal);
    const auto r = CorreoMasivo::Enviar(cuentas, destinatarios,
                                        {TxtTitulo->text(), Memo1->toPlainText(), RbHtml->isChecked()},
                                        prueba, smtp, [this](const QString& linea, int hechos) {
                                            MemoLog->appendPlainText(linea);
                                            MemoLog->show();
                                            // QProgressBar ignores a value above its maximum, so
                                            // the count is capped: with 10 recipients, a report of
                                            // 11 still fills the bar to 10.
                                            Pb->setValue(std::min(hechos, Pb->maximum()));
                                            // The callback runs on the interface thread inside
                                            // Enviar, so without this the log and the bar would
                                            // not repaint until the whole run ended.
                                            platform::ui::processPendingEvents();
                                        });
    // The three endings each give one message. The log and the bar stay on screen afterwards, so
    // the user can still see how far the run got.
    switch (r.fin) {
    case CorreoMasivo::TFinMasivo::SinConexion:
        d.message(CorreoMasivo::MensajeSinConexion(r.cuenta), platform::ui::Icon::Error);
        break;
    case CorreoMasivo::TFinMasivo::CuentasAgotadas:
        d.message(QStringLiteral(
            "Ya se han agotado todos los correos del listado, por favor agrega mas, gracias!"));
        break;
    case CorreoMasivo::TFinMasivo::Enviados:
        d.message(QStringLiteral("Ya se han enviado todos los correos"));
        break;
    }
}
