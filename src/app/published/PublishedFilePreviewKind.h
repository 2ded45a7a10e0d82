#pragma once

#include "engine/records/UploadRecords.h"

namespace vantor::app {

// Whether a published file can be shown inside the application, and as
// what. Computed from the upload, never stored.
enum class PublishedFilePreviewKind { image, html, pdf, unsupported };

namespace PublishedFilePreviewKinds {
// By the normalised content type or the file name's extension, tested as
// image, then HTML, then PDF: a .html name with an image type is an image.
PublishedFilePreviewKind from(const PublishedUpload &upload);
PublishedFilePreviewKind from(const QString &contentType, const QString &filename);
// "image", "html", "pdf", "unsupported".
QString rawValue(PublishedFilePreviewKind kind);
} // namespace PublishedFilePreviewKinds

} // namespace vantor::app
