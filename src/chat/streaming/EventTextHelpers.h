#pragma once

#include "core/Question.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// Turns engine texts into the short lines of island rows, system
// notifications and status lines. Lengths and cuts count user-perceived
// characters (a CR LF pair is one), never bytes. The chat session model
// derives from this, so they read as its own.
struct EventTextHelpers
{
    // The words of `text` joined by single spaces; longer than `limit`
    // characters: the first `limit` and "…".
    static QString collapsedPreview(const QString &text, qsizetype limit);
    // The text before the first line feed, trimmed; longer than `limit`
    // characters: the first `limit` and "…".
    static QString firstLinePreview(const QString &text, qsizetype limit);
    // "schedule" for runs of a schedule (exact, case-sensitive), else none.
    static std::optional<QString> islandSourceTag(const std::optional<QString> &source);
    // One of the nine messaging channels, compared trimmed and in lower case.
    static bool isMessagingChannelSource(const QString &source);
    // base + " · " + detail, or base alone without a detail.
    static QString activityText(const QString &base, const std::optional<QString> &detail);
    // A running call's line (the island's): the tool's name, then what its
    // arguments say as a transcript's tool step reads them (a question's
    // text, a known argument, else "action: type_text · app: Mail"), never
    // their JSON.
    static QString toolActivityText(const QString &toolName,
                                    const std::optional<QString> &arguments);
    // The trimmed agent name, or none for a blank name or "default" in any case.
    static std::optional<QString> explicitAgentName(const std::optional<QString> &agent);
    // The first question's text, else its header, else a generic line.
    static QString questionNotificationBody(const QList<Question> &questions);

    // The translation of a dotted text id, or `english` when no table has it.
    static QString localized(const char *id, QStringView english);
    // A one-argument template ("… %@ …") with `argument` in place of its first
    // "%@". The argument is inserted as it is, never read as a template.
    static QString formatTemplate(const QString &templateText, const QString &argument);
};

} // namespace vantor
