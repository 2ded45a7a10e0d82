#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

namespace vantor::app {

class IntegrationsViewModel;

// The seven messaging connectors of the connectors page, in list order.
enum class ConnectorProvider { slack, line, lark, feishu, wecom, wechat, teams };

// Every case in list order.
QList<ConnectorProvider> allConnectorProviders();
QString rawValue(ConnectorProvider provider);
// Exactly the seven raw values, case-sensitive.
std::optional<ConnectorProvider> connectorProviderFromRaw(QStringView raw);
// Localized through the string tables; the English text is the id.
QString connectorDisplayName(ConnectorProvider provider);
QString connectorTagline(ConnectorProvider provider);
QString connectorIconAsset(ConnectorProvider provider);
// The three colours of the selected card's gradient, top-leading first.
std::array<QColor, 3> connectorPanelTint(ConnectorProvider provider);

// The colour family of a connector's status dot and pill.
enum class ConnectorStatusTone { success, pending, failed, inactive };
QString rawValue(ConnectorStatusTone tone);

// The status line of a list row, the word of the header's pill and their
// colour, computed afresh from the model each time.
struct ConnectorStatus
{
    QString summary;
    QString word;
    ConnectorStatusTone tone = ConnectorStatusTone::inactive;
    bool operator==(const ConnectorStatus &) const = default;
};
ConnectorStatus connectorStatus(ConnectorProvider provider, const IntegrationsViewModel &model);

// Exactly 1: the singular text; any other count: the plural format with
// the count.
QString connectorCountText(int count, const char *singular, const char *plural);
// Self-built bots of the platform ("lark" or "feishu") plus the OAuth
// installs on that platform's service.
int larkFeishuConnectionCount(const IntegrationsViewModel &model, const QString &platform);

// The documentation site the setup guides live on: the "docsBaseURL"
// setting when it holds an absolute http(s) address, else the built-in one.
// Always ends in "/".
QUrl connectorDocsBaseURL();
// base + ("zh" | "ja" | "en") + "/help/" + slug + "/", the language from
// the first of `languages` ("en" when empty).
QUrl setupGuideURL(const QString &slug, const QStringList &languages, const QUrl &base);
// The same for the user's interface languages (QLocale::uiLanguages()).
QUrl setupGuideURL(const QString &slug);

} // namespace vantor::app
