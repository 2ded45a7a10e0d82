/*
 * Renders the first page of a PDF with Poppler so that its longer side comes to about `bound`
 * pixels, and returns false for a document that cannot be loaded, is locked or has no pages.
 */
#include "platform/pdfpages/PdfFirstPage.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

extern "C" Q_DECL_EXPORT bool vantorRenderFirstPdfPage(const QString *path, int bound,
                                                       QImage *image)
{
    // Ties the signature to the declared function type, so that a change to one alone does not
    // compile.
    static_assert(std::is_same_v<decltype(&vantorRenderFirstPdfPage), VantorRenderFirstPdfPage>);
    if (!path || !image || bound < 1)
        return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return false;
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return false;
    const QSizeF points = page->pageSizeF();
    const double longer = std::max(points.width(), points.height());
    if (longer <= 0)
        return false;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // Page sizes are in points, 72 to the inch: A4 (595 by 842) with a bound of 421 gives 36 dpi,
    // about 298 by 421 pixels.
    const double dpi = 72.0 * bound / longer;
    *image = page->renderToImage(dpi, dpi);
    return !image->isNull();
}
