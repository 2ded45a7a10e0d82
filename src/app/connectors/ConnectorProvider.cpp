/*
 * Holds the fixed facts about each connector provider and turns the integrations model's current
 * state into a status line. The raw value links the parts: it is the text form that parses back to
 * a provider, and for Lark and Feishu also the platform name by which connections are counted.
 * connectorStatus() only reads the model and keeps nothing, so callers must ask again after a
 * change. The setup guide addresses are built separately, from a documentation base that a stored
 * setting can replace.
 */
#include "app/connectors/ConnectorProvider.h"

#include "app/connectors/IntegrationsViewModel.h"
#include "platform/Defaults.h"

#include <QLocale>

namespace vantor::app {

namespace {

// Used when no acceptable base is stored. The text is UTF-16 because QString::fromUtf16() reads it
// up to its terminating null.
constexpr char16_t kBuiltInDocsBase[] = u"https://docs.morvane.run/";

// Components run from 0 to 1, alpha last; the casts match the float parameters of
// QColor::fromRgbF().
QColor rgba(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Loading is tested before the count, so a refresh keeps a known number on show but turns the tone
// pending. With 3 workspaces the text is "3 workspaces" both during and after loading, and only
// the second text and the tone change; with 0 it is "Loading…" and then "Not connected".
ConnectorStatus countedStatus(bool loading, int count, const char *singular, const char *plural)
{
    if (loading && count == 0)
        return {qtTrId("Loading…"), qtTrId("Loading"), ConnectorStatusTone::pending};
    if (loading)
        return {connectorCountText(count, singular, plural), qtTrId("Loading"),
                ConnectorStatusTone::pending};
    if (count > 0)
        return {connectorCountText(count, singular, plural), qtTrId("Connected"),
                ConnectorStatusTone::success};
    return {qtTrId("Not connected"), qtTrId("Idle"), ConnectorStatusTone::inactive};
}

} // namespace

// connectorProviderFromRaw() searches this list, so a provider left out here could not be parsed
// from its raw value.
QList<ConnectorProvider> allConnectorProviders()
{
    return {ConnectorProvider::slack,  ConnectorProvider::line,  ConnectorProvider::lark,
            ConnectorProvider::feishu, ConnectorProvider::wecom, ConnectorProvider::wechat,
            ConnectorProvider::teams};
}

// These strings are identifiers and are not translated. "lark" and "feishu" are also compared with
// a bot's channelType in larkFeishuConnectionCount(), so changing them would change the counts.
QString rawValue(ConnectorProvider provider)
{
    switch (provider) {
    case ConnectorProvider::slack:
        return QStringLiteral("slack");
    case ConnectorProvider::line:
        return QStringLiteral("line");
    case ConnectorProvider::lark:
        return QStringLiteral("lark");
    case ConnectorProvider::feishu:
        return QStringLiteral("feishu");
    case ConnectorProvider::wecom:
        return QStringLiteral("wecom");
    case ConnectorProvider::wechat:
        return QStringLiteral("wechat");
    case ConnectorProvider::teams:
        return QStringLiteral("teams");
    }
    // Reached only by a value outside the cases above. With no default case, a compiler can warn
    // when a new enumerator is not handled.
    return {};
}

// Compares exactly, case included: "slack" is found, while "Slack" and an empty string give
// nullopt.
std::optional<ConnectorProvider> connectorProviderFromRaw(QStringView raw)
{
    for (ConnectorProvider provider : allConnectorProviders())
        if (rawValue(provider) == raw)
            return provider;
    return std::nullopt;
}

// The text is looked up on each call, so a name fetched again after a language change follows the
// translator then installed.
QString connectorDisplayName(ConnectorProvider provider)
{
    switch (provider) {
    case ConnectorProvider::slack:
        return qtTrId("Slack");
    case ConnectorProvider::line:
        return qtTrId("LINE");
    case ConnectorProvider::lark:
        return qtTrId("Lark");
    case ConnectorProvider::feishu:
        return qtTrId("Feishu");
    case ConnectorProvider::wecom:
        return qtTrId("WeCom");
    case ConnectorProvider::wechat:
        return qtTrId("WeChat");
    case ConnectorProvider::teams:
        return qtTrId("Microsoft Teams");
    }
    return {};
}

QString connectorTagline(ConnectorProvider provider)
{
    switch (provider) {
    case ConnectorProvider::slack:
        return qtTrId("Map Slack channels to agents");
    case ConnectorProvider::line:
        return qtTrId("Link your LINE account");
    case ConnectorProvider::lark:
        return qtTrId("Register Lark bots for group chats");
    case ConnectorProvider::feishu:
        return qtTrId("Register Feishu bots for group chats");
    case ConnectorProvider::wecom:
        return qtTrId("Register WeCom smart bots");
    case ConnectorProvider::wechat:
        return qtTrId("Scan to link your personal WeChat");
    case ConnectorProvider::teams:
        return qtTrId("Connect Teams conversations to agents");
    }
    return {};
}

QString connectorIconAsset(ConnectorProvider provider)
{
    switch (provider) {
    case ConnectorProvider::slack:
        return QStringLiteral("SlackIcon");
    case ConnectorProvider::line:
        return QStringLiteral("LINEIcon");
    case ConnectorProvider::lark:
        return QStringLiteral("LarkIcon");
    case ConnectorProvider::feishu:
        return QStringLiteral("FeishuIcon");
    case ConnectorProvider::wecom:
        return QStringLiteral("WeComIcon");
    case ConnectorProvider::wechat:
        return QStringLiteral("WeChatIcon");
    case ConnectorProvider::teams:
        return QStringLiteral("TeamsIcon");
    }
    return {};
}

// The three colours grow more opaque from first to last, for example 0.25, 0.50 and 0.72 for LINE.
std::array<QColor, 3> connectorPanelTint(ConnectorProvider provider)
{
    switch (provider) {
    case ConnectorProvider::slack:
        return {rgba(0.95, 0.90, 1.00, 0.26), rgba(0.78, 0.64, 0.94, 0.42),
                rgba(0.55, 0.38, 0.78, 0.56)};
    case ConnectorProvider::line:
        return {rgba(0.86, 0.96, 0.78, 0.25), rgba(0.62, 0.90, 0.62, 0.50),
                rgba(0.32, 0.76, 0.45, 0.72)};
    case ConnectorProvider::lark:
    case ConnectorProvider::feishu:
        return {rgba(0.86, 0.94, 1.00, 0.25), rgba(0.58, 0.78, 0.98, 0.48),
                rgba(0.25, 0.52, 0.92, 0.66)};
    case ConnectorProvider::wecom:
        return {rgba(0.88, 0.96, 0.86, 0.25), rgba(0.66, 0.88, 0.72, 0.50),
                rgba(0.40, 0.72, 0.55, 0.72)};
    case ConnectorProvider::wechat:
        return {rgba(0.83, 0.97, 0.83, 0.25), rgba(0.51, 0.86, 0.53, 0.50),
                rgba(0.13, 0.72, 0.29, 0.72)};
    case ConnectorProvider::teams:
        return {rgba(0.84, 0.90, 1.00, 0.25), rgba(0.52, 0.68, 0.98, 0.48),
                rgba(0.24, 0.40, 0.86, 0.66)};
    }
    // Three default-made colours, which QColor reports as invalid.
    return {};
}

QString rawValue(ConnectorStatusTone tone)
{
    switch (tone) {
    case ConnectorStatusTone::success:
        return QStringLiteral("success");
    case ConnectorStatusTone::pending:
        return QStringLiteral("pending");
    case ConnectorStatusTone::failed:
        return QStringLiteral("failed");
    case ConnectorStatusTone::inactive:
        return QStringLiteral("inactive");
    }
    return {};
}

// The singular text carries its own number and is used as it stands, so 1 gives "1 workspace".
// Other counts, 0 included, take the plural text, and %d is replaced after translation: 3 gives "3
// workspaces". A translation must therefore keep the %d or the number is lost.
QString connectorCountText(int count, const char *singular, const char *plural)
{
    if (count == 1)
        return qtTrId(singular);
    return qtTrId(plural).replace(QStringLiteral("%d"), QString::number(count));
}

// Adds two separate lists of the model. With two Feishu bots and one Lark bot, plus one
// international and one other install, "feishu" gives 2 + 1 = 3 and "lark" gives 1 + 1 = 2.
int larkFeishuConnectionCount(const IntegrationsViewModel &model, const QString &platform)
{
    int count = 0;
    for (const FeishuAppInstall &bot : model.feishuAppInstalls())
        if (bot.channelType == platform)
            ++count;
    const bool lark = platform == u"lark";
    // Installs have only a yes or no here, so any platform other than "lark" counts the ones that
    // are not international.
    for (const FeishuInstall &install : model.feishuInstalls())
        if (install.isLarkInternational() == lark)
            ++count;
    return count;
}

// Within each provider the first matching test decides, so the order of the tests is the priority
// of the states.
ConnectorStatus connectorStatus(ConnectorProvider provider, const IntegrationsViewModel &model)
{
    switch (provider) {
    case ConnectorProvider::slack: {
        // A sign-in under way hides the count, even when workspaces are already connected.
        if (model.isConnecting())
            return {qtTrId("Waiting for OAuth…"), qtTrId("Connecting"),
                    ConnectorStatusTone::pending};
        const int count = int(model.workspaces().size());
        return countedStatus(model.isLoading(), count, "1 workspace", "%d workspaces");
    }
    case ConnectorProvider::line:
        if (model.lineUnavailable())
            return {qtTrId("Unavailable"), qtTrId("Unavailable"), ConnectorStatusTone::failed};
        // No link yet means either still checking or checked without a result; only
        // lineCheckEnded() tells them apart. Both cases return before the link is dereferenced
        // below.
        if (!model.lineLink() && !model.lineCheckEnded())
            return {qtTrId("Checking status…"), qtTrId("Idle"), ConnectorStatusTone::pending};
        if (!model.lineLink())
            return {qtTrId("Not connected"), qtTrId("Idle"), ConnectorStatusTone::inactive};
        if (model.lineLink()->linked)
            return {qtTrId("Connected"), qtTrId("Connected"), ConnectorStatusTone::success};
        return {qtTrId("Not connected"), qtTrId("Idle"), ConnectorStatusTone::inactive};
    case ConnectorProvider::lark:
    case ConnectorProvider::feishu: {
        const int count = larkFeishuConnectionCount(model, rawValue(provider));
        // One loading flag serves both platforms, so Lark and Feishu turn pending together while
        // their counts stay separate.
        const bool loading = model.isLoadingFeishuApp();
        if (count > 0)
            return {connectorCountText(count, "1 connection", "%d connections"),
                    loading ? qtTrId("Loading") : qtTrId("Connected"),
                    loading ? ConnectorStatusTone::pending : ConnectorStatusTone::success};
        if (loading)
            return {qtTrId("Loading…"), qtTrId("Loading"), ConnectorStatusTone::pending};
        return {qtTrId("Not connected"), qtTrId("Idle"), ConnectorStatusTone::inactive};
    }
    case ConnectorProvider::wecom:
        return countedStatus(model.isLoadingWeCom(), int(model.weComInstalls().size()), "1 bot",
                             "%d bots");
    case ConnectorProvider::wechat:
        return countedStatus(model.isLoadingWeChat(), int(model.weChatInstalls().size()),
                             "1 account", "%d accounts");
    case ConnectorProvider::teams: {
        // Linked conversations count, not registered bots.
        const int linked = int(model.enabledTeamsMappings().size());
        if (model.isLoadingTeams()) {
            // Tested before the linked count: until a bot is listed the text stays "Loading…",
            // even if conversations are already known.
            if (model.teamsInstalls().isEmpty())
                return {qtTrId("Loading…"), qtTrId("Loading"), ConnectorStatusTone::pending};
            if (linked > 0)
                return {connectorCountText(linked, "1 conversation", "%d conversations"),
                        qtTrId("Loading"), ConnectorStatusTone::pending};
            return {qtTrId("Not connected"), qtTrId("Loading"), ConnectorStatusTone::pending};
        }
        if (linked > 0)
            return {connectorCountText(linked, "1 conversation", "%d conversations"),
                    qtTrId("Connected"), ConnectorStatusTone::success};
        // Registered bots alone end here: two bots with no linked conversation still read "Not
        // connected".
        return {qtTrId("Not connected"), qtTrId("Idle"), ConnectorStatusTone::inactive};
    }
    }
    return {};
}

QUrl connectorDocsBaseURL()
{
    QUrl base(QString::fromUtf16(kBuiltInDocsBase));
    if (const std::optional<QString> stored =
                platform::Defaults::standard().string(QStringLiteral("docsBaseURL"))) {
        // Strict parsing leaves malformed text invalid, where Qt's default mode would try to
        // repair it. A value without a scheme parses as relative and is passed over, as is one
        // without a host or with a scheme other than http or https; the built-in base then stays.
        const QUrl candidate(*stored, QUrl::StrictMode);
        if (candidate.isValid() && !candidate.isRelative() && !candidate.host().isEmpty()
            && (candidate.scheme() == u"https" || candidate.scheme() == u"http"))
            base = candidate;
    }
    // Callers can append to the path directly: an empty path becomes "/" and "/docs" becomes
    // "/docs/".
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base;
}

// Only the first language counts: "zh-Hant-TW" gives zh, but French followed by Japanese gives en,
// as does an empty list. For slug "slack", a base path of "/docs" and zh, the path becomes
// "/docs/zh/help/slack/".
QUrl setupGuideURL(const QString &slug, const QStringList &languages, const QUrl &base)
{
    const QString first =
            languages.isEmpty() ? QStringLiteral("en") : languages.constFirst().toLower();
    const QString language = first.startsWith(u"zh") ? QStringLiteral("zh")
            : first.startsWith(u"ja")                ? QStringLiteral("ja")
                                                     : QStringLiteral("en");
    QUrl address = base;
    QString path = address.path();
    // Checked again because the base comes from the caller and need not be the one
    // connectorDocsBaseURL() returns.
    if (!path.endsWith(u'/'))
        path += u'/';
    // Only the path is replaced, so the base's scheme, host, port and any query stay in the
    // address.
    address.setPath(path + language + QStringLiteral("/help/") + slug + u'/');
    return address;
}

QUrl setupGuideURL(const QString &slug)
{
    // Takes the languages from the default locale, in order of preference, and reads the stored
    // base anew on each call, so a changed setting applies to the next address built.
    return setupGuideURL(slug, QLocale().uiLanguages(), connectorDocsBaseURL());
}

} // namespace vantor::app
