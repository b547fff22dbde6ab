#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// One message of the card terminal's service: four digits with the whole message's length
// (themselves included), then "|dcs_form=" + form and "|key=value" per field.
QString TramaEVO(const QString& forma, const QList<QPair<QString, QString>>& campos = {});

// The terminal's answer: "|Respuesta=" and pairs key=value separated by "&". Keys are found
// ignoring case; an absent key reads as empty.
class TResultadoEVO {
public:
    QString Campo(const QString& nombre) const { return campos_.value(nombre.toLower()); }
    void Poner(const QString& nombre, const QString& valor);
    bool Vacio() const { return campos_.isEmpty(); }
    // "-1" is the only approval.
    bool Aprobado() const { return Campo(QStringLiteral("trn_internal_respcode")) == QLatin1String("-1"); }

private:
    QHash<QString, QString> campos_;
};

// Reads an answer. Only "&" separates the pairs: a value keeps its blanks, so a legend such as
// "MI TIENDA SA" arrives whole. What comes before "|Respuesta=" (its length) is not a key.
TResultadoEVO LeerRespuestaEVO(const QString& respuesta);

// The voucher the ticket prints for an approved sale (cancelacion = false) or reversal; CR LF
// between lines, none after the last.
QString MensajeEVO(const TResultadoEVO& r, bool cancelacion = false);
