#pragma once

#include "shell/FrmModulo.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TPanelDeslizante;

// "Correo Masivo a Clientes": one message to every customer with an address, all or of one
// category, through the sender accounts in turn; or to the test addresses.
class TFrmCorreoMasivo : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCorreoMasivo(TContexto& principal);

    void AcEnviarCorreosExecute();
    void AcCorreosExecute();

    QLineEdit* TxtTitulo;
    QPlainTextEdit* Memo1;
    QRadioButton *RbTexto, *RbHtml;
    QCheckBox *ChkTodos, *ChkPrueba;
    QComboBox* CmbCategorias;
    QPlainTextEdit* MemoLog;
    QProgressBar* Pb;
    QPushButton* AcEnviarCorreos;
    // The side bar ("||||") with the accounts' settings, "Configuración Correos".
    TPanelDeslizante* SvTools;
    QPushButton* AcCorreos;
};
