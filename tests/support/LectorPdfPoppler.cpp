#include "support/LectorPdf.h"

#include <poppler-qt6.h>

namespace {

class DocumentoPoppler final : public prueba::DocumentoPdf {
public:
    explicit DocumentoPoppler(std::unique_ptr<Poppler::Document> d) : doc_(std::move(d)) {}
    int paginas() const override { return doc_->numPages(); }
    QString texto(int pagina) const override { return doc_->page(pagina)->text(QRectF()); }
    QSizeF tamano(int pagina) const override { return doc_->page(pagina)->pageSizeF(); }
    QImage imagen(int pagina, double dpi) const override {
        return doc_->page(pagina)->renderToImage(dpi, dpi);
    }

private:
    std::unique_ptr<Poppler::Document> doc_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) prueba::DocumentoPdf* quvo_abre_pdf(const QString& ruta) {
    std::unique_ptr<Poppler::Document> d = Poppler::Document::load(ruta);
    return d ? new DocumentoPoppler(std::move(d)) : nullptr;
}
