#include "platform/net/FtpClient.h"

#include "ServidorFtp.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::net::FtpClient;
using platform::net::FtpError;

namespace {

TEST(FtpClient, UploadReplacesTheFileThroughATemporaryName) {
    prueba::ServidorFtp servidor;
    QDir(servidor.ruta(QString())).mkdir(QStringLiteral("catalogo"));
    servidor.escribir(QStringLiteral("catalogo/productos.quvoxml"), "anterior");
    const FtpClient ftp(servidor.cuenta());
    ftp.connect();

    const QByteArray datos("\tbinario\r\n\x00\xff fin", 16);
    ftp.upload(QStringLiteral("catalogo/productos.quvoxml"), datos);

    EXPECT_EQ(servidor.leer(QStringLiteral("catalogo/productos.quvoxml")), datos);
    EXPECT_EQ(QDir(servidor.ruta(QStringLiteral("catalogo"))).entryList(QDir::Files),
              QStringList{QStringLiteral("productos.quvoxml")});
    EXPECT_EQ(ftp.download(QStringLiteral("catalogo/productos.quvoxml")), datos);

    ftp.rename(QStringLiteral("catalogo/productos.quvoxml"), QStringLiteral("catalogo/otro.quvoxml"));
    EXPECT_EQ(servidor.leer(QStringLiteral("catalogo/otro.quvoxml")), datos);
}

TEST(FtpClient, TellsAFailedLoginFromAFailedTransfer) {
    prueba::ServidorFtp servidor;
    auto malaClave = servidor.cuenta();
    malaClave.password = QStringLiteral("otra");
    auto sinServidor = servidor.cuenta();
    sinServidor.host = QStringLiteral("127.0.0.1");
    sinServidor.port = 1;
    const struct {
        const char* caso;
        platform::net::FtpSettings cuenta;
        FtpError::Kind tipo;
    } casos[] = {
        {"wrong password", malaClave, FtpError::Kind::Connect},
        {"nobody listening", sinServidor, FtpError::Kind::Connect},
        {"missing file", servidor.cuenta(), FtpError::Kind::Transfer},
    };
    for (const auto& c : casos) {
        try {
            FtpClient(c.cuenta).download(QStringLiteral("catalogo/productos.quvoxml"));
            ADD_FAILURE() << c.caso << ": no error";
        } catch (const FtpError& e) {
            EXPECT_EQ(e.kind(), c.tipo) << c.caso << ": " << e.message().toStdString();
        }
    }
}

} // namespace
