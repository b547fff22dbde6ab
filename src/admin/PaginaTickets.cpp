// The "Tickets" page: how each document kind is printed on this workstation.
#include "admin/FrmConfiguracion.h"
#include <QLabel>

#include "admin/DatosDiseno.h"
#include "platform/core/Log.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr auto kCompartida = TBaseConf::Compartida;
constexpr auto kLocal = TBaseConf::Local;

struct TPestana {
    const char* titulo;
    const char* base;
    int formato, impresora, copias, modo;
    const char *imprimir, *previa, *mini, *laser, *cajaImpresora, *cajaCopias, *boton, *textoBoton;
    bool quitaPrevia;
};

const TPestana kPestanas[] = {
    {"Venta en Efectivo", "Nota", 41, 42, 53, 54, "ChkHVenta", "ChkEfectivoPre", "ChkMiniventa",
     "ChkLaserventa", "txtimpventa", "CmbCVenta", "BitBtn6", "Modificar Ticket de Venta", true},
    {"Ventas a Crédito", "NotaCredito", 65, 66, 67, 68, "ChkHVentaCredito", "chkcredpre",
     "ChkMiniVentaCredito", "ChkLaserVentaCredito", "TxtImpVentaCredito", "CmbCVentaCredito", "BitBtn11",
     "Modificar Ticket de Venta a Crédito", true},
    {"Cotización", "Cotizacion", 43, 44, 55, 56, "ChkHCotizacion", "ChkCotPrev", "chkminicotizacion",
     "chklasercotizacion", "txtimpcotizacion", "CmbCCotizacion", "BitBtn7", "Modificar Cotización", true},
    {"Pagos de Créditos", "NotaPagoCredito", 45, 46, 57, 58, "ChkHCredito", "ChkPagCredPrev",
     "chkminicredito", "chklasercredito", "txtimpcredito", "CmbCCredito", "BitBtn9",
     "Modificar Ticket Pago Crédito", false},
    {"Retiro", "RetiroEfectivo", 47, 48, 59, 60, "ChkHRetiro", "ChkRetPrev", "chkminiretiro",
     "chklaserretiro", "txtimpretiro", "CmbCRetiro", "Editar", "Modificar Retiro", true},
    {"Corte", "CorteDeCaja", 49, 50, 61, 62, "ChkHCorte", "ChkCorPrev", "chkminicorte", "chklasercorte",
     "txtimpcorte", "CmbCCorte", "BitBtn8", "Modificar Corte de Caja", true},
    {"Apartado", "Apartado", 51, 52, 63, 64, "ChkHApartado", "ChkApaPrev", "chkminiapartado",
     "chklaserapartado", "txtimpapartado", "CmbCApartado", "BitBtn10", "Modificar Ticket de Apartado", true},
    {"Remisiones", "Remision", 115, 116, 117, 118, "ChkHRem", "ChkRemPrev", "ChkMiniRemision",
     "ChkLaserRemision", "TxtImpRemision", "CmbCRemision", "BitBtn12", "Modificar Ticket Remisión", false},
    {"Traspasos", "Traspaso", 127, 128, 129, 130, "ChkHTras", "ChkTrasPrev", "ChkMiniTraspaso",
     "ChkLaserTraspaso", "TxtImpTraspaso", "CmbCTraspaso", "BitBtn13", "Modificar Ticket Traspaso", false},
};

// A tab's controls follow its print box; returns whether it is checked.
bool habilitar(const TTabImpresion& t) {
    const bool si = t.Imprimir->isChecked();
    for (QWidget* c :
         QList<QWidget*>{t.Mini, t.Laser, t.Texto, t.Impresora, t.Copias, t.Disenar, t.Previsualizar})
        if (c)
            c->setEnabled(si);
    for (QWidget* c : t.Mensajes)
        c->setEnabled(si);
    return si;
}

QString latin(const char* s) {
    return QString::fromLatin1(s);
}

} // namespace

QWidget* TFrmConfiguracion::crearTickets() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    l->addWidget(PageControl1);
    QStringList impresoras;
    try {
        impresoras = platform::report::reportOutput().printerNames();
    } catch (const std::exception&) {
    }

    for (const TPestana& p : kPestanas) {
        auto* tab = new QWidget;
        auto* v = new QVBoxLayout(tab);
        TTabImpresion t;
        t.IdFormato = p.formato;
        t.IdImpresora = p.impresora;
        t.IdCopias = p.copias;
        t.IdModo = p.modo;
        t.Base = latin(p.base);
        t.QuitaPrevisualizar = p.quitaPrevia;
        t.ValorLaser = p.formato == 65 ? 0 : 2;
        t.Imprimir = new QCheckBox(QStringLiteral("Imprimir %1").arg(QString::fromUtf8(p.titulo)));
        t.Imprimir->setObjectName(latin(p.imprimir));
        t.Previsualizar = new QCheckBox(QStringLiteral("Previsualizar Ticket"));
        t.Previsualizar->setObjectName(latin(p.previa));
        t.Mini = new QRadioButton(QStringLiteral("Impresora de Tickets (Mini Printer)"));
        t.Mini->setObjectName(latin(p.mini));
        t.Laser = new QRadioButton(QStringLiteral("Impresora Regular (Laser, Inyección, Matriz, etc)"));
        t.Laser->setObjectName(latin(p.laser));
        v->addWidget(t.Imprimir);
        v->addWidget(t.Previsualizar);
        v->addWidget(t.Mini);
        v->addWidget(t.Laser);
        if (p.formato == 41) {
            t.Texto = new QRadioButton(QStringLiteral("Impresora de Sólo Texto"));
            t.Texto->setObjectName(QStringLiteral("ChkTextoVenta"));
            v->addWidget(t.Texto);
        }
        auto* f = new QFormLayout;
        t.Impresora = new QComboBox;
        t.Impresora->setObjectName(latin(p.cajaImpresora));
        t.Impresora->addItems(impresoras);
        t.Copias = new QComboBox;
        t.Copias->setObjectName(latin(p.cajaCopias));
        t.Copias->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5")});
        f->addRow(QStringLiteral("Impresora"), t.Impresora);
        f->addRow(QStringLiteral("Copias"), t.Copias);
        v->addLayout(f);
        if (p.formato == 41 || p.formato == 43) {
            auto* m = new QFormLayout;
            const bool venta = p.formato == 41;
            const std::pair<const char*, int> mensajes[] = {
                {venta ? "Edit15" : "Edit26", venta ? 17 : 38},
                {venta ? "Edit24" : "Edit27", venta ? 36 : 40},
                {venta ? "Edit25" : nullptr, 37},
            };
            for (const auto& [nombre, id] : mensajes) {
                if (!nombre)
                    continue;
                QLineEdit* e = texto(nombre, kCompartida, id);
                t.Mensajes << e;
                m->addRow(venta ? QStringLiteral("Mensajes Ticket de Venta")
                                : QStringLiteral("Mensajes Cotización"),
                          e);
            }
            if (venta)
                m->addRow(QStringLiteral("Puerto:"), texto("Edit28", kCompartida, 35));
            v->addLayout(m);
        }
        if (p.formato == 41 || p.formato == 65) {
            const bool venta = p.formato == 41;
            QCheckBox* dual = bandera(venta ? "Chk2daopcion" : "Chk2daopcioncredito",
                                      QStringLiteral("Usar Impresión Dual"), kLocal, venta ? 102 : 104);
            QLineEdit* nombre =
                texto(venta ? "Txt2daopcion" : "Txt2daopcioncredito", kLocal, venta ? 103 : 105);
            nombre->setEnabled(dual->isChecked());
            QRadioButton* mini = t.Mini;
            connect(dual, &QCheckBox::clicked, this, [nombre, mini](bool si) {
                nombre->setEnabled(si);
                if (si)
                    mini->setChecked(true);
            });
            v->addWidget(dual);
            v->addWidget(new QLabel(QStringLiteral("2da. Opción Impresora Laser de nombre:")));
            v->addWidget(nombre);
            (venta ? Chk2daopcion : Chk2daopcioncredito) = dual;
            (venta ? Txt2daopcion : Txt2daopcioncredito) = nombre;
        }
        t.Disenar = new QPushButton(QString::fromUtf8(p.textoBoton));
        t.Disenar->setObjectName(latin(p.boton));
        v->addWidget(t.Disenar);
        v->addStretch();
        PageControl1->addTab(tab, QString::fromUtf8(p.titulo));
        Impresiones.append(t);
    }

    auto* cambios = new QWidget;
    auto* vc = new QVBoxLayout(cambios);
    casillas(vc, [](const TCasillaConf& c) { return c.Id == 176; });
    auto* vale = new QPushButton(QStringLiteral("Modificar Vale"));
    vale->setObjectName(QStringLiteral("BitBtn16"));
    vc->addWidget(vale);
    vc->addStretch();
    PageControl1->addTab(cambios, QStringLiteral("Cambios"));
    connect(vale, &QPushButton::clicked, this, [this] {
        TTabImpresion t;
        t.Base = QStringLiteral("ValeCambio");
        disenar(t);
    });

    for (TTabImpresion& t : Impresiones) {
        llenarImpresion(t);
        const TTabImpresion* pt = &t;
        const auto guardar = [this, pt] {
            if (!llenando_)
                guardarImpresion(*pt);
        };
        connect(t.Imprimir, &QCheckBox::clicked, this, [this, pt] { imprimirClick(*pt); });
        connect(t.Imprimir, &QCheckBox::toggled, this, guardar);
        connect(t.Previsualizar, &QCheckBox::toggled, this, guardar);
        for (QRadioButton* r : {t.Mini, t.Laser, t.Texto})
            if (r)
                connect(r, &QRadioButton::toggled, this, guardar);
        connect(t.Impresora, &QComboBox::activated, this, guardar);
        connect(t.Copias, &QComboBox::activated, this, guardar);
        connect(t.Disenar, &QPushButton::clicked, this, [this, pt] { disenar(*pt); });
    }
    return w;
}

void TFrmConfiguracion::llenarImpresion(TTabImpresion& t) {
    const QSignalBlocker b1(t.Impresora);
    // A stored printer not installed here shows no choice and is kept as it is.
    t.Impresora->setCurrentIndex(t.Impresora->findText(modelo_.Valor(kLocal, t.IdImpresora)));
    const int formato = LeeEnteroCaja(modelo_.Valor(kLocal, t.IdFormato)).value_or(0);
    if (formato == 1)
        t.Mini->setChecked(true);
    else if (t.Texto && formato != 2)
        t.Texto->setChecked(true);
    else
        t.Laser->setChecked(true);
    const int modo = LeeEnteroCaja(modelo_.Valor(kLocal, t.IdModo)).value_or(0);
    t.Imprimir->setChecked(modo == 1 || modo == 2);
    t.Previsualizar->setChecked(modo == 2);
    const int copias = LeeEnteroCaja(modelo_.Valor(kLocal, t.IdCopias)).value_or(0);
    t.Copias->setCurrentIndex(copias >= 1 && copias <= 5 ? copias - 1 : 0);
    habilitar(t);
}

void TFrmConfiguracion::guardarImpresion(const TTabImpresion& t) {
    int formato = t.ValorLaser;
    if (t.Mini->isChecked())
        formato = 1;
    else if (t.Texto && t.Texto->isChecked())
        formato = 3;
    modelo_.Fijar(kLocal, t.IdFormato, QString::number(formato));
    if (t.Impresora->currentIndex() >= 0)
        modelo_.Fijar(kLocal, t.IdImpresora, t.Impresora->currentText());
    modelo_.Fijar(kLocal, t.IdCopias, QString::number(t.Copias->currentIndex() + 1));
    const int modo = !t.Imprimir->isChecked() ? 0 : (t.Previsualizar->isChecked() ? 2 : 1);
    modelo_.Fijar(kLocal, t.IdModo, QString::number(modo));
}

void TFrmConfiguracion::imprimirClick(const TTabImpresion& t) {
    const bool si = habilitar(t);
    if (!si && t.QuitaPrevisualizar)
        t.Previsualizar->setChecked(false);
    guardarImpresion(t);
}

void TFrmConfiguracion::disenar(const TTabImpresion& t) {
    const QString nombre = t.Mini ? TImpresion::NombrePlantilla(t.Base, t.Mini->isChecked() ? 1 : 2) : t.Base;
    const QString ruta = TImpresion(principal).RutaPlantilla(nombre);
    if (!QFile::exists(ruta)) {
        platform::ui::dialogs().message(QStringLiteral("No se encontró la plantilla %1.").arg(ruta),
                                        platform::ui::Icon::Error);
        return;
    }
    // Sample data helps placing fields; without it the template can still be edited.
    platform::report::ReportData datos;
    try {
        datos = DatosDiseno(principal, t.Base);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfiguracion"), QString::fromUtf8(e.what()));
    }
    TFrmDisenador disenador(principal, ruta, std::move(datos), this);
    disenador.exec();
}
