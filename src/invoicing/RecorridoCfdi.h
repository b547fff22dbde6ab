#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A document's values walked in one order for both of its outputs: `atributo` writes an
// attribute, `cadena` adds a value to the original string. The walk states both, so the XML and
// the seal can never read different values.
struct TVisitanteCfdi {
    std::function<void(const QString& elemento)> abrir;
    std::function<void()> cerrar;
    std::function<void(const QString& nombre, const QString& valor)> atributo;
    std::function<void(const QString& valor)> cadena;
    // A value that the attribute and the original string take alike.
    void ambos(const QString& nombre, const QString& valor) const {
        atributo(nombre, valor);
        cadena(valor);
    }
};
using TRecorridoCfdi = std::function<void(const TVisitanteCfdi&)>;

// The closed original string of the values the walk adds.
QString CadenaDeRecorrido(const TRecorridoCfdi& recorrido);
// The XML document the walk writes. Namespace declarations and schema locations go as they are;
// every other value is cleaned as the original string takes it, and an attribute whose cleaned
// value is empty is left out, as the original string leaves the value out.
QByteArray XmlDeRecorrido(const TRecorridoCfdi& recorrido);
