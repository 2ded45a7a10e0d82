#pragma once

// The first page of a PDF as an image: a module of its own (poppler and the
// libraries it pulls in are loaded only when a PDF is first previewed), which
// Thumbnails.cpp opens through platform/OnDemandLibrary.h.

#include <QImage>
#include <QString>

extern "C" {

// Renders the first page of the PDF at `path` with its longer side at most
// `bound` pixels into `image`; false when the file is no PDF, is locked or
// has no page.
using VantorRenderFirstPdfPage = bool (*)(const QString *path, int bound, QImage *image);
}

// The module's one function, by name.
inline constexpr char vantorRenderFirstPdfPageName[] = "vantorRenderFirstPdfPage";
