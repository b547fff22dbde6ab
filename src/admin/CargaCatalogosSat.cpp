#include "admin/CargaCatalogosSat.h"

#include "admin/LectorXls.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <map>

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

// The rows of a catalogue, each with the cells of its headers in their order.
struct TDatos {
    QList<QStringList> filas;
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
            QStringList valores;
            for (qsizetype k : columnas)
                valores << d.value(k);
            datos.filas << valores;
        }
        return;
    }
    throw TErrorCatalogosSat(
        QStringLiteral("La hoja %1 no tiene el encabezado del catálogo del SAT (\"%2\").")
            .arg(nombre, c.encabezados.first()));
}

TDatos leerCatalogo(const TLectorXls& libro, const TCatalogo& c) {
    const QString prefijo = normal(QString::fromLatin1(c.hoja));
    TDatos datos;
    bool alguna = false;
    for (int i = 0; i < libro.Hojas().size(); ++i) {
        const QString nombre = libro.Hojas().at(i);
        if (!normal(nombre).startsWith(prefijo))
            continue;
        alguna = true;
        THojaXls h;
        try {
            h = libro.Hoja(i);
        } catch (const TErrorXls&) {
            throw TErrorCatalogosSat(QStringLiteral("No se pudo leer la hoja %1 del libro.").arg(nombre));
        }
        leerHoja(h, nombre, c, datos);
    }
    if (!alguna)
        throw TErrorCatalogosSat(
            QStringLiteral("El libro no tiene la hoja %1: no es el libro de catálogos del SAT.")
                .arg(QString::fromLatin1(c.hoja)));
    return datos;
}

// A code the spreadsheet may have kept as a number, which loses its leading zeros.
QString codigo(const QString& texto, int digitos, const QString& hoja) {
    bool numero = false;
    texto.toLongLong(&numero);
    if (!numero || texto.size() > digitos)
        throw TErrorCatalogosSat(QStringLiteral("La hoja %1 tiene la clave \"%2\", que no es de %3 dígitos.")
                                     .arg(hoja, texto)
                                     .arg(digitos));
    return texto.rightJustified(digitos, u'0');
}

bool estimulo(const QString& t) {
    const QString n = normal(t);
    return n == QLatin1String("1") || n == QStringLiteral("sí") || n == QLatin1String("si");
}

QVariant fecha(const QString& t) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Writes in blocks so the bar moves while a long catalogue goes in.
class TAvance {
public:
    TAvance(qint64 total, const std::function<void(qint64, qint64)>& f) : total_(total), f_(f) {}
    void mas(qint64 n) {
        hechas_ += n;
        if (f_)
            f_(hechas_, total_);
    }

private:
    qint64 total_;
    qint64 hechas_ = 0;
    const std::function<void(qint64, qint64)>& f_;
};

constexpr size_t kBloque = 4096;

template <typename Escribir>
void porBloques(const std::vector<Params>& filas, TAvance& avance, Escribir escribir) {
    for (size_t i = 0; i < filas.size(); i += kBloque) {
        const size_t fin = std::min(filas.size(), i + kBloque);
        escribir(std::vector<Params>(filas.begin() + static_cast<std::ptrdiff_t>(i),
                                     filas.begin() + static_cast<std::ptrdiff_t>(fin)));
        avance.mas(static_cast<qint64>(fin - i));
    }
}

// Goods are the divisions below 70 of the classification the keys follow, services the rest.
QString tipoDe(const QString& division) {
    return division.toInt() < 70 ? QStringLiteral("Producto") : QStringLiteral("Servicio");
}

// The divisions, groups and classes of the keys that the classification lacks. A level is named
// by its code and, when the catalogue has a key for the level itself, that key's description.
void clasificar(Connection& ane, const std::map<QString, QString>& claves) {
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
        return it == todas.end() || it->second.isEmpty() ? prefijo : prefijo + u' ' + it->second;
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
    if (!nuevas.empty())
        execRows(ane,
                 QStringLiteral("INSERT INTO Tbl_SAT_Clasif_ClavesProductosYServicios (Tipo, cve_division, "
                                "Division, cve_grupo, Grupo, cve_clase, Clase) VALUES"),
                 QStringLiteral("(:tipo, :cdiv, :div, :cgru, :gru, :ccla, :cla)"), {}, nuevas);
}

int escribirClaves(Connection& ane, const TDatos& d, TAvance& avance) {
    std::map<QString, Params> porClave; // a key listed twice takes its last row
    std::map<QString, QString> descripciones;
    for (const QStringList& f : d.filas) {
        const QString clave = codigo(f.at(0), 8, QStringLiteral("c_ClaveProdServ"));
        descripciones[clave] = f.at(1);
        porClave[clave] = {
            {QStringLiteral("clave"), clave},         {QStringLiteral("descripcion"), f.at(1)},
            {QStringLiteral("iva"), f.at(2)},         {QStringLiteral("ieps"), f.at(3)},
            {QStringLiteral("complemento"), f.at(4)}, {QStringLiteral("inicio"), fecha(f.at(5))},
            {QStringLiteral("fin"), fecha(f.at(6))},  {QStringLiteral("estimulo"), estimulo(f.at(7))},
            {QStringLiteral("palabras"), f.at(8)}};
    }
    std::vector<Params> filas;
    filas.reserve(porClave.size());
    for (auto& [clave, p] : porClave)
        filas.push_back(std::move(p));
    Transaction tx(ane);
    porBloques(filas, avance, [&](const std::vector<Params>& bloque) {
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
    clasificar(ane, descripciones);
    tx.commit();
    return static_cast<int>(filas.size());
}

int escribirCodigosPostales(Connection& ane, const TDatos& d, TAvance& avance) {
    const QString hoja = QStringLiteral("c_CodigoPostal");
    std::map<QString, Params> porCodigo;
    for (const QStringList& f : d.filas) {
        const QString cp = codigo(f.at(0), 5, hoja);
        porCodigo[cp] = {
            {QStringLiteral("cp"), cp},
            {QStringLiteral("estado"), f.at(1)},
            {QStringLiteral("municipio"), f.at(2).isEmpty() ? QString() : codigo(f.at(2), 3, hoja)},
            {QStringLiteral("localidad"), f.at(3).isEmpty() ? QString() : codigo(f.at(3), 2, hoja)},
            {QStringLiteral("estimulo"), estimulo(f.at(4))}};
    }
    std::vector<Params> filas;
    filas.reserve(porCodigo.size());
    for (auto& [cp, p] : porCodigo)
        filas.push_back(std::move(p));
    Transaction tx(ane);
    porBloques(filas, avance, [&](const std::vector<Params>& bloque) {
        execRows(ane,
                 QStringLiteral("INSERT INTO Tbl_SAT_CodigosPostales (c_CodigoPostal, c_Estado, c_Municipio, "
                                "c_Localidad, Estimulo) VALUES"),
                 QStringLiteral("(:cp, :estado, :municipio, :localidad, :estimulo)"),
                 QStringLiteral("ON CONFLICT (c_CodigoPostal) DO UPDATE SET c_Estado = excluded.c_Estado, "
                                "c_Municipio = excluded.c_Municipio, c_Localidad = excluded.c_Localidad, "
                                "Estimulo = excluded.Estimulo"),
                 bloque);
    });
    tx.commit();
    return static_cast<int>(filas.size());
}

// The table keeps a colonia by its postal code and name: those it lacks are added.
int escribirColonias(Connection& ane, const TDatos& d, TAvance& avance) {
    Transaction tx(ane);
    QSet<QString> presentes;
    for (const QVariantList& f :
         rowValues(ane, QStringLiteral("SELECT c_CodigoPostal, Nombre FROM Tbl_SAT_Colonias")))
        presentes.insert(text(f.value(0)) + u'|' + text(f.value(1)));
    std::vector<Params> filas;
    for (const QStringList& f : d.filas) {
        const QString cp = codigo(f.at(1), 5, QStringLiteral("c_Colonia"));
        codigo(f.at(0), 4, QStringLiteral("c_Colonia"));
        if (presentes.contains(cp + u'|' + f.at(2)))
            continue;
        presentes.insert(cp + u'|' + f.at(2));
        filas.push_back({{QStringLiteral("cp"), cp}, {QStringLiteral("nombre"), f.at(2)}});
    }
    avance.mas(static_cast<qint64>(d.filas.size()) - static_cast<qint64>(filas.size()));
    porBloques(filas, avance, [&](const std::vector<Params>& bloque) {
        execRows(ane, QStringLiteral("INSERT INTO Tbl_SAT_Colonias (c_CodigoPostal, Nombre) VALUES"),
                 QStringLiteral("(:cp, :nombre)"), {}, bloque);
    });
    tx.commit();
    return static_cast<int>(filas.size());
}

// Every code of the workbook checked before anything is written.
void revisarCodigos(const TDatos& claves, const TDatos& cps, const TDatos& colonias) {
    for (const QStringList& f : claves.filas)
        codigo(f.at(0), 8, QStringLiteral("c_ClaveProdServ"));
    for (const QStringList& f : cps.filas) {
        codigo(f.at(0), 5, QStringLiteral("c_CodigoPostal"));
        if (!f.at(2).isEmpty())
            codigo(f.at(2), 3, QStringLiteral("c_CodigoPostal"));
        if (!f.at(3).isEmpty())
            codigo(f.at(3), 2, QStringLiteral("c_CodigoPostal"));
    }
    for (const QStringList& f : colonias.filas) {
        codigo(f.at(0), 4, QStringLiteral("c_Colonia"));
        codigo(f.at(1), 5, QStringLiteral("c_Colonia"));
    }
}

} // namespace

TCargaCatalogosSat CargarCatalogosSat(Connection& ane, const QString& archivo,
                                      const std::function<void(qint64, qint64)>& progreso) {
    std::optional<TLectorXls> libro;
    try {
        libro.emplace(archivo);
    } catch (const TErrorXls&) {
        throw TErrorCatalogosSat(
            QStringLiteral(
                "El archivo %1 no es un libro de Excel 97-2003: descarga el libro de catálogos del SAT "
                "(catCFDI) en formato .xls.")
                .arg(archivo));
    }
    const TDatos claves = leerCatalogo(*libro, kClaves);
    const TDatos cps = leerCatalogo(*libro, kCodigosPostales);
    const TDatos colonias = leerCatalogo(*libro, kColonias);
    revisarCodigos(claves, cps, colonias);

    TAvance avance(claves.filas.size() + cps.filas.size() + colonias.filas.size(), progreso);
    TCargaCatalogosSat r;
    r.Claves = escribirClaves(ane, claves, avance);
    r.CodigosPostales = escribirCodigosPostales(ane, cps, avance);
    r.Colonias = escribirColonias(ane, colonias, avance);
    return r;
}
