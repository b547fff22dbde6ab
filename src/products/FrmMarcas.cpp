/*
 * Shows vehicle makes, models and engines in three linked grids where rows can be added, edited
 * and deleted. The current make decides which models are loaded, and the current model decides
 * which engines, so a change in one grid runs down through seguirMarca and seguirModelo. These two
 * remember the Id last shown in marcaMostrada_ and modeloMostrado_, which lets several grid
 * signals call them for one change without reading the database again. Reads, saves and deletions
 * go through TMarcas, and an Id of 0 stands for a missing row or one not stored yet.
 */
#include "products/FrmMarcas.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// Filled by position, so the order of the fields matters. The pointers refer to string literals
// and need no owner.
struct MarcasTextos {
    const char* enUso;
    const char* pregunta;
    // Must match a column field declared for that level's grid in the constructor, because Borrar
    // reads the row's name through it.
    const char* campo;
};

MarcasTextos marcasTextos(TNivelVehiculo nivel) {
    switch (nivel) {
    case TNivelVehiculo::Marca:
        return {"No se puede borrar una marca si todavia tiene productos asignados",
                "¿En realidad quieres borrar la marca: ", "Marca"};
    case TNivelVehiculo::Modelo:
        return {"No se puede borrar un modelo si todavia tiene productos asignados",
                "¿En realidad quieres borrar el modelo: ", "Modelo"};
    case TNivelVehiculo::Motor:
        // Engine texts sit after the switch, so every path returns a value.
        break;
    }
    return {"No se puede borrar un motor si todavia tiene productos asignados",
            "¿En realidad quieres borrar el motor: ", "Motor"};
}

} // namespace

// The order matters: the grids must exist before panel() places them and before their models are
// connected, and the signals are connected before the first load.
TFrmMarcas::TFrmMarcas(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmMarcas"));
    setWindowTitle(QStringLiteral("Marcas, Modelos y Motores"));
    auto* lay = new QHBoxLayout(this);
    const auto panel = [this, lay](const char* nombre, int ancho, QPushButton*& agregar,
                                   const char* nomAgregar, const QString& txtAgregar, QPushButton*& borrar,
                                   const char* nomBorrar, const QString& txtBorrar, TRejillaCatalogo* g) {
        auto* w = Nombrado<QWidget>(nombre, this);
        // A positive width is a minimum with no stretch; 0 gives the panel stretch 1. The engines
        // panel, passed 0, therefore takes the spare width while makes and models start from 300
        // and 312.
        if (ancho > 0)
            w->setMinimumWidth(ancho);
        auto* v = new QVBoxLayout(w);
        auto* botones = new QHBoxLayout;
        agregar = BotonSinDefecto(nomAgregar, txtAgregar, w);
        borrar = BotonSinDefecto(nomBorrar, txtBorrar, w);
        botones->addWidget(agregar);
        botones->addWidget(borrar);
        v->addLayout(botones);
        g->setParent(w);
        v->addWidget(g, 1);
        lay->addWidget(w, ancho > 0 ? 0 : 1);
        // Brings the grid's Delete key to eventFilter.
        g->installEventFilter(this);
    };
    DBGridMarcas = Nombrado<TRejillaCatalogo>(
        "DBGridMarcas", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Marca"), QStringLiteral("Marca"), 260, 255}},
        TRejillaCatalogo::Guardar([this](const QVariantMap& f) {
            // Read before saving, since 0 is what tells an insertion from a rename. The flag is
            // set after GuardarMarca returns, so a save that throws leaves it as it was. Renaming
            // make 7 gives antes = 7 and no reload.
            const qint64 antes = f.value(QStringLiteral("id")).toLongLong();
            const qint64 Id =
                TMarcas::GuardarMarca(principal, antes, f.value(QStringLiteral("marca")).toString());
            // A new make takes its place by name as soon as the grid marks it stored.
            marcaNueva_ = antes == 0;
            return Id;
        }));
    // A model is filed under the make current when it is stored, an engine under that make and
    // the current model.
    DBGridModelos = Nombrado<TRejillaCatalogo>(
        "DBGridModelos", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Modelo"), QStringLiteral("Modelo"), 270, 255}},
        TRejillaCatalogo::Guardar([this](const QVariantMap& f) {
            return TMarcas::GuardarModelo(principal, f.value(QStringLiteral("id")).toLongLong(),
                                          idActual(DBGridMarcas),
                                          f.value(QStringLiteral("modelo")).toString());
        }));
    DBGridMotores = Nombrado<TRejillaCatalogo>(
        "DBGridMotores", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Motor"), QStringLiteral("Motor"), 0, 255}},
        TRejillaCatalogo::Guardar([this](const QVariantMap& f) {
            return TMarcas::GuardarMotor(principal, f.value(QStringLiteral("id")).toLongLong(),
                                         idActual(DBGridMarcas), idActual(DBGridModelos),
                                         f.value(QStringLiteral("motor")).toString());
        }));
    panel("PnlMarcas", 300, BtnAgregarMarca, "BtnAgregarMarca", QStringLiteral("Agregar Marca"),
          BtnBorrarMarca, "BtnBorrarMarca", QStringLiteral("Borrar Marca"), DBGridMarcas);
    panel("PnlModelos", 312, BtnAgregarModelo, "BtnAgregarModelo", QStringLiteral("Agregar Modelo"),
          BtnBorrarModelo, "BtnBorrarModelo", QStringLiteral("Borrar Modelo"), DBGridModelos);
    panel("PnlMotores", 0, BtnAgregarMotor, "BtnAgregarMotor", QStringLiteral("Agregar Motor"),
          BtnBorrarMotor, "BtnBorrarMotor", QStringLiteral("Borrar Motor"), DBGridMotores);

    connect(BtnAgregarMarca, &QPushButton::clicked, DBGridMarcas, &TRejillaCatalogo::Agregar);
    // Rows below a make or model not stored yet would belong to nothing.
    connect(BtnAgregarModelo, &QPushButton::clicked, this, [this] {
        if (idActual(DBGridMarcas) != 0)
            DBGridModelos->Agregar();
    });
    connect(BtnAgregarMotor, &QPushButton::clicked, this, [this] {
        if (idActual(DBGridModelos) != 0)
            DBGridMotores->Agregar();
    });
    connect(BtnBorrarMarca, &QPushButton::clicked, this, [this] { Borrar(TNivelVehiculo::Marca); });
    connect(BtnBorrarModelo, &QPushButton::clicked, this, [this] { Borrar(TNivelVehiculo::Modelo); });
    connect(BtnBorrarMotor, &QPushButton::clicked, this, [this] { Borrar(TNivelVehiculo::Motor); });
    for (TRejillaCatalogo* g : {DBGridMarcas, DBGridModelos}) {
        // Engines have no level below them, so only two grids need a follower.
        auto seguir = g == DBGridMarcas ? &TFrmMarcas::seguirMarca : &TFrmMarcas::seguirModelo;
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, seguir);
        // A new row gets its Id when stored: the rows below follow it then.
        connect(g->modelo(), &QAbstractItemModel::dataChanged, this, seguir);
        connect(g->modelo(), &QAbstractItemModel::modelReset, this, seguir);
        // Deleting the last row leaves no current one: idActual then gives 0 and the level below
        // is loaded again for 0.
        connect(g->modelo(), &QAbstractItemModel::rowsRemoved, this, seguir);
    }
    DBGridMarcas->Cargar([this] { return TMarcas::FilasMarcas(principal); });
    // Costs nothing if a signal from the load has already shown this make, as the Id comparison
    // returns early.
    seguirMarca();
    Mostrar(true);
}

// Reloads the makes and returns to the same one by Id, since its row number may differ after the
// load. Returns false, with nothing reloaded, while any row is in edition.
bool TFrmMarcas::refrescarMarcas() {
    TModeloCatalogo* m = DBGridMarcas->modelo();
    for (int fila = 0; fila < m->rowCount(); ++fila)
        if (m->EnEdicion(fila))
            return false; // a row being typed is not dropped
    const qint64 actual = idActual(DBGridMarcas);
    ConMensajeDeError([this] { DBGridMarcas->Cargar([this] { return TMarcas::FilasMarcas(principal); }); });
    // If the Id is no longer among the rows, the current row stays as the load left it.
    for (int fila = 0; fila < m->rowCount(); ++fila)
        if (m->Valor(fila, QStringLiteral("Id")).toLongLong() == actual)
            DBGridMarcas->setCurrentIndex(m->index(fila, 0));
    seguirMarca();
    return true;
}

// Callers need not check for an empty grid: both no row and a row without an Id give 0.
qint64 TFrmMarcas::idActual(const TRejillaCatalogo* g) {
    return g->HayFila() ? g->Valor(QStringLiteral("Id")).toLongLong() : 0;
}

void TFrmMarcas::seguirMarca() {
    if (marcaNueva_) {
        // Cleared before the reload, because refrescarMarcas calls seguirMarca again and a flag
        // still set would start another reload from inside the first.
        marcaNueva_ = false;
        // On true the nested call has already brought the models up to date. On false the makes
        // stay in place, but the models must still follow the new Id below.
        if (refrescarMarcas())
            return;
    }
    const qint64 marca = idActual(DBGridMarcas);
    if (marca == marcaMostrada_)
        return;
    marcaMostrada_ = marca;
    try {
        DBGridModelos->Cargar([&] { return TMarcas::FilasModelos(principal, marca); });
    } catch (const platform::db::DbError& e) {
        // As the grid scrolls, a failed reading only leaves the models empty.
        platform::logWarning(QStringLiteral("Marcas"), e.message());
    }
    // Forces the engines to be loaded again. Going from a make without models to another without
    // models gives 0 both times, and the comparison in seguirModelo would otherwise skip it; -1
    // differs from that 0.
    modeloMostrado_ = -1;
    seguirModelo();
}

void TFrmMarcas::seguirModelo() {
    const qint64 modelo = idActual(DBGridModelos);
    if (modelo == modeloMostrado_)
        return;
    modeloMostrado_ = modelo;
    ConMensajeDeError(
        [this, modelo] { DBGridMotores->Cargar([&] { return TMarcas::FilasMotores(principal, modelo); }); });
}

// Loads only when the grid is empty, so coming back to the window keeps the current row and
// anything half typed.
void TFrmMarcas::FormActivate() {
    if (DBGridMarcas->modelo()->rowCount() > 0)
        return;
    ConMensajeDeError([this] {
        DBGridMarcas->Cargar([this] { return TMarcas::FilasMarcas(principal); });
        seguirMarca();
    });
}

TRejillaCatalogo* TFrmMarcas::rejilla(TNivelVehiculo nivel) const {
    switch (nivel) {
    case TNivelVehiculo::Marca:
        return DBGridMarcas;
    case TNivelVehiculo::Modelo:
        return DBGridModelos;
    case TNivelVehiculo::Motor:
        break;
    }
    return DBGridMotores;
}

void TFrmMarcas::Borrar(TNivelVehiculo nivel) {
    TRejillaCatalogo* g = rejilla(nivel);
    if (!g->HayFila())
        return;
    const MarcasTextos t = marcasTextos(nivel);
    const QString nombre = g->Valor(QString::fromLatin1(t.campo)).toString();
    // The name is put in quotes after the question: for a make called ABC it ends in marca:
    // "ABC"?. The question needs UTF-8 for its opening mark, while the field name is plain ASCII.
    g->BorrarFilaActual({QString::fromUtf8(t.pregunta) + '"' + nombre + QStringLiteral("\"?"),
                         QString::fromUtf8(t.enUso),
                         [this, nivel](qint64 Id) { return TMarcas::EnUso(principal, nivel, Id); },
                         [this, nivel](qint64 Id) { return TMarcas::Borrar(principal, nivel, Id); }});
}

bool TFrmMarcas::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        // A cell being edited takes its keys in its own editor: only the grid's come here.
        auto* g = qobject_cast<TRejillaCatalogo*>(o);
        if (g) {
            // The filter is installed on three grids, so one that is neither makes nor models is
            // engines.
            Borrar(g == DBGridMarcas    ? TNivelVehiculo::Marca
                   : g == DBGridModelos ? TNivelVehiculo::Modelo
                                        : TNivelVehiculo::Motor);
            // The key is consumed even when Borrar finds no row, so the grid never handles Delete
            // itself.
            return true;
        }
    }
    return TFrmModulo::eventFilter(o, ev);
}
