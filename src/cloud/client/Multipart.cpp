#include "cloud/client/Multipart.h"

namespace vantor::cloud {

QByteArray multipartBody(const QByteArray &boundary, const QList<MultipartPart> &parts)
{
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

} // namespace vantor::cloud
