#pragma once

// Base of the restore tests: a fresh installation per test (both engines), an older database
// written by the test beside it, and a run driven without the window.

#include "FuentePrueba.h"
#include "restore/Restauracion.h"
#include "support/Instalacion.h"

#include <functional>
#include <memory>

namespace prueba {

// Records what the run shows; `alProcesar` runs after every row (a test cancels from there).
class AvanceGrabado : public TAvanceRestauracion {
public:
    QList<TActividad> actividades;
    int posicion = 0, maximo = 0;
    std::function<void()> alProcesar;

    void ActividadAgregada(const TActividad& a) override { actividades << a; }
    void ActividadCambiada(int i, const TActividad& a) override { actividades[i] = a; }
    void MedidorCambiado(int p, int m) override { posicion = p, maximo = m; }
    void ProcesarEventos() override {
        if (alProcesar)
            alProcesar();
    }
    // The activity row of a table, by its caption; null when none was added.
    const TActividad* actividad(const QString& proceso) const;
};

class RestauracionPrueba : public PruebaBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a restore of `grupos` from the test's source; the run is kept in `corrida`.
    TFinRestauracion restaurar(TTipoFuente tipo, const QList<TGrupo>& grupos);
    // The first column of a statement's rows in order, as text ("" for null).
    QStringList columna(const QString& sql, const platform::db::Params& params = {});
    qint64 consecutivo(int id);
    qint64 consecutivoColumna(const QString& columna);

    std::unique_ptr<FuentePrueba> fuente;
    std::unique_ptr<TFuenteRestauracion> abierta;
    AvanceGrabado avance;
    std::unique_ptr<TRestauracion> corrida;
};

} // namespace prueba
