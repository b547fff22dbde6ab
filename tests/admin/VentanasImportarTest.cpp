// The import and journal windows driven as the owner would: the workbook chosen through the
// file dialog, the sheet and the columns picked, the questions answered, the file saved.
#include "LibroXlsPrueba.h"
#include "admin/FrmExportaVentas.h"
#include "admin/FrmImportar.h"
#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "admin/PolizaContable.h"
#include "admin/RegistrarAdmin.h"
#include "platform/core/Clock.h"
#include "support/Principal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class VentanasImportar : public prueba::PrincipalPrueba {
protected:
    VentanasImportar() : PrincipalPrueba(RegistrarAdmin) {}
    void TearDown() override {
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    template <class T> static T* control(QWidget* v, const QString& nombre) {
        auto* c = v->findChild<T*>(nombre);
        EXPECT_TRUE(c) << nombre.toStdString();
        return c;
    }
    static void accion(QWidget* v, const char* nombre) {
        QAction* a = control<QAction>(v, QString::fromLatin1(nombre));
        ASSERT_TRUE(a);
        a->trigger();
    }
    QTemporaryDir dir;
};

TEST_P(VentanasImportar, ProductosDesdeLaHojaElegidaConLasColumnasRecordadas) {
    const QString libro = dir.filePath(QStringLiteral("catalogo.xls"));
    prueba::escribirLibroXls(
        libro, {{QStringLiteral("Notas"), {{QStringLiteral("Nada")}}},
                {QStringLiteral("Productos"),
                 {{QStringLiteral("Nombre"), QStringLiteral("Precio1"), QStringLiteral("Codigo")},
                  {QStringLiteral("Martillo"), 120, QStringLiteral("750100")},
                  {QStringLiteral("Pinzas"), 85.5, QStringLiteral("750101")}}}});
    // Remembered names are compared exactly: "codigo" is not the sheet's "Codigo".
    GuardarMapeoImportacion(p->cnn, TImportaProductos::Campos(),
                            {{QStringLiteral("TxtProducto"), QStringLiteral("Nombre")},
                             {QStringLiteral("txtcodigobarras"), QStringLiteral("codigo")}});
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    QWidget* pg = v->Productos();

    dialogos.queueText(libro);
    accion(pg, "AcBuscar");
    auto* hojas = control<QComboBox>(pg, QStringLiteral("LstHojas"));
    ASSERT_EQ(hojas->count(), 2);
    hojas->setCurrentIndex(1);
    EXPECT_EQ(control<QComboBox>(pg, QStringLiteral("TxtProducto"))->currentText(), QStringLiteral("Nombre"));
    EXPECT_EQ(control<QComboBox>(pg, QStringLiteral("txtcodigobarras"))->currentIndex(), -1);

    // Without a price column: refused, and what was chosen is remembered all the same.
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.lastMessage(), kColumnasObligatorias);
    EXPECT_EQ(
        LeerMapeoImportacion(p->cnn, TImportaProductos::Campos()).value(QStringLiteral("txtcodigobarras")),
        QString());

    control<QComboBox>(pg, QStringLiteral("txtprecio"))->setCurrentIndex(1);
    QTest::mouseClick(control<QRadioButton>(pg, QStringLiteral("AcAceptarModo2")), Qt::LeftButton, {},
                      QPoint(6, 6));
    dialogos.queueYes();
    dialogos.queueYes();
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 2 Registros."));
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos")),
              (QStringList{QStringLiteral("Martillo"), QStringLiteral("Pinzas")}));

    // Declining the second question changes nothing.
    dialogos.queueYes();
    dialogos.queueNo();
    const QString antes = dialogos.lastMessage();
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.lastMessage(), antes);
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos")).size(), 2);
}

TEST_P(VentanasImportar, ClientesSinIdNoSeActualizanYUnLibroMaloSeNombra) {
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    QWidget* pg = v->Clientes();
    const QString malo = dir.filePath(QStringLiteral("malo.xls"));
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un libro");
    f.close();
    dialogos.queueText(malo);
    accion(pg, "AcBuscarClientes");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se puede abrir el archivo ") + malo +
                  QStringLiteral(" por favor revisa que este en el formato correcto. Gracias!"));

    const QString libro = dir.filePath(QStringLiteral("clientes.xls"));
    prueba::escribirLibroXls(
        libro, {{QStringLiteral("Clientes"), {{QStringLiteral("Nombre")}, {QStringLiteral("Ana")}}}});
    dialogos.queueText(libro);
    accion(pg, "AcBuscarClientes");
    control<QComboBox>(pg, QStringLiteral("TxtCNombre"))->setCurrentIndex(0);
    accion(pg, "AcAceptarClientes");
    EXPECT_EQ(dialogos.lastMessage(), kImportaClientesSinId);
    QTest::mouseClick(control<QRadioButton>(pg, QStringLiteral("AcAceptarClientesModo2")), Qt::LeftButton, {},
                      QPoint(6, 6));
    dialogos.queueYes();
    dialogos.queueYes();
    accion(pg, "AcAceptarClientes");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Proceso de importación de clientes Terminado Exitósamente!"));
    EXPECT_TRUE(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes")).contains(QStringLiteral("Ana")));
}

TEST_P(VentanasImportar, LaPolizaSeGeneraYSeGuardaComoArchivo) {
    platform::Clock::set(QDateTime(QDate(2026, 3, 9), QTime(18, 0)));
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Fecha, Cliente, Total, SubTotal, TotalIVA, TotalIEPS, "
            "Credito, Tipo) VALUES (1, :fecha, 0, 58, 50, 8, 0, FALSE, 'Venta')"),
        {{QStringLiteral("fecha"), QDateTime(QDate(2026, 3, 9), QTime(12, 0))}});
    mostrarActiva();
    ejecutar("AcExportarVentas");
    auto* v = p->findChild<TFrmExportaVentas*>();
    ASSERT_TRUE(v);
    EXPECT_EQ(control<QCalendarWidget>(v, QStringLiteral("fecha1"))->selectedDate(), QDate(2026, 3, 9));

    // The owner gives the cash account a number of the firm's own.
    auto* cuentas = control<QTableWidget>(v, QStringLiteral("TblCuentas"));
    for (int i = 0; i < cuentas->rowCount(); ++i)
        if (cuentas->item(i, 1)->text() == QLatin1String("11020200"))
            cuentas->item(i, 1)->setText(QStringLiteral("11010001"));
    accion(v, "AcGuardarCuentas");
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos guardados correctamente, gracias!"));

    accion(v, "AcGenerar");
    const QString texto = control<QPlainTextEdit>(v, QStringLiteral("Memo1"))->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("P  20260309    3         1 1"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("M  11010001"))) << texto.toStdString();

    const QString archivo = dir.filePath(QStringLiteral("PolizaExterna"));
    dialogos.queueText(archivo);
    accion(v, "AcGuardarComo");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, TPolizaContable::Archivo(texto.split(u'\n')));
    EXPECT_TRUE(bytes.endsWith("0.0\r\n"));
}

QUVO_MOTORES(VentanasImportar);

} // namespace
