/*
 * Turns a typed code, a supplier's invoice or a text file into lines of the TCompra it was given.
 * Buscar and BuscarConcepto settle which product is meant, Producto loads what a line needs, and
 * Agregar copies it into new lines. Agregar leaves the totals alone, so its caller must run
 * CalcTot afterwards: the invoice import does so after each concept, the text import once at its
 * end. The capture holds references to the context and the purchase, so both must outlive it.
 */
#include "purchasing/CapturaCompra.h"

#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QIODevice>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QStringDecoder>

using namespace platform::db;

// Starts from six decimals and drops trailing zeros while more than four remain: 12.5 gives
// 12.5000 and 12.34567 stays as it is. The 5 counts the point together with the four decimals.
QString TextoCostoPropuesto(double costo) {
    QString t = QString::number(costo, 'f', DecimalesCostoPropuesto);
    while (t.endsWith(u'0') && t.size() - t.indexOf(u'.') > 5)
        t.chop(1);
    return t;
}

std::optional<TLineaTexto> LeeLineaTexto(const QString& linea, QString* motivo) {
    const auto rechazo = [motivo](const QString& que) {
        if (motivo)
            *motivo = que;
        return std::nullopt;
    };
    // A figure of the file is a plain decimal number, or the line is refused by what it holds.
    const auto cifra = [&](const QString& campo, const QString& nombre) -> std::optional<double> {
        const QString t = campo.trimmed();
        if (const std::optional<double> v = LeeDecimal(t))
            return v;
        return rechazo(t.isEmpty() ? QStringLiteral("le falta %1").arg(nombre)
                                   : QStringLiteral("%1 \"%2\" no es un número decimal").arg(nombre, t));
    };
    const qsizetype tab1 = linea.indexOf(u'\t');
    if (tab1 < 0)
        return rechazo(QStringLiteral("no tiene el código y la cantidad separados por un tabulador"));
    TLineaTexto r;
    r.Codigo = linea.left(tab1).trimmed();
    const qsizetype tab2 = linea.indexOf(u'\t', tab1 + 1);
    const auto cantidad = cifra(tab2 < 0 ? linea.mid(tab1 + 1) : linea.mid(tab1 + 1, tab2 - tab1 - 1),
                                QStringLiteral("la cantidad"));
    if (!cantidad)
        return std::nullopt;
    r.Cantidad = *cantidad;
    // A second tab makes the cost compulsory: A1 TAB 5 is accepted without one, A1 TAB 5 TAB is
    // refused for lacking it. All the text after that tab is taken as the cost.
    if (tab2 >= 0) {
        const auto costo = cifra(linea.mid(tab2 + 1), QStringLiteral("el costo"));
        if (!costo)
            return std::nullopt;
        r.Costo = *costo;
    }
    return r;
}

TCapturaCompra::TCapturaCompra(TContexto& ctx, TCompra& compra) : ctx_(ctx), compra_(compra) {}

// Answers are kept by key for the life of the capture, so an import that repeats a key asks the
// database once. A key missing from the catalogue is remembered as lacking the stimulus and also
// gets 16. An empty key gives no rate and is not looked up.
std::optional<double> TCapturaCompra::TasaClave(const QString& claveSAT) {
    if (claveSAT.isEmpty())
        return std::nullopt;
    auto it = estimulos_.find(claveSAT);
    if (it == estimulos_.end()) {
        const auto fila =
            first(ctx_.CnnAne,
                  QStringLiteral(
                      "SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave"),
                  {{QStringLiteral("clave"), claveSAT}});
        it = estimulos_.insert(claveSAT, fila && fila->value(0).toBool());
    }
    return *it ? std::nullopt : std::optional<double>(16);
}

std::optional<TProductoHallado> TCapturaCompra::Producto(int id) {
    // Columns are read by position, so the SELECT and the indexes below must change together: the
    // prices are 5 to 9 and UnidadesPaquete follows at 10. The LEFT JOIN keeps a product without a
    // family, whose percentage then reads as 0.
    const auto f = first(
        ctx_.cnn,
        QStringLiteral("SELECT P.Id, P.Nombre, P.CodigoDeBarras, P.CodigoProveedor, P.Costo, P.Precio1, "
                       "P.Precio2, P.Precio3, P.Precio4, P.Precio5, P.UnidadesPaquete, P.BasculaCompras, "
                       "P.Grabable, P.IEPS, P.ClaveSAT, P.Existencia, P.PorcentajeGananciaP1, "
                       "P.TipoProducto, P.Caducidad, F.Porcentaje, P.TipoIEPS, P.ISH FROM Tbl_App_Productos "
                       "P LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia WHERE P.Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!f)
        return std::nullopt;
    TProductoHallado p;
    p.Id = f->value(0).toInt();
    p.Nombre = text(f->value(1));
    p.CodigoDeBarras = text(f->value(2));
    p.CodigoProveedor = text(f->value(3));
    p.Costo = f->value(4).toDouble();
    for (int k = 0; k < 5; ++k)
        p.Precios[static_cast<size_t>(k)] = f->value(5 + k).toDouble();
    p.UnidadesPaquete = f->value(10).toDouble();
    p.BasculaCompras = f->value(11).toBool();
    TProductoCompra& d = p.Datos;
    d.Gravable = f->value(12).toBool();
    d.IEPS = f->value(13).toDouble();
    d.TasaIVA = TasaClave(text(f->value(14)));
    d.Existencia = f->value(15).toDouble();
    d.Costo = p.Costo;
    d.PorcentajeGananciaP1 = f->value(16).toDouble();
    d.TipoProducto = f->value(17).toInt();
    d.Caducidad = f->value(18).toBool();
    d.PorcentajeFamilia = f->value(19).toDouble();
    d.CuotaIEPS = f->value(20).toInt() != 0;
    d.ISH = f->value(21).toDouble();
    TProducto producto(ctx_);
    if (producto.SelProducto(QString::number(id), QVT_Id, QVP_GuardarVenta))
        p.ExistenciaGeneral = producto.Existencia();
    return p;
}

std::optional<TProductoHallado> TCapturaCompra::BuscarConcepto(const QString& codigo, TCodigoXML como) {
    const auto id = ProductoDeConcepto(ctx_.cnn, codigo, como);
    return id ? Producto(*id) : std::nullopt;
}

void TCapturaCompra::CalcTot() {
    compra_.CalcTot({ctx_.ConfPonderacion == 1, ctx_.ConfComprasOverride == QLatin1String("1")});
}

std::optional<TProductoHallado> TCapturaCompra::Buscar(const QString& codigo) {
    bool esId = false;
    // A code too big for an int, such as a 13-digit barcode, fails the conversion and goes in as
    // Id 0, leaving the two text columns to match. If several products match, the lowest Id wins,
    // whichever column matched.
    const int id = codigo.trimmed().toInt(&esId);
    auto f = first(ctx_.cnn,
                   QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND (Id = :id OR "
                                  "CodigoDeBarras = :cb OR CodigoProveedor = :cp) ORDER BY Id LIMIT 1"),
                   {{QStringLiteral("id"), esId ? id : 0},
                    {QStringLiteral("cb"), codigo},
                    {QStringLiteral("cp"), codigo}});
    if (!f)
        f = first(ctx_.cnn,
                  QStringLiteral(
                      "SELECT P.Id FROM Tbl_App_CodigosDeBarras C JOIN Tbl_App_Productos P ON P.Id = "
                      "C.Producto WHERE C.Codigo = :codigo AND P.Inactivo = FALSE ORDER BY C.Id LIMIT 1"),
                  {{QStringLiteral("codigo"), codigo}});
    if (!f)
        return std::nullopt;
    return Producto(f->value(0).toInt());
}

double TCapturaCompra::CostoPropuesto(const TProductoHallado& p) const {
    // The inverse of the real cost CalcTot gives, to six decimals: the stored cost bought again at
    // the proposal comes back as it was.
    const double f = compra_.FactorCosto(p.Datos, ctx_.ConfComprasOverride == QLatin1String("1"));
    // With costs that include taxes, IEPS 8 and IVA 16 make the factor 1.08 * 1.16 = 1.2528, and a
    // stored 12.528 is proposed as 10. With costs without taxes the factor is 1.
    return RedondeaDecimales(p.Costo / f, DecimalesCostoPropuesto);
}

double TCapturaCompra::CostoPaquete(const TProductoHallado& p) const {
    const double f = compra_.FactorCosto(p.Datos, ctx_.ConfComprasOverride == QLatin1String("1"));
    // Rounds once, after multiplying: 10 / 1.16 * 12 gives 103.448276, where the unit cost rounded
    // first would give 103.44828. A UnidadesPaquete of 0 gives 0.
    return RedondeaDecimales(p.Costo / f * p.UnidadesPaquete, DecimalesCostoPropuesto);
}

double TCapturaCompra::precioMostrado(double precio, const TProductoHallado& conImpuestos,
                                      const TProductoCompra& tasa) const {
    // All but the IVA rate comes from `conImpuestos`. For a simple product both arguments describe
    // the same one; for a component Agregar passes the composite's taxes and the component's own
    // rate.
    TProductoCompra d = conImpuestos.Datos;
    d.TasaIVA = tasa.TasaIVA;
    return compra_.PrecioMostrado(d, precio);
}

int TCapturaCompra::Agregar(const TProductoHallado& p, double cantidad, double costo, bool paquetes) {
    // Packages of a simple product become units here: 2 packages of 12 at 120 give 24 units at 10
    // and a total of 240. Without a package size the factor is 1, whatever `paquetes` says.
    const double up = paquetes && p.UnidadesPaquete > 0 ? p.UnidadesPaquete : 1;
    auto linea = [&](const TProductoHallado& de) {
        TLineaCompra l;
        l.Codigo = de.Id;
        l.Producto = de.Nombre;
        l.CodigoDeBarras = de.CodigoDeBarras;
        l.CodigoProveedor = de.CodigoProveedor;
        l.Datos = de.Datos;
        for (size_t k = 0; k < 5; ++k)
            l.Precios[k] = precioMostrado(de.Precios[k], p, de.Datos);
        return l;
    };
    if (!p.EsCompuesto()) {
        TLineaCompra l = linea(p);
        l.Cantidad = cantidad * up;
        l.CostoFactura = costo / up;
        l.TotalFactura = costo * cantidad;
        compra_.Lineas.push_back(l);
        return 1;
    }
    // The list is read whole and the query finished before Producto runs its own queries on the
    // same connection.
    std::vector<std::pair<int, double>> componentes;
    QSqlQuery q = exec(ctx_.cnn,
                       QStringLiteral("SELECT Componente, Cantidad FROM Tbl_App_Componentes WHERE Producto = "
                                      ":producto ORDER BY Id DESC"),
                       {{QStringLiteral("producto"), p.Id}});
    while (q.next())
        componentes.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
    q.finish();
    int agregadas = 0;
    // The lines use each component's stored cost, not the typed `costo`: 2 composites, each
    // holding 3 units of a component costing 5, give 6 units and a total of 30. A component that
    // cannot be loaded is skipped, and one that is itself composite becomes a plain line, not
    // expanded further.
    for (const auto& [componente, porUnidad] : componentes) {
        const auto c = Producto(componente);
        if (!c)
            continue;
        TLineaCompra l = linea(*c);
        l.Cantidad = cantidad * up * porUnidad;
        l.CostoFactura = c->Costo / up;
        l.TotalFactura = cantidad * porUnidad * c->Costo;
        compra_.Lineas.push_back(l);
        ++agregadas;
    }
    return agregadas;
}

TImportacionXML AgregarConceptosXML(TCapturaCompra& captura, const TLecturaXML& factura, TCodigoXML como,
                                    const std::function<bool(int)>& seguir) {
    TImportacionXML r;
    int hechos = 0;
    for (const TConceptoXML& c : factura.Conceptos) {
        if (seguir && !seguir(hechos))
            break;
        // Counted before the outcome is known, so `seguir` hears the concepts gone through, added
        // or not.
        ++hechos;
        try {
            const auto p = captura.BuscarConcepto(c.NoIdentificacion, como);
            if (!p) {
                r.NoAgregados.append({c, TMotivoConcepto::SinProducto, {}});
                continue;
            }
            const std::optional<double> cantidad = LeeDecimal(c.Cantidad);
            if (!cantidad || *cantidad == 0) {
                r.NoAgregados.append({c, TMotivoConcepto::Cantidad, {}});
                continue;
            }
            // The invoice counts units, whatever packages the product comes in.
            if (captura.Agregar(*p, *cantidad, LeeDecimal(c.ValorUnitario).value_or(0), false) > 0)
                ++r.Agregados;
            captura.CalcTot();
        } catch (const DbError& e) {
            r.NoAgregados.append({c, TMotivoConcepto::Error, e.message()});
        }
    }
    return r;
}

TImportacionTexto ImportarTextoCompra(TCapturaCompra& captura, QIODevice& archivo,
                                      const std::function<void(const QString&)>& aviso,
                                      const TAvanceTexto& avance) {
    TImportacionTexto r;
    // Misses are kept too, as an empty optional, so an unknown code repeated in the file is
    // searched once.
    QHash<QString, std::optional<TProductoHallado>> hallados;
    QStringDecoder utf8(QStringConverter::Utf8);
    const qint64 total = archivo.size();
    bool primera = true;
    int numero = 0; // of the line read, from 1
    // Computed however the import ends: the lines added so far are shown with their totals.
    const auto calcular = qScopeGuard([&captura] { captura.CalcTot(); });
    while (!archivo.atEnd()) {
        QByteArray bytes = archivo.readLine();
        if (primera && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        primera = false;
        // Takes off LF and CRLF alike. A blank line then has no tab and stops the import like any
        // other wrong line.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (avance)
            avance(archivo.pos(), total);
        ++numero;
        const std::optional<TLineaTexto> l = LeeLineaTexto(utf8.decode(bytes), &r.Motivo);
        if (!l) {
            r.EstructuraErronea = true;
            r.Linea = numero;
            return r;
        }
        auto it = hallados.find(l->Codigo);
        // An empty code goes straight in as not found: searched as text, it could match a product
        // whose barcode is stored empty.
        if (it == hallados.end())
            it = hallados.insert(l->Codigo, l->Codigo.isEmpty() ? std::nullopt : captura.Buscar(l->Codigo));
        if (!*it) {
            aviso(QStringLiteral("No existe el producto"));
            continue;
        }
        const TProductoHallado& p = **it;
        // Read as the boxes read what the file put in them.
        const TMonedaCaja cantidad = LeeCantidadCompra(TextoNumeroCompra(l->Cantidad));
        // Passing through a number drops the file's trailing zeros: 1.5000 becomes 1.5 and meets
        // the limit of three decimals, while 1.2345 is refused.
        if (!cantidad.Cantidad) {
            aviso(cantidad.Mensaje);
            continue;
        }
        // A cost of zero or less counts as not given. The proposed cost goes through the same
        // reading as a written one.
        const TMonedaCaja costo =
            LeeMonedaCaja(l->Costo.value_or(0) > 0 ? TextoNumeroCompra(*l->Costo)
                                                   : TextoCostoPropuesto(captura.CostoPropuesto(p)),
                          QStringLiteral("Costo S/Impuestos"), TMinimoMoneda::Cero, DecimalesCostoCompra);
        if (!costo.Cantidad) {
            aviso(costo.Mensaje);
            continue;
        }
        if (const QString excedido = TotalLineaExcedido(*cantidad.Cantidad, *costo.Cantidad);
            !excedido.isEmpty()) {
            aviso(excedido);
            continue;
        }
        captura.Agregar(p, *cantidad.Cantidad, *costo.Cantidad, false);
        ++r.Agregadas;
    }
    return r;
}
