#include "products/InventarioFisico.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/CatalogoProductos.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

constexpr int kConsecutivoInvFisico = 23;
constexpr int kTipoCompuestoInv = 3;

const QString kColumnasContado =
    QStringLiteral("Id, Nombre, CodigoDeBarras, CodigoProveedor, Costo, TipoProducto");

TProductoContado productoContado(const QSqlRecord& r) {
    TProductoContado p;
    p.Id = r.value(0).toInt();
    p.Nombre = r.value(1).toString();
    p.CodigoDeBarras = r.value(2).toString();
    p.CodigoProveedor = r.value(3).toString();
    p.Costo = r.value(4).toDouble();
    p.Compuesto = r.value(5).toInt() == kTipoCompuestoInv;
    return p;
}

TLineaInventario lineaContada(const TProductoContado& p, double cantidad, double existencia) {
    TLineaInventario l;
    l.Id = p.Id;
    l.CBarras = p.CodigoDeBarras;
    l.CProveedor = p.CodigoProveedor;
    l.Nombre = p.Nombre;
    l.Cantidad = cantidad;
    l.Existencia = existencia;
    l.Costo = p.Costo;
    return l;
}

} // namespace

double TLineaInventario::Diferencia() const {
    return RedondeaDigitos(Cantidad - Existencia, 4);
}

TInventarioFisico::TInventarioFisico(TContexto& ctx) : ctx_(ctx) {}

TInventarioFisico::TResultadoBusqueda TInventarioFisico::Buscar(const QString& codigo) const {
    TResultadoBusqueda r;
    if (codigo.trimmed().isEmpty())
        return r;
    const int id = IdCandidato(codigo);
    // A product whose Id is the code comes before another whose barcode or supplier code it is.
    auto fila = first(ctx_.cnn,
                      "SELECT " + kColumnasContado +
                          QStringLiteral(" FROM Tbl_App_Productos WHERE Id = :id OR CodigoDeBarras = :cb OR "
                                         "CodigoProveedor = :cp ORDER BY CASE WHEN Id = :id2 THEN 0 ELSE 1 "
                                         "END, Id LIMIT 1"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("cb"), codigo},
                       {QStringLiteral("cp"), codigo},
                       {QStringLiteral("id2"), id}});
    std::optional<TProductoContado> p;
    if (fila) {
        p = productoContado(*fila);
    } else if (const auto extra = first(ctx_.cnn,
                                        QStringLiteral("SELECT Producto FROM Tbl_App_CodigosDeBarras WHERE "
                                                       "Codigo = :codigo ORDER BY Id LIMIT 1"),
                                        {{QStringLiteral("codigo"), codigo}})) {
        p = PorId(extra->value(0).toInt());
    }
    if (!p)
        return r;
    r.Producto = *p;
    r.Resultado = p->Compuesto ? TBusqueda::Compuesto : TBusqueda::Hallado;
    return r;
}

std::optional<TProductoContado> TInventarioFisico::PorId(int id) const {
    const auto fila = first(
        ctx_.cnn, "SELECT " + kColumnasContado + QStringLiteral(" FROM Tbl_App_Productos WHERE Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!fila)
        return std::nullopt;
    return productoContado(*fila);
}

double TInventarioFisico::ExistenciaDe(int producto) const {
    return TExistencias::DeAlmacen(ctx_.cnn, producto, Almacen);
}

int TInventarioFisico::Buscada(int producto) const {
    for (size_t i = 0; i < Lineas.size(); ++i)
        if (Lineas[i].Id == producto)
            return static_cast<int>(i);
    return -1;
}

TInventarioFisico::TAgregado TInventarioFisico::Agregar(const TProductoContado& p, double cantidad) {
    if (const int fila = Buscada(p.Id); fila >= 0) {
        if (!PermitirRepetidos)
            return TAgregado::Repetida;
        double& contada = Lineas[static_cast<size_t>(fila)].Cantidad;
        contada = RedondeaDigitos(contada + cantidad, 4);
        return TAgregado::Sumada;
    }
    Lineas.push_back(lineaContada(p, cantidad, ExistenciaDe(p.Id)));
    return TAgregado::Nueva;
}

void TInventarioFisico::Quitar(int fila) {
    if (fila >= 0 && fila < static_cast<int>(Lineas.size()))
        Lineas.erase(Lineas.begin() + fila);
}

double TInventarioFisico::Total() const {
    double t = 0;
    for (const TLineaInventario& l : Lineas)
        t += l.Total();
    return t;
}

bool TInventarioFisico::FaltanMotivos() const {
    for (const TLineaInventario& l : Lineas)
        if (l.Diferencia() != 0 && l.Motivo.trimmed().isEmpty())
            return true;
    return false;
}

int TInventarioFisico::AgregarFaltantes(const QList<int>& familias) {
    if (familias.isEmpty())
        return 0;
    Params params{{QStringLiteral("almacen"), Almacen}};
    QStringList marcas;
    for (qsizetype i = 0; i < familias.size(); ++i) {
        const QString nombre = QStringLiteral("f%1").arg(i);
        marcas << u':' + nombre;
        params.insert(nombre, familias[i]);
    }
    // The stock of the counted warehouse comes with each product: a family may hold thousands.
    const QString existencia = Almacen == 0 ? QStringLiteral("P.Existencia") : QStringLiteral("E.Existencia");
    const QList<QSqlRecord> filas = rows(
        ctx_.cnn,
        QStringLiteral("SELECT P.Id, P.Nombre, P.CodigoDeBarras, P.CodigoProveedor, P.Costo, P.TipoProducto, "
                       "COALESCE(") +
            existencia +
            QStringLiteral(", 0) FROM Tbl_App_Productos P LEFT JOIN Tbl_App_Existencias E ON E.Producto = "
                           "P.Id AND E.Almacen = :almacen WHERE P.Familia IN (") +
            marcas.join(QStringLiteral(", ")) +
            QStringLiteral(") AND COALESCE(P.TipoProducto, 0) <> 3 ORDER BY P.Id"),
        params);
    int agregados = 0;
    for (const QSqlRecord& r : filas) {
        const TProductoContado p = productoContado(r);
        if (Buscada(p.Id) >= 0)
            continue;
        Lineas.push_back(lineaContada(p, 0, r.value(6).toDouble()));
        ++agregados;
    }
    return agregados;
}

bool TInventarioFisico::Importar(const QStringList& lineas,
                                 const std::function<void(const QString&)>& avisar) {
    for (const QString& linea : lineas) {
        if (linea.trimmed().isEmpty())
            continue;
        // Without a TAB the code is empty and the whole line is the quantity.
        const qsizetype tab = linea.indexOf(u'\t');
        const QString codigo = tab < 0 ? QString() : linea.left(tab).trimmed();
        const QString resto = tab < 0 ? linea : linea.mid(tab + 1);
        const QString cantidadTexto = resto.section(u'\t', 0, 0).trimmed();

        const TResultadoBusqueda b = Buscar(codigo);
        if (b.Resultado == TBusqueda::NoExiste) {
            avisar(QStringLiteral("No existe el producto: ") + codigo);
            continue;
        }
        if (b.Resultado == TBusqueda::Compuesto) {
            avisar(QStringLiteral("El producto: ") + codigo +
                   QStringLiteral(" es compuesto, por favor da de alta los insumos"));
            continue;
        }
        const std::optional<double> cantidad = LeeMoneda(cantidadTexto);
        if (!cantidad) {
            avisar(QStringLiteral("\"%1\" no es un número válido.").arg(cantidadTexto));
            return false;
        }
        if (*cantidad < 0) {
            avisar(QStringLiteral("La cantidad debe de ser cero o mayor, gracias."));
            return false;
        }
        if (Agregar(b.Producto, *cantidad) == TAgregado::Repetida) {
            avisar(
                QStringLiteral("Se encontró un código repetido! Por favor checa tu lectura, el proceso se ha "
                               "cancelado!"));
            return false;
        }
    }
    return true;
}

bool TInventarioFisico::ExisteGuardado(TContexto& ctx, const QString& nombre) {
    Connection& cnn = ctx.cnn;
    return first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_InvFisGuardado WHERE Nombre = :nombre LIMIT 1"),
                 {{QStringLiteral("nombre"), nombre.trimmed()}})
        .has_value();
}

void TInventarioFisico::Guardar(const QString& nombre) const {
    const QString n = nombre.trimmed();
    enDocumento(ctx_.cnn, [&] {
        for (const TLineaInventario& l : Lineas) {
            const Params clave{{QStringLiteral("cantidad"), l.Cantidad},
                               {QStringLiteral("nombre"), n},
                               {QStringLiteral("codigo"), l.Id}};
            if (execCount(
                    ctx_.cnn,
                    // Counts keep four decimals, as the stock they are compared with.
                    QStringLiteral("UPDATE Tbl_App_InvFisGuardado SET Cantidad = ROUND(CAST(Cantidad + "
                                   ":cantidad AS NUMERIC), 4) WHERE Nombre = :nombre AND Codigo = :codigo"),
                    clave) > 0)
                continue;
            exec(ctx_.cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_InvFisGuardado (Nombre, Almacen, Codigo, Cantidad, Motivo) "
                     "VALUES (:nombre, :almacen, :codigo, :cantidad, :motivo)"),
                 {{QStringLiteral("nombre"), n},
                  {QStringLiteral("almacen"), Almacen},
                  {QStringLiteral("codigo"), l.Id},
                  {QStringLiteral("cantidad"), l.Cantidad},
                  {QStringLiteral("motivo"), l.Motivo}});
        }
    });
}

bool TInventarioFisico::Abrir(const QString& nombre) {
    const QList<QSqlRecord> guardadas = rows(
        ctx_.cnn,
        QStringLiteral("SELECT Almacen, Codigo, Cantidad FROM Tbl_App_InvFisGuardado WHERE Nombre = :nombre "
                       "ORDER BY Id"),
        {{QStringLiteral("nombre"), nombre.trimmed()}});
    if (guardadas.isEmpty())
        return false;
    Lineas.clear();
    Almacen = guardadas.first().value(0).toInt();
    for (const QSqlRecord& g : guardadas) {
        // A product deleted since it was saved has nothing left to count.
        const auto p = PorId(g.value(1).toInt());
        if (!p || Buscada(p->Id) >= 0)
            continue;
        Lineas.push_back(lineaContada(*p, g.value(2).toDouble(), ExistenciaDe(p->Id)));
    }
    return true;
}

int TInventarioFisico::Aplicar(const std::function<void(int)>& avance) const {
    return enDocumentoCon(ctx_.cnn, [&] { return aplicarUnaVez(avance); });
}

int TInventarioFisico::aplicarUnaVez(const std::function<void(int)>& avance) const {
    Connection& cnn = ctx_.cnn;
    const bool ajustar = ctx_.ConfAjustesAuto == 1;
    std::vector<std::pair<int, int>> aMover;
    std::vector<int> ids;
    for (const TLineaInventario& l : Lineas)
        if (l.Diferencia() != 0) {
            aMover.emplace_back(l.Id, Almacen);
            ids.push_back(l.Id);
        }
    if (ajustar)
        TExistencias::Bloquear(cnn, aMover);

    const int saldo = static_cast<int>(SiguienteConsecutivo(cnn, kConsecutivoInvFisico));
    const QDateTime ahora = platform::Clock::now();
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosInventarioFisico (Id, Fecha, Usuario, Total, Almacen) VALUES "
             "(:id, :fecha, :usuario, :total, :almacen)"),
         {{QStringLiteral("id"), saldo},
          {QStringLiteral("fecha"), ahora},
          {QStringLiteral("usuario"), ctx_.ConfUsuario},
          {QStringLiteral("total"), Total()},
          {QStringLiteral("almacen"), NombreAlmacenInvFisico(cnn, Almacen)}});

    const auto productos =
        ajustar ? TProducto::CargarParaGuardarVenta(ctx_, ids) : std::map<int, std::unique_ptr<TProducto>>{};
    int hechas = 0;
    for (const TLineaInventario& l : Lineas) {
        const double diferencia = l.Diferencia();
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_KardexInventarioFisico (Saldo, Codigo, CBarras, CProveedor, "
                            "Nombre, Cantidad, Existencia, Diferencia, Costo, Total, Motivo, Fecha) VALUES "
                            "(:saldo, :codigo, :cbarras, :cproveedor, :nombre, :cantidad, :existencia, "
                            ":diferencia, :costo, :total, :motivo, :fecha)"),
             {{QStringLiteral("saldo"), saldo},
              {QStringLiteral("codigo"), l.Id},
              {QStringLiteral("cbarras"), l.CBarras},
              {QStringLiteral("cproveedor"), l.CProveedor},
              {QStringLiteral("nombre"), l.Nombre},
              {QStringLiteral("cantidad"), l.Cantidad},
              {QStringLiteral("existencia"), l.Existencia},
              {QStringLiteral("diferencia"), diferencia},
              {QStringLiteral("costo"), l.Costo},
              {QStringLiteral("total"), l.Total()},
              {QStringLiteral("motivo"), l.Motivo},
              {QStringLiteral("fecha"), ahora}});
        const auto p = productos.find(l.Id);
        // A product deleted since it was counted, or one that holds no stock, has nothing to adjust.
        if (ajustar && diferencia != 0 && p != productos.end() && !p->second->EsServicio()) {
            const double total = p->second->ModExistencia(QVVenta, Almacen, diferencia, saldo);
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexAjustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, "
                     "ExAct, Saldo, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, :tipo, "
                     ":usuario, :exact, :saldo, FALSE)"),
                 {{QStringLiteral("codigo"), l.Id},
                  {QStringLiteral("nombre"), l.Nombre},
                  {QStringLiteral("cantidad"), diferencia},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("tipo"), kTipoAjusteInvFisico},
                  {QStringLiteral("usuario"), ctx_.ConfUsuario},
                  {QStringLiteral("exact"), total},
                  {QStringLiteral("saldo"), saldo}});
        }
        if (avance)
            avance(++hechas);
    }
    return saldo;
}

QString NombreAlmacenInvFisico(Connection& cnn, int almacen) {
    if (almacen == 0)
        return QStringLiteral("Principal");
    return scalar(cnn, QStringLiteral("SELECT Almacen FROM Tbl_App_Almacenes WHERE Id = :id"),
                  {{QStringLiteral("id"), almacen}})
        .toString();
}

QStringList MotivosInvFisico(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    QStringList motivos;
    for (const QSqlRecord& r :
         rows(cnn, QStringLiteral("SELECT Motivo FROM Tbl_App_MotivosAjustes ORDER BY Motivo")))
        motivos << r.value(0).toString();
    return motivos;
}

namespace {

QString ConsultaInventariosFisicos() {
    return QStringLiteral("SELECT * FROM Tbl_App_SaldosInventarioFisico ORDER BY Id DESC");
}

QString ConsultaLineasInvFisico() {
    // A product deleted since keeps its counted line.
    return QStringLiteral("SELECT A.Codigo, A.CBarras, A.CProveedor, A.Nombre, A.Cantidad, A.Existencia, "
                          "A.Diferencia, A.Costo, A.Total FROM Tbl_App_KardexInventarioFisico A LEFT JOIN "
                          "Tbl_App_Productos P ON A.Codigo = P.Id WHERE A.Saldo = :saldo ORDER BY A.Id");
}

} // namespace

ReportData DatosComprobanteInvFisico(Connection& cnn, int saldo) {
    QSqlQuery q =
        exec(cnn,
             QStringLiteral("SELECT A.Id, A.Saldo, A.Codigo, A.CBarras, A.CProveedor, A.Nombre, A.Cantidad, "
                            "A.Existencia, A.Diferencia, A.Costo, A.Total, A.Motivo, A.Fecha, B.Id AS "
                            "IdSaldos, B.Fecha AS FechaSaldos, B.Usuario, B.Total AS TotalSaldos, "
                            "B.Almacen FROM Tbl_App_KardexInventarioFisico A LEFT JOIN "
                            "Tbl_App_SaldosInventarioFisico B ON A.Saldo = B.Id WHERE A.Saldo = :saldo "
                            "ORDER BY A.Id"),
             {{QStringLiteral("saldo"), saldo}});
    ReportData d;
    d.setDataset(QStringLiteral("DSTicketInvFis"), Dataset::fromQuery(q));
    return d;
}

ReportData DatosUltimoComprobanteInvFisico(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    const auto ultimo = first(cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosInventarioFisico"));
    return DatosComprobanteInvFisico(cnn, ultimo ? ultimo->value(0).toInt() : 0);
}

void ImprimirComprobanteInvFisico(TContexto& ctx, int saldo) {
    TImpresion(ctx).Previsualizar(kPlantillaInvFisico, DatosComprobanteInvFisico(ctx.cnn, saldo));
}

QList<QSqlRecord> FilasInventariosFisicos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaInventariosFisicos());
}

QList<QSqlRecord> FilasLineasInvFisico(TContexto& ctx, int saldo) {
    return rows(ctx.cnn, ConsultaLineasInvFisico(), {{QStringLiteral("saldo"), saldo}});
}
