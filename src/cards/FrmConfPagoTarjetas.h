#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TContexto;
class TModeloFilas;

// "Configuración Pago Tarjetas": the card web service's results and settings, the card
// terminal's settings and the commands that show, update and initialise the terminal. Made
// once with the main window and shown modally.
class TFrmConfPagoTarjetas : public QDialog {
    Q_OBJECT
public:
    TFrmConfPagoTarjetas(TContexto& principal, QWidget* parent);

    void FormActivate();
    // "Guardar" of "Configuración".
    void Button1Click();
    // Refreshes the movements.
    void Button3Click();
    // "Guardar Configuración": stores the terminal settings, then sends them to the terminal.
    void Button4Click();
    // "Mostrar Configuración Pinpad", "Inicializar Llaves".
    void Button2Click();
    void Button5Click();

    // The UPDATECONF message from the boxes as they stand.
    QString TramaActualizar() const;

    QTabWidget* PageControl1;
    QTableView* DBGrid1;
    TModeloFilas* QMovimientos;
    QPushButton* Button3;
    QCheckBox* ChkActivar;
    QCheckBox* ChkForzar;
    QLineEdit* TxtTerminal;
    QLineEdit* TxtContrasena;
    QLineEdit* TxtDireccion;
    QPushButton* Button1;
    QCheckBox* ChkEvo;
    QLineEdit* txthost;
    QLineEdit* txtpass;
    QLineEdit* txttimeout;
    QLineEdit* txtnegociopesos;
    QLineEdit* txtnegociodolares;
    QLineEdit* txtsoketip;
    QLineEdit* txthttpaddress;
    QLineEdit* txtpuertocom;
    QLineEdit* txtcompania;
    QLineEdit* txtterminalpesos;
    QLineEdit* txtterminaldolares;
    QLineEdit* txtsocketport;
    QLineEdit* txthttpport;
    QLineEdit* TxtPOSTimeOut;
    QCheckBox* ChkTLV;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button4;
    QPlainTextEdit* Memo1;

    // How long each read of the terminal's answer waits, in ms; an empty read is tried again,
    // up to `Lecturas` reads in all.
    int Plazo = 2000;
    static constexpr int Lecturas = 4;

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void crearControles();
    void FormCreate();
    // Sends one message to the terminal's service and logs the exchange; `mostrar` is what the
    // log shows of it (the password masked).
    void enviar(const QString& trama, const QString& mostrar);
    void log(const QString& linea);
    QString leer(const QString& nombre) const;
    void guardar(const QString& nombre, const QString& valor);

    TContexto& principal_;
    bool enviando_ = false;
};

extern QPointer<TFrmConfPagoTarjetas> FrmConfPagoTarjetas;
