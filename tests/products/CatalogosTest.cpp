// The catalogue grid as every small catalogue uses it, one table row per catalogue. What only one
// of them does is tested in its own file.
#include "CatalogosPrueba.h"

#include "products/FrmAlmacenes.h"
#include "products/FrmFamilias.h"
#include "products/FrmMotivosMermas.h"
#include "shell/RejillaCatalogo.h"
#include "support/Filas.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace platform::db;

namespace {

// An open catalogue: its window, its grid and its "Agregar" and "Borrar".
struct Vista {
    QWidget* ventana = nullptr;
    TRejillaCatalogo* rejilla = nullptr;
    std::function<void()> agregar, borrar;
};

Vista deModulo(TFrmCatalogo* v) {
    if (!v)
        return {};
    return {v, v->DBGrid1, [v] { v->AcAgregar->trigger(); }, [v] { v->AcBorrar->trigger(); }};
}

struct Catalogo {
    const char* nombre;
    const char* accion; // the main window's action that shows it
    bool modal;         // a dialog shown modally; otherwise a module window
    Vista (*vista)();   // the catalogue the action showed
    QString tabla;
    QString campo;       // the name, the grid's first column
    QStringList titulos; // the grid's headers
    int ancho;           // the first column's width; 0: it fills the grid
    int longitud;        // most characters of a name
    int consecutivo;     // its counter; 0: the engine numbers the rows
    QString web;         // its table in the change queue; empty: it queues nothing
    QString (*pregunta)(const QString& nombre);
    QString mensajeEnUso;
    // Puts row `id` in use; null: a row is never in use. Its rows go to `tablaDeUsos`.
    void (*usar)(Connection& cnn, qint64 id);
    QString tablaDeUsos;
};

const Catalogo kCatalogos[] = {
    {"Familias",
     "AcFamiliasyCategorias",
     false,
     [] { return deModulo(FrmFamilias); },
     QStringLiteral("Tbl_App_Familias"),
     QStringLiteral("Nombre"),
     {QStringLiteral("Nombre"), QStringLiteral("Porcentaje Ganancia Precio 1")},
     300,
     50,
     1,
     QStringLiteral("Familias"),
     [](const QString&) { return QStringLiteral("En verdad quieres borrar la familia??"); },
     QStringLiteral("No se puede eliminar una familia con productos asignados. Gracias!"),
     [](Connection& cnn, qint64 id) {
         prueba::insertarProducto(cnn, 900, {{QStringLiteral("Familia"), id}});
     },
     QStringLiteral("Tbl_App_Productos")},
    {"Almacenes",
     "AcAlmacenes",
     false,
     [] { return deModulo(FrmAlmacenes); },
     QStringLiteral("Tbl_App_Almacenes"),
     QStringLiteral("Almacen"),
     {QStringLiteral("Almacen")},
     385,
     255,
     8,
     QStringLiteral("Almacenes"),
     [](const QString& nombre) -> QString {
         return QStringLiteral("Estas seguro de querer eliminar el almacen: ") + nombre + u'?';
     },
     QStringLiteral("No puedes eliminar este almacen, ya que tiene productos asignados. Gracias!"),
     [](Connection& cnn, qint64 id) {
         prueba::insertar(cnn, QStringLiteral("Tbl_App_Existencias"),
                          {{QStringLiteral("Producto"), 2},
                           {QStringLiteral("Almacen"), id},
                           {QStringLiteral("Existencia"), 2.5},
                           {QStringLiteral("Sincronizado"), false}});
     },
     QStringLiteral("Tbl_App_Existencias")},
    {"MotivosMermas",
     "AcCatMermas",
     true,
     [] {
         TFrmMotivosMermas* d = FrmMotivosMermas;
         if (!d)
             return Vista{};
         return Vista{d, d->DBGrid1, [d] { QTest::mouseClick(d->BtnAgregar, Qt::LeftButton); },
                      [d] { QTest::mouseClick(d->BtnBorrar, Qt::LeftButton); }};
     },
     QStringLiteral("Tbl_App_MotivosAjustes"),
     QStringLiteral("Motivo"),
     {QStringLiteral("Motivo")},
     0,
     255,
     0,
     {},
     [](const QString&) { return QStringLiteral("Estas seguro de querer borrar el motivo?"); },
     {},
     nullptr,
     {}},
};

class Catalogos : public prueba::CatalogosPrueba {
protected:
    // Shows catalogue `c` and runs `dentro` on it; a module window left open is closed after it.
    void con(const Catalogo& c, const std::function<void(const Vista&)>& dentro) {
        const auto correr = [&] {
            const Vista v = c.vista();
            ASSERT_NE(v.rejilla, nullptr);
            QPointer<QWidget> ventana(v.ventana);
            dentro(v);
            if (!c.modal && ventana) {
                static_cast<TFrmModulo*>(ventana.data())->Cerrar();
                liberarCerradas();
            }
        };
        if (c.modal) {
            mostrarModal(c.accion, [&](QDialog&) { correr(); });
            return;
        }
        ejecutar(c.accion);
        correr();
    }
    // A stored row, numbered `id` where the catalogue keeps a counter; its Id.
    qint64 alta(const Catalogo& c, int id, const QString& nombre) {
        if (c.consecutivo == 0)
            return insertReturningId(p->cnn,
                                     "INSERT INTO " + c.tabla + " (" + c.campo + ") VALUES (:n) RETURNING Id",
                                     {{QStringLiteral("n"), nombre}});
        prueba::insertar(
            p->cnn, c.tabla,
            {{QStringLiteral("Id"), id}, {c.campo, nombre}, {QStringLiteral("Sincronizado"), false}});
        return id;
    }
    void contador(const Catalogo& c, int siguiente) {
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :n WHERE Id = :id"),
            {{QStringLiteral("n"), siguiente}, {QStringLiteral("id"), c.consecutivo}});
    }
    QStringList nombres(const Catalogo& c) { return lista("SELECT " + c.campo + " FROM " + c.tabla); }
    QString nombre(const Catalogo& c, qint64 id) {
        return valor("SELECT " + c.campo + " FROM " + c.tabla + " WHERE Id = :id",
                     {{QStringLiteral("id"), id}})
            .toString();
    }
    int filas(const Catalogo& c) { return valor("SELECT COUNT(*) FROM " + c.tabla).toInt(); }
    static int fila(const QTableView* g, const QString& nombre) {
        for (int f = 0; f < g->model()->rowCount(); ++f)
            if (celda(g, f, 0) == nombre)
                return f;
        ADD_FAILURE() << "sin fila " << nombre.toStdString();
        return 0;
    }
    static bool cerrada(const QPointer<QWidget>& ventana) {
        return ventana.isNull() || !ventana->isVisible();
    }
};

TEST_P(Catalogos, ShowItsColumnsAndEscUndoesACellOrClosesTheGrid) {
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.nombre);
        alta(c, 1, QStringLiteral("Abarrotes"));
        con(c, [&](const Vista& v) {
            TRejillaCatalogo* g = v.rejilla;
            ASSERT_EQ(g->model()->columnCount(), c.titulos.size());
            for (int i = 0; i < c.titulos.size(); ++i)
                EXPECT_EQ(g->model()->headerData(i, Qt::Horizontal).toString(), c.titulos[i]);
            if (c.ancho > 0) {
                EXPECT_EQ(g->columnWidth(0), c.ancho);
            } else {
                EXPECT_EQ(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
            }
            ASSERT_EQ(g->model()->rowCount(), 1);
            EXPECT_EQ(celda(g, 0, 0), QStringLiteral("Abarrotes"));

            // Esc inside a cell only undoes the typing; on the grid it closes the window.
            QPointer<QWidget> ventana(v.ventana);
            escribir(g, 0, 0, QStringLiteral("Otra cosa"), false);
            ASSERT_NE(qobject_cast<QLineEdit*>(g->window()->focusWidget()), nullptr);
            QTest::keyClick(g->window()->focusWidget(), Qt::Key_Escape);
            liberarCerradas();
            ASSERT_FALSE(cerrada(ventana));
            EXPECT_EQ(celda(g, 0, 0), QStringLiteral("Abarrotes"));
            cerrarConEsc(g);
            EXPECT_TRUE(cerrada(ventana));
        });
        EXPECT_EQ(nombres(c), QStringList{QStringLiteral("Abarrotes")});
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Catalogos, ANewRowTakesItsNumberAndAChangeStoresTheSameRow) {
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.nombre);
        if (c.consecutivo)
            contador(c, 40);
        con(c, [&](const Vista& v) {
            TRejillaCatalogo* g = v.rejilla;
            ASSERT_EQ(g->model()->rowCount(), 0);
            v.agregar();
            ASSERT_EQ(g->model()->rowCount(), 1);
            EXPECT_EQ(g->window()->focusWidget(), g);
            // A second "Agregar" on the untouched row adds none.
            v.agregar();
            EXPECT_EQ(g->model()->rowCount(), 1);

            escribir(g, 0, 0, QStringLiteral("Ferretería"));
            EXPECT_FALSE(g->FilaNueva());
            ASSERT_EQ(filas(c), 1);
            const qint64 id = valor("SELECT Id FROM " + c.tabla).toLongLong();
            if (c.consecutivo) {
                EXPECT_EQ(id, 40);
                EXPECT_EQ(consecutivo(c.consecutivo), 41);
            }
            EXPECT_EQ(nombre(c, id), QStringLiteral("Ferretería"));

            // A change stores the same row again; the name takes at most the field's characters.
            escribir(g, 0, 0, QStringLiteral("Ferretería fina"));
            EXPECT_EQ(filas(c), 1);
            EXPECT_EQ(nombre(c, id), QStringLiteral("Ferretería fina"));
            escribir(g, 0, 0, QString(c.longitud + 10, u'x'));
            EXPECT_EQ(nombre(c, id), QString(c.longitud, u'x'));
            if (c.consecutivo) {
                EXPECT_EQ(consecutivo(c.consecutivo), 41);
            }

            // Leaving an edited row for another stores it too.
            v.agregar();
            escribir(g, 1, 0, QStringLiteral("Dulcería"), false);
            EXPECT_EQ(filas(c), 1);
            g->setCurrentIndex(g->model()->index(0, 0));
            EXPECT_EQ(filas(c), 2);
            if (c.consecutivo) {
                EXPECT_EQ(nombre(c, 41), QStringLiteral("Dulcería"));
                EXPECT_EQ(consecutivo(c.consecutivo), 42);
            } else {
                EXPECT_TRUE(nombres(c).contains(QStringLiteral("Dulcería")));
            }
        });
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// The server dropped the session (or the file was closed) while the catalogue was open: the row
// typed next is stored once, with one number taken.
TEST_P(Catalogos, ARowTypedAfterALostSessionIsStoredOnce) {
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.nombre);
        if (c.consecutivo)
            contador(c, 40);
        con(c, [&](const Vista& v) {
            v.agregar();
            prueba::perderSesion(p->cnn);
            escribir(v.rejilla, 0, 0, QStringLiteral("Ferretería"));
            EXPECT_FALSE(v.rejilla->FilaNueva());
            EXPECT_EQ(filas(c), 1);
            if (c.consecutivo) {
                EXPECT_EQ(consecutivo(c.consecutivo), 41);
            }
        });
    }
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
}

TEST_P(Catalogos, ARowThatCannotBeStoredKeepsTheCursorAndItsNumberIsGivenBack) {
    for (const Catalogo& c : kCatalogos) {
        // Rows the engine numbers never clash.
        if (!c.consecutivo)
            continue;
        SCOPED_TRACE(c.nombre);
        // The counter behind the table: the next number is taken already.
        contador(c, 5);
        alta(c, 5, QStringLiteral("Existente"));
        dialogos.shown.clear();
        con(c, [&](const Vista& v) {
            TRejillaCatalogo* g = v.rejilla;
            v.agregar();
            escribir(g, 1, 0, QStringLiteral("Nueva"));
            // Enter swallows the error: no message, the row stays new and edited, no number spent.
            EXPECT_TRUE(dialogos.shown.isEmpty());
            EXPECT_TRUE(g->FilaNueva());
            EXPECT_EQ(celda(g, 1, 0), QStringLiteral("Nueva"));
            EXPECT_EQ(filas(c), 1);
            EXPECT_EQ(consecutivo(c.consecutivo), 5);

            // Leaving it, by mouse or by key, shows the database's error instead, and the cursor
            // stays on the row to correct, with only its cell selected.
            clic(g, 0, 0);
            EXPECT_EQ(dialogos.shown.size(), 1);
            EXPECT_EQ(g->currentIndex().row(), 1);
            EXPECT_EQ(g->selectionModel()->selectedIndexes(), QModelIndexList{g->currentIndex()});
            QTest::keyClick(g, Qt::Key_Up);
            EXPECT_EQ(dialogos.shown.size(), 2);
            EXPECT_EQ(g->currentIndex().row(), 1);
            // A double click on the other row opens no cell there.
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                               g->visualRect(g->model()->index(0, 0)).center());
            for (const QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
                EXPECT_FALSE(e->isVisible());
            EXPECT_EQ(g->currentIndex().row(), 1);
            // Nor does "Agregar" leave it: no row is added.
            v.agregar();
            EXPECT_EQ(dialogos.shown.size(), 3);
            EXPECT_EQ(g->model()->rowCount(), 2);
            EXPECT_EQ(g->currentIndex().row(), 1);
            EXPECT_EQ(filas(c), 1);
            EXPECT_EQ(celda(g, 0, 0), QStringLiteral("Existente"));

            // Once the clash is gone, Enter on the row stores it with the counter's number.
            contador(c, 6);
            g->setCurrentIndex(g->model()->index(1, 0));
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_FALSE(g->FilaNueva());
            EXPECT_EQ(nombre(c, 6), QStringLiteral("Nueva"));
            EXPECT_EQ(consecutivo(c.consecutivo), 7);
        });
    }
}

TEST_P(Catalogos, WhatTheGridShowsIsWhatTheTableHolds) {
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.nombre);
        alta(c, 3, QStringLiteral("Abarrotes"));
        alta(c, 4, QStringLiteral("Limpieza"));
        if (c.consecutivo)
            contador(c, 10);
        dialogos.shown.clear();
        con(c, [&](const Vista& v) {
            TRejillaCatalogo* g = v.rejilla;
            const auto igual = [&] { EXPECT_EQ(columna(g, 0), nombres(c)); };

            // A new row nobody typed in goes when the cursor leaves it, by key or by mouse.
            v.agregar();
            ASSERT_EQ(g->model()->rowCount(), 3);
            QTest::keyClick(g, Qt::Key_Up);
            EXPECT_EQ(g->model()->rowCount(), 2);
            EXPECT_EQ(g->currentIndex().row(), 1);
            igual();
            v.agregar();
            clic(g, 0, 0);
            EXPECT_EQ(g->model()->rowCount(), 2);
            EXPECT_EQ(g->currentIndex().row(), 0);
            igual();

            // A name and Enter stores it; a name typed in another row is stored when the user
            // clicks away, and one left with Tab when the cursor leaves its row.
            v.agregar();
            escribir(g, 2, 0, QStringLiteral("Bebidas"));
            igual();
            const int abarrotes = fila(g, QStringLiteral("Abarrotes"));
            escribir(g, abarrotes, 0, QStringLiteral("Abarrotes finos"), false);
            const int limpieza = fila(g, QStringLiteral("Limpieza"));
            clic(g, limpieza, 0);
            EXPECT_EQ(g->currentIndex().row(), limpieza);
            igual();
            v.agregar();
            escribir(g, 3, 0, QStringLiteral("Patio"), false);
            for (int i = 0; i < c.titulos.size(); ++i) {
                QTest::keyClick(g->window()->focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(filas(c), 4);
            igual();

            // No keeps the row, Yes deletes it from the grid and the table.
            dialogos.queueNo();
            dialogos.queueYes();
            clic(g, fila(g, QStringLiteral("Bebidas")), 0);
            ASSERT_EQ(celda(g, g->currentIndex().row(), 0), QStringLiteral("Bebidas"));
            v.borrar();
            EXPECT_EQ(g->model()->rowCount(), 4);
            igual();
            v.borrar();
            EXPECT_EQ(g->model()->rowCount(), 3);
            igual();
            EXPECT_EQ(dialogos.shown, QStringList(2, c.pregunta(QStringLiteral("Bebidas"))));

            QPointer<QWidget> ventana(v.ventana);
            cerrarConEsc(g);
            EXPECT_TRUE(cerrada(ventana));
        });
        // Shown again, it shows the table.
        con(c, [&](const Vista& v) { EXPECT_EQ(columna(v.rejilla, 0), nombres(c)); });
        EXPECT_EQ(nombres(c), (QStringList{QStringLiteral("Abarrotes finos"), QStringLiteral("Limpieza"),
                                           QStringLiteral("Patio")}));
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Catalogos, DeletionAsksFirstRefusesARowInUseAndQueuesTheChange) {
    const struct {
        const char* caso;
        bool enUso;
        bool si; // the answer to the question, when asked
    } casos[] = {{"free, yes", false, true}, {"free, no", false, false}, {"in use", true, true}};
    for (const Catalogo& c : kCatalogos) {
        for (const auto& k : casos) {
            if (k.enUso && !c.usar)
                continue;
            SCOPED_TRACE(std::string(c.nombre) + ", " + k.caso);
            sql("DELETE FROM " + c.tabla);
            sql(QStringLiteral("DELETE FROM Tbl_Web_Acciones"));
            if (!c.tablaDeUsos.isEmpty())
                sql("DELETE FROM " + c.tablaDeUsos);
            const qint64 id = alta(c, 12, QStringLiteral("Bebidas"));
            alta(c, 13, QStringLiteral("Cremería"));
            if (k.enUso)
                c.usar(p->cnn, id);
            else
                k.si ? dialogos.queueYes() : dialogos.queueNo();
            dialogos.shown.clear();
            con(c, [&](const Vista& v) {
                TRejillaCatalogo* g = v.rejilla;
                g->setCurrentIndex(g->model()->index(fila(g, QStringLiteral("Bebidas")), 0));
                v.borrar();

                const bool borrada = !k.enUso && k.si;
                EXPECT_EQ(dialogos.shown,
                          QStringList{k.enUso ? c.mensajeEnUso : c.pregunta(QStringLiteral("Bebidas"))});
                EXPECT_EQ(filas(c), borrada ? 1 : 2);
                EXPECT_EQ(accionesWeb(), borrada && !c.web.isEmpty()
                                             ? QStringList{c.web + QStringLiteral("/B/N/%1").arg(id)}
                                             : QStringList{});
                EXPECT_EQ(g->model()->rowCount(), borrada ? 1 : 2);
                EXPECT_EQ(columna(g, 0), nombres(c));
            });
            EXPECT_FALSE(dialogos.pendingAnswers());
        }
    }
}

TEST_P(Catalogos, ARowNeverStoredOnlyLeavesTheGrid) {
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.nombre);
        // What refers to no row holds 0, the Id of a row not stored yet: it must not block it.
        if (c.usar)
            c.usar(p->cnn, 0);
        const qint64 antes = c.consecutivo ? consecutivo(c.consecutivo) : 0;
        dialogos.shown.clear();
        con(c, [&](const Vista& v) {
            TRejillaCatalogo* g = v.rejilla;
            v.agregar();
            escribir(g, 0, 0, QStringLiteral("Borrador"), false);
            // The cell takes the name as the focus leaves it; the row is not stored.
            g->setFocus();
            dialogos.queueYes();
            v.borrar();
            EXPECT_EQ(dialogos.shown, QStringList{c.pregunta(QStringLiteral("Borrador"))});
            EXPECT_EQ(g->model()->rowCount(), 0);
            // An empty grid deletes nothing and asks nothing.
            v.borrar();
            EXPECT_EQ(dialogos.shown.size(), 1);
        });
        EXPECT_EQ(filas(c), 0);
        EXPECT_TRUE(accionesWeb().isEmpty());
        if (c.consecutivo) {
            EXPECT_EQ(consecutivo(c.consecutivo), antes);
        }
    }
}

QUVO_MOTORES(Catalogos);

} // namespace
