#pragma once

#include "shell/Usuario.h"

#include <QList>
#include <QString>

// What distinguishes one report of the family from another: captions, the user's option that
// keeps its period, and its templates. A new report is a description, its parameter controls
// and its run.
struct TPlantillaReporte {
    QString Caption; // the dialog's chooser caption; empty for a report of one template
    QString Nombre;  // template file base name
};

enum class TTipoReporte { Periodo, UnaFecha, Grafica, Plantillas };

struct TDescripcionReporte {
    QString Titulo;        // window caption
    QString NombreReporte; // the preview frame's name (file and subject of a mailed report)
    QString TituloConf;    // caption of the parameters dialog
    TUsuarioSettings TUsuario::*Opcion = nullptr;
    TTipoReporte Tipo = TTipoReporte::Periodo;
    QList<TPlantillaReporte> Plantillas;
    // With "En Blanco" the window keeps the first of the month and now instead of now twice.
    bool EnBlancoConservaMes = false;
    // Whether Esc closes the parameters dialog; the sales chart's dialog ignores it.
    bool EscCierraConf = true;
    // One-date reports: a choice never stored counts as "En Blanco" (the window waits and its
    // dialog shows that choice) instead of running for today.
    bool VacioEsEnBlanco = false;
};
