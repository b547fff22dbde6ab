// Holds the point-of-sale program's lock of the installation root given, as the running program
// does, until its input is closed. Says "tomado" once it holds it.
#include "shell/CandadoPrograma.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TCandadoPrograma candado(QString::fromLocal8Bit(argv[1]));
    if (!candado.Tomar())
        return 1;
    std::puts("tomado");
    std::fflush(stdout);
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    return 0;
}
