#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <optional>

namespace vantor {

// One part of a multipart/form-data body. Names, file names and types are
// written as they are: callers vet them first.
struct MultipartPart
{
    QByteArray name;
    std::optional<QByteArray> filename;
    std::optional<QByteArray> contentType;
    QByteArray bytes;
};

// The body, byte for byte: per part "--boundary", its Content-Disposition
// (with the file name when given) and Content-Type (when given) lines, a
// blank line, the bytes and CRLF; then "--boundary--" and CRLF.
QByteArray multipartBody(const QByteArray &boundary, const QList<MultipartPart> &parts);

// A file name fit for a part's quoted "filename": its last path component,
// with '"', CR and LF written as %22, %0D and %0A so that no name can end
// the quotes or start a header line of its own.
QByteArray multipartFileName(QStringView fileName);

} // namespace vantor
