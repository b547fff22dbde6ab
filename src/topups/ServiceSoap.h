#pragma once

#include "platform/net/HttpClient.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>

class TContexto;

// The top-up providers' web service as this program calls it: port ServiceSoap, SOAP 1.1,
// document/literal wrapped. Only the operations the program uses are here.

struct TransactionRequest {
    int ProductId = 0;
    int ClientId = 0;
    int StoreId = 0;
    int PosId = 0;
    QString ClerkCode;
    double Amount = 0;
    QString Reference1, Reference2, Reference3;
    int PosTransactionId = 0;
};

struct TransactionResponse {
    QString ResponseCode, ResponseMessage;
    int TransactionId = 0;
    QDateTime TransactionDate; // local time; invalid when the answer had none
    QString ProviderAuthorization, LegalInformation;
    std::array<QString, 6> AditionalInfo;
};

struct Credentials {
    int ClientId = 0;
    int StoreId = 0;
    int PosId = 0;
    QString ClerkCode;
};

struct TransactionsSales {
    int TransactionId = 0, ClientId = 0, PosId = 0;
    QString TransactionDate; // as the provider wrote it
    QString ProductName, CarrierName;
    double Amount = 0, TotalCharge = 0;
    QString Authorization, ResponseCode, InternalResponseMessage;
    int POSTransactionId = 0;
    QString Reference1, Reference2, Reference3, StoreName, CashierFirsName, CashierLastName;
};

struct PayNotificationResult {
    QString ResponseCode, PaymentId, ResponseMessage, OtherInfo;
};

struct Carrier {
    int CarrierId = 0;
    QString CarrierName;
};

// A setting that must hold a whole number and does not: nothing is sent.
class TErrorConversion : public std::runtime_error {
public:
    explicit TErrorConversion(const QString& texto)
        : std::runtime_error(QStringLiteral("'%1' no es un valor entero válido").arg(texto).toStdString()) {}
};
// The text as a 32-bit integer (blanks around allowed); throws TErrorConversion.
int EnteroRecargas(const QString& texto);

// One provider slot's settings, as the context holds them. Slot 1 for 1, slot 2 for anything else.
struct TRanuraRecargas {
    int Servicio = 2;
    QString ClienteId, TiendaId, PDVId, CajeroCodigo, Url, TimeOut, WSDL;
    // The slot's identity; throws TErrorConversion on a non-numeric id.
    Credentials Credenciales() const;
};
TRanuraRecargas RanuraRecargas(const TContexto& ctx, int servicio);

// The namespace the providers publish their port under; each operation's SOAP action is it
// followed by the operation's name.
extern const QString kNamespaceRecargas;

// A client bound to one address. Transport failures, HTTP errors and SOAP faults throw
// platform::net::NetError; the answers' codes are the callers' to judge.
class ServiceSoap {
public:
    ServiceSoap(QString url, platform::net::HttpSettings red);

    TransactionResponse DoTransaction(const TransactionRequest& transactionRequest) const;
    TransactionResponse CheckTransaction(const TransactionRequest& transactionRequest) const;
    QList<TransactionsSales> GetTransactionFromPeriod(const QString& dtStartyyyyMMdd,
                                                      const QString& dtEndyyyyMMdd, const QString& clientId,
                                                      const QString& storeId, const QString& posid,
                                                      const QString& productcategory) const;
    QString GetAllBalances(const Credentials& credentials) const;
    QString GetProductsByCarrier(const Credentials& credentials, int CarrierId) const;
    PayNotificationResult SubmitPayNotification(const QStringList& parametros) const;
    QStringList GetAvailablePaymentMethods() const;
    QStringList GetAvailableBanks() const;
    QList<Carrier> GetAvailableCarriers() const;
    bool ValidateCredentials(const Credentials& credentials) const;
    TransactionResponse ChangeClerkCode(qint64 ClientId, int StoreId, const QString& Clerk_Old,
                                        const QString& Clerk_New) const;

    const QString& Url() const { return url_; }
    const platform::net::HttpSettings& Red() const { return red_; }

private:
    QString url_;
    platform::net::HttpSettings red_;
};

// The order of SubmitPayNotification's parameters.
extern const QStringList kParametrosPago;
