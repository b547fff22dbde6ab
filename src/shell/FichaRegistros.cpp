#include "shell/FichaRegistros.h"

#include "shell/ModeloFilas.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

void TFichaRegistros::Enlazar(TModeloFilas* modelo, QTableView* rejilla, std::function<void()> mostrarFicha) {
    modelo_ = modelo;
    rejilla_ = rejilla;
    mostrarFicha_ = std::move(mostrarFicha);
}

void TFichaRegistros::CrearNavegacion(QObject* duenio, QToolBar* barra, QAction*& inicio, QAction*& anterior,
                                      QAction*& siguiente, QAction*& fin) {
    const auto accion = [&](QAction*& a, const char* nombre, const char* caption, auto fila) {
        a = new QAction(QString::fromUtf8(caption), duenio);
        a->setObjectName(QString::fromLatin1(nombre));
        QObject::connect(a, &QAction::triggered, duenio, [this, fila] { Mover(fila()); });
        barra->addAction(a);
    };
    accion(inicio, "AcInicio", "Inicio", [] { return 0; });
    accion(anterior, "AcAnterior", "Anterior", [this] { return actual_ - 1; });
    accion(siguiente, "AcSiguiente", "Siguiente", [this] { return actual_ + 1; });
    accion(fin, "AcFinal", "Final", [this] { return modelo_->rowCount() - 1; });
}

qint64 TFichaRegistros::IdActual() const {
    return actual_ >= 0 ? modelo_->valor(actual_, QStringLiteral("Id")).toLongLong() : 0;
}

void TFichaRegistros::Mover(int fila) {
    if (editando_)
        return;
    actual_ = modelo_->rowCount() == 0 ? -1 : std::clamp(fila, 0, modelo_->rowCount() - 1);
    if (actual_ >= 0) {
        const QSignalBlocker b(rejilla_->selectionModel());
        rejilla_->setCurrentIndex(modelo_->index(actual_, 0));
    }
    if (mostrarFicha_)
        mostrarFicha_();
}

void TFichaRegistros::Editar(bool si, const QList<QAction*>& deConsulta, QAction* aceptar,
                             QAction* cancelar) {
    editando_ = si;
    for (QAction* a : deConsulta)
        a->setEnabled(!si);
    aceptar->setEnabled(si);
    cancelar->setEnabled(si);
    rejilla_->setEnabled(!si);
}
