#include "shell/Atajos.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Escritorio.h"

#include <stdexcept>

using namespace platform::db;

QString TAtajos::Columna(int ranura) {
    if (ranura < 1 || ranura > kRanuras)
        throw std::out_of_range("shortcut slot out of range");
    return QStringLiteral("S") + QString::number(ranura);
}

QStringList TAtajos::Leer(TContexto& ctx, int usuario) {
    platform::db::Connection& cnn = ctx.cnn;
    QStringList columnas;
    for (int n = 1; n <= kRanuras; ++n)
        columnas << Columna(n);
    static const QString consulta = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario");
    QStringList nombres(kRanuras);
    const auto fila = firstValues(cnn, consulta, {{QStringLiteral("usuario"), usuario}});
    if (fila)
        for (int i = 0; i < kRanuras; ++i)
            nombres[i] = text(fila->value(i)).trimmed();
    return nombres;
}

void TAtajos::Guardar(TContexto& ctx, int usuario, int ranura, const QString& accion) {
    platform::db::Connection& cnn = ctx.cnn;
    const QString columna = Columna(ranura);
    enDocumento(cnn, [&] {
        TEscritorio::AsegurarFilaApariencia(cnn, usuario);
        execCount(cnn,
                  QStringLiteral("UPDATE Tbl_App_ConfApariencia SET ") + columna +
                      QStringLiteral(" = :accion WHERE Usuario = :usuario"),
                  {{QStringLiteral("accion"), accion}, {QStringLiteral("usuario"), usuario}});
    });
}
