#include "shell/FrmLogin.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/Arranque.h"
#include "shell/Enfoque.h"
#include "shell/FrmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlField>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace platform::db;

const QStringList kColumnasCopiaProductos = {QStringLiteral("Id"),
                                             QStringLiteral("Nombre"),
                                             QStringLiteral("Descripcion"),
                                             QStringLiteral("Costo"),
                                             QStringLiteral("Precio1"),
                                             QStringLiteral("Precio2"),
                                             QStringLiteral("Precio3"),
                                             QStringLiteral("Precio4"),
                                             QStringLiteral("Precio5"),
                                             QStringLiteral("Proveedor"),
                                             QStringLiteral("Existencia"),
                                             QStringLiteral("CodigoDeBarras"),
                                             QStringLiteral("Familia"),
                                             QStringLiteral("Minimo"),
                                             QStringLiteral("Maximo"),
                                             QStringLiteral("Fraccional"),
                                             QStringLiteral("Categoria"),
                                             QStringLiteral("TipoProducto"),
                                             QStringLiteral("Unidad"),
                                             QStringLiteral("TiempoResurtido"),
                                             QStringLiteral("Grabable"),
                                             QStringLiteral("CodigoProveedor"),
                                             QStringLiteral("ComisionTipo"),
                                             QStringLiteral("ComisionCant"),
                                             QStringLiteral("Sellado"),
                                             QStringLiteral("Pesado"),
                                             QStringLiteral("Monedero"),
                                             QStringLiteral("MonederoTipo"),
                                             QStringLiteral("UnidadesPaquete"),
                                             QStringLiteral("Caducidad"),
                                             QStringLiteral("DatosExtras"),
                                             QStringLiteral("IEPS"),
                                             QStringLiteral("PrecioManual"),
                                             QStringLiteral("PorcentajeGananciaP1"),
                                             QStringLiteral("PorcentajeGananciaP2"),
                                             QStringLiteral("PorcentajeGananciaP3"),
                                             QStringLiteral("PorcentajeGananciaP4"),
                                             QStringLiteral("PorcentajeGananciaP5"),
                                             QStringLiteral("MayoreoP2"),
                                             QStringLiteral("MayoreoP3"),
                                             QStringLiteral("MayoreoP4"),
                                             QStringLiteral("MayoreoP5"),
                                             QStringLiteral("MayoreoP2Cantidad"),
                                             QStringLiteral("MayoreoP3Cantidad"),
                                             QStringLiteral("MayoreoP4Cantidad"),
                                             QStringLiteral("MayoreoP5Cantidad"),
                                             QStringLiteral("BasculaCompras"),
                                             QStringLiteral("Dolares"),
                                             QStringLiteral("UnidadSAT"),
                                             QStringLiteral("ClaveSAT"),
                                             QStringLiteral("Marca"),
                                             QStringLiteral("ISH"),
                                             QStringLiteral("Inactivo")};

const QStringList kColumnasCopiaClientes = {QStringLiteral("Id"),
                                            QStringLiteral("Nombre"),
                                            QStringLiteral("Correo"),
                                            QStringLiteral("Telefono"),
                                            QStringLiteral("RazonSocial"),
                                            QStringLiteral("RFC"),
                                            QStringLiteral("Direccion"),
                                            QStringLiteral("Colonia"),
                                            QStringLiteral("Ciudad"),
                                            QStringLiteral("Estado"),
                                            QStringLiteral("CP"),
                                            QStringLiteral("Credito"),
                                            QStringLiteral("LimiteCredito"),
                                            QStringLiteral("DiasCredito"),
                                            QStringLiteral("Numeroext"),
                                            QStringLiteral("Numeroint"),
                                            QStringLiteral("Localidad"),
                                            QStringLiteral("Referencia"),
                                            QStringLiteral("TipoDePagoPlazos"),
                                            QStringLiteral("Descuento"),
                                            QStringLiteral("Categoria"),
                                            QStringLiteral("Vendedor"),
                                            QStringLiteral("Monedero"),
                                            QStringLiteral("Precio"),
                                            QStringLiteral("Correo2"),
                                            QStringLiteral("CodigoContable"),
                                            QStringLiteral("IdNomina"),
                                            QStringLiteral("CodigoSegmentoNegocio")};

namespace {

const QString kPrincipal = QStringLiteral("Principal");

bool tieneCampo(const QSqlRecord& r, const QString& nombre) {
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The table's columns as the engine names them (the driver's catalogue lookup misses
// PostgreSQL's folded names).
QSqlRecord columnasDe(Connection& cnn, const QString& tabla) {
    return exec(cnn, "SELECT * FROM " + tabla + " WHERE 1 = 0").record();
}

} // namespace

QList<TEmpresa> LeerEmpresas(Connection& cnn) {
    QList<TEmpresa> empresas;
    QSqlQuery q =
        exec(cnn, QStringLiteral("SELECT Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada "
                                 "FROM Tbl_App_Empresas ORDER BY Id"));
    while (q.next())
        empresas.append({q.value(0).toInt(), text(q.value(1)), text(q.value(2)), q.value(3).toBool(),
                         q.value(4).toBool()});
    return empresas;
}

bool NombreDeArchivoSeguro(const QString& nombre) {
    // A colon would name a drive (or a stream) on the shops' machines.
    return !nombre.trimmed().isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(u':') && !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(u'\0'));
}

void AbrirBasesEmpresa(TContexto& ctx, const TEmpresa* empresa) {
    if (!empresa) {
        ctx.cnn.close();
        ctx.cnn.open(ctx.destinoBase(QStringLiteral("QUVO_Tendalo.db")));
        ctx.CnnCom.close();
        ctx.CnnCom.open(ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo.db")));
        ctx.CnnAne.close();
        ctx.CnnAne.open(ctx.destinoBase(QStringLiteral("QUVO_Ane_Tendalo.db")));
        ctx.RutaSistema = ctx.RutaInstalacion;
        ctx.RutaServerMultiEmpresa = ctx.RutaServer;
        ctx.Multiempresa = false;
        ctx.IdEmpresa = 0;
        return;
    }
    if (!NombreDeArchivoSeguro(empresa->Empresa) || !NombreDeArchivoSeguro(empresa->BaseDeDatos))
        throw std::invalid_argument("company name would leave the database folder");
    ctx.cnn.close();
    ctx.cnn.open(ctx.destinoBase(empresa->BaseDeDatos));
    ctx.CnnCom.close();
    ctx.CnnCom.open(
        ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo_") + empresa->Empresa + QStringLiteral(".db")));
    ctx.CnnAne.close();
    ctx.CnnAne.open(
        ctx.destinoBase(QStringLiteral("QUVO_Ane_Tendalo_") + empresa->Empresa + QStringLiteral(".db")));
    ctx.RutaSistema = ctx.RutaInstalacion + empresa->Empresa + u'/';
    ctx.RutaServerMultiEmpresa = ctx.RutaServer + empresa->Empresa + u'/';
    ctx.Multiempresa = true;
    ctx.IdEmpresa = empresa->Id;
}

TResultadoCopia CopiarTabla(Connection& origen, Connection& destino, const QString& tabla,
                            const QStringList& columnas, const QString& contador,
                            const std::function<void(int, int)>& avance) {
    // Column and table names come from fixed lists in the code; values are always bound.
    const QSqlRecord enOrigen = columnasDe(origen, tabla);
    const QSqlRecord enDestino = columnasDe(destino, tabla);
    QStringList cols;
    for (const QString& c : columnas)
        if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0 && tieneCampo(enOrigen, c) &&
            tieneCampo(enDestino, c))
            cols << c;
    QStringList asignaciones, marcas;
    for (const QString& c : cols) {
        asignaciones << c + QStringLiteral(" = :") + c;
        marcas << u':' + c;
    }
    const QString actualizar =
        "UPDATE " + tabla + " SET " + asignaciones.join(QStringLiteral(", ")) + " WHERE Id = :Id";
    const QString insertar = "INSERT INTO " + tabla + " (Id, " + cols.join(QStringLiteral(", ")) +
                             ") VALUES (:Id, " + marcas.join(QStringLiteral(", ")) + ")";

    const int total = scalar(origen, "SELECT COUNT(*) FROM " + tabla).toInt();
    QSqlQuery q =
        exec(origen, "SELECT Id, " + cols.join(QStringLiteral(", ")) + " FROM " + tabla + " ORDER BY Id");
    TResultadoCopia r;
    Transaction copia(destino);
    int hechos = 0;
    while (q.next()) {
        Params p{{QStringLiteral("Id"), q.value(0)}};
        for (int i = 0; i < cols.size(); ++i)
            p.insert(cols.at(i), q.value(i + 1));
        try {
            Transaction fila(destino); // a failing row rolls back alone
            if (execCount(destino, actualizar, p) == 0)
                exec(destino, insertar, p);
            fila.commit();
            ++r.copiados;
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Sincronizacion"), e.message());
            const int iNombre = static_cast<int>(cols.indexOf(QStringLiteral("Nombre")));
            r.fallidos.append({text(q.value(0)), iNombre >= 0 ? text(q.value(iNombre + 1)) : QString()});
        }
        if (avance)
            avance(++hechos, total);
    }
    // The copied rows keep their Ids: the next new row of the receiving company must not take one.
    const QVariant mayor = scalar(destino, "SELECT MAX(Id) FROM " + tabla);
    if (!isNull(mayor)) {
        const qint64 siguiente = mayor.toLongLong() + 1;
        exec(destino,
             "UPDATE Tbl_App_Consecutivos SET " + contador + " = :siguiente WHERE " + contador +
                 " IS NULL OR " + contador + " < :minimo",
             {{QStringLiteral("siguiente"), siguiente}, {QStringLiteral("minimo"), siguiente}});
    }
    copia.commit();
    return r;
}

TFrmLogin::TFrmLogin(TFrmPrincipal& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), principal_(principal) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Acceso Morbix"));
    setFixedSize(613, 327);
    // Captions in white: the default dark grey text hardly shows on the grey background.
    setStyleSheet(QStringLiteral("#FrmLogin { background-color: rgb(128,128,128); } "
                                 "#FrmLogin QLabel { color: white; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 12, 24, 16);

    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("QUVO Punto de Venta 8"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    titulo->setStyleSheet(QStringLiteral("color:white;font-size:24px;font-weight:bold;"));
    Image3 = new QToolButton(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    // Pictures from the style, not glyphs a font may not have.
    Image3->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Image3->setAutoRaise(true);
    Image3->setToolTip(QStringLiteral("Cerrar"));
    cabecera->addWidget(titulo);
    cabecera->addStretch();
    cabecera->addWidget(Image3);
    lay->addLayout(cabecera);

    auto* form = new QFormLayout;
    CmbEmpresas = new QComboBox(this);
    CmbEmpresas->setObjectName(QStringLiteral("CmbEmpresas"));
    Label5 = new QLabel(QStringLiteral("Empresa "), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow(Label5, CmbEmpresas);
    form->addRow(QStringLiteral("Usuario "), Edit1);
    form->addRow(QStringLiteral("Password "), Edit2);
    CmbEmpresas->hide();
    Label5->hide();
    lay->addLayout(form);

    Lbl1 = new QLabel(QStringLiteral("Sincronizando..."), this);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Lbl1->hide();
    Pb->hide();
    lay->addWidget(Lbl1);
    lay->addWidget(Pb);
    lay->addStretch();

    auto* botones = new QHBoxLayout;
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Image2 = new QToolButton(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Image2->setAutoRaise(true);
    Image2->setToolTip(QStringLiteral("Entrar"));
    BitBtn1 = new QPushButton(QStringLiteral("Entrar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    botones->addWidget(Label3);
    botones->addStretch();
    botones->addWidget(Image2);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    lay->addLayout(botones);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { Entrar(); });
    connect(Image2, &QToolButton::clicked, this, [this] { Entrar(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Image3, &QToolButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    ColorearEnfoques(this);

    principal_.RutaSistema = principal_.RutaInstalacion;
    principal_.BaseSistema = QStringLiteral("QUVO_Tendalo.db");
}

void TFrmLogin::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmLogin::FormActivate() {
    Label3->setText(QStringLiteral("Versión: ") + principal_.VersionSoft);
    move(x(), y() - 80);
    // The list is the principal company's: read it only while its database is the one open.
    if (principal_.Multiempresa)
        return;
    try {
        empresas_ = LeerEmpresas(principal_.cnn);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        return;
    }
    CmbEmpresas->clear();
    for (const TEmpresa& e : empresas_)
        CmbEmpresas->addItem(e.Empresa, e.BaseDeDatos);
    const bool varias = empresas_.size() > 1;
    CmbEmpresas->setVisible(varias);
    Label5->setVisible(varias);
}

void TFrmLogin::mousePressEvent(QMouseEvent* ev) {
    // The window has no title bar: dragging its background moves it.
    if (ev->button() == Qt::LeftButton)
        arrastre_ = ev->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(ev);
}

void TFrmLogin::mouseMoveEvent(QMouseEvent* ev) {
    if (ev->buttons() & Qt::LeftButton)
        move(ev->globalPosition().toPoint() - arrastre_);
    QDialog::mouseMoveEvent(ev);
}

bool TFrmLogin::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == Edit1)
                Edit2->setFocus();
            else if (obj == Edit2)
                Entrar();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void TFrmLogin::Terminar() {
    platform::ui::dialogs().message(QString::fromUtf8(kMsjSinBaseDeDatos), platform::ui::Icon::Error);
    Terminado = true;
    done(QDialog::Rejected);
}

bool TFrmLogin::VolverAPrincipal() {
    try {
        AbrirBasesEmpresa(principal_, nullptr);
        if (confDeEmpresa_)
            principal_.CargarConf();
        confDeEmpresa_ = false;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    return true;
}

bool TFrmLogin::CambiarAEmpresa(const TEmpresa& empresa) {
    try {
        AbrirBasesEmpresa(principal_, &empresa);
        if (QAction* a = principal_.Accion(QStringLiteral("AcMultiempresa")))
            a->setEnabled(false);
        if (empresa.ConfiguracionSeparada) {
            principal_.CargarConf();
            confDeEmpresa_ = true;
        }
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), QString::fromUtf8(e.what()));
        Terminar();
        return false;
    }
    return true;
}

bool TFrmLogin::CopiarProductosYClientes(const TEmpresa& empresa) {
    const bool botones = BitBtn1->isEnabled();
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    Image2->setEnabled(false);
    Lbl1->show();
    Pb->show();
    auto avance = [this](int hechos, int total) {
        Pb->setMaximum(total);
        Pb->setValue(hechos);
        QApplication::processEvents();
    };
    auto mostrarFallidos = [](const TResultadoCopia& r, const QString& que) {
        for (const auto& [id, nombre] : r.fallidos)
            platform::ui::dialogs().message(QStringLiteral("Existe un error de datos en el ") + que +
                                            QStringLiteral(": ") + id + QStringLiteral(" - ") + nombre +
                                            QStringLiteral(" , el registro se ha ignorado, gracias."));
    };
    bool ok = true;
    try {
        principal_.cnn3.close();
        principal_.cnn3.open(principal_.destinoBase(empresa.BaseDeDatos));
        Pb->setValue(0);
        const TResultadoCopia productos =
            CopiarTabla(principal_.cnn, principal_.cnn3, QStringLiteral("Tbl_App_Productos"),
                        kColumnasCopiaProductos, QStringLiteral("Productos"), avance);
        mostrarFallidos(productos, QStringLiteral("producto"));
        Pb->setValue(0);
        const TResultadoCopia clientes =
            CopiarTabla(principal_.cnn, principal_.cnn3, QStringLiteral("Tbl_App_Clientes"),
                        kColumnasCopiaClientes, QStringLiteral("Clientes"), avance);
        mostrarFallidos(clientes, QStringLiteral("cliente"));
        platform::ui::dialogs().message(
            QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!"));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        ok = false;
    }
    principal_.cnn3.close();
    Lbl1->hide();
    Pb->hide();
    BitBtn1->setEnabled(botones);
    BitBtn2->setEnabled(true);
    Image2->setEnabled(true);
    if (!ok)
        Terminar();
    return ok;
}

bool TFrmLogin::Entrar() {
    // The copy lets events through: an Enter or a click meanwhile must not start a second attempt
    // inside the first.
    if (entrando_)
        return false;
    entrando_ = true;
    const auto fin = qScopeGuard([this] { entrando_ = false; });
    const bool conLista = !CmbEmpresas->isHidden();
    const QString E = conLista ? CmbEmpresas->currentText() : QString();
    if (conLista)
        principal_.setWindowTitle(TFrmPrincipal::kTitulo + QStringLiteral(" - ") +
                                  (E.isEmpty() ? kPrincipal : E));

    // An earlier attempt may have switched to another company: every attempt starts from the
    // principal one, so its company list, its users and the copy source are the right ones.
    if (principal_.Multiempresa && !VolverAPrincipal())
        return false;

    const bool otraEmpresa = !E.isEmpty() && E != kPrincipal;
    if (otraEmpresa) {
        const QString base = CmbEmpresas->currentData().toString();
        const auto it = std::find_if(empresas_.cbegin(), empresas_.cend(),
                                     [&base](const TEmpresa& e) { return e.BaseDeDatos == base; });
        if (it == empresas_.cend())
            return false;
        const TEmpresa empresa = *it;
        if (!NombreDeArchivoSeguro(empresa.Empresa) || !NombreDeArchivoSeguro(empresa.BaseDeDatos)) {
            platform::ui::dialogs().message(
                QStringLiteral("El nombre de la empresa \"") + empresa.Empresa +
                    QStringLiteral("\" no es válido para sus archivos: no puede estar vacío "
                                   "ni contener diagonales ni \"..\", por favor corrígelo "
                                   "en la configuración multiempresa, gracias"),
                platform::ui::Icon::Warning);
            return false;
        }
        if (empresa.Sincronizar &&
            platform::ui::dialogs().ask(QStringLiteral("Se sincronizarán los datos de productos y clientes, "
                                                       "lo que significa que se reemplazará toda la "
                                                       "información de dichas tablas en esta empresa con la "
                                                       "información de la empresa principal, esta de "
                                                       "acuerdo?")) &&
            !CopiarProductosYClientes(empresa))
            return false;
        if (!CambiarAEmpresa(empresa))
            return false;
    }

    std::optional<QSqlRecord> usuario;
    try {
        // Login names match without regard to case, as they always have.
        usuario = first(principal_.cnn,
                        QStringLiteral("SELECT Id, Nombre, Password FROM tbl_app_usuarios "
                                       "WHERE LOWER(Usuario) = LOWER(:usuario) ORDER BY Id"),
                        {{QStringLiteral("usuario"), Edit1->text()}});
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    if (!usuario) {
        platform::ui::dialogs().message(
            QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo"));
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }
    const int id = usuario->value(0).toInt();
    if (!TUsuario::ComprobarPassword(principal_.cnn, id, text(usuario->value(2)), Edit2->text())) {
        platform::ui::dialogs().message(
            QStringLiteral("El password es incorrecto, por favor intentalo de nuevo"));
        Edit2->setFocus();
        Edit2->selectAll();
        return false;
    }

    try {
        principal_.EstablecerUsuario(id, text(usuario->value(1)));

        const auto apariencia =
            first(principal_.cnn,
                  QStringLiteral("SELECT Tema FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario"),
                  {{QStringLiteral("usuario"), id}});
        const QString tema = apariencia ? text(apariencia->value(0)) : QString();
        if (tema.isEmpty() || !principal_.AplicarEstilo(tema))
            principal_.AplicarEstilo(QStringLiteral("Light"));

        // Another company's settings are always in force after logging into it.
        if (otraEmpresa)
            principal_.CargarConf();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    accept();
    return true;
}
