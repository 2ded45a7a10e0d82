#pragma once

#include <QString>

namespace vantor::AttachmentPresentation {

// The size text of attachments, shared by the pending chips, the refusal
// messages and the sent-attachment views: "1023 B", "1.5 KB", "5.0 MB".
// Units are powers of 1024 and the decimal separator is always a period.
QString formatByteSize(qint64 bytes);

// The symbol name of a file's kind (a name of the icon table): a folder by
// its MIME type, otherwise by the lower-cased extension of the file name.
QString fileKindSymbol(const QString &filename, const QString &mimeType);

// The chip's second line: "Folder", or the upper-cased extension, " · " and
// the size text, or the size text alone when the name has no extension.
QString subtitle(const QString &filename, const QString &mimeType, qint64 byteSize);

// The part of the last path component after its last period; empty when
// there is none.
QString pathExtension(const QString &filename);

} // namespace vantor::AttachmentPresentation
