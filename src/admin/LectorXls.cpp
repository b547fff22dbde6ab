#include "admin/LectorXls.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <freexl.h>

TLectorXls::TLectorXls(const QString& archivo) {
    if (freexl_open(QFile::encodeName(archivo).constData(), &xls_) != FREEXL_OK) {
        if (xls_)
            freexl_close(xls_);
        xls_ = nullptr;
        throw TErrorXls("not an Excel 97-2003 workbook");
    }
    unsigned int cuantas = 0;
    if (freexl_get_info(xls_, FREEXL_BIFF_SHEET_COUNT, &cuantas) != FREEXL_OK) {
        freexl_close(xls_);
        throw TErrorXls("the workbook lists no sheets");
    }
    for (unsigned int i = 0; i < cuantas; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(xls_, static_cast<unsigned short>(i), &nombre) != FREEXL_OK) {
            freexl_close(xls_);
            throw TErrorXls("a sheet name cannot be read");
        }
        hojas_ << QString::fromUtf8(nombre ? nombre : "");
    }
}

TLectorXls::~TLectorXls() {
    if (xls_)
        freexl_close(xls_);
}

namespace {

QVariant lectorXlsCelda(const void* xls, unsigned int fila, unsigned short columna) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(xls, fila, columna, &v) != FREEXL_OK)
        throw TErrorXls("a cell cannot be read");
    switch (v.type) {
    case FREEXL_CELL_INT:
        return static_cast<double>(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString t = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    default:
        return {};
    }
}

} // namespace

THojaXls TLectorXls::Hoja(int indice) const {
    if (indice < 0 || indice >= hojas_.size() ||
        freexl_select_active_worksheet(xls_, static_cast<unsigned short>(indice)) != FREEXL_OK)
        throw TErrorXls("no such sheet");
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(xls_, &filas, &columnas) != FREEXL_OK)
        throw TErrorXls("the sheet's size cannot be read");
    THojaXls h;
    if (filas == 0)
        return h;
    for (unsigned short c = 0; c < columnas; ++c)
        h.Columnas << TextoCeldaXls(lectorXlsCelda(xls_, 0, c)).trimmed();
    h.Filas.reserve(static_cast<qsizetype>(filas) - 1);
    for (unsigned int f = 1; f < filas; ++f) {
        QVariantList fila;
        fila.reserve(columnas);
        for (unsigned short c = 0; c < columnas; ++c)
            fila << lectorXlsCelda(xls_, f, c);
        h.Filas << fila;
    }
    return h;
}

QString TextoCeldaXls(const QVariant& celda) {
    if (!celda.isValid() || celda.isNull())
        return {};
    if (celda.typeId() == QMetaType::Double) {
        const double v = celda.toDouble();
        if (std::floor(v) == v && std::fabs(v) < 1e15)
            return QString::number(static_cast<qint64>(v));
        return QString::number(v, 'g', 15);
    }
    return celda.toString();
}

std::optional<double> NumeroCeldaXls(const QVariant& celda, bool& ok) {
    ok = true;
    if (!celda.isValid() || celda.isNull())
        return std::nullopt;
    if (celda.typeId() == QMetaType::Double)
        return celda.toDouble();
    const QString t = celda.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        ok = false;
        return std::nullopt;
    }
    return v;
}
