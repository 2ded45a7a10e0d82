#pragma once

#include "core/Message.h"
#include "design/markdown/ParsedMarkdown.h"
#include "design/markdown/SourcesParser.h"

#include <QList>
#include <QMetaType>

#include <optional>

namespace vantor {

// What one row of the native message table shows: the message with its
// parsed markdown and citations as the data source had them when the row
// was filled.
struct MessageRowContent
{
    Message message;
    std::optional<ParsedMarkdown> renderedContent;
    QList<ParsedCitation> citations;
};

// Whether two versions of a message differ in anything a row shows (content,
// author, time, attachments, agent action).
bool rowShownFieldsDiffer(const Message &before, const Message &after);

} // namespace vantor

Q_DECLARE_METATYPE(vantor::MessageRowContent)
