/*
 * Turns the amounts of an invoice or payment receipt into what its printed page shows. One of two
 * readers, for the XML text or for the remote generation's records, fills a TImportesImpresos with
 * totals, concepts and taxes, both merging taxes through the same helper. AplicaImportes then lays
 * that over the template's datasets: the first header row, the concept rows and a dataset of
 * taxes. Whatever the reader left unset falls back on the stored rows, so an empty result still
 * prints. The helpers that work on records match column names without regard to case, since each
 * query spells them its own way.
 */
#include "invoicing/ImportesImpresos.h"

#include "invoicing/ConexionRemota.h"
#include "invoicing/TextosCfdi.h"
#include "platform/core/Decimal.h"

#include <QStringList>
#include <QXmlStreamReader>

using platform::report::Dataset;

namespace {

// "16.000000" → "16", "1.645100" → "1.6451".
QString sinCeros(const QString& t) {
    // A text that is no number, an absent attribute's included, reads as 0 here, so it is printed
    // as a zero rate and not left blank.
    return TextoNumero(t.toDouble());
}

// A rate the document writes as a fraction ("0.160000"), as a percentage ("16").
QString porcentaje(const QString& fraccion) {
    // Four decimals keep all of a fraction written with six ("0.106667" gives 10.6667) and drop
    // the residue of the binary product: 0.07 * 100 comes out as 7.000000000000001 and must print
    // as 7.
    return TextoNumero(platform::roundedDecimal(fraccion.toDouble() * 100, 4, platform::Ties::AwayFromZero));
}

// A key outside these three comes back as it is. The withholdings of 3.2 depend on that: they
// already carry the name ("IVA") where later versions carry the key ("002").
QString nombreImpuesto(const QString& clave) {
    if (clave == QLatin1String("001"))
        return QStringLiteral("ISR");
    if (clave == QLatin1String("002"))
        return QStringLiteral("IVA");
    if (clave == QLatin1String("003"))
        return QStringLiteral("IEPS");
    return clave;
}

// A transferred tax of 3.3 and later (and of a receipt's payments): by rate, by quota per unit.
QString trasladoFraccion(const QString& impuesto, const QString& factor, const QString& tasa) {
    const QString nombre = nombreImpuesto(impuesto);
    // A quota is an amount per unit, not a fraction, so it must not be multiplied by 100. Any
    // other factor is taken as a rate: "002" with "0.160000" gives "IVA 16%".
    if (factor == QLatin1String("Cuota"))
        return nombre + QStringLiteral(" cuota ") + sinCeros(tasa);
    return nombre + u' ' + porcentaje(tasa) + u'%';
}

// Rows of one name are one row: a receipt repeats its taxes per payment.
void suma(std::vector<TImpuestoImpreso>& filas, const QString& nombre, const QString& importe,
          bool retenido) {
    // A row is identified by its name, rate included, and by whether it is withheld. IVA at 16%
    // and at 8% therefore stay apart, and the rows keep the order in which each name first
    // appeared.
    for (TImpuestoImpreso& f : filas)
        if (f.Impuesto == nombre && f.Retenido == retenido) {
            // Rounding at each addition keeps binary residue from building up: 0.1 + 0.2 is stored
            // as 0.3, not 0.30000000000000004.
            f.Importe =
                platform::roundedDecimal(f.Importe + importe.toDouble(), 6, platform::Ties::AwayFromZero);
            return;
        }
    filas.push_back({nombre, importe.toDouble(), retenido});
}

// Keeps an absent attribute apart from a zero: nullopt later leaves the stored value in place,
// while a 0 replaces it. An attribute that is present but is no number counts as 0.
std::optional<double> numero(const QXmlStreamAttributes& a, const char* nombre) {
    const QString n = QString::fromLatin1(nombre);
    if (!a.hasAttribute(n))
        return std::nullopt;
    return a.value(n).toDouble();
}

// Sets a field of a record whatever the case its query gave it.
void ponCampo(QVariantMap& registro, const QString& campo, const QVariant& valor) {
    // The map's keys are case sensitive, so a plain insert of "Subtotal" beside a query's
    // "SubTotal" would leave two columns, one of them stale. The existing key keeps its spelling
    // and only its value changes.
    for (auto k = registro.begin(); k != registro.end(); ++k)
        if (k.key().compare(campo, Qt::CaseInsensitive) == 0) {
            k.value() = valor;
            return;
        }
    registro.insert(campo, valor);
}

// Copies the rows out of the dataset, so the result stays usable after that dataset is replaced.
// The keys of each map are sorted by name, so the order of the columns is not kept.
QList<QVariantMap> registros(const Dataset& d) {
    QList<QVariantMap> r;
    for (int i = 0; i < d.rowCount(); ++i) {
        QVariantMap m;
        for (int j = 0; j < d.fields().size(); ++j)
            m.insert(d.fields().at(j), d.value(i, j));
        r << m;
    }
    return r;
}

// The dataset "Impuestos": the document's taxes, or those its header row stored.
void aplicaImpuestos(platform::report::ReportData& datos, const TImportesImpresos& importes,
                     const QString& encabezado) {
    Dataset impuestos(QStringList{QStringLiteral("Impuesto"), QStringLiteral("Importe")});
    // Withholdings are held as positive amounts and change sign only here: 100 withheld becomes a
    // row of -100.
    for (const TImpuestoImpreso& i : importes.Impuestos)
        impuestos.addRow({QString(i.Impuesto + u':'), i.Retenido ? -i.Importe : i.Importe});
    // A document that names no tax (one stored before documents were kept, or a provider's
    // summary) shows the totals its rows stored.
    const Dataset* d = datos.dataset(encabezado);
    if (importes.Impuestos.empty() && d && d->rowCount() > 0) {
        struct Columna {
            const char *columna, *nombre;
            double signo;
        };
        const Columna columnas[] = {{"IVA", "IVA:", 1},
                                    {"IEPS", "IEPS:", 1},
                                    {"ISH", "ISH:", 1},
                                    {"IVARetenido", "IVA retenido:", -1},
                                    {"ISRRetenido", "ISR retenido:", -1}};
        // A column at zero gives no row, so only the taxes the invoice really has are listed. Only
        // the first header row is read.
        for (const Columna& c : columnas)
            if (const double v = d->value(0, QString::fromLatin1(c.columna)).toDouble(); v != 0)
                impuestos.addRow({QString::fromLatin1(c.nombre), QVariant(c.signo * v)});
    }
    // Set even when it has no rows, so the template finds the dataset and its two columns.
    datos.setDataset(QStringLiteral("Impuestos"), impuestos);
}

// Needed beside campo(), whose empty result does not tell a missing column from one that holds
// null.
bool tieneCampo(const QVariantMap& registro, const QString& nombre) {
    for (auto k = registro.cbegin(); k != registro.cend(); ++k)
        if (k.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant campo(const QVariantMap& registro, const QString& nombre) {
    for (auto k = registro.cbegin(); k != registro.cend(); ++k)
        if (k.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return k.value();
    return {};
}

// The stored row each concept came from, -1 for none. A concept and its row carry the same
// description, in the same order; the rows with no concept are those the document leaves out or
// folds into others (a line at no price, a note's discount line, a detailed global invoice's one
// row per note). A document that changed the descriptions (characters it cannot hold) is matched
// row by row when it has one concept per row, or per row that is no discount.
std::vector<int> origenes(const QList<QVariantMap>& filas, const std::vector<TConceptoImpreso>& conceptos) {
    const auto n = static_cast<qsizetype>(conceptos.size());
    std::vector<int> r(conceptos.size(), -1);
    // Each stored row is claimed once, so repeated descriptions pair up in order: concepts "Pan",
    // "Pan" over rows "Pan", "Leche", "Pan" take rows 0 and 2. Without the mark both would take
    // row 0 and print its product code.
    std::vector<char> usada(static_cast<size_t>(filas.size()), 0);
    bool todos = true;
    for (size_t i = 0; i < conceptos.size(); ++i) {
        const QString descripcion = conceptos[i].Descripcion.trimmed();
        for (int j = 0; j < filas.size(); ++j)
            if (!usada[static_cast<size_t>(j)] &&
                campo(filas[j], QStringLiteral("Descripcion")).toString().trimmed() == descripcion) {
                r[i] = j;
                usada[static_cast<size_t>(j)] = 1;
                break;
            }
        todos = todos && r[i] >= 0;
    }
    if (todos)
        return r;
    // One unmatched concept is enough to try pairing by position, which replaces the matches found
    // by text as well.
    std::vector<int> seguidas;
    for (int j = 0; j < filas.size(); ++j)
        seguidas.push_back(j);
    // Discount rows are those with a negative amount. With rows of 100, -10 and 50 and two
    // concepts, row 1 is dropped and the concepts take rows 0 and 2.
    if (filas.size() != n)
        std::erase_if(seguidas,
                      [&](int j) { return campo(filas[j], QStringLiteral("Importe")).toDouble() < 0; });
    if (static_cast<qsizetype>(seguidas.size()) == n)
        return seguidas;
    // The counts differ, so positions prove nothing: the matches by text stand and the other
    // concepts keep -1.
    return r;
}

// The dataset of the printed concepts: the document's, each over the stored row it came from.
Dataset conceptosImpresos(const Dataset& guardadas, const std::vector<TConceptoImpreso>& conceptos) {
    const QList<QVariantMap> filas = registros(guardadas);
    const std::vector<int> origen = origenes(filas, conceptos);
    QList<QVariantMap> impresas;
    for (size_t i = 0; i < conceptos.size(); ++i) {
        const TConceptoImpreso& k = conceptos[i];
        QVariantMap f;
        if (origen[i] >= 0) {
            // Starts from the whole stored row, so the columns a concept knows nothing of survive;
            // the document's values are written over it below.
            f = filas[origen[i]];
        } else {
            // A concept with no stored row still gets every column, as null, so the template finds
            // the same fields on each row. The folio is taken from the first stored row because a
            // concept carries none.
            for (const QString& c : guardadas.fields())
                f.insert(c, QVariant());
            if (!filas.isEmpty())
                ponCampo(f, QStringLiteral("Folio"), campo(filas.front(), QStringLiteral("Folio")));
        }
        // The four amounts are always overwritten: one the document left out was read as 0 and
        // prints as 0, whatever the stored row held.
        ponCampo(f, QStringLiteral("Cantidad"), k.Cantidad);
        ponCampo(f, QStringLiteral("PUnitario"), k.ValorUnitario);
        ponCampo(f, QStringLiteral("Importe"), k.Importe);
        ponCampo(f, QStringLiteral("Descuento"), k.Descuento);
        const std::pair<const char*, const QString*> textos[] = {{"Unidad", &k.Unidad},
                                                                 {"ClaveUnidad", &k.ClaveUnidad},
                                                                 {"ClaveSAT", &k.ClaveProdServ},
                                                                 {"NoIdentificacion", &k.NoIdentificacion},
                                                                 {"Descripcion", &k.Descripcion}};
        for (const auto& [nombre, valor] : textos) {
            const QString n = QString::fromLatin1(nombre);
            // The test is for null, which marks a text the document does not carry. The stored
            // text is then kept, and only when the row lacks the column is an empty one added.
            if (!valor->isNull())
                ponCampo(f, n, *valor);
            else if (!tieneCampo(f, n))
                f.insert(n, QString());
        }
        impresas << f;
    }
    return Dataset::fromRecords(impresas);
}

} // namespace

TImportesImpresos ImportesDeCfdi(const QString& xml) {
    TImportesImpresos r;
    QXmlStreamReader x(xml);
    // The local names of the elements now open, root first. Every start adds one and every end
    // removes one, self-closed elements included, so its size is the depth of the current element.
    QStringList ruta;
    std::optional<double> montoPagos;
    // The document's own totals only: a concept carries taxes of the same names.
    const auto enComprobante = [&](const char* seccion) {
        // Comprobante/Impuestos/Traslados/Traslado is four deep, while a concept's own Traslado
        // lies six deep, under Conceptos/Concepto. Without this check each tax would be counted
        // twice, in its concept and in the summary.
        return ruta.size() == 4 && ruta[0] == QLatin1String("Comprobante") &&
               ruta[1] == QLatin1String("Impuestos") && ruta[2] == QLatin1String(seccion);
    };
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (!ruta.isEmpty())
                ruta.removeLast();
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        // name() leaves out the namespace prefix, so "cfdi:Comprobante" compares equal to
        // "Comprobante".
        const QString e = x.name().toString();
        ruta << e;
        const QXmlStreamAttributes a = x.attributes();
        const auto texto = [&](const char* n) { return a.value(QString::fromLatin1(n)).toString(); };
        if (ruta.size() == 1 && e == QLatin1String("Comprobante")) {
            // Attribute names are case sensitive, and 3.2 starts them in lower case. With neither
            // spelling present the value stays unset.
            r.SubTotal =
                a.hasAttribute(QLatin1String("SubTotal")) ? numero(a, "SubTotal") : numero(a, "subTotal");
            r.Descuento =
                a.hasAttribute(QLatin1String("Descuento")) ? numero(a, "Descuento") : numero(a, "descuento");
            r.Total = a.hasAttribute(QLatin1String("Total")) ? numero(a, "Total") : numero(a, "total");
        } else if (e == QLatin1String("Concepto") && ruta.size() == 3) {
            // 3.2 writes its attributes in lower camel case and has neither keys nor discounts.
            const bool v32 = a.hasAttribute(QLatin1String("importe"));
            // Takes the later versions' name and lowers its first letter for 3.2: "ValorUnitario"
            // becomes "valorUnitario". An absent attribute gives a null text, which
            // conceptosImpresos relies on to keep the stored one.
            const auto atributo = [&](const char* nombre) {
                QString n = QString::fromLatin1(nombre);
                if (v32)
                    n[0] = n[0].toLower();
                return a.hasAttribute(n) ? a.value(n).toString() : QString();
            };
            TConceptoImpreso k;
            k.Cantidad = atributo("Cantidad").toDouble();
            k.ValorUnitario = atributo("ValorUnitario").toDouble();
            k.Importe = atributo("Importe").toDouble();
            k.Descuento = v32 ? 0 : atributo("Descuento").toDouble();
            k.Unidad = atributo("Unidad");
            k.NoIdentificacion = atributo("NoIdentificacion");
            k.Descripcion = atributo("Descripcion");
            if (!v32) {
                k.ClaveUnidad = atributo("ClaveUnidad");
                k.ClaveProdServ = atributo("ClaveProdServ");
            }
            r.Conceptos.push_back(k);
        } else if (e == QLatin1String("Traslado") && enComprobante("Traslados")) {
            // The lower-case attribute marks 3.2, which gives the tax by name and its rate already
            // as a percentage ("16.00"), so neither the key lookup nor the product by 100 applies.
            if (a.hasAttribute(QLatin1String("impuesto")))
                suma(r.Impuestos, texto("impuesto") + u' ' + sinCeros(texto("tasa")) + u'%', texto("importe"),
                     false);
            else if (a.hasAttribute(QLatin1String("Importe")))
                // An exempt row has no amount to show.
                suma(r.Impuestos,
                     trasladoFraccion(texto("Impuesto"), texto("TipoFactor"), texto("TasaOCuota")),
                     texto("Importe"), false);
        } else if (e == QLatin1String("Retencion") && enComprobante("Retenciones")) {
            const bool v32 = a.hasAttribute(QLatin1String("impuesto"));
            suma(r.Impuestos,
                 nombreImpuesto(texto(v32 ? "impuesto" : "Impuesto")) + QStringLiteral(" retenido"),
                 texto(v32 ? "importe" : "Importe"), true);
        } else if (e == QLatin1String("TrasladosLocales")) {
            // Local taxes are recognised by element name alone, at any depth, and their rate is
            // already a percentage.
            suma(r.Impuestos, texto("ImpLocTrasladado") + u' ' + sinCeros(texto("TasadeTraslado")) + u'%',
                 texto("Importe"), false);
        } else if (e == QLatin1String("RetencionesLocales")) {
            suma(r.Impuestos, texto("ImpLocRetenido") + QStringLiteral(" retenido"), texto("Importe"), true);
        } else if (e == QLatin1String("TrasladoP")) {
            // A receipt repeats these elements in each payment, and suma() merges them: 16 and 32
            // of IVA at 16% print as one row of 48. An exempt one has no amount and is skipped.
            if (a.hasAttribute(QLatin1String("ImporteP")))
                suma(r.Impuestos,
                     trasladoFraccion(texto("ImpuestoP"), texto("TipoFactorP"), texto("TasaOCuotaP")),
                     texto("ImporteP"), false);
        } else if (e == QLatin1String("RetencionP")) {
            suma(r.Impuestos, nombreImpuesto(texto("ImpuestoP")) + QStringLiteral(" retenido"),
                 texto("ImporteP"), true);
        } else if (e == QLatin1String("Totales") && a.hasAttribute(QLatin1String("MontoTotalPagos"))) {
            montoPagos = numero(a, "MontoTotalPagos");
        }
    }
    // A broken text gives nothing at all, not the part read before the error, so the page falls
    // back wholly on the stored rows and never mixes in half a document.
    if (x.hasError())
        return {};
    // A receipt's own total is zero: what it shows is the amount paid.
    if (montoPagos)
        r.Total = montoPagos;
    return r;
}

// These records give a concept no keys or discount: the keys stay null, so the stored row's are
// printed, and the discount stays 0. Rates come as percentages and taxes by name, so the rows read
// as those of a 3.2 document.
TImportesImpresos ImportesDeRemota(const ComprobanteRemota& c) {
    TImportesImpresos r;
    r.SubTotal = c.subTotal.toDouble();
    if (c.descuento)
        r.Descuento = c.descuento->toDouble();
    r.Total = c.total.toDouble();
    for (const ConceptoR& k : c.Conceptos.value_or(std::vector<ConceptoR>{})) {
        TConceptoImpreso p;
        p.Cantidad = k.cantidad.toDouble();
        p.ValorUnitario = k.valorUnitario.toDouble();
        p.Importe = k.importe.toDouble();
        p.Unidad = k.unidad.value_or(QString());
        p.NoIdentificacion = k.noIdentificacion.value_or(QString());
        p.Descripcion = k.descripcion.value_or(QString());
        r.Conceptos.push_back(p);
    }
    if (c.Impuestos) {
        for (const TrasladoR& t : c.Impuestos->Traslados.value_or(std::vector<TrasladoR>{}))
            suma(r.Impuestos, t.Impuesto.value_or(QString()) + u' ' + sinCeros(t.Tasa) + u'%', t.Importe,
                 false);
        for (const RetencionR& t : c.Impuestos->Retenciones.value_or(std::vector<RetencionR>{}))
            suma(r.Impuestos, t.Impuesto.value_or(QString()) + QStringLiteral(" retenido"), t.Importe, true);
    }
    if (c.ComplementoImpuestosLocales)
        for (const TrasladoLocalR& t :
             c.ComplementoImpuestosLocales->TrasladosLocales.value_or(std::vector<TrasladoLocalR>{}))
            suma(r.Impuestos,
                 t.ImpLocTrasladado.value_or(QString()) + u' ' + sinCeros(t.TasadeTraslado) + u'%', t.Importe,
                 false);
    return r;
}

void AplicaImportes(platform::report::ReportData& datos, const TImportesImpresos& importes,
                    const QString& encabezado, const QString& lineas) {
    // An empty header is handled apart because the other branch writes to the first row, which
    // must exist.
    if (const Dataset* d = datos.dataset(encabezado); d && d->rowCount() == 0) {
        // Nothing to print, but the template still names the fields.
        QStringList campos = d->fields();
        for (const QString& c :
             {QStringLiteral("Subtotal"), QStringLiteral("Descuento"), QStringLiteral("Total")})
            if (!campos.contains(c, Qt::CaseInsensitive))
                campos << c;
        datos.setDataset(encabezado, Dataset(campos));
    } else if (d) {
        // The rows are copied before setDataset replaces the dataset `d` points to. Rows after the
        // first go back with their values unchanged.
        QList<QVariantMap> filas = registros(*d);
        const std::pair<const char*, const std::optional<double>*> campos[] = {
            {"Subtotal", &importes.SubTotal}, {"Descuento", &importes.Descuento}, {"Total", &importes.Total}};
        // The templates ask whether there is a discount.
        if (!d->fields().contains(QStringLiteral("Descuento"), Qt::CaseInsensitive))
            ponCampo(filas.front(), QStringLiteral("Descuento"), 0.0);
        // Runs after the zero discount is put in, so a discount the document declares replaces it.
        // A total left unset keeps the stored value.
        for (const auto& [campo, valor] : campos)
            if (*valor)
                ponCampo(filas.front(), QString::fromLatin1(campo), **valor);
        datos.setDataset(encabezado, Dataset::fromRecords(filas));
    }
    if (const Dataset* d = datos.dataset(lineas); d && !importes.Conceptos.empty()) {
        datos.setDataset(lineas, conceptosImpresos(*d, importes.Conceptos));
    } else if (d && d->fieldIndex(QStringLiteral("Descuento")) < 0) {
        // Rows without a document (one stored before documents were kept, or one unreadable):
        // the templates still ask each row for its discount.
        Dataset conDescuento(QStringList(d->fields()) << QStringLiteral("Descuento"));
        // Copied by position, so the added 0.0 falls under "Descuento", the last column of the new
        // dataset.
        for (int i = 0; i < d->rowCount(); ++i) {
            QVariantList fila;
            for (int j = 0; j < d->fields().size(); ++j)
                fila << d->value(i, j);
            conDescuento.addRow(fila << 0.0);
        }
        datos.setDataset(lineas, conDescuento);
    }
    aplicaImpuestos(datos, importes, encabezado);
}
