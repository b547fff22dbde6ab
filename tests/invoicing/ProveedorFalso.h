#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace prueba {

// The document inside a stamping request, unescaped, and a document escaped for an answer.
QByteArray DocumentoEnviado(const std::string& cuerpo);
std::string XmlEscapado(const QByteArray& xml);

// A certificate authority made for one test run: its certificate, a server certificate it
// signed for localhost and 127.0.0.1, and a self-signed one nobody trusts. Keys are made
// fresh and live in a temporary folder.
class AutoridadPrueba {
public:
    AutoridadPrueba();
    QString ca() const { return ruta("ca.pem"); }
    QString certificado() const { return ruta("servidor.pem"); }
    QString llave() const { return ruta("servidor.key"); }
    QString certificadoAjeno() const { return ruta("ajeno.pem"); }
    QString llaveAjena() const { return ruta("ajeno.key"); }

private:
    QString ruta(const char* nombre) const { return dir_.filePath(QString::fromLatin1(nombre)); }
    QTemporaryDir dir_;
};

struct PeticionFalsa {
    std::string ruta, cuerpo;
    std::multimap<std::string, std::string> encabezados;
    // The fields of a multipart form, by name (the server parses them out of the body).
    std::map<std::string, std::string> campos;
    std::string encabezado(const std::string& nombre) const;
    // The SOAP operation named by the SOAPAction header ("TimbrarCFDI").
    std::string operacion() const;
};

struct RespuestaFalsa {
    using Encabezados = std::vector<std::pair<std::string, std::string>>;
    RespuestaFalsa(int status_ = 200, std::string cuerpo_ = {}, std::string tipo_ = "text/xml; charset=utf-8",
                   Encabezados encabezados_ = {}, bool retener_ = false)
        : status(status_), cuerpo(std::move(cuerpo_)), tipo(std::move(tipo_)),
          encabezados(std::move(encabezados_)), retener(retener_) {}
    int status;
    std::string cuerpo;
    std::string tipo;
    Encabezados encabezados;
    // Held until the test calls soltar(): the client's time-out passes first.
    bool retener;
};

// An HTTPS peer on loopback that answers every POST with what `responder` gives and keeps
// each request it received.
class ServidorFalso {
public:
    // `confiable`: the certificate signed by the test authority, else the self-signed one.
    ServidorFalso(const AutoridadPrueba& autoridad, bool confiable = true);
    ~ServidorFalso();

    QString url(const QString& ruta = {}) const;
    std::vector<PeticionFalsa> peticiones() const;
    int cuenta(const std::string& operacion) const;
    void soltar();

    std::function<RespuestaFalsa(const PeticionFalsa&)> responder;

private:
    std::unique_ptr<httplib::SSLServer> servidor_;
    std::thread hilo_;
    int puerto_ = 0;
    mutable std::mutex m_;
    std::vector<PeticionFalsa> peticiones_;
    std::promise<void> suelta_;
    std::shared_future<void> soltado_;
    bool soltadoYa_ = false;
};

// The SOAP envelope around a response element.
std::string sobreSoap(const std::string& cuerpo);
// A TimbrarCFDI-like answer: `operacion` + "Response" holding `operacion` + "Result".
std::string respuestaSoap(const std::string& operacion, const std::string& resultado);
std::string faltaSoap(const std::string& codigo, const std::string& texto);
// A stamping answered: the stamped document handed back, or the document refused with `codigo`
// and `mensaje`.
std::string timbradoExitoso(const QByteArray& timbrado);
std::string timbradoRechazado(const std::string& codigo, const std::string& mensaje);
// The same answer as given by operation `a` instead of `de` (a stamp kept by the provider and
// handed back by a query).
std::string comoOperacion(std::string respuesta, const std::string& de, const std::string& a);

} // namespace prueba
