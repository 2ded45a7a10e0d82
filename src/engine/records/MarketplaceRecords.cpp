/*
 * Turns marketplace JSON into value records and back, and reduces scan verdicts to one badge. The
 * listing and its detail leave their shared members to the protected read() and write() of
 * MarketplaceListing and add their own on top, while list responses hand every element to that
 * element type's fromJson. Optional members without a value are left out on writing. Nothing here
 * keeps state between calls.
 */
#include "engine/records/MarketplaceRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

using engine::engineReader;

// marketplaceSortFromRaw walks this list, so a sort missing here could be written by rawValue but
// never read back.
QList<MarketplaceSort> allMarketplaceSorts()
{
    return {MarketplaceSort::downloads, MarketplaceSort::stars, MarketplaceSort::name};
}

std::optional<MarketplaceSort> marketplaceSortFromRaw(QStringView raw)
{
    // Compares with rawValue's own output, which keeps the two directions inverse without a second
    // table of names.
    for (const MarketplaceSort sort : allMarketplaceSorts()) {
        if (raw == rawValue(sort))
            return sort;
    }
    return std::nullopt;
}

QString rawValue(MarketplaceSort sort)
{
    switch (sort) {
    case MarketplaceSort::downloads:
        return u"downloads"_qs;
    case MarketplaceSort::stars:
        return u"stars"_qs;
    case MarketplaceSort::name:
        return u"name"_qs;
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so a
    // compiler can warn when a new sort lacks a case.
    return {};
}

SecurityBadge SecurityScan::badge() const
{
    // Lowercases so that "Benign" and "benign" count alike, and keeps an absent verdict absent
    // instead of turning it into a text.
    const auto lowered = [](const std::optional<QString> &verdict) {
        return verdict ? std::optional<QString>(verdict->toLower()) : std::nullopt;
    };
    const std::optional<QString> first = lowered(virustotal);
    const std::optional<QString> second = lowered(yarnbeck);
    const QString suspicious = u"suspicious"_qs;
    // An empty optional never equals a string, so this test is valid before presence is checked.
    // It has to come first: "Suspicious" with no second verdict gives warningSuspicious, not
    // warningMissing.
    if (first == suspicious || second == suspicious)
        return SecurityBadge::warningSuspicious;
    // Past this point both verdicts exist, which the dereferences below rely on.
    if (!first || !second)
        return SecurityBadge::warningMissing;
    const QString benign = u"benign"_qs;
    if (*first == benign && *second == benign)
        return SecurityBadge::ok;
    // Takes any present verdict that is neither word: "benign" with "malicious" ends here, so an
    // unknown verdict is not reported as ok.
    return SecurityBadge::warningSuspicious;
}

SecurityScan SecurityScan::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Filled by position: the three members share one type, so a changed order in the struct would
    // still compile and swap the values.
    return {r.optString(u"virustotal"), r.optString(u"yarnbeck"), r.optString(u"scanned_at")};
}

QJsonObject SecurityScan::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"virustotal", virustotal);
    json::insertIfPresent(o, u"yarnbeck", yarnbeck);
    json::insertIfPresent(o, u"scanned_at", scannedAt);
    return o;
}

void MarketplaceListing::read(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    slug = r.string(u"slug");
    name = r.string(u"name");
    description = r.string(u"description");
    author = r.string(u"author");
    license = r.optString(u"license");
    downloadUrl = r.optString(u"download_url");
    homepage = r.optString(u"homepage");
    downloads = r.optInt64(u"downloads");
    stars = r.optInt64(u"stars");
    version = r.optString(u"version");
    // An absent object leaves the member as it was, so read() expects a freshly built record, as
    // both fromJson callers give it.
    if (const auto scan = r.optObject(u"security"))
        security = SecurityScan::fromJson(*scan);
    installed = r.boolean(u"installed");
}

void MarketplaceListing::write(QJsonObject &o) const
{
    o.insert(u"slug", slug);
    o.insert(u"name", name);
    o.insert(u"description", description);
    o.insert(u"author", author);
    json::insertIfPresent(o, u"license", license);
    json::insertIfPresent(o, u"download_url", downloadUrl);
    json::insertIfPresent(o, u"homepage", homepage);
    json::insertIfPresent(o, u"downloads", downloads);
    json::insertIfPresent(o, u"stars", stars);
    json::insertIfPresent(o, u"version", version);
    if (security)
        o.insert(u"security", security->toJson());
    o.insert(u"installed", installed);
}

MarketplaceEntry MarketplaceEntry::fromJson(const json::Reader &reader)
{
    MarketplaceEntry entry;
    entry.read(reader);
    return entry;
}

QJsonObject MarketplaceEntry::toJson() const
{
    QJsonObject o;
    write(o);
    return o;
}

MarketplaceEntryDetail MarketplaceEntryDetail::fromJson(const json::Reader &reader)
{
    MarketplaceEntryDetail detail;
    detail.read(reader);
    detail.preview = reader.string(u"preview");
    return detail;
}

QJsonObject MarketplaceEntryDetail::toJson() const
{
    QJsonObject o;
    write(o);
    o.insert(u"preview", preview);
    return o;
}

MarketplaceListResponse MarketplaceListResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // total, page and size are all qint64 and matched by position, so this order must follow the
    // struct.
    return {r.int64(u"total"), r.int64(u"page"), r.int64(u"size"),
            r.readableObjectList<MarketplaceEntry>(u"skills", &MarketplaceEntry::fromJson,
                                                   u"marketplace skill")};
}

QJsonObject MarketplaceListResponse::toJson() const
{
    QJsonArray entries;
    for (const MarketplaceEntry &entry : skills)
        entries.append(entry.toJson());
    return {{u"total"_qs, total}, {u"page"_qs, page}, {u"size"_qs, size}, {u"skills"_qs, entries}};
}

DownloadableSkill DownloadableSkill::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"name"), r.string(u"description"), r.boolean(u"installed")};
}

QJsonObject DownloadableSkill::toJson() const
{
    return {{u"name"_qs, name}, {u"description"_qs, description}, {u"installed"_qs, installed}};
}

DownloadableSkillsResponse DownloadableSkillsResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.readableObjectList<DownloadableSkill>(u"skills", &DownloadableSkill::fromJson,
                                                    u"official skill")};
}

UsageResponse UsageResponse::fromJson(const json::Reader &r)
{
    return {r.string(u"skill"), r.stringList(u"agents")};
}

QJsonObject UsageResponse::toJson() const
{
    return {{u"skill"_qs, skill}, {u"agents"_qs, QJsonArray::fromStringList(agents)}};
}

} // namespace vantor
