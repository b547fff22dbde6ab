#pragma once

#include "shell/BusquedaGlobal.h"

#include <functional>

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <array>
#include <atomic>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmPrincipal;

// One pass of the global search on a connection of its own, beside the user-interface thread:
// it reports each row found and ends. Asked to stop, it stops after the current row.
class TBuscar : public QThread {
    Q_OBJECT
public:
    TBuscar(const platform::db::Target& RutaBase, const QString& texto, const std::array<bool, 4>& categorias,
            QObject* parent = nullptr);
    ~TBuscar() override;

Q_SIGNALS:
    void Inicio();
    void Encontrado(int categoria, const QString& texto, int tipo, qint64 numero);
    // The pass is over: all read, stopped, or failed on the database (`error` says why).
    void Fin(const QString& error);

protected:
    void run() override;

private:
    platform::db::Target RutaBase;
    QString texto_;
    std::array<bool, 4> categorias_;
};

// The floating search box (Ctrl+Space): finds functions, customers, sale notes and products
// as the user types and opens what the user picks. Made once and reused; its switches keep
// their states between openings.
class TFrmBuscar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscar(TFrmPrincipal& principal);
    ~TFrmBuscar() override;

    QLineEdit* SearchBox1 = nullptr;
    QProgressBar* Buscando = nullptr;
    QCheckBox *TSTodo = nullptr, *TSFunciones = nullptr, *TSClientes = nullptr, *TSNotas = nullptr,
              *TsProductos = nullptr;
    QCheckBox *TSFacturas = nullptr, *TSRemisiones = nullptr, *TSCotizaciones = nullptr, *TSCompras = nullptr;
    QTreeWidget* Resultados = nullptr;
    QTimer* Timer1 = nullptr;

    QString BusquedaActual;
    bool DesdeOtro = false;

    // The opening by "Buscar": empty box and results, indicator off, shown modally.
    void Abrir();
    void IndicadorPrendido(bool Valor);
    void CerrarVentanaBusqueda();
    void Timer1Timer();
    // Double-click or Enter on a result.
    void ResultadosDblClick();

    static constexpr int kTipoRol = Qt::UserRole;
    static constexpr int kNumeroRol = Qt::UserRole + 1;

Q_SIGNALS:
    // A pass ended and the window shows its outcome.
    void BusquedaTerminada();

protected:
    void reject() override;
    // Fades the window out over 250 ms before it closes.
    void done(int r) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // Fades the window in over 250 ms.
    void showEvent(QShowEvent* ev) override;

private:
    void fundido(double hasta, const std::function<void()>& alTerminar);
    bool desvaneciendo_ = false;
    void IniciarBusqueda();
    void DetenerBusqueda(bool esperar);
    void CategoriaClick(QCheckBox* caja);
    void TSTodoClick();
    void Agregar(int categoria, const QString& texto, int tipo, qint64 numero);
    void Terminar(const QString& error);
    QList<QCheckBox*> Categorias() const;

    TFrmPrincipal& principal_;
    QPointer<TBuscar> buscar_;
    // Bumped by every pass, so a stopped pass's late reports are dropped.
    int generacion_ = 0;
    int hijos_ = 0;
};
