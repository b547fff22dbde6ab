#pragma once

#include "platform/net/SmtpClient.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TContexto;

// The mail window: sends a generated document as an attachment through the configured
// account.
class TFrmEnviarCorreo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnviarCorreo(TContexto& ctx, QWidget* parent = nullptr);
    // The global pointer forgets a window that is gone, so the next main window makes its own.
    ~TFrmEnviarCorreo() override;

    QLineEdit *TxtPara, *TxtCopia, *TxtTitulo;
    QPlainTextEdit* TxtMensaje;
    QLabel* LblAdjuntos;
    QPushButton *Button1, *Button3;

    // The window's copy of the mail account, taken at every activation.
    QString ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto;
    // "Para" or "Copia": the address box the user left last.
    QString CajaDeTexto;
    QString AdjuntoNombre;
    QString AdjuntoRuta;
    // Certificates the server's is checked against; empty: the system's store.
    QString ArchivoCA;
    // The owner allows the mail password over an unencrypted link (the named global setting
    // "CorreoSinCifrar" = "1" allows it too).
    bool PermitirSinCifrar = false;
    // Opens the customer picker for this window ("Clientes"); it answers through
    // AgregarCorreosCliente.
    std::function<void(TFrmEnviarCorreo&)> AbrirClientes;

    // Fills the window for a new mail of a generated file.
    void PrepararEnvio(const QString& titulo, const QString& adjuntoNombre, const QString& adjuntoRuta,
                       const QString& mensaje);
    // Takes the account from the loaded settings; the focus goes to "Para".
    void FormActivate();
    // A customer's addresses, added to the box the user left last.
    void AgregarCorreosCliente(const QString& correo, const QString& correo2);
    // "Enviar". True when the mail was sent.
    bool Enviar();
    // The body as sent: the message's lines, two blank lines and the closing lines.
    QString CuerpoDelCorreo() const;

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    TContexto& ctx_;
};

extern TFrmEnviarCorreo* FrmEnviarCorreo;
