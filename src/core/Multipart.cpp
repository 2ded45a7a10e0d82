/*
 * Builds a multipart/form-data body in memory and prepares file names for its headers. The body
 * copies names and bytes unaltered, so multipartFileName must be applied beforehand, and the
 * boundary must not occur within a part's bytes.
 */
#include "core/Multipart.h"

namespace vantor {

QByteArray multipartBody(const QByteArray &boundary, const QList<MultipartPart> &parts)
{
    // Only a capacity estimate: a part's fixed text takes at most 78 bytes, so 128 leaves 50 for
    // the content type; a longer one merely lets the array grow.
    qsizetype size = boundary.size() + 8;
    for (const MultipartPart &part : parts)
        size += part.bytes.size() + part.name.size() + part.filename.value_or(QByteArray()).size()
                + boundary.size() + 128;
    QByteArray body;
    body.reserve(size);
    for (const MultipartPart &part : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + part.name + '"';
        if (part.filename)
            body += "; filename=\"" + *part.filename + '"';
        body += "\r\n";
        if (part.contentType)
            body += "Content-Type: " + *part.contentType + "\r\n";
        body += "\r\n";
        body += part.bytes;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

QByteArray multipartFileName(QStringView fileName)
{
    // Without a slash the index is -1, so mid(0) keeps the whole name.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QByteArray base = fileName.mid(slash + 1).toUtf8();
    QByteArray out;
    out.reserve(base.size());
    for (const char c : base) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

} // namespace vantor
