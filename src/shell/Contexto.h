#pragma once

#include "platform/db/Connection.h"
#include "shell/ConfCampos.h"
#include "shell/DataModule1.h"
#include "shell/Modulos.h"
#include "shell/Usuario.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TContexto;
class TMarcoMdi;
class TSistema;

// What a start-up task says while it works; the splash window shows it, so a task that waits on
// a peer says what it waits for instead of leaving the splash silent.
class TAvanceInicio {
public:
    // What the task does now: replaces the line shown, which paints at once.
    virtual void Mensaje(const QString& texto) = 0;
    // One more item of that work done.
    virtual void Punto() = 0;

protected:
    ~TAvanceInicio() = default;
};

// Work a subsystem does when the program starts (products: the day's low-stock notices) or
// closes. The shell runs it without knowing the subsystem, which registers it before the main
// window's creation.
struct TTareaInicio {
    QString nombre; // where its failures are logged
    std::function<void(TContexto&, TAvanceInicio&)> ejecutar;
};

// The application context: the open connections, the paths, the current user and the loaded
// settings that every module reads. The main window is one; plain classes take it by reference
// so they can run without widgets.
class TContexto : public TConfCampos {
public:
    TContexto();
    virtual ~TContexto();
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;

    // On SQLite, the main connection keeps 16 MiB of pages: it reads the documents (a global
    // invoice's notes and lines, a day's cut) and the lists, which fetch their pages again from
    // the file when the cache holds less than they read. The others keep SQLite's usual 2 MiB:
    // they look up rows by key (SAT catalogues, notices, the workstation's settings) or copy a
    // table once, and a larger cache would be a till's memory for no read it speeds.
    platform::db::Connection cnn{QStringLiteral("cnn"), 16 * 1024};
    platform::db::Connection CnnCom{QStringLiteral("CnnCom")};
    platform::db::Connection CnnAne{QStringLiteral("CnnAne")};
    platform::db::Connection cnn2{QStringLiteral("cnn2")};
    platform::db::Connection cnn3{QStringLiteral("cnn3")};
    TDataModule1 DataModule1;

    QString VersionSoft = QStringLiteral("8.1");
    QString Pais = QStringLiteral("MX");
    QString TipoConn;
    QString RutaServer;
    QString RutaServerArchivos;
    QString RutaServerMultiEmpresa;
    QString RutaSistema;
    QString BaseSistema = QStringLiteral("QUVO_Tendalo.db");
    QString SistemaSel = QStringLiteral("QUVO");
    int IdEmpresa = 0;
    bool Multiempresa = false;
    int ConfUsuario = 0;
    QString NombreUsuario;
    // The logged-in user; null until the login (replaced by each change of cashier).
    std::unique_ptr<TUsuario> UsuarioActual;
    std::unique_ptr<TSistema> Configuracion;
    QString FormatoMoneda;
    QString FormatoMonedaSQL;
    // The counter hands an invoice-marked sale's note to invoicing through this door, which
    // invoicing installs: whether the user may invoice now, and the opening of invoicing with the
    // note to invoice. Empty while invoicing is not there.
    struct TPuertaFacturacion {
        std::function<bool()> Disponible;
        std::function<void(int nota)> Abrir;
    };
    TPuertaFacturacion FacturarNota;
    bool PrimeraVez = false;
    QDate FechaGuardada;
    int ContadorPanel = 0;
    bool ConfOpen = false, ConfRecOpen = false, FamiliasOpen = false, ComprasOpen = false,
         ReportesOpen = false, FinanzasOpen = false;
    bool EnInicio = false, EnShortcuts = false, ShortCutsVisibles = false, EditandoShortcuts = false;
    // The cashier was told this session that no printer is named; printing is a const service,
    // and telling again after every sale would only be noise.
    mutable bool AvisoSinImpresora = false;

    // Installation root (ends with '/'): where the ini file, the workstation database and the
    // per-company system folders live.
    QString RutaInstalacion;
    // PostgreSQL databases are named after the file's base name; a prefix keeps several
    // installations apart on one server (tests use it).
    QString PrefijoPostgres;

    // Where a company database file of the ini's folder lives on the configured engine.
    platform::db::Target destinoBase(const QString& archivo) const;
    // The workstation's configuration database.
    QString rutaBaseConfiguracion() const;
    QString rutaIni() const { return RutaInstalacion + QStringLiteral("BaseDeDatos.ini"); }
    // The user who logged in or took over the counter: Id, name and a fresh TUsuario.
    void EstablecerUsuario(int id, const QString& nombre);
    // Whether the logged-in user holds the module; asks the database every time.
    bool Activado(TModulo Modulo);

    // Run by the main window's creation, in order; each task decides whether this start is the
    // day's first. A database error is logged under the task's name and the start goes on. What
    // the tasks say goes to `avance` (the splash window); without one it is not shown.
    std::vector<TTareaInicio> TareasInicio;
    void EjecutarTareasInicio(TAvanceInicio* avance = nullptr);

    // Run when the program closes, in order, the same way (finance: the snapshot of payables and
    // receivables). A database error is logged under the task's name and the closing goes on.
    std::vector<TTareaInicio> TareasAlCerrar;
    void EjecutarTareasAlCerrar();

    // The frame module windows open in; none for a context without windows.
    virtual TMarcoMdi* MarcoMdi() { return nullptr; }
};
