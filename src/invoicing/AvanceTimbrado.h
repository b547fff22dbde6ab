#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>

// Whoever shows how a stamping, credit query or cancellation goes: the program's stamping
// panel, or nobody in a headless run. The services call it from their own steps, so no service
// code knows a window.
class TAvanceTimbrado {
public:
    virtual ~TAvanceTimbrado() = default;
    // An operation starts under `titulo` (empty: without heading); `mostrar` brings the panel
    // up, otherwise it is seen only if it was already up.
    virtual void Inicio(const QString& titulo, bool mostrar) = 0;
    // The step now running.
    virtual void Estado(const QString& texto) = 0;
    // The last exchange with a service, for the diagnostic log; it never holds a secret.
    virtual void Bitacora(const QString& texto) = 0;
    // The operation is over: the panel goes away.
    virtual void Fin() = 0;
    // What the user must read, in the order given.
    virtual void Mensaje(const QString& texto, platform::ui::Icon icono) = 0;
};

// A headless run: nobody watches, the results say it all.
class TSinAvance : public TAvanceTimbrado {
public:
    void Inicio(const QString&, bool) override {}
    void Estado(const QString&) override {}
    void Bitacora(const QString&) override {}
    void Fin() override {}
    void Mensaje(const QString&, platform::ui::Icon) override {}
};

// `avance`, or nobody when null.
inline TAvanceTimbrado& AvanceDe(TAvanceTimbrado* avance) {
    static TSinAvance nadie;
    return avance ? *avance : nadie;
}
