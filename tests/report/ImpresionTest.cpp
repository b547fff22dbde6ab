/*
 * Runs TImpresion against real XML templates in a temporary folder and checks what reaches the
 * printer, the preview and the dialogs. The fixture writes the templates and fills the data; each
 * test then prints, previews or restores, and reads what the output and dialog doubles recorded.
 * Those doubles are not passed to TImpresion, but they have to be alive while it works. Answers to
 * questions must be queued before the call that asks them.
 */
#include "shell/Impresion.h"
#include "report/SalidaFalsa.h"
#include "shell/Contexto.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

const QString kSiguiente = QStringLiteral("Imprimir la siguiente copia");

// Creates the parent folder first, since the template folders do not exist in a new temporary
// directory. Opening for writing truncates, so a second call replaces the file. The content is
// flushed when the QFile goes out of scope, before anyone reads it. A failed ASSERT_TRUE leaves
// this helper only, not the calling test.
void escribir(const QString& ruta, const QByteArray& texto) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// A file that cannot be opened reads as empty bytes.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The caption becomes the start of the first printed text, which lets a test tell which template
// was read: "Ticket" prints as "Ticket Centro".
QByteArray plantilla(const QString& leyenda) {
    return QStringLiteral(R"(<report><page size="Roll80"/>
      <band kind="title" height="6"><text x="0" y="0" width="70" height="5">%1 [Sucursal]</text></band>
      <band kind="data" dataset="Fdata" height="4"><text x="0" y="0" width="70" height="4">[Fdata."Nombre"]</text></band>
    </report>)")
        .arg(leyenda)
        .toUtf8();
}

class Impresion : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths end in a slash because file names are appended to them directly. They must be
        // set before the templates are written below.
        ctx.RutaSistema = dir.path() + QStringLiteral("/Sistema/");
        ctx.RutaServerArchivos = dir.path() + QStringLiteral("/Compartido/");
        escribir(ctx.RutaSistema + QStringLiteral("Reportes/NotaMini.xml"),
                 plantilla(QStringLiteral("Ticket")));
        escribir(ctx.RutaSistema + QStringLiteral("Reportes/NotaLaser.xml"),
                 plantilla(QStringLiteral("Hoja")));
        datos.setDataset(QStringLiteral("Fdata"),
                         Dataset({QStringLiteral("Nombre")}, {{QStringLiteral("Pan")}}));
        datos.setVariable(QStringLiteral("Sucursal"), QStringLiteral("Centro"));
    }
    // A new folder for each test, deleted with the fixture, so edited or removed templates do not
    // reach the next test.
    QTemporaryDir dir;
    TContexto ctx;
    ReportData datos;
    prueba::ScriptedDialogs dialogos;
    prueba::SalidaFalsa salida;
};

struct CasoConvencion {
    // Mode 1 prints, 2 previews and 0 does neither. Format 1 selects the Mini template and 2 the
    // Laser one.
    int modo, copias, formato;
    // Expected numbers of printed copies, previews and messages.
    int impresiones, vistas, avisos;
    const char* plantilla;
};

void PrintTo(const CasoConvencion& c, std::ostream* os) {
    *os << "modo " << c.modo << ", " << c.copias << " copias, formato " << c.formato;
}

class Convencion : public Impresion, public ::testing::WithParamInterface<CasoConvencion> {};

TEST_P(Convencion, ModosCopiasYPlantilla) {
    const CasoConvencion& c = GetParam();
    // The order here is format, printer, copies, mode, unlike the order in CasoConvencion. Three
    // of them are integers, so a swap would still compile.
    const TAjustesImpresion a{c.formato, QStringLiteral("Caja1"), c.copias, c.modo};
    TImpresion(ctx).Imprimir(QStringLiteral("Nota"), a, datos);
    ASSERT_EQ(static_cast<int>(salida.impresiones.size()), c.impresiones);
    EXPECT_EQ(static_cast<int>(salida.vistas.size()), c.vistas);
    EXPECT_EQ(dialogos.messages().count(kSiguiente), c.avisos);
    // Together with the count above, this proves that no other message appeared.
    EXPECT_EQ(dialogos.messages().size(), c.avisos);
    for (const auto& i : salida.impresiones) {
        EXPECT_EQ(i.impresora, QStringLiteral("Caja1"));
        EXPECT_EQ(i.reporte.name, QString::fromUtf8(c.plantilla));
    }
    for (const auto& v : salida.vistas) {
        EXPECT_EQ(v.name, QString::fromUtf8(c.plantilla));
        EXPECT_EQ(v.printerName, QStringLiteral("Caja1"));
    }
}

// The message comes between copies, so three copies give two messages and a single copy gives
// none. A preview opens once whatever the number of copies: mode 2 with 3 copies gives one view.
// Zero copies print nothing.
INSTANTIATE_TEST_SUITE_P(Tabla, Convencion,
                         ::testing::Values(CasoConvencion{1, 3, 1, 3, 0, 2, "NotaMini"},
                                           CasoConvencion{1, 1, 2, 1, 0, 0, "NotaLaser"},
                                           CasoConvencion{1, 0, 1, 0, 0, 0, "NotaMini"},
                                           CasoConvencion{2, 3, 2, 0, 1, 0, "NotaLaser"},
                                           CasoConvencion{2, 1, 1, 0, 1, 0, "NotaMini"},
                                           CasoConvencion{0, 3, 1, 0, 0, 0, "NotaMini"}));

TEST_F(Impresion, AjustesDelTipoYPasoDespuesDeCadaCopia) {
    ctx.ConfImpVenta = 1;
    ctx.ConfNImpVenta = QStringLiteral("Ticket80");
    ctx.ConfCImpVenta = 2;
    ctx.ConfHImpVenta = 1;
    QStringList orden;
    // The callback notes how many messages had been shown when it ran. Zero at copy 1 and one at
    // copy 2 mean that the prompt for the next copy waits until the callback of the previous one
    // has run.
    TImpresion(ctx).Imprimir(
        QStringLiteral("Nota"), AjustesImpresion(ctx, TDocumentoImpresion::Venta), datos, [&](int copia) {
            orden << QStringLiteral("copia %1 tras %2 avisos").arg(copia).arg(dialogos.messages().size());
        });
    EXPECT_EQ(orden, QStringList(
                         {QStringLiteral("copia 1 tras 0 avisos"), QStringLiteral("copia 2 tras 1 avisos")}));
    ASSERT_EQ(salida.impresiones.size(), 2u);
    EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Ticket80"));
    // Texts come in band order: the title, then the single data row.
    EXPECT_EQ(salida.impresiones[0].reporte.texts(),
              QStringList({QStringLiteral("Ticket Centro"), QStringLiteral("Pan")}));

    // Transfers read their own group of settings, so these values must win over the sale values
    // set above.
    ctx.ConfImpTraspaso = 2;
    ctx.ConfHImpTraspaso = 2;
    ctx.ConfNImpTraspaso = QStringLiteral("Laser");
    const TAjustesImpresion t = AjustesImpresion(ctx, TDocumentoImpresion::Traspaso);
    EXPECT_EQ(t.Formato, 2);
    EXPECT_EQ(t.Modo, 2);
    EXPECT_EQ(t.Impresora, QStringLiteral("Laser"));
}

TEST_F(Impresion, LaPlantillaSeLeeEnCadaImpresion) {
    const TAjustesImpresion a{1, {}, 1, 1};
    // The same object serves every call on purpose: a template kept in memory after the first
    // print would show up as "Ticket Centro" in the second.
    TImpresion imp(ctx);
    imp.Imprimir(QStringLiteral("Nota"), a, datos);
    escribir(imp.RutaPlantilla(QStringLiteral("NotaMini")), plantilla(QStringLiteral("Editado")));
    imp.Imprimir(QStringLiteral("Nota"), a, datos);
    ASSERT_EQ(salida.impresiones.size(), 2u);
    EXPECT_EQ(salida.impresiones[0].reporte.texts().first(), QStringLiteral("Ticket Centro"));
    EXPECT_EQ(salida.impresiones[1].reporte.texts().first(), QStringLiteral("Editado Centro"));

    QFile::remove(imp.RutaPlantilla(QStringLiteral("NotaMini")));
    // A missing template throws before anything is sent, so the count stays at two.
    EXPECT_THROW(imp.Imprimir(QStringLiteral("Nota"), a, datos), ReportError);
    EXPECT_EQ(salida.impresiones.size(), 2u);
}

// No printer named on a machine without a default one: the cashier is told once how to name one,
// not after every sale, and a named printer still prints.
TEST_F(Impresion, SinImpresoraSeAvisaUnaVez) {
    salida.sinPredeterminada = true;
    const TAjustesImpresion sinNombre{1, {}, 2, 1};
    // Each call uses a new TImpresion, so the fact that the cashier was already told has to
    // outlive the object. Two calls of two copies still give one message, without any prompt for a
    // next copy.
    TImpresion(ctx).Imprimir(QStringLiteral("Nota"), sinNombre, datos);
    TImpresion(ctx).Imprimir(QStringLiteral("Nota"), sinNombre, datos);
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages().first().contains(QStringLiteral("Configuración General > Tickets")));
    EXPECT_TRUE(salida.impresiones.empty());

    const TAjustesImpresion nombrada{1, QStringLiteral("Ticket80"), 1, 1};
    TImpresion(ctx).Imprimir(QStringLiteral("Nota"), nombrada, datos);
    EXPECT_EQ(salida.impresiones.size(), 1u);
    EXPECT_EQ(dialogos.messages().size(), 1);
}

TEST_F(Impresion, SinAjustesSiempreSeVePrevia) {
    escribir(ctx.RutaSistema + QStringLiteral("Reportes/Inventario.xml"),
             plantilla(QStringLiteral("Inventario")));
    // The name is used as given, without the Mini or Laser ending that Imprimir adds from the
    // format.
    TImpresion(ctx).Previsualizar(QStringLiteral("Inventario"), datos);
    ASSERT_EQ(salida.vistas.size(), 1u);
    EXPECT_EQ(salida.vistas[0].name, QStringLiteral("Inventario"));
}

TEST_F(Impresion, RestaurarConYSinOriginal) {
    TImpresion imp(ctx);
    const QString trabajo = imp.RutaPlantilla(QStringLiteral("NotaMini"));
    const QString original = imp.RutaOriginal(QStringLiteral("NotaMini"));
    // Keeps the bytes written by SetUp, to compare with after each attempt.
    const QByteArray editada = leer(trabajo);

    // Answered No: nothing changes.
    escribir(original, plantilla(QStringLiteral("Fabrica")));
    dialogos.queueNo();
    EXPECT_FALSE(imp.RestaurarReporte(QStringLiteral("NotaMini")));
    EXPECT_EQ(leer(trabajo), editada);
    // Questions are not counted among the messages; they appear in the shown list checked below.
    EXPECT_TRUE(dialogos.messages().isEmpty());

    // Yes: the working copy is overwritten with the factory one.
    dialogos.queueYes();
    EXPECT_TRUE(imp.RestaurarReporte(QStringLiteral("NotaMini")));
    EXPECT_EQ(leer(trabajo), leer(original));
    EXPECT_EQ(dialogos.shown.first(),
              QStringLiteral("¿Estas seguro de querer restaurar el reporte a su archivo original?"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));

    // No factory copy: the error, and the working copy is left as it was.
    QFile::remove(original);
    // The successful restore left the factory text here, so the earlier text is put back to make
    // an unwanted overwrite visible.
    escribir(trabajo, editada);
    dialogos.queueYes();
    EXPECT_FALSE(imp.RestaurarReporte(QStringLiteral("NotaMini")));
    EXPECT_EQ(leer(trabajo), editada);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Ocurrió un error en la restauración del archivo original, favor de contactar a soporte."));

    // A working folder that cannot be written to is an error too, not a success.
    escribir(original, plantilla(QStringLiteral("Fabrica")));
    // A plain file takes the place of the folder, so nothing can be created under that path,
    // whatever the user's permissions. The folder has to go first because a file cannot be opened
    // over it.
    ASSERT_TRUE(QDir(ctx.RutaSistema + QStringLiteral("Reportes")).removeRecursively());
    escribir(ctx.RutaSistema + QStringLiteral("Reportes"), "un archivo en lugar de la carpeta");
    dialogos.queueYes();
    EXPECT_FALSE(imp.RestaurarReporte(QStringLiteral("NotaMini")));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Ocurrió un error en la restauración del archivo original, favor de contactar a soporte."));
}

} // namespace
