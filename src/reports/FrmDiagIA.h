#pragma once

#include "platform/net/HttpClient.h"
#include "shell/FrmModulo.h"

#include <functional>

class QDialog;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

// "Diagnostico IA": sends the figures of the last six months with the user's description of the
// business to the maker's cloud, shows the report that comes back and keeps every report, listed
// by month and attempt.
class TFrmDiagIA : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmDiagIA(TContexto& ctx);

    QWidget* Panel1;
    QPlainTextEdit* MeContexto;
    QPushButton *Button1, *Button2, *Button3;
    QListWidget* LstHistorial;
    QTextBrowser* WebBrowser1;

    // Where the service answers and how its certificate is checked.
    QString DireccionServicio;
    platform::net::HttpSettings AjustesServicio;
    // The wait before each poll (30 s); tests replace it.
    std::function<void(int sondeo)> EsperaSondeo;

    void Button1Click(); // "Solicitar Análisis"
    void Button2Click(); // "Ayuda"
    void Button3Click(); // "Imprimir"
    void MostrarHistorial();
    void LstHistorialDblClick();
    // The help window, made but not shown.
    QDialog* CrearAyuda();

    void FormActivate() override;

protected:
    // A request waiting on the service keeps the window: closing it then would pull the window
    // from under the running request.
    void closeEvent(QCloseEvent* ev) override;

private:
    void solicitar(const QString& contexto);
    void mostrarReporte(const QByteArray& cuerpo, const QString& contexto);
};
