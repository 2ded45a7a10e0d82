#pragma once

#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"
#include "core/SessionResources.h"

#include <QList>
#include <QString>

namespace vantor {

// Pure helpers of the message payloads; none keeps state or fails.

// The message's own resources (SessionResourceExtractor) first, then each of
// `extras` whose id is not among them, in order.
QList<WebResourcePayload> messageResourcePayloads(const Message &message,
                                                  const QList<SessionResource> &extras);
WebResourcePayload makeResourcePayload(const SessionResource &resource);
// The localized category ("Image", "Document", ...) of a resource.
QString resourceCategoryLabel(const SessionResource &resource);
// "image", "pdf", "slides", "sheet", "doc", "web", "text", "link" or "file".
QString resourceIconName(const SessionResource &resource);

// The extension of a path or address: what follows the last dot of its last
// component (trailing "/" ignored), empty when there is none. Not lower-cased.
QString pathExtension(QStringView path);

// The type a local image file is served with, by its extension; "image/png"
// for anything unknown.
QString imageMimeType(const QString &path);

// "3 annotations", localized.
QString replyCountLabel(qint64 count);

// `text` as a quoted JSON string literal, also valid in the page's scripts:
// quotes, backslashes, "/", control characters and the line and paragraph
// separators (U+2028, U+2029) escaped, everything else unchanged.
QString jsStringLiteral(QStringView text);

} // namespace vantor
