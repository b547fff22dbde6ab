/*
 * Stands in for a remote SOAP service over HTTPS, so that client code can be run against scripted
 * answers. A throwaway authority writes its certificates and keys to disk, and the server loads
 * one pair of them. Requests arrive on the server's own threads, are recorded under a mutex, and
 * are then answered by the test's responder, which may hold a reply until it is released. The free
 * functions at the ends read the document out of a request body and build the SOAP replies a
 * responder can return.
 */
#include "ProveedorFalso.h"

#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace prueba {

// Takes the text between the two tags, 11 being the length of the opening one; the body must hold
// both. The ampersand is unescaped last: done first, "&amp;lt;" would become "&lt;" and then "<",
// instead of staying the "&lt;" the document had.
QByteArray DocumentoEnviado(const std::string& cuerpo) {
    const auto i = cuerpo.find("<cadenaXML>"), f = cuerpo.find("</cadenaXML>");
    QString x = QString::fromStdString(cuerpo.substr(i + 11, f - i - 11));
    x.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#10;"), QStringLiteral("\n"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return x.toUtf8();
}

// The ampersand goes first, or the ones the other two replacements add would be escaped again.
// Quotes are left alone, so the result suits element text and not attribute values.
std::string XmlEscapado(const QByteArray& xml) {
    QString s = QString::fromUtf8(xml);
    s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return s.toStdString();
}

namespace {

using Llave = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using Cert = std::unique_ptr<X509, void (*)(X509*)>;

Llave nuevaLlave() {
    return Llave(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// With no issuer the certificate acts as its own. The public key must already be set, since the
// "hash" identifier is computed from it.
void extension(X509* x, X509* emisor, int nid, const char* valor) {
    X509V3_CTX c;
    X509V3_set_ctx_nodb(&c);
    X509V3_set_ctx(&c, emisor ? emisor : x, x, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &c, nid, valor);
    if (!e)
        throw std::runtime_error("extension");
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(x, e, -1);
    X509_EXTENSION_free(e);
}

// A null issuer and issuer key give a self-signed certificate.
Cert emitir(EVP_PKEY* llave, const char* cn, X509* emisor, EVP_PKEY* llaveEmisor, bool ca) {
    static long serie = 1;
    Cert x(X509_new(), X509_free);
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serie++);
    // Valid from an hour ago until a day from now, so files left from an earlier run expire.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400);
    X509_set_pubkey(x.get(), llave);
    X509_NAME* n = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(x.get(), emisor ? X509_get_subject_name(emisor) : n);
    extension(x.get(), emisor, NID_subject_key_identifier, "hash");
    if (emisor)
        extension(x.get(), emisor, NID_authority_key_identifier, "keyid:always");
    if (ca) {
        extension(x.get(), emisor, NID_basic_constraints, "critical,CA:TRUE");
        extension(x.get(), emisor, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extension(x.get(), emisor, NID_basic_constraints, "critical,CA:FALSE");
        extension(x.get(), emisor, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        extension(x.get(), emisor, NID_ext_key_usage, "serverAuth");
        // Clients check the host they dialled against these names, so url() has to use one of
        // them.
        extension(x.get(), emisor, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    // The signature covers all the fields above, so it comes last.
    X509_sign(x.get(), llaveEmisor ? llaveEmisor : llave, EVP_sha256());
    return x;
}

// Writes the certificate when there is one, otherwise the private key, unencrypted.
void escribir(const QString& ruta, X509* x, EVP_PKEY* llave) {
    BIO* b = BIO_new_file(ruta.toLocal8Bit().constData(), "w");
    if (x)
        PEM_write_bio_X509(b, x);
    else
        PEM_write_bio_PrivateKey(b, llave, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(b);
}

} // namespace

AutoridadPrueba::AutoridadPrueba() {
    Llave lca = nuevaLlave(), lsrv = nuevaLlave(), lajena = nuevaLlave();
    Cert ca = emitir(lca.get(), "Autoridad de prueba", nullptr, nullptr, true);
    Cert srv = emitir(lsrv.get(), "localhost", ca.get(), lca.get(), false);
    // Same host name as the good one but signed by itself, so a client that trusts only ca.pem
    // refuses it for its issuer and not for its name.
    Cert ajeno = emitir(lajena.get(), "localhost", nullptr, nullptr, false);
    escribir(ruta("ca.pem"), ca.get(), nullptr);
    escribir(ruta("servidor.pem"), srv.get(), nullptr);
    escribir(ruta("servidor.key"), nullptr, lsrv.get());
    escribir(ruta("ajeno.pem"), ajeno.get(), nullptr);
    escribir(ruta("ajeno.key"), nullptr, lajena.get());
}

// Header names are compared without regard to case, as HTTP has them; an absent one gives an empty
// string.
std::string PeticionFalsa::encabezado(const std::string& nombre) const {
    for (const auto& [n, v] : encabezados)
        if (strcasecmp(n.c_str(), nombre.c_str()) == 0)
            return v;
    return {};
}

// Drops the quotes around the header and keeps what follows the last slash:
// "urn:x/IServicio/Cancelar" in quotes gives Cancelar.
std::string PeticionFalsa::operacion() const {
    std::string a = encabezado("SOAPAction");
    if (!a.empty() && a.front() == '"')
        a = a.substr(1, a.size() - 2);
    const auto barra = a.rfind('/');
    return barra == std::string::npos ? a : a.substr(barra + 1);
}

ServidorFalso::ServidorFalso(const AutoridadPrueba& a, bool confiable)
    : soltado_(suelta_.get_future().share()) {
    const QByteArray cert = (confiable ? a.certificado() : a.certificadoAjeno()).toLocal8Bit();
    const QByteArray llave = (confiable ? a.llave() : a.llaveAjena()).toLocal8Bit();
    servidor_ = std::make_unique<httplib::SSLServer>(cert.constData(), llave.constData());
    servidor_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        PeticionFalsa p;
        p.ruta = req.path;
        p.cuerpo = req.body;
        for (const auto& [n, v] : req.headers)
            p.encabezados.emplace(n, v);
        for (const auto& [n, f] : req.files)
            p.campos.emplace(n, f.content);
        {
            // Recorded before answering, so a test can see a request whose reply is still held.
            // The lock ends here because soltar() takes it too, and could not run while a held
            // handler kept it.
            std::lock_guard lock(m_);
            peticiones_.push_back(p);
        }
        const RespuestaFalsa r = responder ? responder(p) : RespuestaFalsa{404, {}, "text/plain", {}, false};
        // Several handlers can wait on the shared future at once; after soltar() none waits any
        // more.
        if (r.retener)
            soltado_.wait();
        res.status = r.status;
        for (const auto& [n, v] : r.encabezados)
            res.set_header(n, v);
        res.set_content(r.cuerpo, r.tipo);
    });
    // Binding comes before the thread starts, so the port is known by the time url() is called.
    puerto_ = servidor_->bind_to_any_port("127.0.0.1");
    hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
    // A server stopped before it listens would listen for ever: a test may end without calling it.
    while (!servidor_->is_running())
        std::this_thread::yield();
}

ServidorFalso::~ServidorFalso() {
    // Held handlers are let go first; otherwise the listening thread would wait for them and the
    // join would not return.
    soltar();
    servidor_->stop();
    hilo_.join();
}

void ServidorFalso::soltar() {
    std::lock_guard lock(m_);
    // A promise can be fulfilled only once and a second set_value() throws, so the flag lets a
    // test call this before the destructor does.
    if (!soltadoYa_) {
        soltadoYa_ = true;
        suelta_.set_value();
    }
}

QString ServidorFalso::url(const QString& ruta) const {
    return QStringLiteral("https://localhost:%1%2").arg(puerto_).arg(ruta);
}

// Returns a copy, which the caller can walk while new requests come in.
std::vector<PeticionFalsa> ServidorFalso::peticiones() const {
    std::lock_guard lock(m_);
    return peticiones_;
}

int ServidorFalso::cuenta(const std::string& operacion) const {
    int n = 0;
    for (const PeticionFalsa& p : peticiones())
        n += p.operacion() == operacion ? 1 : 0;
    return n;
}

std::string sobreSoap(const std::string& cuerpo) {
    return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + cuerpo +
           "</s:Body></s:Envelope>";
}

// The result goes in as it is, so it must already be well-formed XML; its fields may use the a:
// and i: prefixes declared here.
std::string respuestaSoap(const std::string& operacion, const std::string& resultado) {
    return sobreSoap("<" + operacion + R"(Response xmlns="http://tempuri.org/"><)" + operacion +
                     R"(Result xmlns:a="http://schemas.datacontract.org/2004/07/TES.TFD.V33.Negocios" )"
                     R"(xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)" +
                     resultado + "</" + operacion + "Result></" + operacion + "Response>");
}

std::string faltaSoap(const std::string& codigo, const std::string& texto) {
    return sobreSoap("<s:Fault><faultcode>" + codigo + "</faultcode><faultstring xml:lang=\"es-MX\">" +
                     texto + "</faultstring></s:Fault>");
}

// The stamped document travels as escaped text inside the result, not as child elements.
std::string timbradoExitoso(const QByteArray& timbrado) {
    return respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>true</"
                                        "a:OperacionExitosa><a:XMLResultado>" +
                                            XmlEscapado(timbrado) + "</a:XMLResultado>");
}

std::string timbradoRechazado(const std::string& codigo, const std::string& mensaje) {
    return respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>" + codigo +
                                            "</a:CodigoRespuesta><a:MensajeError>" + mensaje +
                                            "</a:MensajeError><a:OperacionExitosa>false</"
                                            "a:OperacionExitosa>");
}

// Turns a reply built for one operation into another's by replacing each occurrence of the name.
// The search resumes after the inserted text, so a new name that contains the old one does not
// loop; the old name must not be empty.
std::string comoOperacion(std::string respuesta, const std::string& de, const std::string& a) {
    for (auto i = respuesta.find(de); i != std::string::npos; i = respuesta.find(de, i + a.size()))
        respuesta.replace(i, de.size(), a);
    return respuesta;
}

} // namespace prueba
