/*
 * Opens a report window without dates and without running it, and supplies two helpers for its
 * panel: a check list that starts cleared and a titled box that stacks controls.
 */
#include "reports/FrmReporteSinPeriodo.h"

#include "shell/FraReportePers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

void TFrmReporteSinPeriodo::IniciarSinPeriodo() {
    for (QWidget* w : std::initializer_list<QWidget*>{LblDe, Fecha1, LblA, Fecha2})
        w->hide();
    FraReportePers1->NombreReporte = Descripcion().NombreReporte;
    Mostrar();
    AbrirPanel(true);
}

TListaSinMarcar::TListaSinMarcar(const QString& titulo, const char* nombreLista, const char* nombreTodos,
                                 const QString& textoTodos, const TListaIds& elementos, QWidget* parent)
    : TListaMarcada(titulo, nombreLista, nombreTodos, elementos, parent) {
    // Box and rows are cleared separately: setChecked emits nothing when the box is already off,
    // so the rows cannot depend on its signal.
    Todos->setText(textoTodos);
    Todos->setChecked(false);
    MarcarTodos(false);
}

QGroupBox* GrupoParametros(const QString& titulo, const QList<QWidget*>& controles, QWidget* parent) {
    auto* grupo = new QGroupBox(titulo, parent);
    auto* capas = new QVBoxLayout(grupo);
    for (QWidget* w : controles)
        capas->addWidget(w);
    return grupo;
}
