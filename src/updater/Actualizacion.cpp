/*
 * Compares an installation with the schema this build expects and carries out the update run.
 * AplicarActualizaciones checks the package, then hands over to servidor, which walks the
 * companies, or to cliente, which takes the configuration database; both pass through
 * actualizarBase for the update steps and the version stamp. The context's connections are shared
 * state: cnn must be on the database being updated before it is backed up, read or stamped. The
 * stamp comes last, so a database whose steps failed keeps its old version. Log lines gather in
 * memory and reach a file only through guardarLog, so a closing line must be added before that
 * call.
 */
#include "updater/Actualizacion.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contactos.h"
#include "shell/Contexto.h"
#include "shell/CreditosFacturados.h"
#include "shell/Instalacion.h"
#include "shell/Login.h"
#include "shell/Respaldo.h"
#include "updater/ActualizarEsquema.h"

#include <QFile>
#include <QFileInfo>

using namespace platform::db;

namespace actualizador {

namespace {

// Both statements address the same row, so the stamp one run writes is the version the next run
// reads and compares.
const QString kLeerVersion = QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12");
const QString kMarcarVersion =
    QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = 12");

QString versionActualizada() {
    return QString::fromLatin1(kVersionActualizada);
}

QString ahora() {
    return SelloRespaldo(platform::Clock::now());
}

// `base` + `extension`, or with "_2", "_3"… before the extension when that name is taken: two
// passes within one second must not meet on one backup name.
QString nombreLibre(const QString& base, const QString& extension) {
    QString nombre = base + extension;
    for (int n = 2; QFileInfo::exists(nombre); ++n)
        nombre = base + u'_' + QString::number(n) + extension;
    return nombre;
}

// The principal company's file carries no suffix, any other company's carries its name: "Norte"
// gives QUVO_Com_Tendalo_Norte.db. The name goes into the path as it is, so callers check it with
// NombreDeArchivoSeguro first.
QString baseComDe(const QString& empresa) {
    if (empresa == QLatin1String("Principal"))
        return QStringLiteral("QUVO_Com_Tendalo.db");
    return QStringLiteral("QUVO_Com_Tendalo_") + empresa + QStringLiteral(".db");
}

} // namespace

// The package check and its message both walk this list, so a file added here is demanded of the
// package. Copying it is a separate matter, done in reemplazarPrograma and reemplazarLector.
QStringList ArchivosDelPaquete() {
    return {QString::fromLatin1(kProgramaPuntoDeVenta), QString::fromLatin1(kLectorMdb),
            QString::fromLatin1(kLectorXls)};
}

QStringList FaltanEnPaquete(const QString& carpetaPaquete) {
    QStringList faltan;
    // A folder bearing one of these names still counts as missing, since only a regular file
    // passes isFile.
    for (const QString& a : ArchivosDelPaquete())
        if (!QFileInfo(carpetaPaquete + QStringLiteral("Archivos/") + a).isFile())
            faltan << QStringLiteral("Archivos/") + a;
    return faltan;
}

QString MensajePaqueteIncompleto(const QString& carpetaPaquete, const QStringList& faltan) {
    QString carpeta = carpetaPaquete;
    // The slash goes only from the text shown; the paths that are checked and copied rely on it
    // being there.
    if (carpeta.endsWith(u'/'))
        carpeta.chop(1);
    QStringList todos;
    for (const QString& a : ArchivosDelPaquete())
        todos << QStringLiteral("Archivos/") + a;
    // All four texts go in through a single arg call, so a folder name that happens to contain
    // "%2" is not taken for a place marker. The list reads "a, b y c", which needs at least two
    // files in the package list.
    return QStringLiteral("No se encontró el paquete de actualización: el actualizador se ejecuta desde la "
                          "carpeta del paquete (%1), que debe contener %2. Falta: %3. No se respaldó ni "
                          "se cambió nada. Si tiene alguna duda, comuníquese a %4")
        .arg(carpeta,
             todos.mid(0, todos.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + todos.last(),
             faltan.join(QStringLiteral(", ")), QString::fromLatin1(contactos::kCorreoSoporte));
}

namespace {

// A list as the welcome page shows it: a long one by its first names and how many more.
QString enumerar(const QStringList& nombres) {
    // Six names are shown in full; eight give the first six followed by " y 2 más".
    constexpr int kMostrados = 6;
    if (nombres.size() <= kMostrados)
        return nombres.join(QStringLiteral(", "));
    return nombres.mid(0, kMostrados).join(QStringLiteral(", ")) +
           QStringLiteral(" y %1 más").arg(nombres.size() - kMostrados);
}

} // namespace

QStringList EsquemaPendiente(TContexto& ctx, QStringList* porCorregir) {
    QStringList pendiente;
    // A failure ends the comparison without discarding it: the lines gathered before the error are
    // still returned.
    try {
        QList<TEmpresa> empresas;
        {
            // The inner block destroys this connection before the loop opens its own under the
            // same name. Using local connections also leaves those of ctx where they were.
            Connection principal(QStringLiteral("EsquemaPendiente"));
            principal.open(ctx.destinoBase(QString::fromLatin1(kBasePrincipal)));
            empresas = TLogin::Empresas(principal);
        }
        for (const TEmpresa& e : empresas) {
            // A company with an unusable name is passed over quietly here, because this is only a
            // preview; servidor stops the run on the same test and tells the user.
            if (!TLogin::NombreDeArchivoSeguro(e.Empresa) || !TLogin::NombreDeArchivoSeguro(e.BaseDeDatos))
                continue;
            Connection cnn(QStringLiteral("EsquemaPendiente"));
            cnn.open(ctx.destinoBase(e.BaseDeDatos));
            // All that is asked of the main database, the invoiced amounts included, has to come
            // before cnn is closed and reopened on the Com database.
            TFaltaEsquema falta = FaltaDelEsquema(cnn, schema::Database::Main);
            // Before its column is there, every invoiced credit lacks it: the structure says so.
            const bool facturado = falta.tablasYColumnas.isEmpty() && FaltaCantidadFacturada(cnn);
            // A database that lacks a table gets the run, whose log names them.
            const auto corregir = [&](const TFaltaEsquema& f) {
                if (porCorregir && f.tablasYColumnas.isEmpty())
                    for (const QString& v : schema::keptOutsideRanges(cnn))
                        *porCorregir << e.Empresa + QStringLiteral(": ") + v;
            };
            // corregir reads whatever database cnn is on at that moment, so it is called once per
            // database, before cnn moves on.
            corregir(falta);
            cnn.close();
            cnn.open(ctx.destinoBase(baseComDe(e.Empresa)));
            const TFaltaEsquema com = FaltaDelEsquema(cnn, schema::Database::Com);
            corregir(com);
            // The findings of the Com database join those of the main one, so a company yields at
            // most one line of each kind, whichever of the two databases lacks something.
            falta.tablasYColumnas << com.tablasYColumnas;
            falta.rangos << com.rangos;
            falta.objetos << com.objetos;
            falta.datos << com.datos;
            const QString de = QStringLiteral(" de la base de datos de ") + e.Empresa + QStringLiteral(": ");
            if (!falta.tablasYColumnas.isEmpty())
                pendiente << QStringLiteral(
                                 "Se agregarán las tablas y columnas que le faltan a la base de datos "
                                 "de ") +
                                 e.Empresa + QStringLiteral(": ") +
                                 falta.tablasYColumnas.join(QStringLiteral(", "));
            if (!falta.rangos.isEmpty())
                pendiente << QStringLiteral("Se agregarán los rangos de las cantidades de las tablas") + de +
                                 enumerar(falta.rangos);
            if (!falta.objetos.isEmpty())
                pendiente << QStringLiteral("Se agregarán los índices, disparadores y vistas") + de +
                                 enumerar(falta.objetos);
            if (!falta.datos.isEmpty())
                pendiente << QStringLiteral("Se completarán los datos de búsqueda") + de +
                                 enumerar(falta.datos);
            if (facturado)
                pendiente << QStringLiteral("Se completará lo facturado de los créditos de la empresa ") +
                                 e.Empresa;
            QString raiz = ctx.RutaInstalacion;
            if (!raiz.endsWith(u'/'))
                raiz += u'/';
            // The principal company's templates sit in the installation root itself, another
            // company's in a subfolder with its name, such as "Norte/" below the root.
            const bool principal = e.Empresa == QLatin1String("Principal");
            if (const QStringList plantillas =
                    PlantillasPorInstalar(raiz, principal ? raiz : raiz + e.Empresa + u'/');
                !plantillas.isEmpty())
                pendiente << QStringLiteral("Se instalarán las plantillas de fábrica de esta versión de la "
                                            "empresa ") +
                                 e.Empresa + QStringLiteral(": ") + enumerar(plantillas);
        }
    } catch (const DbError& e) {
        // Only logged: the caller learns nothing of the failure beyond a shorter or empty list.
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("Actualizador"), QString::fromUtf8(e.what()));
    }
    return pendiente;
}

QString LineaLog(const QDateTime& momento, const QString& mensaje) {
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") + mensaje;
}

QString LeerVersionSistema(TContexto& ctx) {
    LeerIni(ctx);
    ctx.cnn.close();
    // cnn stays open on the configuration database after the read; cliente counts on that and
    // reopens it only when it is closed or on another target.
    ctx.cnn.open(Target::sqlite(ctx.rutaBaseConfiguracion()));
    return text(scalar(ctx.cnn, kLeerVersion));
}

// The context and the view are kept by reference and must outlive this object. The steps come in
// as a function, so a caller can run others than the default ones.
TActualizacion::TActualizacion(TContexto& ctx, IVistaActualizacion& vista, Pasos pasos)
    : ctx_(ctx), vista_(vista), pasos_(std::move(pasos)) {}

// The status line shows the message with "..." after it, while the log gets it with its time. The
// line is also kept in lineas_, from which guardarLog writes the file.
void TActualizacion::AddLog(const QString& mensaje) {
    vista_.Estado(mensaje + QStringLiteral("..."));
    const QString linea = LineaLog(platform::Clock::now(), mensaje);
    lineas_ << linea;
    vista_.AgregarLinea(linea);
}

TResultadoCorrida TActualizacion::AplicarActualizaciones(const TOpcionesCorrida& opciones) {
    // The options are kept for the whole run, and the log state is emptied so that one object can
    // run more than once without mixing the lines of two runs.
    op_ = opciones;
    lineas_.clear();
    archivoLog_.clear();
    vista_.LimpiarLog();
    // Checked before the first backup: a run that cannot install the new files must not start.
    if (const QStringList faltan = FaltanEnPaquete(op_.carpetaPaquete); !faltan.isEmpty()) {
        // This exit saves no log file, so ArchivoLog() stays empty and the installation folder is
        // not written to.
        const QString mensaje = MensajePaqueteIncompleto(op_.carpetaPaquete, faltan);
        vista_.Mensaje(mensaje);
        AddLog(QStringLiteral("ERROR!! ") + mensaje);
        vista_.Terminar(TPaginaFinal::Fallo);
        return TResultadoCorrida::PaqueteIncompleto;
    }
    // Failures of a backup's copy or of the steps are dealt with where they happen. What arrives
    // here is, for example, the list of companies that cannot be read, a version query that fails
    // or a stamp that cannot be written.
    try {
        return op_.servidor ? servidor() : cliente();
    } catch (const DbError& e) {
        // A statement outside the run's own handling: the user sees why, the page stays.
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
        vista_.Mensaje(e.message());
        return TResultadoCorrida::ErrorBase;
    }
}

TResultadoCorrida TActualizacion::servidor() {
    QList<TEmpresa> empresas;
    ctx_.cnn2.close();
    ctx_.cnn2.open(ctx_.destinoBase(QString::fromLatin1(kBasePrincipal)));
    empresas = TLogin::Empresas(ctx_.cnn2);
    // A server database cannot be copied while a session of ours stays on it.
    ctx_.cnn2.close();
    // isEmpty is tested first because first() needs an element. Nothing has been backed up or
    // changed at this point.
    if (empresas.isEmpty() || empresas.first().BaseDeDatos != QLatin1String(kBasePrincipal)) {
        vista_.Mensaje(QStringLiteral("Su base de datos tiene un detalle con la tabla de Empresas, por favor "
                                      "informe a ") +
                       QString::fromLatin1(contactos::kCorreoSoporte) +
                       QStringLiteral(" para que sea reparado y pueda realizar su actualización. Gracias!"));
        return TResultadoCorrida::EmpresasInvalidas;
    }
    // The bar's range is companies times updates: three companies with two updates each give 6.
    // actualizarBase has to account for a database's full share even when it skips it, or the bar
    // would end short.
    vista_.Progreso(0, int(empresas.size()) * op_.cantidadDeActualizaciones);
    for (const TEmpresa& e : empresas) {
        AddLog(QStringLiteral("Accesando a la base de datos de la empresa: ") + e.Empresa);
        // Both names become parts of file paths, so they are checked before any connection of this
        // company is opened. Companies earlier in the list are already updated and stay so when
        // the run stops here.
        if (!TLogin::NombreDeArchivoSeguro(e.Empresa) || !TLogin::NombreDeArchivoSeguro(e.BaseDeDatos)) {
            paradaConexion(QStringLiteral("El nombre de la empresa \"%1\" o de su base de datos \"%2\" no es "
                                          "válido: no puede llevar separadores de carpeta, \":\" ni \"..\". "
                                          "Por favor contacta a soporte!")
                               .arg(e.Empresa, e.BaseDeDatos),
                           QStringLiteral("Error! Nombre no válido de la empresa: "),
                           QStringLiteral(" - Error! Nombre no válido de la empresa o de su base de datos: "),
                           e.Empresa);
            return TResultadoCorrida::Detenida;
        }
        // The main and the Com database are opened in separate blocks so that the message and the
        // log say which of the two could not be reached.
        try {
            ctx_.cnn.close();
            ctx_.cnn.open(ctx_.destinoBase(e.BaseDeDatos));
        } catch (const DbError& error) {
            platform::logWarning(QStringLiteral("Actualizador"), error.message());
            paradaConexion(
                QStringLiteral("No ha sido posible accesar la base de datos por favor contacta a soporte!"),
                QStringLiteral("Error! Accesando a la base de datos de la empresa: "),
                QStringLiteral(" - Error! Accesando a la base de datos de la empresa: "), e.Empresa);
            return TResultadoCorrida::Detenida;
        }
        try {
            ctx_.CnnCom.close();
            ctx_.CnnCom.open(ctx_.destinoBase(baseComDe(e.Empresa)));
        } catch (const DbError& error) {
            platform::logWarning(QStringLiteral("Actualizador"), error.message());
            paradaConexion(
                QStringLiteral(
                    "No ha sido posible accesar la base de datos COM por favor contacta a soporte!"),
                QStringLiteral("Error! Accesando a la base de datos COM de la empresa: "),
                QStringLiteral(" - Error! Accesando a la base de datos COM de la empresa: "), e.Empresa);
            return TResultadoCorrida::Detenida;
        }
        AddLog(QStringLiteral("Acceso correcto a la base de datos de la empresa: ") + e.Empresa);
        const bool principal = e.Empresa == QLatin1String("Principal");
        // The version is read from cnn, just opened on this company, since each company's database
        // carries its own. An empty folder name stands for the principal company. A false result
        // ends the loop at once, leaving the remaining companies as they were.
        if (!actualizarBase(leerVersion(), principal ? QString() : e.Empresa, false))
            return TResultadoCorrida::Detenida;
    }
    terminar();
    return TResultadoCorrida::Terminada;
}

TResultadoCorrida TActualizacion::cliente() {
    // Tested ahead of the backup, so an unreadable version stops the run before any file is
    // touched. versionReconocida has already shown the failure page when it gives false.
    if (!versionReconocida(op_.versionSistema))
        return TResultadoCorrida::Detenida;
    AddLog(QStringLiteral("Respaldando base de datos y ejecutable"));
    const Target configuracion = Target::sqlite(ctx_.rutaBaseConfiguracion());
    if (!ctx_.cnn.isOpen() || ctx_.cnn.target() != configuracion) {
        ctx_.cnn.close();
        ctx_.cnn.open(configuracion);
    }
    // The program is replaced only once the backup is made or the user has agreed to go on without
    // it.
    if (!respaldar() || !reemplazarPrograma())
        return TResultadoCorrida::Detenida;
    try {
        ctx_.CnnCom.close();
        ctx_.CnnCom.open(ctx_.destinoBase(QStringLiteral("QUVO_Com_Tendalo.db")));
    } catch (const DbError& e) {
        // The steps' own handling reports each statement that cannot reach it.
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
    }
    // The true flag tells actualizarBase that backup and program replacement are already done, so
    // it does not repeat them.
    if (!actualizarBase(op_.versionSistema, QString(), true))
        return TResultadoCorrida::Detenida;
    terminar();
    return TResultadoCorrida::Terminada;
}

QString TActualizacion::leerVersion() {
    // Recorded before the query runs, so that TmpSql() names this statement if it throws.
    tmpSql_ = kLeerVersion;
    return text(scalar(ctx_.cnn, kLeerVersion));
}

bool TActualizacion::versionReconocida(const QString& guardada) {
    // A missing row reads as empty text and is let through, as are dotted whole numbers such as
    // "8.1". Any other text stops the run here, with the failure page shown and the log saved, so
    // callers simply return.
    if (guardada.isEmpty() || schema::isVersion(guardada))
        return true;
    // Read as a number it would count as older and be stamped over, hiding what the database is.
    const QString mensaje = MensajeVersionNoReconocida(guardada);
    vista_.Mensaje(mensaje);
    AddLog(QStringLiteral("ERROR!! ") + mensaje);
    detener();
    return false;
}

bool TActualizacion::actualizarBase(const QString& guardada, const QString& carpetaEmpresa,
                                    bool estacionCliente) {
    if (!versionReconocida(guardada))
        return false;
    // The backup precedes the version comparison, so even a database that is then left alone for
    // being newer has been copied and the program files replaced.
    if (!estacionCliente) {
        AddLog(QStringLiteral("Respaldando base de datos y ejecutable"));
        if (!respaldar() || !reemplazarPrograma())
            return false;
    }
    // A stored 8.2 against 8.1 here is left alone, but an equal 8.1 goes through the steps again,
    // which lets a rerun add what an earlier build left out. The stored version is compared even
    // in a forced run, so forcing does not override this.
    if (CompararVersiones(guardada, versionActualizada()) > 0) {
        // Stamping an older version on it would hide its real schema from the program.
        AddLog(
            QStringLiteral("La base de datos tiene la versión %1, más reciente que la de este actualizador "
                           "(%2): se deja sin actualizar y sin cambiar su versión")
                .arg(guardada, versionActualizada()));
        // The skipped database still advances the bar by its whole share, keeping the total set in
        // servidor right.
        for (int i = 0; i < op_.cantidadDeActualizaciones; ++i)
            vista_.AvanzarProgreso();
        // Success as far as the run is concerned: a server run carries on with the next company.
        return true;
    }
    ContextoActualizacion c;
    c.cnn = &ctx_.cnn;
    c.cnnCom = &ctx_.CnnCom;
    abrirAne();
    // A null pointer tells the steps that the annex database could not be opened.
    c.cnnAne = ctx_.CnnAne.isOpen() ? &ctx_.CnnAne : nullptr;
    c.estacionCliente = estacionCliente;
    // Forcing changes only what the steps are told: a database stored as 8.1 is presented to them
    // as 6.0.
    c.versionSistema = op_.forzada ? QStringLiteral("6.0") : guardada;
    c.raizInstalacion = ctx_.RutaInstalacion;
    c.carpetaEmpresa = carpetaEmpresa;
    c.addLog = [this](const QString& m) { AddLog(m); };
    c.avanzar = [this] { vista_.AvanzarProgreso(); };
    // Steps can fail in two ways, by throwing or by setting fallo themselves; the catch turns the
    // first into the second so that both leave through one exit.
    try {
        pasos_(c);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
        AddLog(QStringLiteral(" - Error en el proceso; ") + e.message().trimmed());
        c.fallo = true;
    }
    // Copied before fallo is looked at, so the last statement is available after a failed run too.
    tmpSql_ = c.tmpSql;
    if (c.fallo) {
        AddLog(
            QStringLiteral("ERROR!! Hubo errores al actualizar la base de datos, no se marcó la versión ") +
            versionActualizada());
        detener();
        return false;
    }
    // Reached only when no step failed. An error in this statement is not caught here and ends the
    // run in AplicarActualizaciones as ErrorBase.
    tmpSql_ = kMarcarVersion;
    exec(ctx_.cnn, kMarcarVersion, {{QStringLiteral("valor"), versionActualizada()}});
    return true;
}

// One annex database serves every company: opened once, and a run that cannot reach it
// updates the rest without its catalogues.
void TActualizacion::abrirAne() {
    // The connection is left open between companies. After a failed attempt it is still closed, so
    // the next company tries again.
    if (ctx_.CnnAne.isOpen())
        return;
    try {
        ctx_.CnnAne.open(ctx_.destinoBase(QStringLiteral("QUVO_Ane_Tendalo.db")));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
        AddLog(QStringLiteral(" - No se pudo abrir la base de datos de catálogos del SAT: ") +
               e.message().trimmed());
    }
}

// Copies the database cnn is open on at the time of the call, so the caller must have placed cnn
// first. True means the run may go on, either because the copy was made or because the user
// accepted going on without one.
bool TActualizacion::respaldar() {
    const Target origen = ctx_.cnn.target();
    const Target destino = DestinoRespaldo(origen, platform::Clock::now());
    try {
        RespaldarBase(origen, destino);
        AddLog(QStringLiteral("Respaldo de Base de Datos realizado exitósamente"));
        return true;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
        AddLog(QStringLiteral("No se pudo copiar la base de datos!"));
        AddLog(QStringLiteral("ERROR!! La base de datos NO fue respaldada correctamente!"));
    }
    // Asked only after a failed copy. Answering No stops the run through detener, before any
    // program file is replaced.
    if (vista_.Preguntar(QStringLiteral(
            "No fue posible respaldar la base de datos automáticamente, si ya realizó usted un respaldo, "
            "puede "
            "continuar con el proceso de actualización bajo su propio riesgo. ¿DESEA CONTINUAR?")))
        return true;
    detener();
    return false;
}

bool TActualizacion::reemplazarPrograma() {
    const QString programa = QString::fromLatin1(kProgramaPuntoDeVenta);
    const QString instalado = ctx_.RutaInstalacion + programa;
    // The extension is split off so the backup keeps it at the end: QUVO_Tendalo_8.exe becomes
    // QUVO_Tendalo_8_old_Respaldo, the time stamp, then ".exe". Where the program has no
    // extension, nothing is appended.
    const QString extension =
        QFileInfo(programa).suffix().isEmpty() ? QString() : u'.' + QFileInfo(programa).suffix();
    // A server run comes through here once per company, so from the second company on the file set
    // aside is the one the previous pass installed, and a name made in the same second can already
    // be taken.
    const QString respaldo = nombreLibre(ctx_.RutaInstalacion + QFileInfo(programa).completeBaseName() +
                                             QStringLiteral("_old_Respaldo") + ahora(),
                                         extension);
    // An installation without the program (removed, or never copied there) has nothing to set
    // aside: only a program that stays where it was is worth a line in the log.
    if (QFileInfo::exists(instalado) && !QFile::rename(instalado, respaldo))
        AddLog(QStringLiteral("No se renombro correctamente el ejecutable"));
    // QFile::copy does not overwrite an existing file, which is why the old program has to be
    // renamed out of the way first. If that rename failed, the copy fails as well and the run
    // stops here.
    if (QFile::copy(op_.carpetaPaquete + QStringLiteral("Archivos/") + programa, instalado))
        return reemplazarLector();
    vista_.Mensaje(
        QStringLiteral("No ha sido posible actualizar el ejecutable por favor contacta a soporte!"));
    AddLog(
        QStringLiteral("Error! No ha sido posible actualizar el ejecutable por favor contacta a soporte!"));
    guardarLog();
    vista_.Terminar(TPaginaFinal::Fallo);
    return false;
}

// The readers go with the program they were built with.
bool TActualizacion::reemplazarLector() {
    const struct {
        const char* archivo;
        const char* que;
    } lectores[] = {{kLectorMdb, "de bases de datos de Access"}, {kLectorXls, "de libros de Excel"}};
    for (const auto& l : lectores) {
        const QString lector = QString::fromLatin1(l.archivo);
        const QString instalado = ctx_.RutaInstalacion + lector;
        // Readers are deleted rather than set aside under another name. A reader that is not there
        // goes straight to the copy; one that cannot be deleted stops the run, since the copy
        // would not replace it.
        if ((!QFileInfo::exists(instalado) || QFile::remove(instalado)) &&
            QFile::copy(op_.carpetaPaquete + QStringLiteral("Archivos/") + lector, instalado))
            continue;
        const QString mensaje =
            QStringLiteral("No ha sido posible actualizar el lector %1 (%2) por favor contacta a soporte!")
                .arg(QString::fromUtf8(l.que), lector);
        vista_.Mensaje(mensaje);
        AddLog(QStringLiteral("Error! ") + mensaje);
        guardarLog();
        vista_.Terminar(TPaginaFinal::Fallo);
        return false;
    }
    return true;
}

// Ends the run for a company whose names or databases cannot be used. Its log text brings its own
// " - ", so the line is built here instead of through AddLog, which would add a second separator
// and replace the status text. The caller only has to return.
void TActualizacion::paradaConexion(const QString& mensaje, const QString& estado, const QString& log,
                                    const QString& empresa) {
    vista_.Mensaje(mensaje);
    vista_.Estado(estado + empresa);
    const QString linea =
        platform::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + log + empresa;
    lineas_ << linea;
    vista_.AgregarLinea(linea);
    guardarLog();
    vista_.Terminar(TPaginaFinal::Fallo);
}

void TActualizacion::detener() {
    // Puts the bar back at the start; the maximum of -1 leaves its range as it was.
    vista_.Progreso(0, -1);
    vista_.Mensaje(QStringLiteral("La actualización a sido detenida!"));
    // Added before guardarLog so that the saved file ends with the stop. Callers log their own
    // cause first, which puts it just above this line.
    AddLog(QStringLiteral("ERROR!! La Actualización fue detenida!"));
    guardarLog();
    vista_.Terminar(TPaginaFinal::Fallo);
}

void TActualizacion::terminar() {
    AddLog(QStringLiteral("ACTUALIZACIÓN FINALIZADA!!"));
    guardarLog();
    vista_.Terminar(TPaginaFinal::Actualizado);
}

void TActualizacion::guardarLog() {
    // The name joins the target version and the time of saving, as in ACTLOG_QUVOTendalo_8.1_
    // followed by the time stamp and ".txt".
    const QString nombre = ctx_.RutaInstalacion + QStringLiteral("ACTLOG_QUVOTendalo_") +
                           versionActualizada() + u'_' + ahora() + QStringLiteral(".txt");
    QFile f(nombre);
    // The file is written from all the lines gathered since the run began. A failure to open or
    // write it goes to the program's own log and does not change how the run ends.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write((lineas_.join(u'\n') + u'\n').toUtf8()) < 0) {
        platform::logWarning(
            QStringLiteral("Actualizador"),
            QStringLiteral("No se pudo escribir el registro %1: %2").arg(nombre, f.errorString()));
        return;
    }
    // Set only after the write was accepted, so ArchivoLog() stays empty when the log could not be
    // saved.
    archivoLog_ = nombre;
}

} // namespace actualizador
