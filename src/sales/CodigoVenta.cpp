/*
 * Takes apart text that was typed, scanned or read from a file into codes, weights and quantities,
 * with no use of the database or the screen. Both label readers first test whether the code fits
 * their layout and then leave the cutting to cortaEtiqueta, while the wallet test shares
 * CopiaTexto with them. An empty optional means "not of this kind", so the caller can go on and
 * try another reading. The file reader builds on LeeNumero and gives back either the product lines
 * or one error.
 */
#include "sales/CodigoVenta.h"
#include <QStringList>

#include "platform/core/Ansi.h"
#include "platform/core/Decimal.h"
#include "platform/core/Text.h"
#include "shell/ConfCampos.h"
#include "shell/Numeros.h"

#include <cmath>

QString CopiaTexto(const QString& texto, int pos, int n) {
    // The start moves up to 1 but `n` is kept: position 0 with n 3 gives the first three
    // characters.
    if (pos < 1)
        pos = 1;
    // QString::mid takes a negative length as "the rest of the text", so such an `n` must stop
    // here.
    if (n <= 0 || pos > texto.size())
        return {};
    return texto.mid(pos - 1, n);
}

std::optional<double> LeeNumero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString TextoDecimal(double valor) {
    QString t = platform::roundedDecimalText(valor, 3, platform::Ties::AwayFromZero);
    // Zeros are cut only behind a decimal point, so "100" stays whole; "1.500" becomes "1.5" and
    // "2.000" becomes "2.", then "2".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    // A tiny negative such as -0.0004 rounds to zero and may keep its sign once the zeros are cut.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

std::optional<TCodigoConCantidad> SeparaCantidad(const QString& codigo) {
    // The first star splits the text: "2*3*A" gives the quantity "2" and the code "3*A".
    const qsizetype estrella = codigo.indexOf(u'*');
    if (estrella < 0)
        return std::nullopt;
    return TCodigoConCantidad{codigo.left(estrella), codigo.mid(estrella + 1)};
}

namespace {

TEtiquetaPeso cortaEtiqueta(const QString& codigo, int pesoPos, int pesoEnt, int pesoLong, int pluPos,
                            int pluLong) {
    // With pesoEnt 2 and pesoLong 5, the weight digits "01500" become "01", the point and "500".
    return {CopiaTexto(codigo, pluPos, pluLong),
            CopiaTexto(codigo, pesoPos, pesoEnt) + u'.' +
                CopiaTexto(codigo, pesoPos + pesoEnt, pesoLong - pesoEnt)};
}

} // namespace

TConfPLU ConfPLUDe(const TConfCampos& c) {
    return {c.PLUAct,     c.PLULong,    c.PLUIdLong,   c.PLUIdId,   c.PLUPLUPos,
            c.PLUPLULong, c.PLUPesoPos, c.PLUPesoLong, c.PLUPesoEnt};
}

TConfMonedero ConfMonederoDe(const TConfCampos& c) {
    return {c.MonAct, c.MonLonCod, c.MonLonIde, c.MonPosIde, c.MonIde};
}

std::optional<TEtiquetaPeso> EtiquetaPLU(const QString& codigo, const TConfPLU& c) {
    if (c.PLUAct != 1 || codigo.size() != c.PLULong)
        return std::nullopt;
    const QString prefijo = CopiaTexto(codigo, 1, c.PLUIdLong);
    bool ok = false;
    // `ok` stays false for a prefix that is no number, so its 0 cannot match a PLUIdId of 0. The
    // comparison is numeric: prefix "020" matches 20.
    const int id = IsStrANumber(prefijo) ? prefijo.toInt(&ok) : 0;
    if (!ok || id != c.PLUIdId)
        return std::nullopt;
    return cortaEtiqueta(codigo, c.PLUPesoPos, c.PLUPesoEnt, c.PLUPesoLong, c.PLUPLUPos, c.PLUPLULong);
}

std::optional<TEtiquetaPeso> EtiquetaEAN13(const QString& codigo, const TFormatoEAN13& f) {
    if (codigo.size() != f.Longitud || CopiaTexto(codigo, 1, f.IdentificadorLong) != f.Identificador)
        return std::nullopt;
    return cortaEtiqueta(codigo, f.PesoPosicion, f.PesoEnteros, f.PesoLongitud, f.PLUPosicion, f.PLULongitud);
}

bool EsTarjetaMonedero(const QString& codigo, const TConfMonedero& c) {
    return c.MonAct == 1 && codigo.size() == c.MonLonCod &&
           CopiaTexto(codigo, c.MonPosIde, c.MonLonIde) == c.MonIde;
}

std::optional<QString> CodigoEntreMarcas(const QString& codigo, const QString& marca) {
    // The length test keeps both marks from sharing characters: "RRR" starts and ends with "RR"
    // but is too short to hold it twice.
    if (codigo.size() < 2 * marca.size() || !codigo.startsWith(marca) || !codigo.endsWith(marca))
        return std::nullopt;
    return codigo.mid(marca.size(), codigo.size() - 2 * marca.size());
}

TArchivoVenta LeeArchivoVenta(const QByteArray& bytes) {
    TArchivoVenta a;
    // Files come from other programs: UTF-8 when they are, the shops' ANSI otherwise.
    QString texto = QString::fromUtf8(bytes);
    // One byte sequence that is not UTF-8 makes the whole file be read again as ANSI, not just its
    // line.
    if (texto.contains(QChar::ReplacementCharacter))
        texto = platform::fromAnsi(bytes);
    const QStringList lineas = texto.split(u'\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int numero = static_cast<int>(i) + 1;
        const QString linea = platform::withoutControlCharacters(lineas[i], true);
        if (linea.trimmed().isEmpty())
            continue;
        const auto error = [&](const QString& porque) {
            a.error = QStringLiteral("Línea %1: %2").arg(numero).arg(porque);
            // Lines already read are dropped, so a file with an error never yields part of its
            // products.
            a.lineas.clear();
            return a;
        };
        // A line without a code and a quantity after a tab is no product line (a heading, a note).
        const qsizetype tab = linea.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString codigo = linea.left(tab).trimmed();
        // Columns after the second are ignored: "A1 TAB 2 TAB nota" reads as quantity 2.
        const QString cantidad = linea.mid(tab + 1).section(u'\t', 0, 0).trimmed();
        if (codigo.isEmpty() || cantidad.isEmpty())
            continue;
        const std::optional<double> n = LeeNumero(cantidad);
        if (!n || *n <= 0 || *n > kCantidadMaximaArchivo)
            return error(QStringLiteral("la cantidad \"%1\" debe ser un número mayor a cero y hasta %2.")
                             .arg(cantidad, TextoDecimal(kCantidadMaximaArchivo)));
        a.lineas.push_back({numero, codigo, *n});
    }
    return a;
}
