/*
 * Runs the page that links a product to the vehicles it fits. Brand, model and engine form a
 * cascade: a change in one combo reads the next one again for the key now chosen, and focus on the
 * model or engine combo reads its list again too. Adding takes the combos and the years box,
 * removing takes the grid's current row, and both then read the grid again from the database. The
 * product set through MostrarProducto is shared by these steps, and 0 or less turns them into
 * no-ops.
 */
#include "products/PaginaVehiculos.h"

#include "platform/ui/Dialogs.h"
#include "products/RejillaPagina.h"
#include "products/Semejantes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Fills a lookup combo again keeping the row chosen when the new list still has it; none chosen
// otherwise.
void rellenarConservando(QComboBox* combo, const TListaIds& lista) {
    // Without the block, clearing and filling the combo would emit currentIndexChanged halfway,
    // and for CmbModelo that would read engines for rows the user never chose.
    const QSignalBlocker bloqueo(combo);
    const qint64 elegida = IdCombo(combo, -1);
    LlenaCombo(combo, lista);
    if (!SeleccionaIdCombo(combo, elegida))
        combo->setCurrentIndex(-1);
}

// The chosen row's key, with -1 standing for no choice. A key of 0 still counts as chosen.
std::optional<qint64> claveElegida(const QComboBox* combo) {
    const qint64 id = IdCombo(combo, -1);
    return id >= 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

TPaginaVehiculos::TPaginaVehiculos(TContexto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PaginaVehiculos"));
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("BarraVehiculos", this);
    AcAgregarAuto = barra->addAction(QStringLiteral("Agregar Auto"));
    AcAgregarAuto->setObjectName(QStringLiteral("AcAgregarAuto"));
    AcRemoverAuto = barra->addAction(QStringLiteral("Remover Auto"));
    AcRemoverAuto->setObjectName(QStringLiteral("AcRemoverAuto"));
    lay->addWidget(barra);

    auto* captura = new QGridLayout;
    CmbMarca = Nombrado<QComboBox>("CmbMarca", this);
    CmbModelo = Nombrado<QComboBox>("CmbModelo", this);
    CmbMotor = Nombrado<QComboBox>("CmbMotor", this);
    txtanos2 = Nombrado<QLineEdit>("txtanos2", this);
    txtanos2->setMaxLength(50);
    captura->addWidget(Etiqueta("LblMarca", QStringLiteral("Marca:"), this), 0, 0);
    captura->addWidget(CmbMarca, 1, 0);
    captura->addWidget(Etiqueta("LblModelo", QStringLiteral("Modelo:"), this), 0, 1);
    captura->addWidget(CmbModelo, 1, 1);
    captura->addWidget(Etiqueta("LblMotor", QStringLiteral("Motor:"), this), 0, 2);
    captura->addWidget(CmbMotor, 1, 2);
    captura->addWidget(Etiqueta("LblAnos", QStringLiteral("Años: (Ejem. 2000-2005)"), this), 0, 3);
    captura->addWidget(txtanos2, 1, 3);
    for (int c = 0; c < 4; ++c)
        captura->setColumnStretch(c, 1);
    lay->addLayout(captura);
    DBGridSemejantes = new TRejillaPagina("DBGridSemejantes",
                                          {{QStringLiteral("Marca")},
                                           {QStringLiteral("Modelo")},
                                           {QStringLiteral("Motor")},
                                           {QStringLiteral("Años")}},
                                          this);
    DBGridSemejantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(DBGridSemejantes, 1);

    connect(AcAgregarAuto, &QAction::triggered, this, &TPaginaVehiculos::AcAgregarAutoExecute);
    connect(AcRemoverAuto, &QAction::triggered, this, &TPaginaVehiculos::AcRemoverAutoExecute);
    // A model or engine of another brand or model is never left chosen.
    connect(CmbMarca, &QComboBox::currentIndexChanged, this, &TPaginaVehiculos::cargarModelos);
    connect(CmbModelo, &QComboBox::currentIndexChanged, this, &TPaginaVehiculos::cargarMotores);
    // The filter goes on the two dependent combos only; brands are read once, below.
    CmbModelo->installEventFilter(this);
    CmbMotor->installEventFilter(this);
    ColorearEnfoques(this);

    // The connections already exist here, so the block keeps this first fill from starting the
    // cascade. With no brand selected at the end, models and engines stay empty until the user
    // picks one.
    ConMensajeDeError([this] {
        const QSignalBlocker bloqueo(CmbMarca);
        LlenaCombo(CmbMarca, TSemejantes::Marcas(ctx_));
        CmbMarca->setCurrentIndex(-1);
    });
}

void TPaginaVehiculos::cargarModelos() {
    const std::optional<qint64> marca = claveElegida(CmbMarca);
    ConMensajeDeError(
        [&] { rellenarConservando(CmbModelo, marca ? TSemejantes::Modelos(ctx_, *marca) : TListaIds{}); });
    // Called by hand because the refill above blocks the model combo's signals. Without it,
    // engines of the former model would remain listed after a change of brand.
    cargarMotores();
}

void TPaginaVehiculos::cargarMotores() {
    const std::optional<qint64> modelo = claveElegida(CmbModelo);
    ConMensajeDeError(
        [&] { rellenarConservando(CmbMotor, modelo ? TSemejantes::Motores(ctx_, *modelo) : TListaIds{}); });
}

void TPaginaVehiculos::MostrarProducto(qint64 id) {
    producto_ = id;
    recargar();
}

// With no product the query is skipped and the empty list is what the grid receives, so rows of
// the former product do not stay on screen.
void TPaginaVehiculos::recargar() {
    QList<TModeloPagina::Fila> filas;
    ConMensajeDeError([&] {
        if (producto_ > 0)
            for (const TSemejante& s : TSemejantes::Lista(ctx_, producto_))
                filas.push_back({s.Id, {s.Marcanom, s.Modelonom, s.MotorNom, s.Ano}});
    });
    DBGridSemejantes->Cargar(filas);
}

void TPaginaVehiculos::AcAgregarAutoExecute() {
    if (producto_ <= 0)
        return;
    const QString anos = txtanos2->text();
    // The years text is checked before anything is written; when it is refused, the combos and the
    // box keep what the user entered.
    if (!AnosDesplegados(anos)) {
        platform::ui::dialogs().message(TSemejantes::MensajeAnos());
        return;
    }
    // A combo without a choice travels as an empty optional, not as key 0 or -1.
    TNuevoSemejante s;
    s.Producto = producto_;
    s.Marca = claveElegida(CmbMarca);
    s.Modelo = claveElegida(CmbModelo);
    s.Motor = claveElegida(CmbMotor);
    s.Ano = anos;
    ConMensajeDeError([&] { TSemejantes::Agregar(ctx_, s); });
    recargar();
}

void TPaginaVehiculos::AcRemoverAutoExecute() {
    const qint64 id = DBGridSemejantes->IdActual();
    // The key is tested first, so without a current row the question is not even asked.
    if (id <= 0 || !platform::ui::dialogs().ask(
                       QStringLiteral("Estas seguro de querer borarr la marca de auto compatible?")))
        return;
    ConMensajeDeError([&] { TSemejantes::Borrar(ctx_, id); });
    recargar();
}

bool TPaginaVehiculos::eventFilter(QObject* o, QEvent* ev) {
    // Entering a box reads its list again: models and engines may have been added meanwhile.
    if (ev->type() == QEvent::FocusIn) {
        if (o == CmbModelo)
            cargarModelos();
        else if (o == CmbMotor)
            cargarMotores();
    }
    // The event is only observed: it goes on to the base class, so the combo still takes the focus
    // normally.
    return QWidget::eventFilter(o, ev);
}
