#pragma once

#include "shell/Login.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TContexto;

// "Configuración Multiempresa": creates a company from the principal company's databases,
// deletes entries and edits the two options of each company but the principal one.
class TFrmMultiEmpresa : public QDialog {
    Q_OBJECT
public:
    TFrmMultiEmpresa(TContexto& principal, QWidget* parent = nullptr);

    void AcCrearEmpresaExecute();
    void AcBorrarEmpresaExecute();
    void Leer();

    QLineEdit* EdtEmpresa;
    QCheckBox *ChkOperacion, *ChkCatalogos;
    QCheckBox *DBCheckBox1, *DBCheckBox2; // Sincronizar, ConfiguracionSeparada
    QTableWidget* DBGrid1;
    QPushButton *AcCrearEmpresa, *AcBorrarEmpresa;

private:
    void filaCambiada();
    void guardarOpciones();

    TContexto& principal_;
    QList<TEmpresa> empresas_;
};

extern TFrmMultiEmpresa* FrmMultiEmpresa;
