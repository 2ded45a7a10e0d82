#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::app {

// The one-line texts of the dashboard's activity entries, made once when an
// entry is made. Lengths and cuts count user-perceived characters. Pure
// and stateless; the dashboard's view model derives from this, so they read
// as its own.
struct DashboardActivityText
{
    // A markdown text as one plain line: line breaks and tabs become blanks,
    // images their alternative text, links their text, the marks * _ ` > #
    // go, runs of white space become one blank, the ends are trimmed.
    // Nothing readable left gives none; longer than `limit` characters: the
    // first `limit`, trimmed, and "...".
    static std::optional<QString> plainPreview(const QString &text, qsizetype limit);
    // "prefix: body", with the body's preview (or, when it has none, the
    // body trimmed); a blank prefix or an empty body leaves the other alone.
    static QString prefixedActivityText(const QString &prefix, const QString &body);
    // The service's name for a message's channel ("Slack", "WeCom", this
    // application for its own channels); an unknown source comes back as it is.
    static QString channelDisplayName(const QString &source);
    static QString agentReplyText(const QString &agent, const QString &source, const QString &text);
    static QString inboundMessageText(const QString &agent, const QString &source,
                                      const QString &sender, const QString &text);
    static QString notificationText(const QString &title, const QString &body,
                                    const std::optional<QString> &agent);

    // The text of `key` in the installed language (the key itself where no
    // table has it), its "%@" placeholders taking `arguments` in turn and
    // "%1".."%9" by number. Arguments go in as they are: a "%1" or "$1"
    // inside one is never read as a placeholder.
    static QString localizedFormat(const char *key, const QStringList &arguments);
    // `text` with its placeholders filled the same way.
    static QString fillPlaceholders(const QString &text, const QStringList &arguments);

    static constexpr qsizetype kTextLimit = 110;
    static constexpr qsizetype kNotificationDetailLimit = 80;
    static constexpr qsizetype kPartialReplyLimit = 64;
};

} // namespace vantor::app
