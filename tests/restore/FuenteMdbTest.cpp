#include "restore/Restauracion.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray mdbHuella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

// Access files cannot be written here, so the reader is tried on a real older database when
// QUVO_MDB_PRUEBA names one (a version-6 file), and skipped otherwise.
TEST(FuenteMdb, ReadsARealOlderDatabaseWithoutChangingIt) {
    const QString archivo = qEnvironmentVariable("QUVO_MDB_PRUEBA");
    if (archivo.isEmpty())
        GTEST_SKIP() << "QUVO_MDB_PRUEBA names no older Access database";
    const QByteArray antes = mdbHuella(archivo);
    {
        const std::unique_ptr<TFuenteRestauracion> fuente = AbrirFuente(archivo);
        ASSERT_TRUE(fuente->TieneTabla(QStringLiteral("tbl_app_configuracion")));
        EXPECT_FALSE(VersionFuente(*fuente).isEmpty());
        const TTablaFuente usuarios = fuente->Consultar(QStringLiteral("Tbl_App_Usuarios"));
        ASSERT_GT(usuarios.Cantidad(), 0);
        EXPECT_EQ(TFilaFuente(usuarios, 0).Valor(QStringLiteral("Id")).metaType().id(), QMetaType::LongLong);
    }
    EXPECT_EQ(mdbHuella(archivo), antes);
}
