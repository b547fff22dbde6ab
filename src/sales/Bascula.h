#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TConfCampos;

// One reading of a model-"4" scale.
struct TScaleRead {
    QString Weight; // optional "-", integer part, ".", fraction
    QString UnitWt; // "lb" or "kg"
    int NumOfDec = 0, Stable = 0, OvrLoad = 0, Negative = 0, OpMode = 0;
};

// The scale models, by their index in the settings window's list.
namespace ModeloBascula {
inline const QString BPP40 = QStringLiteral("0"), Magellan = QStringLiteral("1"),
                     Generica = QStringLiteral("2"), Porcionadora = QStringLiteral("3"),
                     BPP150 = QStringLiteral("4");
}

// Parses model-"4" lines (ten hexadecimal digits: status, three weight bytes, unit) into `lectura`,
// stopping at the first stable one; lines of another length or that do not convert are skipped.
void InterpretarLecturaBascula(const QStringList& lineas, TScaleRead& lectura);

// The lines of a model-"4" answer: its frames between 0xFF bytes as upper-case hexadecimal. The
// answer is cut on whole bytes, so two neighbouring digits "F" never split a frame.
QStringList LineasBascula(const QByteArray& respuesta);

// The weight text of a scale's answer by model; empty when it holds none.
QString TextoPesoBascula(const QString& modelo, const QByteArray& respuesta);

// Whether the answer gathered so far is whole, so the read need not wait for the time-out.
bool RespuestaCompletaBascula(const QString& modelo, const QByteArray& respuesta);

// The device of a port name: `dispositivo` when set, else the system's own ("Com1" is COM1 on
// Windows and /dev/ttyS0 elsewhere).
QString DispositivoBascula(const QString& puerto, const QString& dispositivo);

// The baud rate of the setting's text; any text but the five offered rates means 9600.
int VelocidadBascula(const QString& bps);

// Texts of the weighing's failures.
inline const QString kBasculaSinAcceso = QStringLiteral("No se puede accesar a la báscula");
inline const QString kBasculaSinPeso =
    QStringLiteral("La báscula no arrojó peso, favor de teclearlo manualmente!");
inline const QString kBasculaMalConfigurada = QStringLiteral(
    "Existe un error en la configuración de la báscula!, favor de tecrelar el peso manualmente!");

// What one weighing gave: the weight, or the message to show (the cashier then types it).
struct TPesada {
    std::optional<double> Peso;
    QString Mensaje;
    // A model the exchange does not know: nothing was asked and the quantity stays as typed.
    bool SinModelo = false;
    // Whether the port was read, and what came (the settings window's test shows it raw).
    bool Leida = false;
    QByteArray Respuesta;
    // The answer held text where the weight goes.
    bool NoNumerico = false;
};

// One weighing with the workstation's scale settings: open, configure, purge, send the model's
// request, read the answer within 1000 ms, interpret it and close the port on every path.
// `bombear` runs once before the purge (the screen repaints there).
TPesada ProtocoloBascula(const TConfCampos& conf, const std::function<void()>& bombear = {});
