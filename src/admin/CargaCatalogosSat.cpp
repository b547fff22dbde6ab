#include "admin/CargaCatalogosSat.h"

#include "admin/LectorXls.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

using namespace platform::db;

namespace {

// A catalogue of the workbook: the prefix of its sheets' names and the headers it is read by
// (the first names the column of the key, and heads the header row below the sheet's titles).
struct TCatalogo {
    const char* hoja;
    QStringList encabezados;
};

const TCatalogo kClaves{"c_ClaveProdServ",
                        {QStringLiteral("c_ClaveProdServ"), QStringLiteral("Descripción"),
                         QStringLiteral("Incluir IVA trasladado"), QStringLiteral("Incluir IEPS trasladado"),
                         QStringLiteral("Complemento que debe incluir"),
                         QStringLiteral("FechaInicioVigencia"), QStringLiteral("FechaFinVigencia"),
                         QStringLiteral("Estímulo Franja Fronteriza"), QStringLiteral("Palabras similares")}};
const TCatalogo kCodigosPostales{"c_CodigoPostal",
                                 {QStringLiteral("c_CodigoPostal"), QStringLiteral("c_Estado"),
                                  QStringLiteral("c_Municipio"), QStringLiteral("c_Localidad"),
                                  QStringLiteral("Estímulo Franja Fronteriza")}};
const TCatalogo kColonias{"c_Colonia",
                          {QStringLiteral("c_Colonia"), QStringLiteral("c_CodigoPostal"),
                           QStringLiteral("Nombre del asentamiento")}};

// The authority writes its titles and headers with varying blanks and capitals.
QString normal(const QString& t) {
    return t.simplified().toCaseFolded();
}

// A row of a catalogue: the cells of its headers in their order, and where it stands in the
// workbook, to name it when it is refused.
struct TFilaCatalogoSat {
    QString hoja;
    qsizetype linea = 0; // as a spreadsheet program numbers it
    QStringList valores;
    const QString& at(qsizetype i) const { return valores.at(i); }
};

struct TDatos {
    QList<TFilaCatalogoSat> filas;
};

QString celda(const QVariant& v) {
    return TextoCeldaXls(v).trimmed();
}

// The sheet's rows below its header row, read by the headers' names. Throws when the sheet has no
// header row with every header.
void leerHoja(const THojaXls& h, const QString& nombre, const TCatalogo& c, TDatos& datos) {
    QList<QStringList> filas;
    filas.reserve(h.Filas.size() + 1);
    filas << h.Columnas;
    for (const QVariantList& f : h.Filas) {
        QStringList t;
        t.reserve(f.size());
        for (const QVariant& v : f)
            t << celda(v);
        filas << t;
    }
    const QString llave = normal(c.encabezados.first());
    for (qsizetype r = 0; r < filas.size(); ++r) {
        const QStringList& fila = filas.at(r);
        if (fila.isEmpty() || normal(fila.first()) != llave)
            continue;
        QList<qsizetype> columnas;
        for (const QString& e : c.encabezados) {
            qsizetype donde = -1;
            for (qsizetype k = 0; k < fila.size(); ++k)
                if (normal(fila.at(k)) == normal(e)) {
                    donde = k;
                    break;
                }
            if (donde < 0)
                throw TErrorCatalogosSat(
                    QStringLiteral("La hoja %1 no tiene la columna \"%2\" del catálogo del SAT.")
                        .arg(nombre, e));
            columnas << donde;
        }
        for (qsizetype i = r + 1; i < filas.size(); ++i) {
            const QStringList& d = filas.at(i);
            if (d.value(columnas.first()).isEmpty())
                continue; // blank rows at the end
            TFilaCatalogoSat f{nombre, i + 1, {}};
            for (qsizetype k : columnas)
                f.valores << d.value(k);
            datos.filas << f;
        }
        return;
    }
    throw TErrorCatalogosSat(
        QStringLiteral("La hoja %1 no tiene el encabezado del catálogo del SAT (\"%2\").")
            .arg(nombre, c.encabezados.first()));
}

// The sheets of catalogue `c`: those whose names start with its prefix.
QList<int> hojasDe(const TLectorXls& libro, const TCatalogo& c) {
    const QString prefijo = normal(QString::fromLatin1(c.hoja));
    QList<int> r;
    for (int i = 0; i < libro.Hojas().size(); ++i)
        if (normal(libro.Hojas().at(i)).startsWith(prefijo))
            r << i;
    if (r.isEmpty())
        throw TErrorCatalogosSat(
            QStringLiteral("El libro no tiene la hoja %1: no es el libro de catálogos del SAT.")
                .arg(QString::fromLatin1(c.hoja)));
    return r;
}

[[noreturn]] void rechazar(const TFilaCatalogoSat& f, const QString& que) {
    throw TErrorCatalogosSat(QStringLiteral("La hoja %1, fila %2, %3").arg(f.hoja).arg(f.linea).arg(que));
}

// A code of `digitos` digits; the spreadsheet may have kept it as a number, which loses its
// leading zeros. Signs, decimals and exponents are no code the authority issues.
QString codigo(const QString& texto, int digitos, const TFilaCatalogoSat& f) {
    const bool digitosSolos = !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) {
        return ch >= u'0' && ch <= u'9';
    });
    if (!digitosSolos || texto.size() > digitos)
        rechazar(f,
                 QStringLiteral("tiene la clave \"%1\", que no es de %2 dígitos.").arg(texto).arg(digitos));
    return texto.rightJustified(digitos, u'0');
}

// The text columns of these tables keep 255 characters.
constexpr qsizetype kLargoTexto = 255;

void revisarLargo(const TFilaCatalogoSat& f, qsizetype columna, const TCatalogo& c) {
    if (f.at(columna).size() > kLargoTexto)
        rechazar(f, QStringLiteral("columna \"%1\", tiene un texto de %2 caracteres; caben %3.")
                        .arg(c.encabezados.at(columna))
                        .arg(f.at(columna).size())
                        .arg(kLargoTexto));
}

bool estimulo(const QString& t) {
    const QString n = normal(t);
    return n == QLatin1String("1") || n == QStringLiteral("sí") || n == QLatin1String("si");
}

QVariant fecha(const QString& t) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The bar over the whole load: the sheets read, then the rows written. A caller that answers
// false stops the load.
class TAvance {
public:
    struct Detenida {};
    TAvance(qint64 total, const TProgresoCatalogosSat& f) : total_(total), f_(f) {}
    // While the reader runs: false asks it to stop by its own path, since nothing may be thrown
    // through the event loop it waits in.
    bool leidas(qint64 n) { return !f_ || f_(n, total_); }
    void escritas(qint64 n) {
        hechas_ += n;
        avisar(hechas_);
    }
    // Once read, the rows to write are known.
    void empezarEscritura(qint64 leidas, qint64 porEscribir) {
        hechas_ = leidas;
        total_ = leidas + porEscribir;
        avisar(hechas_);
    }

private:
    void avisar(qint64 hechas) {
        if (f_ && !f_(hechas, total_))
            throw Detenida{};
    }
    qint64 total_;
    qint64 hechas_ = 0;
    const TProgresoCatalogosSat& f_;
};

constexpr size_t kBloque = 4096;

template <typename Escribir>
void porBloques(const std::vector<Params>& filas, TAvance& avance, Escribir escribir) {
    for (size_t i = 0; i < filas.size(); i += kBloque) {
        const size_t fin = std::min(filas.size(), i + kBloque);
        escribir(std::vector<Params>(filas.begin() + static_cast<std::ptrdiff_t>(i),
                                     filas.begin() + static_cast<std::ptrdiff_t>(fin)));
        avance.escritas(static_cast<qint64>(fin - i));
    }
}

// Goods are the divisions below 70 of the classification the keys follow, services the rest.
QString tipoDe(const QString& division) {
    return division.toInt() < 70 ? QStringLiteral("Producto") : QStringLiteral("Servicio");
}

// The divisions, groups and classes of the keys that the classification lacks. A level is named
// by its code and, when the catalogue has a key for the level itself, that key's description.
std::vector<Params> clasificacion(Connection& ane, const std::map<QString, QString>& claves) {
    const QSet<QString> clasificadas = [&] {
        QSet<QString> s;
        for (const QVariantList& f :
             rowValues(ane, QStringLiteral("SELECT cve_clase FROM Tbl_SAT_Clasif_ClavesProductosYServicios")))
            s.insert(text(f.value(0)).left(6));
        return s;
    }();
    std::map<QString, QString> todas = claves;
    for (const QVariantList& f : rowValues(
             ane, QStringLiteral("SELECT ClaveProdServ, Descripcion FROM Tbl_SAT_ClavesProductosYServicios")))
        todas.emplace(text(f.value(0)), text(f.value(1)));
    const auto nombre = [&](const QString& prefijo) {
        const auto it = todas.find(prefijo.leftJustified(8, u'0'));
        return it == todas.end() || it->second.isEmpty()
                   ? prefijo
                   : QString(prefijo + u' ' + it->second).left(kLargoTexto);
    };
    std::vector<Params> nuevas;
    QSet<QString> vistas;
    for (const auto& [clave, descripcion] : claves) {
        const QString clase = clave.left(6);
        if (clave == QLatin1String("01010101") || clasificadas.contains(clase) || vistas.contains(clase))
            continue;
        vistas.insert(clase);
        nuevas.push_back({{QStringLiteral("tipo"), tipoDe(clave.left(2))},
                          {QStringLiteral("cdiv"), clave.left(2).leftJustified(8, u'0')},
                          {QStringLiteral("div"), nombre(clave.left(2))},
                          {QStringLiteral("cgru"), clave.left(4).leftJustified(8, u'0')},
                          {QStringLiteral("gru"), nombre(clave.left(4))},
                          {QStringLiteral("ccla"), clase.leftJustified(8, u'0')},
                          {QStringLiteral("cla"), nombre(clase)}});
    }
    return nuevas;
}

// The rows to write, each checked: a key listed twice takes its last row.
struct TEscritura {
    std::vector<Params> claves, clasificacion, codigosPostales, colonias;
    std::map<QString, QString> descripciones;
    qint64 filas() const {
        return static_cast<qint64>(claves.size() + codigosPostales.size() + colonias.size());
    }
};

void prepararClaves(const TDatos& d, TEscritura& e) {
    std::map<QString, Params> porClave;
    for (const TFilaCatalogoSat& f : d.filas) {
        const QString clave = codigo(f.at(0), 8, f);
        for (qsizetype c : {1, 2, 3, 4})
            revisarLargo(f, c, kClaves);
        e.descripciones[clave] = f.at(1);
        porClave[clave] = {
            {QStringLiteral("clave"), clave},         {QStringLiteral("descripcion"), f.at(1)},
            {QStringLiteral("iva"), f.at(2)},         {QStringLiteral("ieps"), f.at(3)},
            {QStringLiteral("complemento"), f.at(4)}, {QStringLiteral("inicio"), fecha(f.at(5))},
            {QStringLiteral("fin"), fecha(f.at(6))},  {QStringLiteral("estimulo"), estimulo(f.at(7))},
            {QStringLiteral("palabras"), f.at(8)}};
    }
    for (auto& [clave, p] : porClave)
        e.claves.push_back(std::move(p));
}

void prepararCodigosPostales(Connection& ane, const TDatos& d, TEscritura& e) {
    // The postal codes are Mexico's: their states are Mexico's in the authority's c_Estado.
    QSet<QString> estados;
    for (const QVariantList& f :
         rowValues(ane, QStringLiteral("SELECT c_Estado FROM Tbl_SAT_Estados WHERE c_Pais = :pais"),
                   {{QStringLiteral("pais"), QStringLiteral("MEX")}}))
        estados.insert(text(f.value(0)));
    std::map<QString, Params> porCodigo;
    for (const TFilaCatalogoSat& f : d.filas) {
        const QString cp = codigo(f.at(0), 5, f);
        if (!estados.contains(f.at(1)))
            rechazar(
                f,
                QStringLiteral("tiene el estado \"%1\", que no está en el catálogo c_Estado.").arg(f.at(1)));
        porCodigo[cp] = {{QStringLiteral("cp"), cp},
                         {QStringLiteral("estado"), f.at(1)},
                         {QStringLiteral("municipio"), f.at(2).isEmpty() ? QString() : codigo(f.at(2), 3, f)},
                         {QStringLiteral("localidad"), f.at(3).isEmpty() ? QString() : codigo(f.at(3), 2, f)},
                         {QStringLiteral("estimulo"), estimulo(f.at(4))}};
    }
    for (auto& [cp, p] : porCodigo)
        e.codigosPostales.push_back(std::move(p));
}

// The table keeps a colonia by its postal code and name: those it lacks are added.
void prepararColonias(Connection& ane, const TDatos& d, TEscritura& e) {
    QSet<QString> presentes;
    for (const QVariantList& f :
         rowValues(ane, QStringLiteral("SELECT c_CodigoPostal, Nombre FROM Tbl_SAT_Colonias")))
        presentes.insert(text(f.value(0)) + u'|' + text(f.value(1)));
    for (const TFilaCatalogoSat& f : d.filas) {
        codigo(f.at(0), 4, f);
        const QString cp = codigo(f.at(1), 5, f);
        revisarLargo(f, 2, kColonias);
        if (presentes.contains(cp + u'|' + f.at(2)))
            continue;
        presentes.insert(cp + u'|' + f.at(2));
        e.colonias.push_back({{QStringLiteral("cp"), cp}, {QStringLiteral("nombre"), f.at(2)}});
    }
}

void escribirCatalogos(Connection& ane, const TEscritura& e, TAvance& avance) {
    porBloques(e.claves, avance, [&](const std::vector<Params>& bloque) {
        execRows(
            ane,
            QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, "
                           "IncluirIVATrasladado, IncluirIEPSTrasladado, Complemento, FechaDeInicioVigencia, "
                           "FechaDeFinalVigencia, Estimulo, PalabrasSimilares) VALUES"),
            QStringLiteral("(:clave, :descripcion, :iva, :ieps, :complemento, :inicio, :fin, :estimulo, "
                           ":palabras)"),
            QStringLiteral("ON CONFLICT (ClaveProdServ) DO UPDATE SET Descripcion = excluded.Descripcion, "
                           "IncluirIVATrasladado = excluded.IncluirIVATrasladado, IncluirIEPSTrasladado = "
                           "excluded.IncluirIEPSTrasladado, Complemento = excluded.Complemento, "
                           "FechaDeInicioVigencia = excluded.FechaDeInicioVigencia, FechaDeFinalVigencia = "
                           "excluded.FechaDeFinalVigencia, Estimulo = excluded.Estimulo, PalabrasSimilares = "
                           "excluded.PalabrasSimilares"),
            bloque);
    });
    if (!e.clasificacion.empty())
        execRows(ane,
                 QStringLiteral("INSERT INTO Tbl_SAT_Clasif_ClavesProductosYServicios (Tipo, cve_division, "
                                "Division, cve_grupo, Grupo, cve_clase, Clase) VALUES"),
                 QStringLiteral("(:tipo, :cdiv, :div, :cgru, :gru, :ccla, :cla)"), {}, e.clasificacion);
    porBloques(e.codigosPostales, avance, [&](const std::vector<Params>& bloque) {
        execRows(ane,
                 QStringLiteral("INSERT INTO Tbl_SAT_CodigosPostales (c_CodigoPostal, c_Estado, c_Municipio, "
                                "c_Localidad, Estimulo) VALUES"),
                 QStringLiteral("(:cp, :estado, :municipio, :localidad, :estimulo)"),
                 QStringLiteral("ON CONFLICT (c_CodigoPostal) DO UPDATE SET c_Estado = excluded.c_Estado, "
                                "c_Municipio = excluded.c_Municipio, c_Localidad = excluded.c_Localidad, "
                                "Estimulo = excluded.Estimulo"),
                 bloque);
    });
    porBloques(e.colonias, avance, [&](const std::vector<Params>& bloque) {
        execRows(ane, QStringLiteral("INSERT INTO Tbl_SAT_Colonias (c_CodigoPostal, Nombre) VALUES"),
                 QStringLiteral("(:cp, :nombre)"), {}, bloque);
    });
}

} // namespace

TCargaCatalogosSat CargarCatalogosSat(TContexto& ctx, const QString& archivo,
                                      const TProgresoCatalogosSat& progreso) {
    platform::db::Connection& ane = ctx.CnnAne;
    std::optional<TLectorXls> libro;
    try {
        // The caller hears from the first second, and may stop a file slow to open.
        libro.emplace(archivo, LectorXlsInstalado(),
                      [&progreso](qint64) { return !progreso || progreso(0, 1); });
    } catch (const TLecturaXlsDetenida&) {
        TCargaCatalogosSat r;
        r.Detenida = true;
        return r;
    } catch (const TLibroXlsNoLeido& e) {
        throw TErrorCatalogosSat(e.Mensaje());
    } catch (const TErrorXls&) {
        throw TErrorCatalogosSat(
            QStringLiteral(
                "El archivo %1 no es un libro de Excel 97-2003: descarga el libro de catálogos del SAT "
                "(catCFDI) en formato .xls.")
                .arg(archivo));
    }
    const std::array<const TCatalogo*, 3> catalogos{&kClaves, &kCodigosPostales, &kColonias};
    QList<QList<int>> hojas;
    QList<int> todas;
    qint64 filasHojas = 0;
    for (const TCatalogo* c : catalogos) {
        hojas << hojasDe(*libro, *c);
        for (int i : hojas.last()) {
            todas << i;
            filasHojas += libro->Filas(i);
        }
    }
    TAvance avance(2 * filasHojas, progreso);
    TCargaCatalogosSat r;
    try {
        QList<THojaXls> leidas;
        try {
            leidas = libro->Leer(todas, [&](qint64 n) { return avance.leidas(n); });
        } catch (const TLecturaXlsDetenida&) {
            throw TAvance::Detenida{};
        } catch (const TLibroXlsNoLeido& e) {
            throw TErrorCatalogosSat(e.Mensaje());
        } catch (const TErrorXls&) {
            throw TErrorCatalogosSat(QStringLiteral("No se pudo leer el libro %1.").arg(archivo));
        }
        std::array<TDatos, 3> datos;
        qsizetype k = 0;
        for (qsizetype c = 0; c < hojas.size(); ++c)
            for (int i : hojas.at(c))
                leerHoja(leidas.at(k++), libro->Hojas().at(i), *catalogos.at(c), datos.at(c));

        // Every row checked and made ready before the transaction opens, so it only writes: a
        // slow computer spends no time idle in it, holding the catalogues. A refused load never
        // opens it; a stopped one leaves the catalogues as they were.
        TEscritura e;
        prepararClaves(datos[0], e);
        prepararCodigosPostales(ane, datos[1], e);
        prepararColonias(ane, datos[2], e);
        e.clasificacion = clasificacion(ane, e.descripciones);
        // A session lost on the way is opened again and the whole write done once more; one that
        // stays lost is told in the shop's words (Falla::Perdida).
        enDocumento(ane, [&] {
            avance.empezarEscritura(filasHojas, e.filas());
            escribirCatalogos(ane, e, avance);
        });
        r.Claves = static_cast<int>(e.claves.size());
        r.CodigosPostales = static_cast<int>(e.codigosPostales.size());
        r.Colonias = static_cast<int>(e.colonias.size());
    } catch (const TAvance::Detenida&) {
        r = {};
        r.Detenida = true;
    }
    return r;
}
