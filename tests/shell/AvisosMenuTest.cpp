#include "platform/crypto/PasswordHash.h"
#include "shell/Avisos.h"
#include "shell/Contexto.h"
#include "shell/FraMensaje.h"
#include "shell/FrmCambiaUsuario.h"
#include "shell/FrmInicio.h"
#include "shell/FrmMenu.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <semaphore>
#include <thread>

using namespace platform::db;

namespace {

qint64 agregarAviso(Connection& com, int usuario, int tipo, const QString& titulo,
                    const QString& status = kAvisoSinLeer, const QString& tag1 = {}) {
    return insertReturningId(
        com,
        QStringLiteral(
            "INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, Status, Usuario, "
            "IdNube, Tag1) VALUES (:tipo, :titulo, 'Prueba', :fecha, 'Resumen', :mensaje, :status, :usuario, "
            "0, :tag1) RETURNING Id"),
        {{QStringLiteral("tipo"), tipo},
         {QStringLiteral("titulo"), titulo},
         {QStringLiteral("fecha"), QDateTime(QDate(2026, 3, 5), QTime(16, 30))},
         {QStringLiteral("mensaje"), QStringLiteral("<p>%1</p>").arg(titulo)},
         {QStringLiteral("status"), status},
         {QStringLiteral("usuario"), usuario},
         {QStringLiteral("tag1"), tag1}});
}

// ---- Notices of announced transfers and purchases.

class CrearAvisos : public prueba::PruebaBase {};

TEST_P(CrearAvisos, TwoWorkstationsNoticeEachAnnouncementOncePerRecipientWithNamesEscaped) {
    for (const auto& [aviso, usuario] : {std::pair{3, 1}, {3, 5}, {4, 1}})
        sql(QStringLiteral("INSERT INTO Tbl_App_ConfAvisosUsuarios (Aviso, Usuario) VALUES (:a, :u)"),
            {{QStringLiteral("a"), aviso}, {QStringLiteral("u"), usuario}});
    prueba::insertarProducto(ctx->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Caja <b>grande</b>")}});
    exec(ctx->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, SucOrigen, SucDestino, AlmOrigen, AlmDestino, "
                        "Aviso, Aceptado, Tipo) VALUES (11, 'Sur & <Co>', 'Norte', '0', '0', FALSE, "
                        "FALSE, 'E'), (12, 'Sur', 'Oeste <x>', '0', '0', FALSE, FALSE, 'S')"));
    exec(ctx->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES "
                        "(11, 7, 2.5), (12, 7, 1)"));
    exec(ctx->CnnCom,
         QStringLiteral(
             "INSERT INTO Tbl_App_Compras (Id, SucDestino, AlmDestino, Aviso, Aceptado) VALUES (21, "
             "'Norte', '0', FALSE, FALSE)"));
    exec(ctx->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) VALUES (21, 7, 4)"));

    // Both workstations open their menu at once.
    std::latch listos(2);
    std::atomic<int> fallos = 0;
    auto estacion = [&] {
        std::unique_ptr<TContexto> c = instalacion->abrir();
        listos.arrive_and_wait();
        try {
            CrearAvisosTraspasos(*c);
        } catch (const DbError&) {
            ++fallos;
        }
    };
    std::thread a(estacion), b(estacion);
    a.join();
    b.join();
    EXPECT_EQ(fallos, 0);
    // And once more, later.
    CrearAvisosTraspasos(*ctx);

    QStringList avisos;
    for (const QSqlRecord& r :
         rows(ctx->CnnCom,
              QStringLiteral("SELECT Usuario, Tipo, Tag1, Tag2, Titulo, Remitente, Resumen, Status FROM "
                             "Tbl_App_Avisos ORDER BY Tipo, Tag1, Usuario")))
        avisos << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                      .arg(r.value(0).toInt())
                      .arg(r.value(1).toInt())
                      .arg(text(r.value(2)), text(r.value(3)), text(r.value(4)), text(r.value(5)),
                           text(r.value(6)), text(r.value(7)));
    const QString envia =
        QStringLiteral("Traspaso No. 11 por autorizar...|Sur & <Co>|La sucursal: Sur & <Co> esta "
                       "ENVIANDO un traspaso de los productos...|Sin Leer");
    const QString solicita =
        QStringLiteral("Traspaso No. 12 por autorizar...|Oeste <x>|La sucursal: Oeste <x> "
                       "esta SOLICITANDO un traspaso de los productos...|Sin Leer");
    EXPECT_EQ(avisos,
              (QStringList{
                  QStringLiteral("1|3|11|E|") + envia,
                  QStringLiteral("5|3|11|E|") + envia,
                  QStringLiteral("1|3|12|S|") + solicita,
                  QStringLiteral("5|3|12|S|") + solicita,
                  QStringLiteral("1|4|21||Compra No. 21 por autorizar...|Nube QUVO|Se esta ENVIANDO una "
                                 "compra con los productos...|Sin Leer"),
              }));
    const QString pagina = text(scalar(
        ctx->CnnCom, QStringLiteral("SELECT Mensaje FROM Tbl_App_Avisos WHERE Tag1 = '11' AND Tipo = 3 "
                                    "AND Usuario = 1")));
    EXPECT_TRUE(pagina.contains(
        QStringLiteral("<p>La sucursal Sur &amp; &lt;Co&gt; esta ENVIANDO un traspaso con ID: "
                       "11 con los siguientes productos:</p>")))
        << pagina.toStdString();
    EXPECT_TRUE(
        pagina.contains(QStringLiteral("<strong>Nombre:&nbsp;</strong> Caja &lt;b&gt;grande&lt;/b&gt; "
                                       "<strong>Código Interno:&nbsp;</strong> 7 "
                                       "<strong>Cantidad:&nbsp;</strong> 2.5<br>")))
        << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("<b>grande")));
    // The header pictures travel inside the program: the viewer finds them on any installation.
    EXPECT_TRUE(pagina.contains(ImagenDeAviso(QStringLiteral("HeaderTraspasos.png"))));
    QTextBrowser visor;
    for (const char* imagen : {"HeaderTraspasos.png", "HeaderCompras.png", "HeaderAvisosInventarios.png"}) {
        const QVariant datos = visor.loadResource(QTextDocument::ImageResource,
                                                  QUrl(ImagenDeAviso(QString::fromLatin1(imagen))));
        EXPECT_FALSE(QImage::fromData(datos.toByteArray()).isNull()) << imagen;
    }
    EXPECT_EQ(scalar(ctx->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aviso = TRUE"))
                  .toInt(),
              2);
    EXPECT_EQ(scalar(ctx->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Compras WHERE Aviso = TRUE"))
                  .toInt(),
              1);
}

QUVO_MOTORES(CrearAvisos);

// ---- The notice panel of the menu.

class PanelAvisos : public prueba::PrincipalPrueba {
protected:
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        p->resize(1280, 800);
    }
    void crearMenu() {
        p->show();
        m = p->FrmMenu();
        m->AbrirMenu();
        m->TerminarFundido();
    }
    QString status(qint64 id) {
        return text(scalar(p->CnnCom, QStringLiteral("SELECT Status FROM Tbl_App_Avisos WHERE Id = :id"),
                           {{QStringLiteral("id"), id}}));
    }
    TFraMensaje* fila(qint64 id) { return m->findChild<TFraMensaje*>(QStringLiteral("Mensaje%1").arg(id)); }
    // Titles of the rows the user sees, top to bottom.
    QStringList visibles() {
        QList<TFraMensaje*> filas;
        for (TFraMensaje* f : m->Mensajes)
            if (f->isVisibleTo(m->ScrollAvisos))
                filas << f;
        std::sort(filas.begin(), filas.end(), [](TFraMensaje* a, TFraMensaje* b) { return a->y() < b->y(); });
        QStringList t;
        for (TFraMensaje* f : filas)
            t << f->LblTitulo->text();
        return t;
    }
    void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Waits until every count started has ended and the badge shows its result.
    void esperarCuentas() {
        QSignalSpy terminadas(m, &TFrmMenu::BusquedaTerminada);
        while (m->BusquedaEnProceso())
            ASSERT_TRUE(terminadas.wait(60000));
        // What the last one posted.
        QCoreApplication::processEvents();
    }
    TFrmMenu* m = nullptr;
};

TEST_P(PanelAvisos, TheWelcomeComesFirstAndShownAndMoreNoticesArePagedInFifties) {
    // It comes with the database, before any other.
    const qint64 bienvenida = agregarAviso(p->CnnCom, 1, QVAvisoBienvenida, QStringLiteral("Bienvenido"));
    for (int i = 1; i <= 55; ++i)
        agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Aviso %1").arg(i), kAvisoLeido);
    agregarAviso(p->CnnCom, 2, QVAvisoQUVO, QStringLiteral("De otro usuario"));
    crearMenu();
    ASSERT_EQ(m->ContadorMensajes, 51);
    EXPECT_EQ(visibles().value(0), QStringLiteral("Bienvenido"));
    EXPECT_EQ(visibles().value(1), QStringLiteral("Aviso 55"));
    EXPECT_EQ(visibles().value(50), QStringLiteral("Aviso 6"));
    EXPECT_EQ(m->MensajeSeleccionado, 0);
    EXPECT_EQ(fila(bienvenida)->ColorActual(), TFraMensaje::Color::Seleccionado);
    EXPECT_EQ(m->Navegador->toPlainText(), QStringLiteral("Bienvenido"));
    EXPECT_EQ(fila(bienvenida)->LblFecha->text(), QStringLiteral("05/mar/2026 04:30 pm"));
    EXPECT_EQ(status(bienvenida), kAvisoLeido);
    EXPECT_FALSE(fila(bienvenida)->SinLeer());

    ASSERT_TRUE(m->BtnMasMensajes->isVisibleTo(m));
    clic(m->BtnMasMensajes);
    EXPECT_EQ(m->ContadorMensajes, 56);
    EXPECT_EQ(visibles().mid(50),
              (QStringList{QStringLiteral("Aviso 6"), QStringLiteral("Aviso 5"), QStringLiteral("Aviso 4"),
                           QStringLiteral("Aviso 3"), QStringLiteral("Aviso 2"), QStringLiteral("Aviso 1")}));
    EXPECT_EQ(visibles().count(QStringLiteral("Bienvenido")), 1);
    // Nothing older: the button goes until the tab changes.
    clic(m->BtnMasMensajes);
    EXPECT_EQ(m->ContadorMensajes, 56);
    EXPECT_FALSE(m->BtnMasMensajes->isVisibleTo(m));
    m->TabsAvisos->setCurrentIndex(1);
    m->TabsAvisos->setCurrentIndex(0);
    EXPECT_TRUE(m->BtnMasMensajes->isVisibleTo(m));

    // A notice that arrives later goes on top at the next opening; the welcome is not repeated.
    agregarAviso(p->CnnCom, 1, QVAvisoInventario, QStringLiteral("Nuevo"));
    m->CerrarMenu();
    m->TerminarFundido();
    m->AbrirMenu();
    EXPECT_EQ(visibles().value(0), QStringLiteral("Nuevo"));
    EXPECT_EQ(m->ContadorMensajes, 57);
    EXPECT_EQ(visibles().count(QStringLiteral("Bienvenido")), 1);
}

TEST_P(PanelAvisos, AUserWithoutNoticesSeesAnEmptyList) {
    crearMenu();
    EXPECT_EQ(m->ContadorMensajes, 0);
    EXPECT_FALSE(m->BtnMasMensajes->isVisibleTo(m));
    EXPECT_TRUE(m->Navegador->toPlainText().isEmpty());
    clic(m->BtnNoLeido); // nothing selected: nothing happens
    EXPECT_EQ(m->MensajeSeleccionado, -1);
}

TEST_P(PanelAvisos, TabsFilterByKindAndARowClickedIsReadUntilMarkedUnread) {
    const qint64 quvo = agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Del fabricante"));
    const qint64 inv = agregarAviso(p->CnnCom, 1, QVAvisoInventario, QStringLiteral("Existencia baja"),
                                    kAvisoSinLeer, QStringLiteral("3,4"));
    agregarAviso(p->CnnCom, 1, QVAvisoTraspaso, QStringLiteral("Traspaso"), kAvisoSinLeer,
                 QStringLiteral("1"));
    agregarAviso(p->CnnCom, 1, QVAvisoCompra, QStringLiteral("Compra"), kAvisoSinLeer, QStringLiteral("1"));
    crearMenu();
    const QStringList todos = {QStringLiteral("Compra"), QStringLiteral("Traspaso"),
                               QStringLiteral("Existencia baja"), QStringLiteral("Del fabricante")};
    EXPECT_EQ(visibles(), todos);
    const struct {
        int pestana;
        QStringList filas;
    } casos[] = {{1, {QStringLiteral("Existencia baja")}},
                 {2, {QStringLiteral("Traspaso")}},
                 {3, {QStringLiteral("Compra")}},
                 {4, {QStringLiteral("Del fabricante")}},
                 {0, todos}};
    for (const auto& c : casos) {
        m->TabsAvisos->setCurrentIndex(c.pestana);
        EXPECT_EQ(visibles(), c.filas) << m->TabsAvisos->tabText(c.pestana).toStdString();
    }

    // The newest was shown at once; the user clicks the stock notice.
    EXPECT_TRUE(fila(quvo)->SinLeer());
    EXPECT_TRUE(fila(inv)->SinLeer());
    clic(fila(inv));
    EXPECT_EQ(fila(inv)->ColorActual(), TFraMensaje::Color::Seleccionado);
    EXPECT_EQ(m->Mensajes.at(0)->ColorActual(), TFraMensaje::Color::Fondo);
    EXPECT_EQ(status(inv), kAvisoLeido);
    EXPECT_FALSE(fila(inv)->SinLeer());
    EXPECT_TRUE(m->PnlInventarios->isVisibleTo(m));
    EXPECT_FALSE(m->PnlTraspasos->isVisibleTo(m));
    QString productos;
    p->AccionesAvisos.VerProductos = [&](TFrmPrincipal&, const QString& ids) { productos = ids; };
    clic(m->BtnVerProductos);
    EXPECT_EQ(productos, QStringLiteral("3,4"));

    clic(m->BtnNoLeido);
    EXPECT_EQ(status(inv), kAvisoSinLeer);
    EXPECT_TRUE(fila(inv)->SinLeer());
    EXPECT_FALSE(scalar(p->CnnCom,
                        QStringLiteral("SELECT StatusSincronizado FROM Tbl_App_Avisos WHERE Id = :id"),
                        {{QStringLiteral("id"), inv}})
                     .toBool());
}

TEST_P(PanelAvisos, AuthorisingFromTheViewerAsksOnceAndTellsAnAnnouncementAlreadyProcessed) {
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, SucOrigen, SucDestino, Aviso, Aceptado, Tipo) "
                        "VALUES (41, 'Sur', 'Norte', TRUE, FALSE, 'E')"));
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Compras (Id, SucDestino, Aviso, Aceptado) VALUES (42, 'Norte', "
                        "TRUE, TRUE)"));
    const qint64 traspaso = agregarAviso(p->CnnCom, 1, QVAvisoTraspaso, QStringLiteral("Traspaso"),
                                         kAvisoSinLeer, QStringLiteral("41"));
    const qint64 compra = agregarAviso(p->CnnCom, 1, QVAvisoCompra, QStringLiteral("Compra"), kAvisoSinLeer,
                                       QStringLiteral("42"));
    QList<int> pedidos;
    int respuestas = 0;
    p->AccionesAvisos.AutorizarTraspaso = [&](TContexto& c, int id) {
        pedidos << id;
        exec(c.CnnCom, QStringLiteral("UPDATE Tbl_App_Traspasos SET Aceptado = TRUE WHERE Id = :id"),
             {{QStringLiteral("id"), id}});
        return respuestas++ == 0 ? TAutorizacion::Autorizado : TAutorizacion::YaProcesado;
    };
    crearMenu();

    // An announcement already accepted shows it, with no button.
    clic(fila(compra));
    EXPECT_TRUE(m->PnlCompras->isVisibleTo(m));
    EXPECT_TRUE(m->AutorizadoCompra->isVisibleTo(m));
    EXPECT_FALSE(m->BtnAutorizarCompra->isVisibleTo(m));

    clic(fila(traspaso));
    EXPECT_FALSE(m->PnlCompras->isVisibleTo(m));
    ASSERT_TRUE(m->BtnAutorizarTraspaso->isVisibleTo(m));
    EXPECT_FALSE(m->AutorizadoTraspaso->isVisibleTo(m));
    clic(m->BtnAutorizarTraspaso);
    EXPECT_EQ(pedidos, QList<int>{41});
    EXPECT_FALSE(m->BtnAutorizarTraspaso->isVisibleTo(m));
    EXPECT_TRUE(m->AutorizadoTraspaso->isVisibleTo(m));
    EXPECT_TRUE(dialogos.messages().isEmpty());

    // Another copy of the notice, shown before the first was answered, gets the message.
    m->BtnAutorizarTraspaso->show();
    clic(m->BtnAutorizarTraspaso);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("El traspaso ya ha sido procesado, gracias!")});
    // Shown again, it reads as authorised.
    clic(fila(compra));
    clic(fila(traspaso));
    EXPECT_TRUE(m->AutorizadoTraspaso->isVisibleTo(m));
    EXPECT_FALSE(m->BtnAutorizarTraspaso->isVisibleTo(m));
}

TEST_P(PanelAvisos, LinksOfANoticeOpenInTheDesktopBrowser) {
    prueba::Escritorio escritorio;
    agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Con liga"));
    crearMenu();
    // Only web and mail links leave the program: a notice's file or program link is ignored.
    for (const char* liga :
         {"https://example.com/promo", "file:///etc/passwd", "http://example.com/a", "javascript:alert(1)",
          "mailto:ventas@example.com", "smb://servidor/x", "/etc/passwd"})
        Q_EMIT m->Navegador->anchorClicked(QUrl(QString::fromLatin1(liga)));
    EXPECT_EQ(escritorio.abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/promo")),
                                                QUrl(QStringLiteral("http://example.com/a")),
                                                QUrl(QStringLiteral("mailto:ventas@example.com"))}));
    EXPECT_EQ(m->Navegador->toPlainText(), QStringLiteral("Con liga"));
}

TEST_P(PanelAvisos, AChangeOfCashierListsTheNewCashiersNotices) {
    exec(p->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) VALUES (2, 'Cajero Uno', "
             "'cajero', :pw, TRUE)"),
         {{QStringLiteral("pw"), platform::hashPassword(QStringLiteral("Caja#1"), 1000)}});
    agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Del administrador"));
    agregarAviso(p->CnnCom, 2, QVAvisoBienvenida, QStringLiteral("Bienvenido cajero"));
    agregarAviso(p->CnnCom, 2, QVAvisoInventario, QStringLiteral("Para el cajero"));
    crearMenu();
    ASSERT_EQ(visibles(), QStringList{QStringLiteral("Del administrador")});

    TFrmCambiaUsuario* cambio = p->FrmCambiaUsuario();
    cambio->show();
    cambio->LstUsuario->hidePopup();
    cambio->LstUsuario->setCurrentIndex(cambio->LstUsuario->findText(QStringLiteral("cajero")));
    cambio->Edit1->setFocus();
    QTest::keyClicks(cambio->Edit1, QStringLiteral("Caja#1"));
    QTest::keyClick(cambio->Edit1, Qt::Key_Return);
    ASSERT_EQ(p->ConfUsuario, 2);
    EXPECT_EQ(visibles(),
              (QStringList{QStringLiteral("Bienvenido cajero"), QStringLiteral("Para el cajero")}));
    EXPECT_EQ(m->MensajeSeleccionado, 0);
    EXPECT_EQ(m->Navegador->toPlainText(), QStringLiteral("Bienvenido cajero"));
}

// ---- The badge of unread notices.

TEST_P(PanelAvisos, TheBadgeShowsTheUnreadCountUpToTen) {
    crearMenu();
    TFrmInicio* inicio = m->frmInicio;
    esperarCuentas();
    const struct {
        int sinLeer;
        int imagen; // 0: hidden
    } casos[] = {{0, 0}, {9, 9}, {10, 10}, {11, 10}, {250, 10}, {0, 0}};
    int puestos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sinLeer);
        if (c.sinLeer < puestos) {
            exec(p->CnnCom, QStringLiteral("DELETE FROM Tbl_App_Avisos"));
            puestos = 0;
        }
        for (; puestos < c.sinLeer; ++puestos)
            agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("A"));
        m->CerrarMenu();
        esperarCuentas();
        EXPECT_EQ(inicio->ImgAvisos->isVisibleTo(p.get()), c.imagen != 0);
        if (c.imagen) {
            EXPECT_EQ(inicio->ImgAvisos->pixmap().cacheKey(), inicio->ImgAvisosN[c.imagen - 1].cacheKey());
        }
    }
    // Another user's notices are not counted.
    agregarAviso(p->CnnCom, 2, QVAvisoQUVO, QStringLiteral("B"));
    m->AbrirMenu();
    esperarCuentas();
    EXPECT_FALSE(inicio->ImgAvisos->isVisibleTo(p.get()));
}

TEST_P(PanelAvisos, ReadingANoticeLowersTheBadgeAndClickingItTogglesTheMenu) {
    agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Uno"));
    agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Dos"));
    const qint64 tres = agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("Tres"));
    crearMenu(); // shows the newest, "Tres"
    esperarCuentas();
    TFrmInicio* inicio = m->frmInicio;
    EXPECT_EQ(inicio->ImgAvisos->pixmap().cacheKey(), inicio->ImgAvisosN[1].cacheKey());
    clic(fila(tres - 1));
    m->CerrarMenu();
    esperarCuentas();
    EXPECT_EQ(inicio->ImgAvisos->pixmap().cacheKey(), inicio->ImgAvisosN[0].cacheKey());
    m->TerminarFundido();

    // The badge answers as the start area does.
    QTest::mouseClick(inicio->ImgAvisos, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m->Abierto);
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(inicio->ImgAvisos, &entra);
    EXPECT_TRUE(p->EnInicio);
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(inicio->ImgAvisos, &sale);
    EXPECT_FALSE(p->EnInicio);
    QTest::mouseClick(inicio->ImgAvisos, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(m->Abierto);
}

TEST_P(PanelAvisos, AnUnreachableComDatabaseLeavesTheBadgeAsItWasWithoutAMessage) {
    for (int i = 0; i < 4; ++i)
        agregarAviso(p->CnnCom, 1, QVAvisoQUVO, QStringLiteral("A"));
    crearMenu();
    esperarCuentas();
    TFrmInicio* inicio = m->frmInicio;
    ASSERT_EQ(inicio->ImgAvisos->pixmap().cacheKey(), inicio->ImgAvisosN[2].cacheKey());

    p->CnnCom.close();
    inst->borrarBase(QStringLiteral("QUVO_Com_Tendalo"));
    m->CerrarMenu();
    m->TerminarFundido();
    m->AbrirMenu();
    esperarCuentas();
    EXPECT_TRUE(inicio->ImgAvisos->isVisibleTo(p.get()));
    EXPECT_EQ(inicio->ImgAvisos->pixmap().cacheKey(), inicio->ImgAvisosN[2].cacheKey());
    EXPECT_TRUE(dialogos.shown.isEmpty());
    p->close();
    EXPECT_FALSE(p->isVisible());
}

TEST_P(PanelAvisos, ClosingTheProgramWaitsForARunningCount) {
    crearMenu();
    esperarCuentas();
    std::counting_semaphore<4> soltar(0);
    std::atomic<int> terminadas = 0;
    m->ContarAvisos = [&](const Target&, int) {
        soltar.acquire();
        ++terminadas;
        return 3;
    };
    m->BuscaAvisosNuevos();
    m->BuscaAvisosNuevos();
    EXPECT_TRUE(m->BusquedaEnProceso());
    // The counts are let go once the closing is under way.
    QTimer::singleShot(0, [&] { soltar.release(2); });
    p->close();
    EXPECT_EQ(terminadas, 2);
    EXPECT_FALSE(m->BusquedaEnProceso());
    EXPECT_FALSE(p->isVisible());
    if (terminadas < 2) // the closing did not wait: let the counts end before the window goes
        soltar.release(2);
}

QUVO_MOTORES(PanelAvisos);

} // namespace
