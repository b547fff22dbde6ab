// A workstation creating a company in a process of its own, so tests can kill it midway or run two
// at once. Arguments: root, PostgreSQL prefix, the company's name and, optionally, the step mark to
// stop at: there it prints "marca <mark>" and waits for a line. At the end it prints
// "estado <n>", the creation's result as a number.

#include "admin/Empresas.h"
#include "support/DialogosProceso.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    return prueba::correrProceso(
        a, 4, "empresa_proceso raiz prefijo nombre [marca]", prueba::Preguntas::Si, [&](TContexto& ctx) {
            const QString parada = a.size() > 4 ? a[4] : QString();
            const auto r = Empresas::CrearEmpresa(ctx, a[3], false, true, [&parada](const char* marca) {
                if (parada != QLatin1String(marca))
                    return;
                prueba::salida(QStringLiteral("marca ") + QLatin1String(marca));
                std::string linea;
                std::getline(std::cin, linea);
            });
            prueba::salida(QStringLiteral("estado %1").arg(static_cast<int>(r.estado)));
            return 0;
        });
}
