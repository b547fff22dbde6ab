#include "purchasing/LectorXMLCompra.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QFile>
#include <QLocale>
#include <QSqlRecord>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <memory>

using namespace platform::db;

namespace {

const QString kError =
    QStringLiteral("El archivo no está correcto o contiene caracteres inválidos. Detalle: ");
const QString kNoSeImporto = QStringLiteral(" No se importó el archivo, gracias.");

// How often a long step reports: every mebibyte.
constexpr qint64 kPaso = 1 << 20;

bool esControl(char16_t u) {
    return u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D;
}

// Reports to the caller's callback in the three steps of a reading (the file, the cleaning and
// the parse, each counted as the file's length) and remembers a request to stop.
class Progreso {
public:
    Progreso(const TAvanceXML& avance, qint64 largo) : avance_(avance), largo_(largo) {}
    // `hechos` of `de` done in step `paso`; false once the caller asked to stop.
    bool en(int paso, qint64 hechos, qint64 de) {
        const qint64 dentro = de > 0 ? std::min(hechos, de) * largo_ / de : largo_;
        if (avance_ && !detenido_ && !avance_(paso * largo_ + dentro, 3 * largo_))
            detenido_ = true;
        return !detenido_;
    }
    bool detenido() const { return detenido_; }

private:
    const TAvanceXML& avance_;
    qint64 largo_;
    bool detenido_ = false;
};

// The cleaning's steps in one pass: the byte-order marks dropped first, then encoded line breaks
// made blanks, runs of blanks made one and the control characters dropped, as if each ran over the
// whole text in turn (a control character between two blanks keeps them apart). Empty when the
// caller stopped it.
QString limpiar(const QString& texto, Progreso* progreso) {
    QString t = texto;
    t.remove(QChar(0xFEFF));
    static const QString kSaltos[] = {QStringLiteral("&#xA;"), QStringLiteral("&#x0A;"),
                                      QStringLiteral("&#10;")};
    QString r;
    r.reserve(t.size());
    bool blanco = false;
    const qsizetype n = t.size();
    qsizetype siguiente = 0;
    for (qsizetype i = 0; i < n;) {
        if (progreso && i >= siguiente) {
            if (!progreso->en(1, i, n))
                return {};
            siguiente = i + kPaso;
        }
        char16_t c = t.at(i).unicode();
        qsizetype largo = 1;
        if (c == u'&')
            for (const QString& s : kSaltos)
                if (QStringView(t).mid(i).startsWith(s)) {
                    c = u' ';
                    largo = s.size();
                    break;
                }
        i += largo;
        if (c == u' ') {
            if (!blanco)
                r.append(u' ');
            blanco = true;
            continue;
        }
        blanco = false;
        if (!esControl(c))
            r.append(QChar(c));
    }
    return r;
}

bool enCfdi(const xmlNode* n) {
    if (!n || !n->ns || !n->ns->href)
        return false;
    const auto* uri = reinterpret_cast<const char*>(n->ns->href);
    return qstrcmp(uri, "http://www.sat.gob.mx/cfd/4") == 0 ||
           qstrcmp(uri, "http://www.sat.gob.mx/cfd/3") == 0;
}

bool esCfdi(const xmlNode* n, const char* nombre) {
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nombre) == 0 && enCfdi(n);
}

std::optional<QString> atributo(xmlNode* n, const char* nombre) {
    xmlChar* v = xmlGetNoNsProp(n, BAD_CAST nombre);
    if (!v)
        return std::nullopt;
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

// Why the root is not an invoice to read; empty when it is one.
QString raizNoLeida(xmlNode* raiz, bool minusculas) {
    if (!esCfdi(raiz, "Comprobante")) {
        const QString nombre =
            raiz ? QString::fromUtf8(reinterpret_cast<const char*>(raiz->name)) : QString();
        const QString ns = raiz && raiz->ns && raiz->ns->href
                               ? QString::fromUtf8(reinterpret_cast<const char*>(raiz->ns->href))
                               : QStringLiteral("ninguno");
        return QStringLiteral("El archivo no es un CFDI: su elemento principal es \"%1\" en el espacio de "
                              "nombres \"%2\", y una factura es un cfdi:Comprobante de "
                              "http://www.sat.gob.mx/cfd/4 o http://www.sat.gob.mx/cfd/3.")
            .arg(nombre, ns);
    }
    // A type left out is taken as the invoice the file says it is.
    const QString tipo =
        atributo(raiz, minusculas ? "tipoDeComprobante" : "TipoDeComprobante").value_or(QString()).trimmed();
    if (tipo.isEmpty() || tipo == QLatin1String("I") ||
        tipo.compare(QLatin1String("ingreso"), Qt::CaseInsensitive) == 0)
        return {};
    static const std::pair<const char*, const char*> kTipos[] = {{"E", "egreso, una nota de crédito"},
                                                                 {"P", "pago, un recibo de pagos"},
                                                                 {"T", "traslado"},
                                                                 {"N", "nómina"}};
    QString que = tipo;
    for (const auto& [clave, nombre] : kTipos)
        if (tipo == QLatin1String(clave))
            que = tipo + QStringLiteral(" (") + QString::fromUtf8(nombre) + u')';
    return QStringLiteral("El comprobante es de tipo %1, no una factura de ingreso; solo se importan "
                          "facturas de compra.")
               .arg(que) +
           kNoSeImporto;
}

// A number of a concept with its bounds, as the messages name it.
struct TLimites {
    const char* dato;     // "una cantidad"
    const char* negativo; // "una cantidad negativa"
    const char* mayor;    // "la mayor"
    double maximo;
};

// What is wrong with the number `texto`: not a plain decimal number (an exponent, "0x10", "NaN"),
// or outside its bounds; empty when nothing is written or nothing is wrong.
QString fueraDeLimites(const QString& texto, const TLimites& l) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<double> v = LeeDecimal(t);
    if (!v)
        return QStringLiteral(" tiene %1 de %2, que no es un número decimal.")
            .arg(QString::fromUtf8(l.dato), t);
    if (*v > l.maximo)
        return QStringLiteral(" tiene %1 de %2, y %3 que se toma es %4.")
            .arg(QString::fromUtf8(l.dato), t, QString::fromUtf8(l.mayor),
                 QLocale(QLocale::Spanish, QLocale::Mexico).toString(l.maximo, 'f', 0));
    if (*v < 0)
        return QStringLiteral(" tiene %1: %2.").arg(QString::fromUtf8(l.negativo), t);
    return {};
}

// Why a concept's numbers cannot become a purchase line; empty when they can. A quantity that is
// zero or missing is left to the capture, which tells it as a typed line is told.
QString conceptoNoLeido(int numero, const TConceptoXML& c, bool tieneValor) {
    QString falta =
        fueraDeLimites(c.Cantidad, {"una cantidad", "una cantidad negativa", "la mayor", kCantidadMaximaXML});
    if (falta.isEmpty() && (!tieneValor || c.ValorUnitario.trimmed().isEmpty()))
        falta = QStringLiteral(" no tiene valor unitario.");
    if (falta.isEmpty())
        falta = fueraDeLimites(c.ValorUnitario, {"un valor unitario", "un valor unitario negativo",
                                                 "el mayor", kValorUnitarioMaximoXML});
    if (falta.isEmpty())
        return {};
    const QString clave = c.NoIdentificacion.trimmed();
    return QStringLiteral("El concepto ") + QString::number(numero) +
           (clave.isEmpty() ? QString() : QStringLiteral(" (") + clave + u')') + falta + kNoSeImporto;
}

TLecturaXML detenida() {
    TLecturaXML r;
    r.Cancelada = true;
    r.Error = QStringLiteral("Se canceló la lectura del archivo.");
    return r;
}

// The first complaint of the parser.
void anotaError(void* destino, xmlErrorPtr e) {
    auto* texto = static_cast<QString*>(destino);
    if (texto->isEmpty() && e && e->message)
        *texto = QString::fromUtf8(e->message).trimmed();
}

// The cleaned text read node by node, so that only the element at hand is ever held: the time
// and the memory follow the file's length, and a large file reports and can stop.
TLecturaXML analizar(const QByteArray& texto, Progreso& progreso) {
    TLecturaXML r;
    // The text is UTF-8 whatever its declaration says. No XML_PARSE_NOENT or XML_PARSE_DTDLOAD:
    // entities stay unexpanded and nothing outside the file is ever read.
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> lector(
        xmlReaderForMemory(texto.constData(), static_cast<int>(texto.size()), "factura.xml", "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeTextReader);
    if (!lector) {
        r.Error = kError + QStringLiteral("sin memoria");
        return r;
    }
    QString error;
    xmlTextReaderSetStructuredErrorHandler(lector.get(), anotaError, &error);
    bool minusculas = false, enConceptos = false, conceptosVistos = false;
    qint64 siguiente = 0;
    int paso = 0;
    while ((paso = xmlTextReaderRead(lector.get())) == 1) {
        const qint64 leidos = xmlTextReaderByteConsumed(lector.get());
        if (leidos >= siguiente) {
            if (!progreso.en(2, leidos, texto.size()))
                return detenida();
            siguiente = leidos + kPaso;
        }
        const int tipo = xmlTextReaderNodeType(lector.get());
        if (tipo == XML_READER_TYPE_DOCUMENT_TYPE) {
            r.Error =
                kError + QStringLiteral("el archivo declara un DTD o entidades, que una factura no lleva");
            return r;
        }
        if (tipo != XML_READER_TYPE_ELEMENT)
            continue;
        xmlNode* n = xmlTextReaderCurrentNode(lector.get());
        switch (xmlTextReaderDepth(lector.get())) {
        case 0:
            // Versions up to 3.2 write their attributes in lower case.
            minusculas = !atributo(n, "Version") && atributo(n, "version");
            r.Error = raizNoLeida(n, minusculas);
            if (!r.Error.isEmpty())
                return r;
            break;
        case 1:
            // Only the first list of concepts is read.
            enConceptos = !conceptosVistos && esCfdi(n, "Conceptos");
            conceptosVistos = conceptosVistos || enConceptos;
            break;
        case 2: {
            if (!enConceptos || !esCfdi(n, "Concepto"))
                break;
            const std::optional<QString> valor = atributo(n, minusculas ? "valorUnitario" : "ValorUnitario");
            TConceptoXML k{
                atributo(n, minusculas ? "noIdentificacion" : "NoIdentificacion").value_or(QString()),
                atributo(n, minusculas ? "cantidad" : "Cantidad").value_or(QString()),
                valor.value_or(QString())};
            r.Error = conceptoNoLeido(static_cast<int>(r.Conceptos.size()) + 1, k, valor.has_value());
            if (!r.Error.isEmpty()) {
                r.Conceptos.clear();
                return r;
            }
            r.Conceptos.append(k);
            break;
        }
        default:
            break;
        }
    }
    if (paso < 0) {
        r.Conceptos.clear();
        r.Error = kError + (!error.isEmpty() ? error : QStringLiteral("el archivo no se pudo leer"));
        return r;
    }
    if (!progreso.en(2, texto.size(), texto.size()))
        return detenida();
    return r;
}

// The contents read so far: cleaned, parsed and their concepts checked.
TLecturaXML leer(const QByteArray& contenido, Progreso& progreso) {
    if (progreso.detenido())
        return detenida();
    const QString limpio = limpiar(QString::fromUtf8(contenido), &progreso);
    if (progreso.detenido())
        return detenida();
    return analizar(limpio.toUtf8(), progreso);
}

} // namespace

QString QuitarCaracteresDeControl(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!esControl(c.unicode()))
            r.append(c);
    return r;
}

QString LimpiarTextoXML(const QString& texto) {
    return limpiar(texto, nullptr);
}

TLecturaXML LeerConceptosXML(const QByteArray& contenido, const TAvanceXML& avance) {
    Progreso progreso(avance, contenido.size());
    progreso.en(0, contenido.size(), contenido.size());
    return leer(contenido, progreso);
}

TLecturaXML LeerArchivoXML(const QString& archivo, const TAvanceXML& avance) {
    TLecturaXML r;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        r.Error = kError + f.errorString();
        return r;
    }
    auto grande = [&](qint64 tamano) {
        r.Error = QStringLiteral("El archivo pesa %1 MB y el mayor que se lee es de %2 MB; una factura no es "
                                 "tan grande.")
                      .arg(QString::number(static_cast<double>(tamano) / (1024 * 1024), 'f', 1))
                      .arg(kTamanoMaximoXML / (1024 * 1024)) +
                  kNoSeImporto;
        return r;
    };
    if (f.size() > kTamanoMaximoXML)
        return grande(f.size());
    Progreso progreso(avance, f.size());
    QByteArray contenido;
    contenido.reserve(f.size());
    while (progreso.en(0, contenido.size(), f.size())) {
        const QByteArray pieza = f.read(kPaso);
        if (pieza.isEmpty())
            break;
        contenido += pieza;
        // A file still growing is not read past the limit.
        if (contenido.size() > kTamanoMaximoXML)
            return grande(contenido.size());
    }
    if (!progreso.detenido() && f.error() != QFileDevice::NoError) {
        r.Error = kError + f.errorString();
        return r;
    }
    return leer(contenido, progreso);
}

std::optional<int> ProductoDeConcepto(Connection& cnn, const QString& codigo, TCodigoXML como) {
    if (codigo.isEmpty())
        return std::nullopt;
    std::optional<QSqlRecord> f;
    switch (como) {
    case TCodigoXML::Proveedor:
        f = first(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND CodigoProveedor = "
                           ":codigo ORDER BY Id LIMIT 1"),
            {{QStringLiteral("codigo"), codigo}});
        break;
    case TCodigoXML::Barras:
        f = first(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND CodigoDeBarras = "
                           ":codigo ORDER BY Id LIMIT 1"),
            {{QStringLiteral("codigo"), codigo}});
        break;
    case TCodigoXML::Interno: {
        bool ok = false;
        const int id = codigo.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        f = first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND Id = :id"),
                  {{QStringLiteral("id"), id}});
        break;
    }
    }
    if (!f)
        return std::nullopt;
    return f->value(0).toInt();
}
