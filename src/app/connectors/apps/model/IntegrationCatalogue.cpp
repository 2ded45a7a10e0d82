// The app integrations the desktop offers, the address rules of the
// services reached at an address of the customer's own, and how a pasted
// address is reduced and checked.

#include "app/connectors/apps/model/IntegrationsApps.h"

#include <QRegularExpression>

#include <algorithm>

namespace vantor::app {

namespace {

// The services' published domains.
constexpr QStringView kShopifyStoreDomain = u"myshopify.com";
// Compared with the whole pasted host, not used as an ending: on this host the store's name sits
// in the path.
constexpr QStringView kShopifyAdminHost = u"admin.shopify.com";
constexpr QStringView kSalesforceDomain = u"salesforce.com";
constexpr QStringView kSalesforceLightningDomain = u"force.com";
constexpr QStringView kAtlassianSiteDomain = u"atlassian.net";

QString suffix(QStringView domain)
{
    // The leading dot keeps a match on a label boundary: "shop.myshopify.com" ends with
    // ".myshopify.com", while "notmyshopify.com" does not.
    return u'.' + domain.toString();
}

// Endings of hosts that are not a bare name: an address still carrying one
// is a custom domain or one the rule could not reduce.
const QStringList &hostEndings()
{
    static const QStringList endings {u".com"_qs, u".net"_qs, u".org"_qs, u".io"_qs,
                                      u".dev"_qs, u".co"_qs,  u".app"_qs};
    return endings;
}

bool endsWithHostEnding(const QString &text)
{
    for (const QString &ending : hostEndings())
        if (text.endsWith(ending))
            return true;
    return false;
}

QString withoutTrailingDots(QString text)
{
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The translation ids of the rules' texts, for the translation tools.
[[maybe_unused]] constexpr const char *kRuleTexts[] = {
        QT_TRID_NOOP("Store address"),
        QT_TRID_NOOP("Salesforce address"),
        QT_TRID_NOOP("Site address"),
        QT_TRID_NOOP("That doesn't look like a Shopify store address — paste the URL from your "
                     "Shopify admin"),
        QT_TRID_NOOP("That doesn't look like a Salesforce address — paste the URL from your "
                     "Salesforce address bar"),
        QT_TRID_NOOP("That doesn't look like an Atlassian site address — paste the URL from your "
                     "browser"),
};

} // namespace

const IntegrationSubdomainSpec &IntegrationSubdomainSpec::shopify()
{
    // The values are positional. The last text is a translation id that subdomainFieldError hands
    // to qtTrId, so it must stay identical to its entry in kRuleTexts. The pattern accepts 1 to 60
    // characters and no dot.
    static const IntegrationSubdomainSpec spec {
            u"^[a-z0-9][a-z0-9-]{0,59}$"_qs,
            {suffix(kShopifyStoreDomain)},
            IntegrationConsolePathRule {kShopifyAdminHost.toString(), u"store"_qs},
            std::nullopt,
            u"yourstore"_qs + suffix(kShopifyStoreDomain),
            u"Store address"_qs,
            u"Paste your Shopify admin URL — "_qs + kShopifyAdminHost.toString()
                    + u"/store/… or yourstore"_qs + suffix(kShopifyStoreDomain) + u" both work"_qs,
            u"That doesn't look like a Shopify store address — paste the URL from your Shopify "
            u"admin"_qs,
    };
    return spec;
}

const IntegrationSubdomainSpec &IntegrationSubdomainSpec::salesforce()
{
    const QString lightning = u".lightning"_qs + suffix(kSalesforceLightningDomain);
    const QString myDomain = u".my"_qs + suffix(kSalesforceDomain);
    // The pattern allows dots because the reduced address keeps its ".my" tail.
    // "acme.lightning.force.com", "acme.my.salesforce.com" and "acme.salesforce.com" all reduce to
    // "acme" and end as "acme.my".
    static const IntegrationSubdomainSpec spec {
            u"^[a-z0-9][a-z0-9.-]{0,127}$"_qs,
            {lightning, myDomain, suffix(kSalesforceDomain)},
            std::nullopt,
            u".my"_qs,
            u"acme"_qs + myDomain,
            u"Salesforce address"_qs,
            u"Paste the URL from your Salesforce address bar — acme"_qs + lightning
                    + u" and acme"_qs + myDomain + u" both work"_qs,
            u"That doesn't look like a Salesforce address — paste the URL from your Salesforce "
            u"address bar"_qs,
    };
    return spec;
}

const IntegrationSubdomainSpec &IntegrationSubdomainSpec::atlassian()
{
    // Shared by the jira and confluence entries, so a change here alters both.
    static const IntegrationSubdomainSpec spec {
            u"^[a-z0-9][a-z0-9-]{0,127}$"_qs,
            {suffix(kAtlassianSiteDomain)},
            std::nullopt,
            std::nullopt,
            u"acme"_qs + suffix(kAtlassianSiteDomain),
            u"Site address"_qs,
            u"Paste your Atlassian site URL — acme"_qs + suffix(kAtlassianSiteDomain) + u"/…"_qs,
            u"That doesn't look like an Atlassian site address — paste the URL from your "
            u"browser"_qs,
    };
    return spec;
}

const QList<IntegrationProvider> &IntegrationsApps::integrationProviders()
{
    // Built once, on the first call, by a lambda run in place; later calls return the same list in
    // the order written here.
    static const QList<IntegrationProvider> providers = [] {
        const auto plain = [](const char16_t *id, const char16_t *name, const char16_t *icon) {
            return IntegrationProvider {QString::fromUtf16(id), QString::fromUtf16(name),
                                        QString::fromUtf16(icon), std::nullopt};
        };
        QList<IntegrationProvider> list {
                plain(u"x", u"X", u"XIcon"),
                plain(u"figma", u"Figma", u"FigmaIcon"),
                plain(u"google_calendar", u"Google Calendar", u"GoogleCalendarIcon"),
                plain(u"gmail", u"Gmail", u"GmailIcon"),
                plain(u"googledrive", u"Google Drive", u"GoogleDriveIcon"),
                plain(u"google_analytics", u"Google Analytics", u"GoogleAnalyticsIcon"),
                plain(u"googleads", u"Google Ads", u"GoogleAdsIcon"),
                plain(u"slack", u"Slack", u"SlackIcon"),
                plain(u"notion", u"Notion", u"NotionIcon"),
                plain(u"outlook_mail", u"Outlook Mail", u"OutlookIcon"),
                plain(u"outlook_calendar", u"Outlook Calendar", u"OutlookIcon"),
                plain(u"microsoft_teams", u"Microsoft Teams", u"TeamsIcon"),
                plain(u"gitlab", u"GitLab", u"GitLabIcon"),
                plain(u"github", u"GitHub", u"GitHubIcon"),
                plain(u"salesforce", u"Salesforce", u"SalesforceIcon"),
                plain(u"linear", u"Linear", u"LinearIcon"),
                plain(u"asana", u"Asana", u"AsanaIcon"),
                plain(u"clickup", u"ClickUp", u"ClickUpIcon"),
                plain(u"monday", u"Monday.com", u"MondayIcon"),
                plain(u"jira", u"Jira", u"JiraIcon"),
                plain(u"confluence", u"Confluence", u"ConfluenceIcon"),
                plain(u"shopify", u"Shopify", u"ShopifyIcon"),
        };
        for (IntegrationProvider &provider : list) {
            // Rules are attached by id, so these strings must agree with the ids above; an id that
            // matches no branch leaves its provider without address rules.
            if (provider.id == u"salesforce")
                provider.subdomain = IntegrationSubdomainSpec::salesforce();
            else if (provider.id == u"jira" || provider.id == u"confluence")
                provider.subdomain = IntegrationSubdomainSpec::atlassian();
            else if (provider.id == u"shopify")
                provider.subdomain = IntegrationSubdomainSpec::shopify();
        }
        return list;
    }();
    return providers;
}

// Looks the id up by exact, case-sensitive comparison. The result is a copy, so changing it does
// not touch the shared list, and an unknown id gives nullopt.
std::optional<IntegrationProvider> IntegrationsApps::integrationProvider(const QString &id)
{
    for (const IntegrationProvider &provider : integrationProviders())
        if (provider.id == id)
            return provider;
    return std::nullopt;
}

QString IntegrationsApps::normalizedSubdomain(const QString &text,
                                              const IntegrationSubdomainSpec &spec)
{
    // Lowercasing comes first because the scheme, host, path and ending comparisons below are
    // case-sensitive.
    QString value = text.trimmed().toLower();
    if (value.startsWith(u"https://"))
        value.remove(0, 8);
    if (value.startsWith(u"http://"))
        value.remove(0, 7);
    const qsizetype query = value.indexOf(u'?');
    const qsizetype fragment = value.indexOf(u'#');
    // Cuts at whichever mark comes first, with -1 meaning absent: "acme?a#b" has them at 4 and 6
    // and is cut at 4. This precedes the slash search so that a slash inside a query, as in
    // "acme.atlassian.net?next=/home", is not taken for the start of a path.
    const qsizetype cut = query < 0 ? fragment : fragment < 0 ? query : std::min(query, fragment);
    if (cut >= 0)
        value.truncate(cut);

    // The console's path is searched for its first segment equal to the
    // prefix, then the segment after it is read; a long paste is never split.
    const qsizetype slash = value.indexOf(u'/');
    // Without a slash the whole value is the host. Dropping final dots lets "admin.shopify.com."
    // still equal the console host.
    const QString host = withoutTrailingDots(slash < 0 ? value : value.left(slash));
    std::optional<QString> candidate;
    if (spec.consolePath && host == spec.consolePath->host && slash >= 0
        && !spec.consolePath->pathPrefix.isEmpty()) {
        const QString &prefix = spec.consolePath->pathPrefix;
        const QStringView path = QStringView(value).mid(slash);
        // For "/store/acme/products" and the prefix "store", at is 1, end is 6, next becomes 7 and
        // after is 11, so the candidate is the four characters "acme".
        for (qsizetype at = path.indexOf(prefix); at >= 0; at = path.indexOf(prefix, at + 1)) {
            const qsizetype end = at + prefix.size();
            // The prefix must fill a whole segment: in "/mystore/store/acme" the match at 3 is
            // skipped and the one at 9 is used.
            if (at == 0 || path.at(at - 1) != u'/' || (end < path.size() && path.at(end) != u'/'))
                continue;
            qsizetype next = end;
            while (next < path.size() && path.at(next) == u'/')
                ++next;
            // With nothing after the prefix, as in "/store/", the candidate stays unset and the
            // host is used below; "admin.shopify.com" is then refused for its ".com" ending.
            if (next < path.size()) {
                const qsizetype after = path.indexOf(u'/', next);
                candidate = path.mid(next, after < 0 ? -1 : after - next).toString();
            }
            break;
        }
    }
    if (!candidate) {
        candidate = host;
        // The first matching ending is removed. A host with none of them stays whole, so
        // "shop.example.com" reaches the check unreduced and is refused there.
        for (const QString &ending : spec.domainSuffixes)
            if (host.endsWith(ending)) {
                candidate = host.left(host.size() - ending.size());
                break;
            }
    }
    // Removing an ending can expose another dot: "acme..atlassian.net" leaves "acme.", which
    // becomes "acme".
    QString result = withoutTrailingDots(*candidate);
    // The tail is added once: "acme" gains ".my" and "acme.my" stays. An empty result stays empty
    // so it is reported as required, and a foreign host such as "example.com" keeps the ending
    // that gets it refused.
    if (spec.requiredTail && !result.isEmpty() && !result.endsWith(*spec.requiredTail)
        && !endsWithHostEnding(result))
        result += *spec.requiredTail;
    return result;
}

std::optional<QString> IntegrationsApps::subdomainFieldError(const QString &address,
                                                             const IntegrationSubdomainSpec &spec)
{
    if (address.isEmpty())
        return qtTrId("Required");
    // Translated on each call, since the shared spec holds only the id. The temporary UTF-8 bytes
    // live until the full expression ends, which covers the qtTrId call.
    const QString formatError = qtTrId(spec.formatError.toUtf8().constData());
    // Needed besides the pattern because the Salesforce pattern allows dots and would accept
    // "acme.example.com".
    if (endsWithHostEnding(address))
        return formatError;
    const QRegularExpression pattern(spec.pattern, QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(address).hasMatch())
        return formatError;
    return std::nullopt;
}

} // namespace vantor::app
