#pragma once

#include "platform/db/Connection.h"
#include "support/Instalacion.h"
#include "updater/Actualizacion.h"

#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace prueba {

// An installation to update: its companies, the point-of-sale program file ("viejo") and the
// Access and workbook readers ("lector viejo") in the root, and a package whose Archivos/ holds the new ones
// ("nuevo", "lector nuevo").
class EscenarioActualizacion {
public:
    explicit EscenarioActualizacion(platform::db::Engine motor);
    ~EscenarioActualizacion();

    InstalacionPrueba inst;

    QString raiz() const { return inst.raiz(); }
    QString carpetaPaquete() const { return paquete_.path() + u'/'; }
    // Where a database file of the installation's folder lives ("QUVO_Tendalo_Norte").
    platform::db::Target destino(const QString& base) const;

    // Lays the principal's main and Com databases and the factory templates down as the build
    // before this release's schema changes installed them (tests/updater/instalacion_anterior).
    void instalarAnterior();
    // A company whose main and Com databases are copies of the principal's.
    void agregarEmpresa(const QString& empresa, const QString& base);
    // Only its row in the companies table.
    void agregarFila(const QString& empresa, const QString& baseDeDatos);
    void sqlPrincipal(const QString& sql, const platform::db::Params& params = {});

    // Row 12 of a database of the folder, or of any target.
    QString version(const QString& base) const { return versionDe(destino(base)); }
    QString versionDe(const platform::db::Target& t) const;
    void fijarVersion(const QString& base, const QString& v);
    QString versionConfiguracion() const;
    void fijarVersionConfiguracion(const QString& v);

    QByteArray leer(const QString& ruta) const;
    QString programaInstalado() const;
    // What the readers in the root hold: one text when they agree, each apart with '|' when not.
    QString lectorInstalado() const;
    // The database backups made so far: file paths or server database names.
    QStringList respaldosDeBase() const;
    QStringList respaldosDePrograma() const;
    QStringList archivosDeLog() const;

private:
    QTemporaryDir paquete_;
    QStringList agregadas_; // server databases this scenario made
};

// The run's view, recorded.
class VistaFalsa : public actualizador::IVistaActualizacion {
public:
    QStringList estados, lineas, mensajes, preguntas;
    QList<bool> respuestas; // to the questions, in turn; No when none is left
    int posicion = 0, maximo = 100, avances = 0;
    std::optional<actualizador::TPaginaFinal> final;

    void Estado(const QString& t) override { estados << t; }
    void LimpiarLog() override { lineas.clear(); }
    void AgregarLinea(const QString& l) override { lineas << l; }
    void Progreso(int p, int m) override {
        posicion = p;
        if (m >= 0)
            maximo = m;
    }
    void AvanzarProgreso() override {
        ++posicion;
        ++avances;
    }
    void Mensaje(const QString& t) override { mensajes << t; }
    bool Preguntar(const QString& t) override {
        preguntas << t;
        return respuestas.isEmpty() ? false : respuestas.takeFirst();
    }
    void Terminar(actualizador::TPaginaFinal p) override { final = p; }
};

} // namespace prueba
