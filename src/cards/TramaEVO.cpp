/*
 * Builds the messages for the card terminal's service, reads its answers into a TResultadoEVO and
 * turns such a result into the voucher text. LeerRespuestaEVO fills the result through Poner,
 * which lower-cases the names so that Campo finds them in any case, and MensajeEVO reads them back
 * through Campo. MensajeEVO does not look at Aprobado, so the approval has to be checked before
 * the voucher is used.
 */
#include "cards/TramaEVO.h"

#include <QStringList>

QString TramaEVO(const QString& forma, const QList<QPair<QString, QString>>& campos) {
    QString cuerpo = QStringLiteral("|dcs_form=") + forma;
    for (const auto& [clave, valor] : campos)
        cuerpo += QLatin1Char('|') + clave + QLatin1Char('=') + valor;
    // The + 4 counts the length digits themselves: for the form "ABC" without fields the body
    // "|dcs_form=ABC" has 13 characters, so the message is "0017|dcs_form=ABC".
    return QStringLiteral("%1").arg(cuerpo.size() + 4, 4, 10, QLatin1Char('0')) + cuerpo;
}

void TResultadoEVO::Poner(const QString& nombre, const QString& valor) {
    const QString clave = nombre.toLower();
    // The first item of a name wins.
    if (!campos_.contains(clave))
        campos_.insert(clave, valor);
}

TResultadoEVO LeerRespuestaEVO(const QString& respuesta) {
    static const QString kMarca = QStringLiteral("|Respuesta=");
    QString texto = respuesta;
    // An answer without the marker is read whole, from its first character.
    const int i = texto.indexOf(kMarca);
    if (i >= 0)
        texto = texto.mid(i + kMarca.size());
    // Values are not trimmed, so line ends or NULs after the last pair would stay in its value.
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')) || texto.endsWith(QChar(0)))
        texto.chop(1);
    TResultadoEVO r;
    for (const QString& item : texto.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int igual = item.indexOf(QLatin1Char('='));
        // Splitting at the first "=" keeps later ones in the value: "a=b=c" gives "a" and "b=c".
        // An item without "=", or with nothing before it, is dropped.
        if (igual > 0)
            r.Poner(item.left(igual).trimmed(), item.mid(igual + 1));
    }
    return r;
}

QString MensajeEVO(const TResultadoEVO& r, bool cancelacion) {
    const auto c = [&r](const char* nombre) { return r.Campo(QString::fromLatin1(nombre)); };
    const QString modo = c("trn_input_mode");
    const QString ultimos = c("trn_aco_id").right(4);
    // The reversal's contactless lines carry no FII value.
    const QString fii = cancelacion ? QStringLiteral("FII: @ctls")
                                    : QStringLiteral("FII: ") + c("trn_fii") + QStringLiteral(" @ctls");
    // An absent field reads as empty and still takes its place, as a blank line or a bare label,
    // so the order of the lines does not change.
    QStringList l{QStringLiteral("SERVICIOS DE PAGO"),
                  QStringLiteral("Operado por EVO Payments International"),
                  c("mer_legend1"),
                  c("mer_legend2"),
                  c("mer_legend3"),
                  QStringLiteral("NEGOCIO ") + c("trn_external_mer_id"),
                  QStringLiteral("TERMINAL 7V ") + c("trn_external_ter_id"),
                  c("trn_host_date") + c("trn_host_hour"),
                  cancelacion ? QStringLiteral("CANCELACIÓN") : QStringLiteral("VENTA"),
                  QStringLiteral("Alabel: ") + c("trn_label"),
                  QStringLiteral("Aprnam: ") + c("trn_aprnam"),
                  QStringLiteral("ARQC: ") + c("trn_emv_cryptogram"),
                  QStringLiteral("AID: ") + c("trn_AID"),
                  c("trn_pro_name")};
    if (modo == QLatin1String("5"))
        l << fii;
    l << QStringLiteral("************") + ultimos << QStringLiteral("AUT: ") + c("trn_auth_code")
      << QStringLiteral("N. Seguimiento: ") + c("trn_id") << QStringLiteral("MONTO $ ") + c("trn_amount")
      << QStringLiteral("COMPRA NORMAL");
    // Mode "5" needs no signature, mode "7" needs trn_fe "1" to count as signed electronically,
    // and any other answer gets a line to sign on.
    if (modo == QLatin1String("5"))
        l << fii + QStringLiteral(" AUTORIZADO SIN FIRMA");
    else if (modo == QLatin1String("7") && c("trn_fe") == QLatin1String("1"))
        l << QStringLiteral("AUTORIZADO CON FIRMA ELECTRÓNICA");
    else
        l << QStringLiteral("FIRMA :__________________");
    l << c("trn_internal_ter_id") << QStringLiteral("________________________")
      << QStringLiteral("CUBRIRE INCONDICIONALMENTE") << QStringLiteral("EL TOTAL DE ESTE PAGARE A")
      << QStringLiteral("LA ORDEN DEL EMISOR SEGUN") << QStringLiteral("CONTRATO DE DONDE DERIVA")
      << QStringLiteral("ESTA TARJETA Y DICHO") << QStringLiteral("PAGARE.")
      << QStringLiteral("Negociable únicamente con") << QStringLiteral("instituciones bancarias");
    return l.join(QStringLiteral("\r\n"));
}
