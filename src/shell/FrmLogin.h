#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TContexto;
class TFrmPrincipal;

namespace platform::db {
class Connection;
}

// A row of Tbl_App_Empresas.
struct TEmpresa {
    int Id = 0;
    QString Empresa;
    QString BaseDeDatos;
    bool Sincronizar = false;
    bool ConfiguracionSeparada = false;
};

// The companies kept side by side, as the principal company's main database lists them.
QList<TEmpresa> LeerEmpresas(platform::db::Connection& cnn);

// Whether a company name or database file name keeps its files inside the database folder:
// no separators, no drive colon, no "..", no NUL, not blank.
bool NombreDeArchivoSeguro(const QString& nombre);

// Points cnn, CnnCom and CnnAne at the company's databases, or at the principal company's when
// `empresa` is null, with the paths that go with them. Throws platform::db::DbError, or
// std::invalid_argument for a name that would leave the folder.
void AbrirBasesEmpresa(TContexto& ctx, const TEmpresa* empresa);

// Copies the rows of `tabla` from `origen` into `destino`, keeping their Ids: a row found by Id
// is updated, a missing one appended; rows only in `destino` stay. Only the `columnas` that
// both tables have are copied. One transaction for the whole copy; a row that fails is skipped
// and its Id and Nombre reported. `contador` is the column of Tbl_App_Consecutivos that gives the
// table's next Id; it is moved past the highest Id. `avance` gets (rows done, rows in all).
struct TResultadoCopia {
    int copiados = 0;
    QList<QPair<QString, QString>> fallidos; // Id, Nombre
};
TResultadoCopia CopiarTabla(platform::db::Connection& origen, platform::db::Connection& destino,
                            const QString& tabla, const QStringList& columnas, const QString& contador,
                            const std::function<void(int, int)>& avance = {});

extern const QStringList kColumnasCopiaProductos;
extern const QStringList kColumnasCopiaClientes;

// The login window: company choice, user name and password.
class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    TFrmLogin(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // "Entrar": true when the user was let in (the window then closes accepted). A failure
    // that ends the program closes it rejected with `Terminado` set.
    bool Entrar();
    bool Terminado = false;

    QComboBox* CmbEmpresas;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label3;
    QLabel* Lbl1;
    QProgressBar* Pb;
    QToolButton* Image2;
    QToolButton* Image3;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;

private:
    void FormActivate();
    // Back to the principal company's databases after an attempt that switched away.
    bool VolverAPrincipal();
    bool CambiarAEmpresa(const TEmpresa& empresa);
    bool CopiarProductosYClientes(const TEmpresa& empresa);
    void Terminar();

    TFrmPrincipal& principal_;
    QList<TEmpresa> empresas_;
    bool confDeEmpresa_ = false; // the shared settings in force are another company's
    bool entrando_ = false;      // an attempt is under way
    QPoint arrastre_;
};
