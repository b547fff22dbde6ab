// The touch panel of families and products, and the product photo window.
#include "PantallaPrueba.h"

#include "products/FrmFotografia.h"
#include "sales/PanelVentasGraficas.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace prueba {
namespace {

// Three 100-wide buttons fit in 350 and also in exactly 300, so the fourth drops to (0, 80). At
// 90, narrower than one button, the expected result is still a single row of three, and zero
// buttons give an empty list.
TEST(VentasGraficas, BotonesDeIzquierdaADerechaYPorFilas) {
    struct Caso {
        int ancho, n;
        QVector<QPoint> esquinas;
    };
    const Caso casos[] = {
        {350, 4, {{0, 0}, {100, 0}, {200, 0}, {0, 80}}},
        {300, 4, {{0, 0}, {100, 0}, {200, 0}, {0, 80}}},
        {90, 3, {{0, 0}, {100, 0}, {200, 0}}},
        {350, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ancho);
        QVector<QPoint> esquinas;
        for (const QRect& r : TPanelVentasGraficas::Posiciones(c.ancho, 100, 80, c.n)) {
            EXPECT_EQ(r.size(), QSize(100, 80));
            esquinas << r.topLeft();
        }
        EXPECT_EQ(esquinas, c.esquinas);
    }
}

class VentasGraficasTest : public PantallaPrueba {
protected:
    // A fatal assertion inside the base SetUp only leaves that function, so HasFatalFailure has to
    // be checked before p is used. The settings must be in place before a test calls abrir();
    // FotoDeLaLinea relies on that order to switch the panel off.
    void SetUp() override {
        PantallaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        p->ConfVenGraAct = 1;
        p->ConfVenGraanchofamilias = 120;
        p->ConfVenGraAltoBotonFamilias = 50;
        p->ConfVenGraAnchoPanel = 470;
        p->ConfVenGraNombreProd = 1;
        p->ConfVenGraAnchoBoton = 100;
        p->ConfVenGraAltoBoton = 80;
        // Existing families are removed so the panel's buttons come only from the three inserted
        // here. Oculta has MostrarVenGra at 0 and must never show up among them.
        sql(QStringLiteral("DELETE FROM Tbl_App_Familias"));
        const struct {
            int id;
            const char* nombre;
            int mostrar;
        } familias[] = {{1, "Lácteos", 1}, {2, "Insumos", 1}, {3, "Oculta", 0}};
        for (const auto& f : familias)
            sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, MostrarVenGra, Sincronizado) "
                               "VALUES (:id, :n, :m, FALSE)"),
                {{QStringLiteral("id"), f.id},
                 {QStringLiteral("n"), QString::fromUtf8(f.nombre)},
                 {QStringLiteral("m"), f.mostrar}});
        // Id 801 and barcode 111 differ on purpose: one test finds the picture by Id, the other by
        // barcode.
        producto(801, {{QStringLiteral("Nombre"), QStringLiteral("Queso")},
                       {QStringLiteral("Familia"), 1},
                       {QStringLiteral("Precio1"), 50.0},
                       {QStringLiteral("CodigoDeBarras"), QStringLiteral("111")}});
        producto(802, {{QStringLiteral("Nombre"), QStringLiteral("Leche")},
                       {QStringLiteral("Familia"), 1},
                       {QStringLiteral("Precio1"), 20.0}});
        // Shares family 1 with Queso and Leche but is inactive, so the expected button lists leave
        // it out.
        producto(803, {{QStringLiteral("Nombre"), QStringLiteral("Crema vieja")},
                       {QStringLiteral("Familia"), 1},
                       {QStringLiteral("Inactivo"), true}});
        // The only product of family 2; its TipoProducto of 4 keeps it off the panel, so pressing
        // Insumos must give no product buttons.
        producto(804, {{QStringLiteral("Nombre"), QStringLiteral("Cuajo")},
                       {QStringLiteral("Familia"), 2},
                       {QStringLiteral("TipoProducto"), 4}});
        // With an empty path the folder below would be created at the root of the file system.
        ASSERT_FALSE(p->RutaSistema.isEmpty());
        QDir().mkpath(p->RutaSistema + QStringLiteral("/Imagenes"));
        // Only 801 gets a picture, which leaves 802 as the case of a button without an icon.
        QImage foto(16, 16, QImage::Format_RGB32);
        foto.fill(Qt::red);
        foto.save(p->RutaSistema + QStringLiteral("/Imagenes/801.bmp"));
    }
    // Keeps the order of the buttons, so comparing the result checks their sorting as well as
    // their texts.
    static QStringList textos(const QList<QToolButton*>& botones) {
        QStringList t;
        for (QToolButton* b : botones)
            t << b->text();
        return t;
    }
};

TEST_P(VentasGraficasTest, UnToqueVendeElProductoComoSiSeTecleara) {
    TFrmVentas* v = abrir();
    TPanelVentasGraficas* g = v->PnVentasGraficas;
    ASSERT_TRUE(g);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->objectName(), QStringLiteral("PnVentasGraficas"));
    // Insumos comes first although its Id is 2: the order follows the name, not the Id. The same
    // holds for Leche /802 before Queso /801 further down.
    EXPECT_EQ(textos(g->BotonesFamilias),
              (QStringList{QStringLiteral("Insumos"), QStringLiteral("Lácteos")}));
    EXPECT_GT(g->x(), v->grid->x()) << "a la derecha salvo con la posición 1";

    g->BotonesFamilias[0]->click();
    EXPECT_TRUE(g->BotonesProductos.isEmpty()) << "los insumos no se ofrecen";
    g->BotonesFamilias[1]->click();
    EXPECT_EQ(g->BotonFamilia, g->BotonesFamilias[1]);
    ASSERT_EQ(textos(g->BotonesProductos),
              (QStringList{QStringLiteral("Leche /802"), QStringLiteral("Queso /801")}));
    EXPECT_TRUE(g->BotonesProductos[0]->icon().isNull());
    EXPECT_FALSE(g->BotonesProductos[1]->icon().isNull()) << "la imagen por Id";

    // The quantity is typed before the touch, and the new line must take it.
    v->TxtCantidad->setText(QStringLiteral("2"));
    g->BotonesProductos[1]->click();
    // RowCount is two more than the number of sale lines: 3 after the first product, 4 after the
    // second. celda counts the first line as row 1, while the grid's model, used in FotoDeLaLinea,
    // counts it as 0.
    ASSERT_EQ(v->RowCount(), 3);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColProducto), QStringLiteral("Queso"));
    EXPECT_EQ(v->EnviaCodigo, QStringLiteral("ventasgraficas"));
    g->BotonesProductos[0]->click();
    EXPECT_EQ(v->RowCount(), 4);

    // While the payment box is open nothing can be added from the panel.
    escanear(v, QString());
    // Fatal because the checks below mean nothing unless the payment box is open.
    ASSERT_TRUE(v->PagoVisible());
    EXPECT_FALSE(g->BotonesProductos[0]->isEnabled());
    // Qt ignores click() on a disabled button, so the row count has to stay at 4.
    g->BotonesProductos[0]->click();
    EXPECT_EQ(v->RowCount(), 4);
}

TEST_P(VentasGraficasTest, SubproductosMuestranSuFamilia) {
    // Links product 750 to family 1. Scanning 750 must then list that family's products without
    // any family button being pressed.
    sql(QStringLiteral("INSERT INTO Tbl_App_SubProductos (Id, Producto, FamiliaSubProductos, Sincronizado) "
                       "VALUES (1, 750, 1, FALSE)"));
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(textos(v->PnVentasGraficas->BotonesProductos),
              (QStringList{QStringLiteral("Leche /802"), QStringLiteral("Queso /801")}));
}

TEST_P(VentasGraficasTest, FotoDeLaLinea) {
    p->ConfVenGraAct = 0;
    QTemporaryDir empresa;
    p->RutaServerMultiEmpresa = empresa.path() + u'/';
    QDir().mkpath(p->RutaServerMultiEmpresa + QStringLiteral("/Imagenes"));
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    // Named after the barcode of 801. Its 40x30 size differs from the 16x16 picture saved in
    // SetUp, so the size checked later tells which file was loaded.
    ASSERT_TRUE(foto.save(p->RutaServerMultiEmpresa + QStringLiteral("/Imagenes/111.jpg")));
    TFrmVentas* v = abrir();
    EXPECT_FALSE(v->PnVentasGraficas);
    escanear(v, QStringLiteral("801"));
    escanear(v, QStringLiteral("0"));
    struct Caso {
        int fila;
        const char* barras;
        bool imagen;
    };
    // Row 0 is product 801, tried with the barcode setting on and off; row 1 is the second scanned
    // line, which has no picture even with the setting on.
    for (const Caso& c : {Caso{0, "1", true}, Caso{0, "0", false}, Caso{1, "1", false}}) {
        SCOPED_TRACE(c.fila);
        p->ConfImagenesCodBarras = QString::fromLatin1(c.barras);
        // The row must be current and the grid focused before F6, since the photo window opens for
        // the selected line.
        v->grid->setCurrentIndex(v->grid->model()->index(c.fila, 0));
        v->grid->setFocus();
        QTest::keyClick(v->grid, Qt::Key_F6);
        const auto fotos = p->findChildren<TFrmFotografia*>();
        ASSERT_EQ(fotos.size(), 1);
        TFrmFotografia* f = fotos[0];
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Fotografía del Producto"));
        EXPECT_EQ(f->LblSinImagen->isVisible(), !c.imagen);
        EXPECT_EQ(f->Img->size(), c.imagen ? QSize(40, 30) : QSize(0, 0));
        // The window has to be closed and freed in each pass, otherwise the next findChildren
        // would return two and the size check would fail.
        f->Cerrar();
        liberarCerradas();
        v->AlFrente();
    }
}

QUVO_MOTORES(VentasGraficasTest);

} // namespace
} // namespace prueba
