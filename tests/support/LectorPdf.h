#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

namespace prueba {

// A PDF read back by a PDF library. The library and the dozens it pulls in load only in the test
// processes that read a PDF: linked into every test executable they cost each process more to
// start than most tests take to run.
class DocumentoPdf {
public:
    virtual ~DocumentoPdf() = default;
    virtual int paginas() const = 0;
    // The page's text as laid out.
    virtual QString texto(int pagina) const = 0;
    // In points.
    virtual QSizeF tamano(int pagina) const = 0;
    virtual QImage imagen(int pagina, double dpi) const = 0;
};

// Null when the file is not a PDF the library reads. Throws when the reader cannot be loaded.
std::unique_ptr<DocumentoPdf> AbrePdf(const QString& ruta);

} // namespace prueba
