#include "support/Principal.h"

#include "shell/FrmMenu.h"
#include "support/CarpetaSalida.h"
#include "support/RutaDeCompilacion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace prueba {

Escritorio::Escritorio() {
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "abrir");
}

Escritorio::~Escritorio() {
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
}

const QList<TDeclaracionAccion>& AccionesDePrueba() {
    static const QList<TDeclaracionAccion> sustitutas = {
        {.nombre = QStringLiteral("AcVentas"),
         .caption = QStringLiteral("Pantalla de Ventas"),
         .categoria = QStringLiteral("Ventas"),
         .imagen = 0,
         .panel = QStringLiteral("CPVentas"),
         .lugar = 1,
         .funcion = 1,
         .modulos = {ModPantallaDeVentas},
         .atajos = {QStringLiteral("Ctrl+F1")}},
        {.nombre = QStringLiteral("AcCorteCaja"),
         .caption = QStringLiteral("Corte de Caja"),
         .categoria = QStringLiteral("Ventas"),
         .imagen = 4,
         .panel = QStringLiteral("CPVentas"),
         .lugar = 5,
         .funcion = 5,
         .modulos = {ModCorteDeCaja}},
        {.nombre = QStringLiteral("AcRetiroEfectivo"),
         .caption = QStringLiteral("Retiro de Efectivo"),
         .categoria = QStringLiteral("Ventas"),
         .imagen = 10,
         .modulos = {ModRetiroDeEfectivo}},
        {.nombre = QStringLiteral("AcReimpresionVentas"),
         .caption = QStringLiteral("Reimpresión"),
         .categoria = QStringLiteral("Ventas"),
         .imagen = 11,
         .modulos = {ModReimpresion}},
        {.nombre = QStringLiteral("AcCancelacionventas"),
         .caption = QStringLiteral("Cancelaciones"),
         .categoria = QStringLiteral("Ventas"),
         .imagen = 12,
         .modulos = {ModCancelaciones}},
        {.nombre = QStringLiteral("AcFacturacion"),
         .caption = QStringLiteral("Facturación"),
         .categoria = QStringLiteral("Facturacion"),
         .imagen = 15,
         .panel = QStringLiteral("CPVentas"),
         .lugar = 7,
         .funcion = 7,
         .modulos = {ModFacturacion},
         .atajos = {QStringLiteral("Ctrl+F2")}},
        {.nombre = QStringLiteral("AcCompras"),
         .caption = QStringLiteral("Compras"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 16,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 2,
         .funcion = 14,
         .modulos = {ModCompras}},
        {.nombre = QStringLiteral("AcProveedores"),
         .caption = QStringLiteral("Catálogo de Proveedores"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 19,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 8,
         .funcion = 19,
         .modulos = {ModCatalogoDeProveedores}},
        {.nombre = QStringLiteral("AcProductos"),
         .caption = QStringLiteral("Catálogo de Productos"),
         .categoria = QStringLiteral("Inventarios"),
         .imagen = 22,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 1,
         .funcion = 13,
         .modulos = {ModCatalogoDeProductos}},
        {.nombre = QStringLiteral("AcEgresos"),
         .caption = QStringLiteral("Egresos y Otros Ingresos"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 31,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 1,
         .funcion = 20,
         .modulos = {ModFinanzas, ModEgresosYOtrosIngresos}},
        {.nombre = QStringLiteral("AcConfigGeneral"),
         .caption = QStringLiteral("Configuración General"),
         .categoria = QStringLiteral("Configuraciones"),
         .imagen = 102,
         .panel = QStringLiteral("CPConfiguraciones"),
         .lugar = 1,
         .funcion = 70,
         .modulos = {ModConfiguracionGeneral}},
        {.nombre = QStringLiteral("AcMultiempresa"),
         .caption = QStringLiteral("Configuración Multiempresa"),
         .categoria = QStringLiteral("Configuraciones"),
         .imagen = 106,
         .panel = QStringLiteral("CPConfiguraciones"),
         .lugar = 5,
         .funcion = 74,
         .modulos = {ModConfiguracionMultiempresa},
         .soloPrincipal = true},
    };
    return sustitutas;
}

void DeclararAccionesDePrueba(TFrmPrincipal& p, const QStringList& nombres) {
    const QList<TDeclaracionAccion>& sustitutas = AccionesDePrueba();
    int declaradas = 0;
    for (const TDeclaracionAccion& d : sustitutas)
        if (nombres.isEmpty() || nombres.contains(d.nombre)) {
            ASSERT_NE(p.Declarar(d), nullptr) << d.nombre.toStdString();
            ++declaradas;
        }
    ASSERT_EQ(declaradas, nombres.isEmpty() ? sustitutas.size() : nombres.size()) << "no such stand-in";
}

void RevisarAcciones(const TFrmPrincipal& p, const QList<TDeclaracionAccion>& declaraciones) {
    ASSERT_FALSE(declaraciones.isEmpty());
    QSet<QString> nombres;
    QSet<int> imagenes;
    for (const TDeclaracionAccion& d : declaraciones) {
        SCOPED_TRACE(d.nombre.toStdString());
        EXPECT_FALSE(nombres.contains(d.nombre)) << "declared twice";
        nombres.insert(d.nombre);
        QAction* a = p.Accion(d.nombre);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(p.findChildren<QAction*>(d.nombre), QList<QAction*>{a});
        EXPECT_EQ(a->text(), d.caption);
        EXPECT_FALSE(d.caption.isEmpty());
        EXPECT_FALSE(d.categoria.isEmpty());
        EXPECT_EQ(a->property("Categoria").toString(), d.categoria);
        // A picture of its own in the list.
        EXPECT_GE(d.imagen, 0);
        EXPECT_FALSE(imagenes.contains(d.imagen)) << "picture " << d.imagen << " shared";
        imagenes.insert(d.imagen);
        EXPECT_EQ(a->property("ImageIndex").toInt(), d.imagen);
        EXPECT_FALSE(a->icon().isNull());
    }
}

void RevisarMenu(TFrmPrincipal& p) {
    TFrmMenu* m = p.FrmMenu();
    QSet<QString> paneles;
    for (TPanelCategoria* c : m->Paneles)
        paneles.insert(c->objectName());
    QSet<std::pair<QString, int>> lugares;
    for (const TDeclaracionAccion& d : p.Declaraciones()) {
        SCOPED_TRACE(d.nombre.toStdString());
        const QList<TBotonMenu*> botones = m->findChildren<TBotonMenu*>(QStringLiteral("Btn") + d.nombre);
        if (d.panel.isEmpty()) {
            EXPECT_TRUE(botones.isEmpty());
        } else {
            // One button, in the panel it names, at a place no other action takes.
            EXPECT_TRUE(paneles.contains(d.panel)) << d.panel.toStdString();
            ASSERT_EQ(botones.size(), 1);
            EXPECT_EQ(botones[0]->parentWidget()->parentWidget()->objectName(), d.panel);
            EXPECT_FALSE(lugares.contains({d.panel, d.lugar}));
            lugares.insert({d.panel, d.lugar});
        }
        // What the menu shows or the search runs is either on from the start or has its rights:
        // without either, no user could ever run it.
        if (!d.panel.isEmpty() || d.funcion > 0) {
            EXPECT_TRUE(d.alInicio || !d.modulos.isEmpty());
        }
    }
    // Each panel lists its buttons by their declared places.
    for (TPanelCategoria* c : m->Paneles) {
        int anterior = 0;
        for (TBotonMenu* b : c->Botones) {
            const TDeclaracionAccion* d = p.Declaracion(b->objectName().mid(3));
            ASSERT_NE(d, nullptr);
            EXPECT_GT(d->lugar, anterior) << d->nombre.toStdString();
            anterior = d->lugar;
        }
    }
}

void PrincipalPrueba::SetUp() {
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    // Wired before the rights are applied, as at start-up.
    if (registrar_)
        registrar_(*p);
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    p->AplicarPermisos();
}

void PrincipalPrueba::TearDown() {
    p.reset();
    inst.reset();
}

void PrincipalPrueba::mostrarActiva() {
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
}

void PrincipalPrueba::mostrarSinMenu() {
    mostrarActiva();
    if (HasFatalFailure())
        return;
    p->FrmMenu()->CerrarMenu();
    p->FrmMenu()->TerminarFundido();
}

void PrincipalPrueba::entrarComo(int id, const QList<TModulo>& modulos) {
    exec(p->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                        "VALUES (:id, 'Prueba', :usuario, 'x', TRUE)"),
         {{QStringLiteral("id"), id}, {QStringLiteral("usuario"), QStringLiteral("u%1").arg(id)}});
    for (TModulo m : modulos)
        exec(p->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (:u, :m, 0)"),
             {{QStringLiteral("u"), id}, {QStringLiteral("m"), int(m)}});
    p->EstablecerUsuario(id, QStringLiteral("Prueba"));
    p->AplicarPermisos();
}

void PrincipalPrueba::ejecutar(const char* accion) {
    QAction* a = p->Accion(QString::fromLatin1(accion));
    ASSERT_NE(a, nullptr) << accion;
    ASSERT_TRUE(a->isEnabled()) << accion;
    a->trigger();
}

QTabBar* PrincipalPrueba::tabs() const {
    return p->mdiChildrenTabs;
}

QVariant PrincipalPrueba::valor(const QString& texto, const Params& params) {
    return scalar(p->cnn, texto, params);
}

void PrincipalPrueba::sql(const QString& texto, const Params& params) {
    exec(p->cnn, texto, params);
}

QStringList PrincipalPrueba::lista(const QString& texto) {
    QStringList l;
    QSqlQuery q = exec(p->cnn, texto);
    while (q.next())
        l << q.value(0).toString();
    l.sort();
    return l;
}

QStringList PrincipalPrueba::accionesWeb() {
    QStringList filas;
    QSqlQuery q = exec(
        p->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones ORDER BY Id"));
    while (q.next())
        filas << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    return filas;
}

qint64 PrincipalPrueba::consecutivo(int id) {
    return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                 {{QStringLiteral("id"), id}})
        .toLongLong();
}

QString PrincipalPrueba::celda(const QTableView* g, int fila, int col) {
    return g->model()->index(fila, col).data().toString();
}

QString PrincipalPrueba::celda(const QTableView* g, int fila, const QString& columna) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ') == columna)
            return celda(g, fila, c);
    ADD_FAILURE() << "sin columna " << columna.toStdString();
    return {};
}

QString PrincipalPrueba::rechazoCifra(const char* caja, const char* motivo) {
    return QStringLiteral("La cantidad de \"%1\" %2, gracias!")
        .arg(QString::fromUtf8(caja), QString::fromUtf8(motivo));
}

void PrincipalPrueba::teclear(QLineEdit* caja, const QString& texto) {
    ASSERT_TRUE(caja->isEnabled()) << caja->objectName().toStdString();
    if (!caja->window()->isActiveWindow()) {
        caja->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caja->window()));
    }
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus()) << caja->objectName().toStdString();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    teclas(caja, texto);
}

void PrincipalPrueba::teclas(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        // The key table of QTest knows ASCII only; other letters arrive as their text.
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void PrincipalPrueba::tecla(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

void PrincipalPrueba::liberarCerradas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PrincipalPrueba::carpetaSalida() {
    return carpetaSalidaDePrueba(rutaDeCompilacion(QUVO_TEST_OUTPUT_SUPPORT));
}

} // namespace prueba
