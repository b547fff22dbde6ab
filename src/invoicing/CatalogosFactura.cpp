#include "invoicing/CatalogosFactura.h"

#include "sales/Clientes.h"

namespace {

// Each entry of `textos` starts with its code.
TListaClaves deTextos(const QStringList& textos) {
    TListaClaves l;
    for (const QString& t : textos)
        l.append({t.section(u' ', 0, 0), t});
    return l;
}

} // namespace

const TListaClaves& UsosCFDIFactura() {
    static const TListaClaves l = [] {
        QStringList usos = ListaUsoCFDI();
        // The trailing blanks keep a customer's stored "S01" from being picked by its text.
        usos.last() += QStringLiteral("  ");
        usos << QStringLiteral("CP01 Pagos") << QStringLiteral("CN01 Nómina");
        return deTextos(usos);
    }();
    return l;
}

const TListaClaves& PeriodicidadesGlobal() {
    static const TListaClaves l =
        deTextos({QStringLiteral("01 Diario"), QStringLiteral("02 Semanal"), QStringLiteral("03 Quincenal"),
                  QStringLiteral("04 Mensual"), QStringLiteral("05 Bimestral")});
    return l;
}

const TListaClaves& MesesGlobal() {
    static const TListaClaves l = deTextos(
        {QStringLiteral("01 Enero"), QStringLiteral("02 Febrero"), QStringLiteral("03 Marzo"),
         QStringLiteral("04 Abril"), QStringLiteral("05 Mayo"), QStringLiteral("06 Junio"),
         QStringLiteral("07 Julio"), QStringLiteral("08 Agosto"), QStringLiteral("09 Septiembre"),
         QStringLiteral("10 Octubre"), QStringLiteral("11 Noviembre"), QStringLiteral("12 Diciembre"),
         QStringLiteral("13 Enero-Febrero"), QStringLiteral("14 Marzo-Abril"),
         QStringLiteral("15 Mayo-Junio"), QStringLiteral("16 Julio-Agosto"),
         QStringLiteral("17 Septiembre-Octubre"), QStringLiteral("18 Noviembre-Diciembre")});
    return l;
}

QString TextoDeClave(const TListaClaves& lista, const QString& clave) {
    for (const TOpcionClave& o : lista)
        if (o.Clave == clave)
            return o.Texto;
    return clave;
}

QString ClaveDeTexto(const TListaClaves& lista, const QString& texto) {
    for (const TOpcionClave& o : lista)
        if (o.Texto == texto)
            return o.Clave;
    return {};
}

QString UsoCFDIDeCliente(const QString& usoGuardado) {
    if (usoGuardado.isEmpty())
        return UsosCFDIFactura().at(2).Clave;
    return ClaveDeTexto(UsosCFDIFactura(), usoGuardado);
}
