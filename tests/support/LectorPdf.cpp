#include "support/LectorPdf.h"
#include "support/RutaDeCompilacion.h"

#include <QFile>

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace prueba {

std::unique_ptr<DocumentoPdf> AbrePdf(const QString& ruta) {
    using Abre = DocumentoPdf* (*)(const QString&);
    static const Abre abre = [] {
        const QByteArray modulo = QFile::encodeName(rutaDeCompilacion(QUVO_LECTOR_PDF));
        void* h = dlopen(modulo.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw std::runtime_error(std::string("the PDF reader does not load: ") + dlerror());
        auto f = reinterpret_cast<Abre>(dlsym(h, "quvo_abre_pdf"));
        if (!f)
            throw std::runtime_error("the PDF reader has no quvo_abre_pdf");
        return f;
    }();
    return std::unique_ptr<DocumentoPdf>(abre(ruta));
}

} // namespace prueba
