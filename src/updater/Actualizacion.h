#pragma once

#include "updater/Pasos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TContexto;

namespace actualizador {

// The schema version this updater brings every database to.
inline constexpr const char* kVersionActualizada = "8.1";
// The file name the principal company's main database carries; the companies table must list it
// first.
inline constexpr const char* kBasePrincipal = "QUVO_Tendalo.db";
// The point-of-sale program's file, in the installation root and in the package's Archivos/.
#ifdef Q_OS_WIN
inline constexpr const char* kProgramaPuntoDeVenta = "QUVO_Tendalo_8.exe";
#else
inline constexpr const char* kProgramaPuntoDeVenta = "QUVO_Tendalo_8";
#endif
// The Access reader the restore runs, beside the program in the root and in the package's Archivos/.
#ifdef Q_OS_WIN
inline constexpr const char* kLectorMdb = "quvo_lector_mdb.exe";
#else
inline constexpr const char* kLectorMdb = "quvo_lector_mdb";
#endif
// The workbook reader the imports and the catalogue load run, laid out as the Access reader.
#ifdef Q_OS_WIN
inline constexpr const char* kLectorXls = "quvo_lector_xls.exe";
#else
inline constexpr const char* kLectorXls = "quvo_lector_xls";
#endif

// The files an update package's Archivos/ folder must hold, each installed in the root.
QStringList ArchivosDelPaquete();
// Those `carpetaPaquete` (ending with '/') lacks, as paths below it ("Archivos/…"); empty: whole.
QStringList FaltanEnPaquete(const QString& carpetaPaquete);
// What the updater says of a package that lacks files, before it backs up or changes anything.
QString MensajePaqueteIncompleto(const QString& carpetaPaquete, const QStringList& faltan);

// One line of the event log: "dd/MM/yyyy HH:mm:ss - message".
QString LineaLog(const QDateTime& momento, const QString& mensaje);

// Reads BaseDeDatos.ini of ctx.RutaInstalacion, opens ctx.cnn on the workstation's configuration
// database and gives back the schema version it carries (empty when the row is missing).
// Throws TErrorArranque or platform::db::DbError.
QString LeerVersionSistema(TContexto& ctx);

// What the run would bring to the installation, one line per company and kind as the welcome page
// shows it ("Se agregarán las tablas y columnas que le faltan a la base de datos de Principal:
// Tbl_X, Tbl_Y.Columna"): what the companies' main and Com databases lack of today's schema
// (tables, columns, ranges, indexes, triggers, views, filled copies, invoiced amounts) and the
// factory templates of this build their folders lack. An earlier build at this same version made
// them so. Empty when nothing is missing or they cannot be read (the run then says why).
// `ctx` has its ini read; its connections are left as they were.
// `porCorregir`, when given, gets the values an earlier run brought inside their ranges that are
// still to be corrected, one line each, led by the company's name.
QStringList EsquemaPendiente(TContexto& ctx, QStringList* porCorregir = nullptr);

// How a run ended, and so the page the window shows.
enum class TPaginaFinal {
    Actualizado, // every database done: the up-to-date page
    Fallo,       // stopped: the failure page
};

// What the run needs of the window that shows it.
class IVistaActualizacion {
public:
    virtual ~IVistaActualizacion() = default;
    virtual void Estado(const QString& texto) = 0; // the status line
    virtual void LimpiarLog() = 0;
    // One line appended to the event log; the window repaints before the run goes on.
    virtual void AgregarLinea(const QString& linea) = 0;
    // The progress bar; a negative maximum keeps the bar's range.
    virtual void Progreso(int posicion, int maximo) = 0;
    virtual void AvanzarProgreso() = 0;
    virtual void Mensaje(const QString& texto) = 0;
    virtual bool Preguntar(const QString& texto) = 0; // Yes/No; true for Yes
    // The end page, with the close button now reading "Cerrar".
    virtual void Terminar(TPaginaFinal pagina) = 0;
};

struct TOpcionesCorrida {
    bool servidor = true;   // every company of the installation; otherwise this workstation's own database
    bool forzada = false;   // every database is updated as a "6.0" one
    QString versionSistema; // the configuration database's version, read at start
    int cantidadDeActualizaciones = 1;
    QString carpetaPaquete; // the updater's working folder, holding Archivos/ (ends with '/')
};

enum class TResultadoCorrida {
    Terminada,
    Detenida,          // stopped with the failure page and its log file
    EmpresasInvalidas, // the companies table is empty or does not list the principal first: nothing touched
    PaqueteIncompleto, // the package lacks a file it must install: nothing touched
    ErrorBase,         // a database failure outside the run's handling; the progress page stays
};

// The update run: backups, the program file, the update steps and the version stamp of every
// company (main machine) or of the workstation's configuration database (client).
class TActualizacion {
public:
    using Pasos = std::function<void(ContextoActualizacion&)>;

    // `ctx` has its ini read (LeerVersionSistema) and cnn on the configuration database.
    TActualizacion(TContexto& ctx, IVistaActualizacion& vista, Pasos pasos = &LlamarActualizaciones);

    TResultadoCorrida AplicarActualizaciones(const TOpcionesCorrida& opciones);

    // The event log of the run, and the file it was last saved to (empty when never).
    const QStringList& Lineas() const { return lineas_; }
    QString ArchivoLog() const { return archivoLog_; }
    // The statement the steps ran last.
    QString TmpSql() const { return tmpSql_; }

    void AddLog(const QString& mensaje);

private:
    TResultadoCorrida servidor();
    TResultadoCorrida cliente();
    // One database set: backup, program file, steps, stamp. False when the run stopped.
    // `guardada`: the version the database carries.
    // False, with the run stopped, when the stored version is not dotted whole numbers.
    bool versionReconocida(const QString& guardada);
    bool actualizarBase(const QString& guardada, const QString& carpetaEmpresa, bool estacionCliente);
    bool respaldar();
    void abrirAne();
    bool reemplazarPrograma();
    bool reemplazarLector();
    void paradaConexion(const QString& mensaje, const QString& estado, const QString& log,
                        const QString& empresa);
    void detener();
    void terminar();
    void guardarLog();
    QString leerVersion();

    TContexto& ctx_;
    IVistaActualizacion& vista_;
    Pasos pasos_;
    TOpcionesCorrida op_;
    QStringList lineas_;
    QString archivoLog_;
    QString tmpSql_;
};

} // namespace actualizador
