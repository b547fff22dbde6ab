#pragma once

#include "CertificadoPrueba.h"
#include "invoicing/EmisionFactura.h"
#include "support/Instalacion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace prueba {

// A sale line to store: `precio` before taxes, the taxes computed as the counter does.
struct LineaNota {
    LineaNota(int producto, double precio, double cantidad = 1, double iva = 16, double ieps = 0,
              bool cuota = false, double ish = 0, QString nombre = {})
        : producto(producto), precio(precio), cantidad(cantidad), iva(iva), ieps(ieps), cuota(cuota),
          ish(ish), nombre(std::move(nombre)) {}
    int producto;
    double precio, cantidad, iva;
    double ieps; // percent, or the amount per unit for a quota product
    bool cuota;
    double ish;     // percent
    QString nombre; // the product's name when empty
};

// An installation with the issuer's certificate and key configured, the company's tax data,
// a few products and a customer with its tax data.
// The values of attribute `nombre` of every element `elemento` of a document, in document
// order, read back by an XML reader (so escaping is undone once); "<none>" where an element lacks
// it.
QStringList atributos(const QByteArray& xml, const QString& elemento, const QString& nombre);
// That of the first such element; "<no element>" when there is none.
QString atributo(const QByteArray& xml, const QString& elemento, const QString& nombre);

// What an invoice's notes charged at the counter.
double cobradoEnNotas(const TFacturaConstruida& f);

class FacturaPrueba : public PruebaBase {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

public:
    using PruebaBase::ctx;
    // Stores a sale note with its lines (a negative price is a discount line); gives its Id.
    int nota(int id, const std::vector<LineaNota>& lineas,
             const QString& metodoPago = QStringLiteral("01-Efectivo"), bool credito = false);
    void configuracion(int id, const QString& valor);

    // A customer invoice of the notes with the use `uso` (G03 unless a case changes it).
    TSolicitudFactura solicitud(std::vector<int> notas) const;
    QString uso = QStringLiteral("G03");
    // The document with a stamp added the way a certification provider adds it.
    static QByteArray timbra(const QByteArray& xml, const QString& uuid, const QString& leyenda = {});

    // A fiscal value of the company or of the customer left blank or not of the authority's form,
    // and what issuing says of it. `soloFactura`: the value is the invoice's own (a payment
    // receipt has a fixed use).
    struct DatoRechazado {
        const char* nombre;
        std::function<void(FacturaPrueba&)> cambia;
        QString mensaje;
        bool soloFactura = false;
    };
    static std::vector<DatoRechazado> datosRechazados();
    // The company's and the customer's fiscal values (and the use) as SetUp leaves them.
    void restauraDatosFiscales();

    static inline QTemporaryDir* carpeta = nullptr;
    static inline CertificadoPrueba cer;
    static constexpr int kCliente = 5;
};

} // namespace prueba
