/*
 * Manages the companies of a multi-company setup: it creates one, deletes one, and edits two
 * options of the selected one. Leer copies the list into empresas_ and draws one grid row per
 * entry, so a grid row number is also an index into that list, and the other methods depend on
 * this match. The constructor does not load anything, so Leer has to be called to fill the grid.
 * The company with Id 1 is the principal one: its options are hidden and its deletion is refused.
 */
#include "admin/FrmMultiEmpresa.h"

#include "admin/Empresas.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmMultiEmpresa* FrmMultiEmpresa = nullptr;

TFrmMultiEmpresa::TFrmMultiEmpresa(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmMultiEmpresa"));
    setWindowTitle(QStringLiteral("Configuración Multiempresa"));
    setMinimumSize(560, 420);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(
        Etiqueta("Label1",
                 QStringLiteral("Estos movimientos deben de hacerse sólo en la máquina \"servidor\""), this));
    lay->addWidget(Etiqueta(
        "Label2", QStringLiteral("Nombre de la Empresa (Sin espacios, ni simbolos, sólo letras y números)"),
        this));
    EdtEmpresa = Nombrado<QLineEdit>("EdtEmpresa", this);
    // Caps the name at the length Empresas works with; the check for letters and digits happens in
    // CrearEmpresa.
    EdtEmpresa->setMaxLength(Empresas::kLargoNombre);
    lay->addWidget(EdtEmpresa);
    ChkOperacion = Nombrado<QCheckBox>("ChkOperacion", this,
                                       QStringLiteral("Copiar Datos de Operación(Ventas, Compras, etc)"));
    ChkCatalogos = Nombrado<QCheckBox>(
        "ChkCatalogos", this, QStringLiteral("Copiar Catálogos(Productos, Clientes, Familias, etc)"));
    lay->addWidget(ChkOperacion);
    lay->addWidget(ChkCatalogos);
    auto* botones = new QHBoxLayout;
    AcCrearEmpresa = BotonSinDefecto("AcCrearEmpresa", QStringLiteral("Crear Empresa"), this);
    AcBorrarEmpresa = BotonSinDefecto("AcBorrarEmpresa", QStringLiteral("Borrar"), this);
    botones->addWidget(AcCrearEmpresa);
    botones->addWidget(AcBorrarEmpresa);
    botones->addStretch();
    lay->addLayout(botones);
    DBGrid1 = Nombrado<QTableWidget>("DBGrid1", this, 0, 2);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("BaseDeDatos")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(DBGrid1, 1);
    DBCheckBox1 = Nombrado<QCheckBox>("DBCheckBox1", this,
                                      QStringLiteral("Sincronizar productos y clientes con principal"));
    DBCheckBox2 = Nombrado<QCheckBox>("DBCheckBox2", this, QStringLiteral("Configuraciones por Separado"));
    lay->addWidget(DBCheckBox1);
    lay->addWidget(DBCheckBox2);

    connect(AcCrearEmpresa, &QPushButton::clicked, this, &TFrmMultiEmpresa::AcCrearEmpresaExecute);
    connect(AcBorrarEmpresa, &QPushButton::clicked, this, &TFrmMultiEmpresa::AcBorrarEmpresaExecute);
    // The signal carries four cell numbers that filaCambiada does not take; Qt drops the extra
    // arguments, and the slot asks the grid for its current row instead.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TFrmMultiEmpresa::filaCambiada);
    // Using clicked rather than toggled matters: filaCambiada calls setChecked whenever the row
    // changes, and with toggled that would save options the user had not edited.
    connect(DBCheckBox1, &QCheckBox::clicked, this, &TFrmMultiEmpresa::guardarOpciones);
    connect(DBCheckBox2, &QCheckBox::clicked, this, &TFrmMultiEmpresa::guardarOpciones);
    AgregarBotonCerrar(this);
}

// Rebuilds the grid from a fresh read. If the read throws, the assignment does not happen and the
// grid is redrawn from the previous list, so rows and list still match.
void TFrmMultiEmpresa::Leer() {
    ConMensajeDeError([this] { empresas_ = Empresas::Lista(principal_); });
    // Resizing the grid and moving the current cell would otherwise fire filaCambiada halfway
    // through the rebuild. With signals blocked, it runs once, by the explicit call at the end.
    const QSignalBlocker sinSenales(DBGrid1);
    DBGrid1->setRowCount(int(empresas_.size()));
    for (int i = 0; i < empresas_.size(); ++i) {
        // The table takes ownership of its items and deletes the one previously held by the cell,
        // so repeated reads do not pile up.
        DBGrid1->setItem(i, 0, new QTableWidgetItem(empresas_.at(i).Empresa));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(empresas_.at(i).BaseDeDatos));
    }
    // With three companies, row 0 becomes current; with none, row -1 leaves no current cell and
    // filaCambiada hides both options.
    DBGrid1->setCurrentCell(empresas_.isEmpty() ? -1 : 0, 0);
    filaCambiada();
}

void TFrmMultiEmpresa::filaCambiada() {
    const int fila = DBGrid1->currentRow();
    // The range tests come before the list access, so an empty grid, whose current row is -1, does
    // not index the list. With the principal company in row 0 and another in row 1, the boxes
    // appear on moving to row 1 and vanish on going back.
    const bool otra = fila >= 0 && fila < empresas_.size() && empresas_.at(fila).Id != 1;
    DBCheckBox1->setVisible(otra);
    DBCheckBox2->setVisible(otra);
    if (otra) {
        DBCheckBox1->setChecked(empresas_.at(fila).Sincronizar);
        DBCheckBox2->setChecked(empresas_.at(fila).ConfiguracionSeparada);
    }
}

void TFrmMultiEmpresa::guardarOpciones() {
    const int fila = DBGrid1->currentRow();
    if (fila < 0 || fila >= empresas_.size())
        return;
    // A reference, not a copy, because the cached entry must change along with the database.
    // Moving to another row and back reloads the boxes from this cache, so without the update they
    // would show the old options.
    TEmpresa& e = empresas_[fila];
    ConMensajeDeError([&] {
        // Both options are sent together even if one was clicked, and the cache changes after the
        // save reports success.
        if (Empresas::GuardarOpciones(principal_, e.Id, DBCheckBox1->isChecked(), DBCheckBox2->isChecked())) {
            e.Sincronizar = DBCheckBox1->isChecked();
            e.ConfiguracionSeparada = DBCheckBox2->isChecked();
        }
    });
}

void TFrmMultiEmpresa::AcCrearEmpresaExecute() {
    auto& d = platform::ui::dialogs();
    const auto r = Empresas::CrearEmpresa(principal_, EdtEmpresa->text(), ChkOperacion->isChecked(),
                                          ChkCatalogos->isChecked());
    // Each refusal returns from its own case, leaving the typed name in place to be corrected.
    // Creada is the one case that breaks out of the switch and goes on to refresh the list and
    // clear the name.
    switch (r.estado) {
    case Empresas::TCreacion::NombreVacio:
        d.message(QStringLiteral("Por favor captura el nombre de la empresa"));
        return;
    case Empresas::TCreacion::NombreInvalido:
        d.message(
            QStringLiteral("El nombre de la empresa sólo puede llevar letras y números, sin espacios ni "
                           "símbolos."),
            platform::ui::Icon::Warning);
        return;
    case Empresas::TCreacion::YaExiste:
        d.message(QStringLiteral("Ya existe una empresa con ese nombre o sus bases de datos, escoge otro."),
                  platform::ui::Icon::Warning);
        return;
    case Empresas::TCreacion::EnCreacion:
        d.message(
            QStringLiteral("Otra estación está creando una empresa con ese nombre en este momento, espera a "
                           "que termine."),
            platform::ui::Icon::Warning);
        return;
    case Empresas::TCreacion::FalloCopia:
        // The copy's detail goes to the log as well as to the message.
        platform::logWarning(QStringLiteral("FrmMultiEmpresa"), r.detalle);
        d.message(QStringLiteral("No se pudo crear la empresa: ") + r.detalle, platform::ui::Icon::Error);
        return;
    case Empresas::TCreacion::Creada:
        break;
    }
    Leer();
    EdtEmpresa->clear();
    d.message(QStringLiteral("La empresa se creo correctamente, gracias!"));
}

void TFrmMultiEmpresa::AcBorrarEmpresaExecute() {
    const int fila = DBGrid1->currentRow();
    if (fila < 0 || fila >= empresas_.size())
        return;
    auto& d = platform::ui::dialogs();
    // Checked before the question, so the user is not asked to confirm a deletion that will be
    // refused.
    if (empresas_.at(fila).Id == 1) {
        d.message(QStringLiteral("La empresa principal no se puede borrar, gracias!"));
        return;
    }
    if (!d.ask(
            QStringLiteral("Estas seguro de querer eliminar la empresa? Toda la información se perdera!!!")))
        return;
    // The Id is taken from the list while it still matches the selected row; Leer then replaces
    // the list and moves the selection to the first row.
    ConMensajeDeError([&] { Empresas::BorrarEmpresa(principal_, empresas_.at(fila).Id); });
    Leer();
}
