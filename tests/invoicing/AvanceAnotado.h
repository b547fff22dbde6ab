#pragma once

#include "invoicing/AvanceTimbrado.h"

#include <QStringList>

namespace prueba {

// Keeps what a stamping, cancellation or issue reported, in order: "Inicio <title>" (with " +"
// when the panel is brought up), each step, "Fin", and "! <message>".
class AvanceAnotado : public TAvanceTimbrado {
public:
    QStringList pasos;
    QString bitacora;
    void Inicio(const QString& titulo, bool mostrar) override {
        pasos << QStringLiteral("Inicio %1%2").arg(titulo, mostrar ? QStringLiteral(" +") : QString());
    }
    void Estado(const QString& texto) override { pasos << texto; }
    void Bitacora(const QString& texto) override { bitacora = texto; }
    void Fin() override { pasos << QStringLiteral("Fin"); }
    void Mensaje(const QString& texto, platform::ui::Icon) override { pasos << QStringLiteral("! ") + texto; }
};

} // namespace prueba
