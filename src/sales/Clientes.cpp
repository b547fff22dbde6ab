/*
 * Stores, reads and deletes the customers of the shop, with their categories, wallet codes,
 * opening balances and purchase history, and turns a customer row into the data a ticket needs.
 * Writes that take several steps run as one document through enDocumento or enDocumentoCon, so a
 * number taken from a counter and the row that uses it belong together. Refusals meant for the
 * cashier come back as text, while a customer or category that vanished before its update raises
 * DbError. The list of editable columns drives the SQL of a save, and the history queries share
 * one filter by customer and date range.
 */
#include "sales/Clientes.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace platform::db;

namespace {
// These numbers pick the counter that SiguienteConsecutivo advances, for new categories and for
// opening balances. Customers and wallets take theirs from nextCounter instead, by name. Changing
// a number here would draw Ids from a different sequence.
const int kConsecutivoCategorias = 6;
const int kConsecutivoCreditos = 11;

// The key must stay "id", since each statement that uses this helper binds :id, even the one that
// filters by the Cliente column.
Params conId(qint64 id) {
    return {{QStringLiteral("id"), id}};
}

// The query must have a :cliente placeholder. Just the presence of a row counts, so the callers
// select one column with LIMIT 1.
bool hay(Connection& cnn, const QString& sql, qint64 cliente) {
    return first(cnn, sql, {{QStringLiteral("cliente"), cliente}}).has_value();
}
} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each entry is a three-character code, a space and its description.
const QStringList& ListaUsoCFDI() {
    static const QStringList l{
        QStringLiteral("G01 Adquisición de mercancías."),
        QStringLiteral("G02 Devoluciones, descuentos o bonificaciones."),
        QStringLiteral("G03 Gastos en general."),
        QStringLiteral("I01 Construcciones."),
        QStringLiteral("I02 Mobiliario y equipo de oficina por inversiones."),
        QStringLiteral("I03 Equipo de transporte."),
        QStringLiteral("I04 Equipo de computo y accesorios."),
        QStringLiteral("I05 Dados, troqueles, moldes, matrices y herramental."),
        QStringLiteral("I06 Comunicaciones telefónicas."),
        QStringLiteral("I07 Comunicaciones satelitales."),
        QStringLiteral("I08 Otra maquinaria y equipo."),
        QStringLiteral("D01 Honorarios médicos, dentales y gastos hospitalarios."),
        QStringLiteral("D02 Gastos médicos por incapacidad o discapacidad."),
        QStringLiteral("D03 Gastos funerales."),
        QStringLiteral("D04 Donativos."),
        QStringLiteral(
            "D05 Intereses reales efectivamente pagados por créditos hipotecarios (casa habitación)."),
        QStringLiteral("D06 Aportaciones voluntarias al SAR."),
        QStringLiteral("D07 Primas por seguros de gastos médicos."),
        QStringLiteral("D08 Gastos de transportación escolar obligatoria."),
        QStringLiteral(
            "D09 Depósitos en cuentas para el ahorro, primas que tengan como base planes de pensiones."),
        QStringLiteral("D10 Pagos por servicios educativos (colegiaturas)."),
        QStringLiteral("S01 Sin efectos fiscales."),
    };
    return l;
}

// The codes have gaps (601 is followed by 603), so a position in the list cannot stand for the
// code; take it from the first three characters of the entry.
const QStringList& ListaRegimenFiscal() {
    static const QStringList l{
        QStringLiteral("601 General de Ley Personas Morales"),
        QStringLiteral("603 Personas Morales con Fines no Lucrativos"),
        QStringLiteral("605 Sueldos y Salarios e Ingresos Asimilados a Salarios"),
        QStringLiteral("606 Arrendamiento"),
        QStringLiteral("607 Régimen de Enajenación o Adquisición de Bienes"),
        QStringLiteral("608 Demás ingresos"),
        QStringLiteral("610 Residentes en el Extranjero sin Establecimiento Permanente en México"),
        QStringLiteral("611 Ingresos por Dividendos (socios y accionistas)"),
        QStringLiteral("612 Personas Físicas con Actividades Empresariales y Profesionales"),
        QStringLiteral("614 Ingresos por intereses"),
        QStringLiteral("615 Régimen de los ingresos por obtención de premios"),
        QStringLiteral("616 Sin obligaciones fiscales"),
        QStringLiteral("620 Sociedades Cooperativas de Producción que optan por diferir sus ingresos"),
        QStringLiteral("621 Incorporación Fiscal"),
        QStringLiteral("622 Actividades Agrícolas, Ganaderas, Silvícolas y Pesqueras"),
        QStringLiteral("623 Opcional para Grupos de Sociedades"),
        QStringLiteral("624 Coordinados"),
        QStringLiteral("625 Régimen de las Actividades Empresariales con ingresos a través de Plataformas "
                       "Tecnológicas"),
        QStringLiteral("626 Régimen Simplificado de Confianza"),
    };
    return l;
}

// Guardar pastes these names straight into its SQL, so each must be a real column of
// Tbl_App_Clientes. Id, Sincronizado and Monedero are left out because they are written apart: an
// ordinary save therefore leaves the wallet code as it was. A column added here is written on the
// next save of any customer, and needs its value in Datos.
const QStringList& ColumnasCliente() {
    static const QStringList l{
        QStringLiteral("Nombre"),
        QStringLiteral("RazonSocial"),
        QStringLiteral("RFC"),
        QStringLiteral("Direccion"),
        QStringLiteral("Numeroext"),
        QStringLiteral("Numeroint"),
        QStringLiteral("CP"),
        QStringLiteral("c_Pais"),
        QStringLiteral("Pais"),
        QStringLiteral("c_Estado"),
        QStringLiteral("Estado"),
        QStringLiteral("c_Municipio"),
        QStringLiteral("Municipio"),
        QStringLiteral("Localidad"),
        QStringLiteral("Colonia"),
        QStringLiteral("Telefono"),
        QStringLiteral("Correo"),
        QStringLiteral("Correo2"),
        QStringLiteral("Referencia"),
        QStringLiteral("Credito"),
        QStringLiteral("LimiteCredito"),
        QStringLiteral("DiasCredito"),
        QStringLiteral("TipoDePagoPlazos"),
        QStringLiteral("Precio"),
        QStringLiteral("Descuento"),
        QStringLiteral("Categoria"),
        QStringLiteral("Vendedor"),
        QStringLiteral("UsoCFDi"),
        QStringLiteral("RegimenFiscal"),
        QStringLiteral("CuentaPago"),
        QStringLiteral("NoIdentificacion"),
        QStringLiteral("Giro"),
        QStringLiteral("DescuentoCosto"),
        QStringLiteral("DescuentoCostoPorcentaje"),
        QStringLiteral("CodigoContable"),
        QStringLiteral("IdNomina"),
        QStringLiteral("CodigoSegmentoNegocio"),
    };
    return l;
}

// Builds a wallet code of lonCod characters: filler ones, the identifier starting at position
// posIde (counted from 1), then the counter padded with zeros. With ide "27", lonIde 2, posIde 3,
// lonCod 13 and counter 45, the prefix is the last 4 characters of the ones plus "27", "1127"; the
// 9 places left take "000000045", giving "1127000000045".
QString CodigoMonedero(const QString& ide, int lonIde, int posIde, int lonCod, qint64 contador) {
    const QString unos = QString(15, u'1') + ide;
    // The clamp to zero matters because QString::right returns the whole string for a negative
    // length, which would put all the filler ones in the code.
    const QString prefijo = unos.right(std::max(0, lonIde + posIde - 1));
    const QString ceros = QString(16, u'0') + QString::number(contador);
    return prefijo + ceros.right(std::max(0, lonCod - static_cast<int>(prefijo.size())));
}

// Joins street, numbers and colonia with single spaces. Exterior "12" with interior "B" gives
// "#12-B", "12" alone gives "#12", and "B" alone gives "Int. B". A customer with none of these
// gets an empty string.
QString DomicilioCliente(const QSqlRecord& c) {
    // Trimming here makes a field of blanks count as empty, so the checks below need no other
    // test.
    const auto v = [&c](const char* n) { return text(c.value(QString::fromLatin1(n))).trimmed(); };
    // Only the parts the customer has: no "#-" for a street without numbers, no empty "Col.".
    const QString ext = v("Numeroext"), interior = v("Numeroint");
    QStringList partes;
    if (!v("Direccion").isEmpty())
        partes << v("Direccion");
    if (!ext.isEmpty())
        partes << u'#' + ext + (interior.isEmpty() ? QString() : u'-' + interior);
    else if (!interior.isEmpty())
        partes << QStringLiteral("Int. ") + interior;
    if (!v("Colonia").isEmpty())
        partes << QStringLiteral("Col. ") + v("Colonia");
    return partes.join(u' ');
}

// Returns an empty string when there is no phone, so the ticket never shows a bare "Tel." label.
QString ColoniaTelefonoCliente(const QSqlRecord& c) {
    // The colonia is already on the address line beside it.
    const QString telefono = text(c.value(QStringLiteral("Telefono"))).trimmed();
    return telefono.isEmpty() ? QString() : QStringLiteral("Tel.") + telefono;
}

// Takes a snapshot: later edits to the customer do not reach a ticket already filled. The record
// should hold the full row, as Leer returns it, because a column that is absent or NULL silently
// becomes 0, false or empty text; a NULL Precio, for example, becomes level 0.
TClienteTicket ClienteDeTicket(const QSqlRecord& c) {
    TClienteTicket t;
    t.Id = c.value(QStringLiteral("Id")).toInt();
    t.Elegido = true;
    t.Nombre = text(c.value(QStringLiteral("Nombre")));
    t.Domicilio = DomicilioCliente(c);
    t.ColoniaTelefono = ColoniaTelefonoCliente(c);
    t.TipoPagoPlazos = text(c.value(QStringLiteral("TipoDePagoPlazos")));
    t.Precio = c.value(QStringLiteral("Precio")).toInt();
    t.DescuentoCosto = c.value(QStringLiteral("DescuentoCosto")).toBool();
    t.DescuentoCostoPorcentaje = c.value(QStringLiteral("DescuentoCostoPorcentaje")).toDouble();
    return t;
}

// Returns nothing when no customer has this Id. Guardar relies on that to tell whether a number is
// free.
std::optional<QSqlRecord> TClientes::Leer(qint64 id) {
    return first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :id"), conId(id));
}

// Inserts when nuevo is true, otherwise updates. A refusal returns with its text in Rechazo and
// nothing written; an update that matches no row throws, so an edit to a customer deleted
// meanwhile is not taken for a success.
TClientes::Resultado TClientes::Guardar(const TCliente& c, bool nuevo, bool idDado) {
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&] {
        Resultado r;
        // A refused customer gives its number back to the counter.
        Transaction numero(cnn);
        // An existing customer, or a new one whose number was given, keeps c.Id. For other new
        // customers the setting decides: "0" takes the next counter value, "1" uses the Id typed
        // in c.Id, and a different value forces 0, which is refused just below.
        qint64 id = c.Id;
        if (nuevo && !idDado) {
            if (ctx_.ConfIdClientesManual == QLatin1String("0"))
                id = nextCounter(cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("Clientes"));
            else if (ctx_.ConfIdClientesManual != QLatin1String("1"))
                id = 0;
        }
        if (id == 0) {
            r.Rechazo = QStringLiteral(
                "Hubo un problema con el Id del cliente, por favor intenta de nuevo, gracias!");
            return r;
        }
        // A typed number that another customer already holds would replace nobody: refuse it.
        if (nuevo && Leer(id)) {
            r.Rechazo =
                QStringLiteral("Ya existe un cliente con el número %1, por favor usa otro, gracias!").arg(id);
            return r;
        }
        // The parameter names are the column names in lower case, and share one map with "id", so
        // the column list must not contain Id or it would overwrite the key.
        Params p{{QStringLiteral("id"), id}};
        QStringList asignaciones, nombres, marcas;
        // One pass prepares both statements. For CP it adds "CP = :cp" for the update, and "CP"
        // and ":cp" for the insert. The names and the marks must grow in the same order, as the
        // INSERT pairs them by position.
        for (const QString& col : ColumnasCliente()) {
            const QString param = col.toLower();
            p.insert(param, c.Datos.value(col));
            asignaciones << col + QStringLiteral(" = :") + param;
            nombres << col;
            marcas << u':' + param;
        }
        // Sincronizado goes false with every save so the cloud copy takes the row again.
        if (nuevo)
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Sincronizado, ") +
                     nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:id, FALSE, ") +
                     marcas.join(QStringLiteral(", ")) + u')',
                 p);
        else if (execCount(cnn,
                           QStringLiteral("UPDATE Tbl_App_Clientes SET Sincronizado = FALSE, ") +
                               asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Id = :id"),
                           p) == 0)
            throw DbError(QStringLiteral("El cliente %1 ya no existe.").arg(id));
        // Reached only after the row was written. The refusals above return before this point,
        // which is what undoes the counter step.
        numero.commit();
        r.Id = id;
        return r;
    });
}

// Returns the first reason found, or nothing when the customer may be deleted. Debts are looked at
// before layaways and notes, so a customer with both an unpaid credit and old notes is told about
// the credit.
std::optional<QString> TClientes::MotivoNoBorrar(qint64 id) {
    Connection& cnn = ctx_.cnn;
    if (hay(cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Credito WHERE Cliente = :cliente AND Saldo > 0 LIMIT 1"),
            id))
        return QStringLiteral("El cliente tiene crédito pendiente de pago, no es posible borrarlo, gracias!");
    // A layaway counts as open when it is neither cancelled nor invoiced. NULL is tested in both
    // columns because a comparison with NULL is not true, and such rows would otherwise be missed.
    if (hay(cnn,
            QStringLiteral(
                "SELECT Id FROM Tbl_App_SaldosApartados WHERE Cliente = :cliente AND "
                "(Cancelado IS NULL OR Cancelado = FALSE) AND (Factura IS NULL OR Factura = 0) LIMIT 1"),
            id))
        return QStringLiteral("El cliente tiene apartados abiertos, no es posible borrarlo, gracias!");
    // Any note blocks the deletion, paid or not, because the sales history refers to the customer
    // by number.
    if (hay(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Saldos WHERE Cliente = :cliente LIMIT 1"), id) ||
        hay(cnn, QStringLiteral("SELECT Id FROM Tbl_App_SaldosRemisiones WHERE Cliente = :cliente LIMIT 1"),
            id))
        return QStringLiteral("El cliente tiene notas registradas, no es posible borrarlo, gracias!");
    return std::nullopt;
}

// Returns the reason for a refusal, or nothing once the deletes have run. The check sits in the
// same document as the deletes, so callers need not call MotivoNoBorrar first.
std::optional<QString> TClientes::Borrar(qint64 id) {
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&]() -> std::optional<QString> {
        if (auto motivo = MotivoNoBorrar(id))
            return motivo;
        // The extra data goes first, while the customer row it refers to still exists.
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_ClientesDatosExtras WHERE Cliente = :id"), conId(id));
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Clientes WHERE Id = :id"), conId(id));
        return std::nullopt;
    });
}

// Takes the next wallet number, builds the code from the configured layout and stores it,
// replacing a code the customer already had. Returns the new code. If the customer is gone, the
// exception leaves the document before the code is returned.
QString TClientes::AsignarMonedero(qint64 id) {
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&] {
        const qint64 numero =
            nextCounter(cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("Monederos"));
        const QString codigo =
            CodigoMonedero(ctx_.MonIde, ctx_.MonLonIde, ctx_.MonPosIde, ctx_.MonLonCod, numero);
        if (execCount(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_Clientes SET Monedero = :codigo, Sincronizado = FALSE WHERE Id = :id"),
                {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), id}}) == 0)
            throw DbError(QStringLiteral("El cliente %1 ya no existe.").arg(id));
        return codigo;
    });
}

// The code becomes an empty string, not NULL. Sincronizado goes false here and in AsignarMonedero,
// as in a save, so the change reaches the cloud copy. An Id that matches no customer passes
// without an error.
void TClientes::RemoverMonedero(qint64 id) {
    exec(ctx_.cnn,
         QStringLiteral("UPDATE Tbl_App_Clientes SET Monedero = '', Sincronizado = FALSE WHERE Id = :id"),
         conId(id));
}

// Records a debt that the customer brings from before. Returns the text to show when the document
// or the amount is refused, and nothing when the credit was stored; both are checked before a
// number is taken from the counter.
std::optional<QString> TClientes::AgregarSaldoInicial(qint64 cliente, const QString& documento,
                                                      const QString& cantidad, const QDateTime& fecha,
                                                      const QDateTime& vencimiento) {
    // Nine digits at most keep the value within an int: 999999999 fits, while some ten-digit
    // numbers would not and toInt would give 0. Signs, decimals and empty text are refused; blanks
    // around the number are accepted.
    static const QRegularExpression entero(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!entero.match(documento).hasMatch())
        return QStringLiteral("El documento debe ser un número entero, gracias!");
    // The opening balance is money the customer owes: more than zero and no more than a money box takes.
    const TMonedaCaja monto =
        LeeCifraCaja(cantidad, QStringLiteral("Cantidad"), TTipoCifra::MonedaMayorACero);
    if (!monto.Cantidad)
        return monto.Mensaje;
    const double importe = RedondeaMoneda(*monto.Cantidad);
    Connection& cnn = ctx_.cnn;
    enDocumento(cnn, [&] {
        const qint64 id = SiguienteConsecutivo(cnn, kConsecutivoCreditos);
        // Cantidad and Saldo take the same rounded amount, as nothing has been paid yet. With a
        // Saldo above zero, MotivoNoBorrar refuses to delete this customer.
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Credito (Id, Cliente, Documento, Cantidad, Saldo, Fecha, "
                            "FechaVencimiento, Pagado, Status) VALUES (:id, :cliente, :documento, :cantidad, "
                            ":cantidad, :fecha, :vence, FALSE, 'Sin Pago')"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("cliente"), cliente},
              {QStringLiteral("documento"), documento.trimmed().toInt()},
              {QStringLiteral("cantidad"), importe},
              {QStringLiteral("fecha"), fecha},
              {QStringLiteral("vence"), vencimiento}});
    });
    return std::nullopt;
}

// An Id of 0 means a new category, which takes its number from the counter; another value renames
// that category and throws if it no longer exists. Returns the Id in use, so the caller learns the
// one just assigned.
qint64 TClientes::GuardarCategoria(qint64 dado, const QString& nombre) {
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 id = dado;
        if (id == 0) {
            id = SiguienteConsecutivo(cnn, kConsecutivoCategorias);
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (:id, :nombre)"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}});
        } else if (execCount(cnn,
                             QStringLiteral(
                                 "UPDATE Tbl_App_CategoriasClientes SET Nombre = :nombre WHERE Id = :id"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}}) == 0) {
            throw DbError(QStringLiteral("La categoría %1 ya no existe.").arg(id));
        }
        return id;
    });
}

// Only the category row is deleted; the Categoria value in customer rows is not read or changed
// here.
void TClientes::BorrarCategoria(qint64 id) {
    exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_CategoriasClientes WHERE Id = :id"), conId(id));
}

TListaIds ListaDescuentos(TContexto& ctx) {
    return LeeListaIds(ctx.cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Descuentos ORDER BY Nombre"));
}

// Sorted by name, while ConsultaCategorias gives the same two columns sorted by Id.
TListaIds ListaCategoriasClientes(TContexto& ctx) {
    return LeeListaIds(ctx.cnn,
                       QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Nombre"));
}

QString TClientes::ConsultaCategorias() {
    return QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Id");
}

QList<QSqlRecord> TClientes::Categorias(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaCategorias());
}

void TClientes::CargarCatalogo(TModeloFilas& modelo) {
    modelo.Cargar(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes ORDER BY Id"));
}

// Fills the model with the customer's notes, newest Id first, and returns the sum of their totals.
// Both queries use the same filter and must change together, or the total would not match the
// rows. BETWEEN includes both ends, so hasta needs the time of day: at 00:00:00 it leaves out the
// notes made later that day.
double TClientes::CargarHistorial(qint64 cliente, const QDateTime& desde, const QDateTime& hasta,
                                  TModeloFilas& notas) {
    const Params p{{QStringLiteral("cliente"), cliente},
                   {QStringLiteral("desde"), desde},
                   {QStringLiteral("hasta"), hasta}};
    // The seller's name comes from a subquery, so a note whose seller does not exist stays in the
    // list with an empty name. A NULL Credito falls to the ELSE and shows as 'Contado'.
    notas.Cargar(
        ctx_.cnn,
        QStringLiteral("SELECT A.*, (SELECT V.Nombre FROM Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) "
                       "AS NomVendedor, CASE WHEN A.Credito THEN 'Crédito' ELSE 'Contado' END AS "
                       "TipoVenta FROM Tbl_App_Saldos A WHERE A.Cliente = :cliente AND A.Fecha "
                       "BETWEEN :desde AND :hasta ORDER BY A.Id DESC"),
        p);
    return scalar(ctx_.cnn,
                  QStringLiteral(
                      "SELECT SUM(Total) FROM Tbl_App_Saldos WHERE Cliente = :cliente AND Fecha BETWEEN "
                      ":desde AND :hasta"),
                  p)
        .toDouble();
}

// Gives one row per line sold, with the data of its note repeated on each. A note of 80 with three
// lines carries TotalSaldos 80 three times, so note totals must be taken once per note, not summed
// over the rows. Notes without lines do not appear. The customer is a LEFT JOIN, so the lines
// remain even if the customer row is missing.
platform::report::ReportData TClientes::DatosReporteHistorial(qint64 cliente, const QDateTime& desde,
                                                              const QDateTime& hasta) {
    const Params p{{QStringLiteral("cliente"), cliente},
                   {QStringLiteral("desde"), desde},
                   {QStringLiteral("hasta"), hasta}};
    // The note's columns that share a name with the line's carry the note's own name.
    QSqlQuery q = exec(
        ctx_.cnn,
        QStringLiteral(
            "SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, K.Tipo, "
            "K.Saldo, K.Costo, K.PrecioEspecial, K.Vendedor, K.Proveedor, K.Iva, K.PrecioSIVA, K.TotalIVA, "
            "K.Usuario, K.Corte, K.Comision, K.Unidad, K.ExAct, K.Almacen, K.IEPS, K.TotalIEPS, K.Monedero, "
            "K.MonederoId, K.ISH, K.TotalISH, K.SubTotalIVA, K.Movimiento, K.PendientesEntrega, K.Descuento, "
            "K.PrecioEspecialSIVA, S.Id AS IdSaldos, S.Total AS TotalSaldos, S.Fecha AS FechaSaldos, S.Tipo "
            "AS TipoSaldos, S.Descuento AS DescuentoSaldos, S.Efectivo, S.Cambio, S.Factura, S.Iva AS "
            "IVaSaldos, S.Credito, S.TipoIva, S.Cliente, S.Vendedor AS VendedorSaldos, S.Tarjeta, S.Cheque, "
            "S.EfectivoPagado, S.Usuario AS UsuarioSaldos, S.Corte AS CorteSaldos, S.FechaFactura, "
            "S.InfoDescuento, S.InfoExtra, S.ClienteFactura, S.Dolares, S.TipoDeCambio, S.Cuenta, "
            "S.MetodoPago, S.Apartado, S.SaldoActual, S.SaldoAnterior, S.Mercadotecnia, S.Almacen AS "
            "AlmacenSaldos, S.Monedero AS MonederoSaldos, S.SaldoMonedero, S.SubTotal AS SubTotalSaldos, "
            "S.TotalIVA AS TotalIVaSaldos, S.TotalIEPS AS TotalIEPSSaldos, S.TotalISH AS TotalISHSAldos, "
            "C.Nombre AS NomCliente, C.RazonSocial AS RazonSocialCliente FROM Tbl_App_Kardex K INNER JOIN "
            "Tbl_App_Saldos S ON K.Saldo = S.Id LEFT JOIN Tbl_App_Clientes C ON C.Id = S.Cliente WHERE "
            "S.Cliente = :cliente AND S.Fecha BETWEEN :desde AND :hasta ORDER BY K.Saldo, K.Id"),
        p);
    // The dataset and variable names, like the column aliases in the query, are what a report
    // layout refers to, so renaming one means changing the layout too.
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("DSReporteHistorial"), platform::report::Dataset::fromQuery(q));
    const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    d.setVariable(QStringLiteral("rangofechas"),
                  QStringLiteral("Del %1 Al %2").arg(desde.toString(formato), hasta.toString(formato)));
    return d;
}

// Loads the lines of one note in the order of their Ids, with names cut to 255 characters. A null
// nota loads no lines, since a comparison with NULL matches nothing.
void TClientes::CargarLineasNota(const QVariant& nota, TModeloFilas& lineas) {
    lineas.Cargar(ctx_.cnn,
                  QStringLiteral("SELECT Cantidad, SUBSTR(Nombre, 1, 255) AS Nombre, Precio, Subtotal FROM "
                                 "Tbl_App_Kardex WHERE Saldo = :saldo ORDER BY Id"),
                  {{QStringLiteral("saldo"), nota}});
}
