/*
 * Turns an MCP server's record and progress flags into what its card draws: a tone, a title, a
 * detail line, a hint and the switch's state. The functions are static and keep no state between
 * calls apart from a constant slug table. switchShowsOn and toggleIntent belong together: the
 * first decides what the switch displays, the second what a press on it means, and both treat
 * enabling as on.
 */
#include "app/connectors/mcp/MCPServerCardRules.h"

#include "platform/LogRedaction.h"

#include <QHash>

#include <algorithm>

namespace vantor::app {

MCPServerCardRules::Tone MCPServerCardRules::statusTone(const QString &status, bool disabled)
{
    // The status word wins over the flag: "connected" stays success even with disabled set. The
    // flag decides only for words not listed here, the empty one included.
    if (status == u"connected" || status == u"enabled")
        return Tone::success;
    if (status == u"disabled")
        return Tone::secondary;
    if (status == u"error")
        return Tone::destructive;
    return disabled ? Tone::secondary : Tone::faintWarning;
}

QString MCPServerCardRules::toneName(Tone tone)
{
    switch (tone) {
    case Tone::success:
        return QStringLiteral("success");
    case Tone::secondary:
        return QStringLiteral("secondary");
    case Tone::destructive:
        return QStringLiteral("destructive");
    case Tone::faintWarning:
        break;
    }
    return QStringLiteral("faintWarning");
}

QString MCPServerCardRules::title(const MCPServerItem &server)
{
    return server.name.isEmpty() ? qtTrId("unnamed") : server.name;
}

std::optional<QString> MCPServerCardRules::lastArgument(const QString &args)
{
    // Empty parts are skipped, so "-y  pkg " gives "pkg" and blanks alone give no word.
    const QStringList words = args.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    return words.last();
}

std::optional<QString> MCPServerCardRules::detailLine(const MCPServerItem &server)
{
    // What is shown keeps the address's secrets masked (its password, query
    // values and fragment, a token in an argument); the configuration keeps
    // them as typed.
    if (server.type == u"http")
        return server.url.isEmpty() ? qtTrId("No URL configured")
                                    : platform::maskSecrets(server.url);
    const std::optional<QString> last = lastArgument(server.args);
    if (!last || last->isEmpty())
        return std::nullopt;
    return platform::maskSecrets(*last);
}

bool MCPServerCardRules::hasMissingCredentials(const MCPServerItem &server)
{
    return std::any_of(server.env.cbegin(), server.env.cend(), [](const IntegrationEnvVar &entry) {
        // Rows without a key don't count, since configEntry drops them on save.
        return !entry.key.isEmpty() && entry.value.isEmpty();
    });
}

MCPServerCardRules::Hint MCPServerCardRules::hint(bool isApplying, bool isEnabling,
                                                  bool isAuthorized, bool isApplyFailed,
                                                  bool isEnableTimedOut)
{
    // The order of the tests is the rule: isApplying together with isApplyFailed gives applying,
    // so a new attempt hides the earlier failure, and isAuthorized matters only while enabling.
    if (isApplying)
        return Hint::applying;
    if (isEnabling)
        return isAuthorized ? Hint::enablingAuthorized : Hint::enabling;
    if (isApplyFailed)
        return Hint::applyFailed;
    if (isEnableTimedOut)
        return Hint::timedOut;
    return Hint::none;
}

QString MCPServerCardRules::hintName(Hint hint)
{
    switch (hint) {
    case Hint::applying:
        return QStringLiteral("applying");
    case Hint::enablingAuthorized:
        return QStringLiteral("enablingAuthorized");
    case Hint::enabling:
        return QStringLiteral("enabling");
    case Hint::applyFailed:
        return QStringLiteral("applyFailed");
    case Hint::timedOut:
        return QStringLiteral("timedOut");
    case Hint::none:
        break;
    }
    return QString();
}

bool MCPServerCardRules::switchShowsOn(bool isEnabling, bool disabled)
{
    return isEnabling || !disabled;
}

std::optional<bool> MCPServerCardRules::toggleIntent(bool isEnabling, bool disabled, bool value)
{
    // The switch already shows on here, so only turning it off means something, whatever disabled
    // says.
    if (isEnabling)
        return value ? std::nullopt : std::optional(false);
    // A new value equal to `disabled` is a change of the enabled state.
    if (value == disabled)
        return value;
    // With disabled false, a value of true asks for nothing new and ends here; with disabled true
    // it was returned above as a request to enable.
    return std::nullopt;
}

std::optional<QString> MCPServerCardRules::setupGuideSlug(const QString &name)
{
    static const QHash<QString, QString> slugs {
            {QStringLiteral("intercom"), QStringLiteral("intercom")}};
    const auto slug = slugs.constFind(name);
    if (slug == slugs.cend())
        return std::nullopt;
    return *slug;
}

} // namespace vantor::app
