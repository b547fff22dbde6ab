#pragma once

#include "platform/report/ReportData.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

// Writes what a run computed to a text file in the folder QUVO_VOLCADO names (nothing when it is
// not set), so two builds' results over the same data can be compared with diff. Numbers keep
// every digit: a sum in another order shows.
class VolcadoBench {
public:
    explicit VolcadoBench(const QString& nombre) {
        const QString dir = qEnvironmentVariable("QUVO_VOLCADO");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        archivo_.setFileName(dir + u'/' + nombre + QStringLiteral(".txt"));
        if (archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            out_.setDevice(&archivo_);
    }
    bool activo() const { return archivo_.isOpen(); }

    static QString texto(const QVariant& v) {
        if (v.isNull() || !v.isValid())
            return QStringLiteral("null");
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return QString::number(v.toDouble(), 'g', 17);
        return v.toString();
    }
    void linea(const QString& texto) {
        if (activo())
            out_ << texto << u'\n';
    }
    void valor(const QString& nombre, const QVariant& v) { linea(nombre + QStringLiteral(" = ") + texto(v)); }
    // Every dataset in name order with its fields and rows, then the variables it is asked for.
    void datos(const platform::report::ReportData& d, const QStringList& variables = {}) {
        if (!activo())
            return;
        QStringList nombres = d.datasetNames();
        std::sort(nombres.begin(), nombres.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& n : nombres) {
            const platform::report::Dataset* ds = d.dataset(n);
            linea(QStringLiteral("[") + n + QStringLiteral("] ") + ds->fields().join(u'|'));
            for (int r = 0; r < ds->rowCount(); ++r) {
                QStringList fila;
                for (int c = 0; c < ds->fields().size(); ++c)
                    fila << texto(ds->value(r, c));
                linea(fila.join(u'|'));
            }
        }
        for (const QString& v : variables)
            valor(v, d.variable(v));
    }

private:
    QFile archivo_;
    QTextStream out_;
};
