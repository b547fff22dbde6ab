#pragma once

#include "invoicing/Timbrado.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QPlainTextEdit;
class TContexto;

// The stamping window: the client of the stamping, credit and cancellation services and the
// program's shared wait panel. Created once, borderless and on top; each operation sets its
// texts, runs, and hides the window.
class TFrmTimbrado : public QDialog {
    Q_OBJECT
public:
    TFrmTimbrado(TContexto& principal, QWidget* parent);

    // The stamped 3.2 document through the provider's 3.2 service; empty when it failed.
    QString Timbrar(const QString& Serie, const QString& Folio, const QByteArray& XmlSellado);
    // The stamped 4.0 document (provider or cloud, by "TimbradoQUVO"); empty when it failed or
    // when its answer was lost (the state says "sent, unknown" and a retry looks for it first).
    QString Timbrar3_3(const QString& Serie, const QString& Folio, const QByteArray& XmlSellado);
    // The credit summary shown to the user; empty when the query failed.
    QString Consultar();
    QString Consultar33();
    // "OK|codigo" or "ERROR|…"; empty after a failure reported by message.
    QString Cancelar(const QString& FacturaId, const QString& Serie, const QString& UUID,
                     const QString& RFCReceptor, double Total, const QString& RfcEmisor,
                     const QString& Motivo, const QString& UUIDREL);
    // A payment receipt's cancellation: type "P" with total 0; once confirmed its payments are
    // archived and freed.
    QString CancelarPago(const QString& Folio, const QString& UUID, const QString& RFCReceptor,
                         const QString& RfcEmisor, const QString& Motivo, const QString& UUIDREL);
    void EnviarCorreo();
    // Other modules' long operations: shows the panel with their texts.
    void Mostrar(const QString& titulo, const QString& estado);

    // Certificates the services' are checked against, when not the system's (tests, a
    // provider with its own authority).
    QString ArchivoCA;

    QLabel* Label1 = nullptr;
    QLabel* c = nullptr;
    QLabel* LblInfo = nullptr;
    QPlainTextEdit* Memo4 = nullptr;

private:
    void estado(const QString& texto);
    TAjustesTimbrado ajustes();
    QString timbrar(TServicioFEL servicio, const QString& serie, const QString& folio, const QByteArray& xml);
    QString consultar(TServicioFEL servicio);
    // Sends the cancellation; once the service confirms it runs `archivar` (retried on the
    // user's word while it fails) and tells `aviso`.
    QString cancelar(TDatosCancelacion d, const QString& documento, const std::function<void()>& archivar,
                     const QString& aviso);

    TContexto& principal_;
};

extern QPointer<TFrmTimbrado> FrmTimbrado;
