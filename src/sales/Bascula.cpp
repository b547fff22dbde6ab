/*
 * Weighs once over a serial port and turns the scale's answer into a number. ProtocoloBascula
 * picks the request by model, and RespuestaCompletaBascula decides while bytes arrive whether the
 * read can stop. TextoPesoBascula then cuts the weight text out of the answer, which for model "4"
 * means decoding binary frames and for the others trimming or splitting text. The completeness
 * test and the text extraction must agree on where an answer ends, so a change to one usually
 * needs the same change in the other.
 */
#include "sales/Bascula.h"

#include "platform/core/Log.h"
#include "platform/serial/SerialPort.h"
#include "shell/ConfCampos.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kMaxBytes = 80;
constexpr int kPlazoMs = 1000;
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Models "0" and "2": the number before the first blank, without signs and the "WTST" prefix.
QString pesoBPP40(QString s) {
    // Traced: "WTST+ 1.250 kg" loses the plus, then the prefix, then the outer blanks, and the cut
    // at the first blank leaves "1.250". A minus stays, and ProtocoloBascula turns the negative
    // number down later.
    s.remove(QLatin1Char('+'));
    s = s.trimmed();
    s.remove(QStringLiteral("WTST"), Qt::CaseInsensitive);
    // Trimmed a second time because removing the prefix can leave a blank in front, and the cut
    // below would then give an empty text.
    s = s.trimmed();
    const qsizetype blanco = s.indexOf(QLatin1Char(' '));
    return blanco < 0 ? QString() : s.left(blanco).trimmed();
}

bool enteroHex(const QString& s, int& v) {
    bool ok = false;
    v = s.toInt(&ok, 16);
    return ok;
}

bool soloDigitos(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// One model-"4" line; false when it does not convert.
bool interpretarLinea(const QString& linea, TScaleRead& r) {
    // The weight bytes come lowest first, two decimal digits in each, so they are joined in
    // reverse: in "4350120001" the bytes 50, 12, 00 become "001250".
    const QString digitos = linea.mid(6, 2) + linea.mid(4, 2) + linea.mid(2, 2);
    int unidad = 0, estado = 0;
    if (!soloDigitos(digitos) || !enteroHex(linea.right(2), unidad) || !enteroHex(linea.left(2), estado))
        return false;
    // The low three bits place the point, one digit further right than their value suggests.
    // Status 43 gives 3, so four digits are whole and two are fraction: "001250" reads "12.50". A
    // value of 7 leaves no whole digits and the line is rejected.
    const int decimales = estado & 7;
    const int enteros = 6 - decimales + 1;
    if (enteros <= 0)
        return false;
    TScaleRead l;
    l.UnitWt = unidad == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
    l.NumOfDec = decimales;
    l.OpMode = (estado >> 3) & 3;
    l.Negative = (estado >> 5) & 1;
    l.Stable = (estado >> 6) & 1;
    l.OvrLoad = (estado >> 7) & 1;
    l.Weight = (l.Negative ? QStringLiteral("-") : QString()) +
               QString::number(digitos.left(enteros).toInt()) + QLatin1Char('.') +
               digitos.right(std::max(0, decimales - 1));
    // Assigned only after everything converted, so a bad line leaves the previous reading as it
    // was.
    r = l;
    return true;
}

} // namespace

// Each line that converts replaces the one before. When none is stable the last converted one
// remains, and when none converts `lectura` is unchanged.
void InterpretarLecturaBascula(const QStringList& lineas, TScaleRead& lectura) {
    for (const QString& l : lineas) {
        const QString linea = l.trimmed();
        if (linea.size() != 10)
            continue;
        if (!interpretarLinea(linea, lectura)) {
            platform::logWarning(QStringLiteral("Bascula"), QStringLiteral("Lectura ilegible: ") + linea);
            continue;
        }
        if (lectura.Stable == 1)
            break;
    }
}

QStringList LineasBascula(const QByteArray& respuesta) {
    QStringList lineas;
    // An end mark at the very end yields one more, empty piece; InterpretarLecturaBascula drops it
    // by its length.
    for (const QByteArray& trama : respuesta.split('\xFF'))
        lineas << QString::fromLatin1(trama.toHex().toUpper());
    return lineas;
}

QString TextoPesoBascula(const QString& modelo, const QByteArray& respuesta) {
    if (modelo == ModeloBascula::BPP150) {
        TScaleRead r;
        InterpretarLecturaBascula(LineasBascula(respuesta), r);
        return r.Weight;
    }
    const QString texto = QString::fromLatin1(respuesta).trimmed();
    if (modelo == ModeloBascula::Magellan)
        return texto;
    // The weight is the text between the first two line ends. The answer was trimmed above, so a
    // second line with nothing after it has lost its own end and gives no weight.
    if (modelo == ModeloBascula::Porcionadora) {
        const qsizetype primero = texto.indexOf(QLatin1String(kCrLf));
        if (primero < 0)
            return {};
        const QString resto = texto.mid(primero + 2);
        const qsizetype segundo = resto.indexOf(QLatin1String(kCrLf));
        return segundo < 0 ? QString() : pesoBPP40(resto.left(segundo));
    }
    return pesoBPP40(texto);
}

bool RespuestaCompletaBascula(const QString& modelo, const QByteArray& respuesta) {
    if (modelo == ModeloBascula::BPP150) {
        // Whole once a stable frame has its end mark; unstable ones keep the read going.
        const QList<QByteArray> tramas = respuesta.split('\xFF');
        // The last piece is left out because no end mark has followed it yet. Five bytes are the
        // ten digits of a line, and 0x40 is the bit that interpretarLinea stores as Stable.
        for (qsizetype i = 0; i + 1 < tramas.size(); ++i)
            if (tramas[i].size() == 5 && (static_cast<unsigned char>(tramas[i][0]) & 0x40))
                return true;
        return false;
    }
    const QByteArray texto = respuesta.trimmed();
    if (modelo == ModeloBascula::Porcionadora) {
        // Its weight is the second line: whole when a third one has begun.
        const qsizetype primero = texto.indexOf(kCrLf);
        return primero >= 0 && texto.indexOf(kCrLf, primero + 2) >= 0;
    }
    // One line: whole at the end of a line that holds something.
    qsizetype inicio = 0;
    // Leading line ends do not count: "\r\n1.250 kg" is still incomplete, and becomes whole when
    // the next "\r" or "\n" arrives.
    while (inicio < respuesta.size() && QChar::isSpace(static_cast<unsigned char>(respuesta[inicio])))
        ++inicio;
    return inicio < respuesta.size() &&
           (respuesta.indexOf('\r', inicio) >= 0 || respuesta.indexOf('\n', inicio) >= 0);
}

QString DispositivoBascula(const QString& puerto, const QString& dispositivo) {
    if (!dispositivo.trimmed().isEmpty())
        return dispositivo.trimmed();
    static const QRegularExpression com(QStringLiteral("^com(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(puerto.trimmed());
    if (!m.hasMatch())
        return puerto.trimmed();
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + m.captured(1);
#else
    // Windows counts ports from 1 and Linux from 0, so "Com3" becomes /dev/ttyS2; the lower bound
    // keeps "Com0" from giving a negative number.
    return QStringLiteral("/dev/ttyS%1").arg(std::max(0, m.captured(1).toInt() - 1));
#endif
}

int VelocidadBascula(const QString& bps) {
    for (int v : {2400, 4800, 9600, 14400, 19200})
        if (bps == QString::number(v))
            return v;
    return 9600;
}

TPesada ProtocoloBascula(const TConfCampos& conf, const std::function<void()>& bombear) {
    TPesada r;
    const QString modelo = conf.ConfBasModelo.trimmed();
    platform::serial::SerialPort puerto;
    if (!puerto.open(DispositivoBascula(conf.ConfBasPue, conf.ConfBasDispositivo))) {
        platform::logWarning(QStringLiteral("Bascula"), puerto.errorText());
        r.Mensaje = kBasculaSinAcceso;
        return r;
    }
    // Whatever fails below, the port closes when `puerto` goes.
    const auto falla = [&](const QString& mensaje) {
        platform::logWarning(QStringLiteral("Bascula"), puerto.errorText());
        r.Mensaje = mensaje;
        return r;
    };
    bool datosOk = false, paradaOk = false;
    const int datos = conf.ConfBasByt.trimmed().toInt(&datosOk);
    const int parada = conf.ConfBasSto.trimmed().toInt(&paradaOk);
    if (!datosOk || !paradaOk ||
        !puerto.configure(VelocidadBascula(conf.ConfBasBPS.trimmed()), conf.ConfBasPar, datos, parada))
        return falla(kBasculaMalConfigurada);
    if (bombear)
        bombear();
    // Purged before the request goes out, so that the purge cannot throw away the answer to it.
    if (!puerto.purge())
        return falla(kBasculaMalConfigurada);
    QByteArray solicitud;
    if (modelo == ModeloBascula::BPP150)
        solicitud = QByteArrayLiteral("P");
    else if (modelo == ModeloBascula::BPP40 || modelo == ModeloBascula::Magellan ||
             modelo == ModeloBascula::Generica || modelo == ModeloBascula::Porcionadora)
        solicitud = conf.ConfBasDS.toLatin1();
    else {
        // Returns without a message; callers tell this case from a failure by SinModelo.
        r.SinModelo = true;
        return r;
    }
    if (!puerto.write(solicitud, kPlazoMs))
        return falla(kBasculaMalConfigurada);
    QByteArray respuesta;
    if (!puerto.read(respuesta, kMaxBytes, kPlazoMs,
                     [&](const QByteArray& b) { return RespuestaCompletaBascula(modelo, b); }))
        return falla(kBasculaSinPeso);
    puerto.close();
    // Recorded before the answer is interpreted, so the raw bytes are there even when no weight
    // can be read from them.
    r.Leida = true;
    r.Respuesta = respuesta;
    const QString texto = TextoPesoBascula(modelo, respuesta);
    if (texto.isEmpty()) {
        r.Mensaje = kBasculaSinPeso;
        return r;
    }
    bool ok = false;
    const double peso = texto.toDouble(&ok);
    if (!ok) {
        r.Mensaje = kBasculaMalConfigurada;
        r.NoNumerico = true;
        return r;
    }
    if (!(peso > 0)) {
        r.Mensaje = kBasculaSinPeso;
        return r;
    }
    r.Peso = peso;
    return r;
}
