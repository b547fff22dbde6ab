#include "shell/Redondeo.h"
#include <QStringList>

#include "platform/core/Decimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

QString FormatoMoneda(double valor) {
    return platform::roundedDecimalText(valor, 2, platform::Ties::AwayFromZero);
}

double RedondeaMoneda(double valor) {
    return platform::roundedDecimal(valor, 2, platform::Ties::AwayFromZero);
}

double RedondeaDigitos(double valor, int digitos) {
    return platform::roundedDecimal(valor, digitos, platform::Ties::ToEven);
}

double RedondeaDecimales(double valor, int digitos) {
    return platform::roundedDecimal(valor, digitos, platform::Ties::AwayFromZero);
}

QString TextoMoneda(double valor) {
    QString t = FormatoMoneda(valor);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    for (qsizetype i = punto - 3; i > 0; i -= 3)
        t.insert(i, u',');
    if (negativo && t != QLatin1String("0.00"))
        return QStringLiteral("-$") + t;
    return u'$' + t;
}

std::optional<double> LeeMoneda(const QString& texto) {
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    if (!negativo && t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    // Commas only group the whole part: "1,234.50", never "1,2" nor "12,34".
    const qsizetype punto = t.indexOf(u'.');
    const QString entera = punto < 0 ? t : t.left(punto);
    const QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    if (entera.contains(u',')) {
        const QStringList grupos = entera.split(u',');
        for (qsizetype i = 0; i < grupos.size(); ++i)
            if (grupos[i].isEmpty() || grupos[i].size() > 3 || (i > 0 && grupos[i].size() != 3))
                return std::nullopt;
    }
    const QString digitos = QString(entera).remove(u',');
    if (digitos.isEmpty() && decimales.isEmpty())
        return std::nullopt;
    for (const QString& parte : {digitos, decimales})
        for (QChar ch : parte)
            if (!ch.isDigit() || ch.unicode() > 127)
                return std::nullopt;
    bool ok = false;
    const QString numero = (digitos.isEmpty() ? QStringLiteral("0") : digitos) + u'.' +
                           (decimales.isEmpty() ? QStringLiteral("0") : decimales);
    const double v = numero.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negativo ? -v : v;
}

std::optional<double> LeeDecimal(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype k = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    bool digito = false, punto = false;
    for (; k < t.size(); ++k) {
        const char16_t c = t.at(k).unicode();
        if (c >= u'0' && c <= u'9')
            digito = true;
        else if (c == u'.' && !punto)
            punto = true;
        else
            return std::nullopt;
    }
    if (!digito)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

TMonedaCaja LeeMonedaCaja(const QString& texto, const QString& caja, TMinimoMoneda minimo, int decimales) {
    const auto rechazo = [&caja](const QString& motivo) {
        return TMonedaCaja{std::nullopt,
                           QStringLiteral("La cantidad de \"%1\" %2, gracias!").arg(caja, motivo)};
    };
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("Por favor captura la cantidad de \"%1\", gracias!").arg(caja)};
    const std::optional<double> v = LeeMoneda(t);
    if (!v)
        return rechazo(QStringLiteral("no es válida, por favor corrígela"));
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0 && t.size() - punto - 1 > decimales)
        return rechazo(
            decimales == 2
                ? QStringLiteral("lleva a lo más dos decimales, por favor corrígela")
                : QStringLiteral("lleva a lo más %1 decimales, por favor corrígela").arg(decimales));
    if (*v < 0)
        return rechazo(QStringLiteral("no puede ser negativa"));
    if (*v == 0 && minimo == TMinimoMoneda::MayorACero)
        return rechazo(QStringLiteral("debe ser mayor a cero"));
    if (*v > MonedaMaxima)
        return rechazo(QStringLiteral("no puede pasar de ") + TextoMoneda(MonedaMaxima));
    return {*v == 0 ? 0.0 : *v, {}};
}

TMonedaCaja LeeCifraCaja(const QString& texto, const QString& caja, TTipoCifra tipo, bool opcional) {
    const QString t = texto.trimmed();
    if (t.isEmpty() && opcional)
        return {};
    const auto rechazo = [&caja](const QString& motivo) {
        return TMonedaCaja{std::nullopt,
                           QStringLiteral("La cantidad de \"%1\" %2, gracias!").arg(caja, motivo)};
    };
    switch (tipo) {
    case TTipoCifra::Moneda:
        return LeeMonedaCaja(t, caja, TMinimoMoneda::Cero);
    case TTipoCifra::MonedaMayorACero:
        return LeeMonedaCaja(t, caja, TMinimoMoneda::MayorACero);
    case TTipoCifra::Importe:
    case TTipoCifra::Cantidad:
        return LeeMonedaCaja(t, caja, TMinimoMoneda::Cero, 4);
    case TTipoCifra::CantidadMayorACero:
        return LeeMonedaCaja(t, caja, TMinimoMoneda::MayorACero, 4);
    case TTipoCifra::TipoCambio: {
        TMonedaCaja r = LeeMonedaCaja(t, caja, TMinimoMoneda::MayorACero, 4);
        if (r.Cantidad && *r.Cantidad > TipoCambioMaximo)
            return rechazo(QStringLiteral("no puede pasar de ") + TextoMoneda(TipoCambioMaximo).mid(1));
        return r;
    }
    case TTipoCifra::Recargo:
        // A percent is no money: its cap is said without the sign.
        if (const std::optional<double> v = LeeMoneda(t); v && *v > MonedaMaxima)
            return rechazo(QStringLiteral("no puede pasar de ") + TextoMoneda(MonedaMaxima).mid(1));
        return LeeMonedaCaja(t, caja, TMinimoMoneda::Cero, 4);
    case TTipoCifra::Porcentaje: {
        TMonedaCaja r = LeeMonedaCaja(t, caja, TMinimoMoneda::Cero, 4);
        if (r.Cantidad && *r.Cantidad > 100)
            return rechazo(QStringLiteral("no puede pasar de 100"));
        return r;
    }
    case TTipoCifra::Entero: {
        if (t.contains(u'.'))
            return rechazo(QStringLiteral("debe ser un número entero, por favor corrígela"));
        if (const std::optional<double> v = LeeMoneda(t); v && *v > EnteroMaximo)
            return rechazo(QStringLiteral("no puede pasar de ") +
                           TextoMoneda(EnteroMaximo).mid(1).chopped(3));
        return LeeMonedaCaja(t, caja, TMinimoMoneda::Cero, 0);
    }
    case TTipoCifra::Existencia:
    case TTipoCifra::Margen:
        break;
    }
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("Por favor captura la cantidad de \"%1\", gracias!").arg(caja)};
    // The program writes margins with up to fifteen digits, in exponent form when tiny.
    std::optional<double> v = LeeMoneda(t);
    if (!v && tipo == TTipoCifra::Margen) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            v = d;
    }
    if (!v)
        return rechazo(QStringLiteral("no es válida, por favor corrígela"));
    if (tipo == TTipoCifra::Existencia) {
        const qsizetype punto = t.indexOf(u'.');
        if (punto >= 0 && t.size() - punto - 1 > 4)
            return rechazo(QStringLiteral("lleva a lo más 4 decimales, por favor corrígela"));
    }
    if (std::abs(*v) > MonedaMaxima)
        return rechazo(QStringLiteral("no puede pasar de ") + TextoMoneda(MonedaMaxima).mid(1));
    return {*v == 0 ? 0.0 : *v, {}};
}

std::optional<int> LeeEnteroCaja(const QString& texto) {
    const std::optional<double> n = LeeCifraCaja(texto, QString(), TTipoCifra::Entero).Cantidad;
    if (!n || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

TMontoAGuardar MontoAGuardar(double valor, const QString& que, TRangoMonto rango, int decimales) {
    TMontoAGuardar m;
    const double minimo = rango == TRangoMonto::ConSigno ? -MonedaMaxima : 0;
    if (std::isfinite(valor)) {
        m.Valor = RedondeaDecimales(valor, decimales);
        if (m.Valor == 0)
            m.Valor = 0; // no "-0" stored
        if (m.Valor >= minimo && m.Valor <= MonedaMaxima)
            return m;
    }
    const QString rangoTexto =
        QStringLiteral("entre %1 y %2").arg(TextoMoneda(minimo), TextoMoneda(MonedaMaxima));
    m.Mensaje = std::isfinite(valor)
                    ? QStringLiteral("%1 quedaría en %2 y debe estar %3; no se guardó nada, gracias!")
                          .arg(que, TextoMoneda(m.Valor), rangoTexto)
                    : QStringLiteral("%1 no es una cantidad y debe estar %2; no se guardó nada, gracias!")
                          .arg(que, rangoTexto);
    return m;
}

double MontoValido(double valor, const QString& que, TRangoMonto rango, int decimales) {
    const TMontoAGuardar m = MontoAGuardar(valor, que, rango, decimales);
    if (!m.Valido())
        throw std::runtime_error(m.Mensaje.toStdString());
    return m.Valor;
}
