#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The order a marketplace page is asked for; the raw value is the "sort"
// query value.
enum class MarketplaceSort { downloads, stars, name };

QList<MarketplaceSort> allMarketplaceSorts();
// Exactly "downloads", "stars" or "name" (case-sensitive), else nothing.
std::optional<MarketplaceSort> marketplaceSortFromRaw(QStringView raw);
QString rawValue(MarketplaceSort sort);

// The one-word summary of a listing's scans.
enum class SecurityBadge { ok, warningSuspicious, warningMissing };

// The scan verdicts of a listing ("benign", "suspicious", ...).
struct SecurityScan
{
    std::optional<QString> virustotal;
    std::optional<QString> yarnbeck;
    // As the engine wrote it.
    std::optional<QString> scannedAt;

    // "suspicious" on either side outranks a missing verdict; both "benign"
    // is ok; any other pair of verdicts is a warning.
    SecurityBadge badge() const;

    static SecurityScan fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SecurityScan &) const = default;
};

// The members a listing and a listing's detail share.
struct MarketplaceListing
{
    QString slug;
    QString name;
    QString description;
    QString author;
    std::optional<QString> license;
    std::optional<QString> downloadUrl;
    std::optional<QString> homepage;
    std::optional<qint64> downloads;
    std::optional<qint64> stars;
    std::optional<QString> version;
    std::optional<SecurityScan> security;
    bool installed = false;

    bool operator==(const MarketplaceListing &) const = default;

protected:
    void read(const json::Reader &reader);
    void write(QJsonObject &object) const;
};

// One marketplace listing, identified by its slug.
struct MarketplaceEntry : MarketplaceListing
{
    static MarketplaceEntry fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MarketplaceEntry &) const = default;
};

// One listing with its preview text.
struct MarketplaceEntryDetail : MarketplaceListing
{
    QString preview;

    static MarketplaceEntryDetail fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MarketplaceEntryDetail &) const = default;
};

// One page of listings; one bad listing fails the page.
struct MarketplaceListResponse
{
    qint64 total = 0;
    qint64 page = 0;
    qint64 size = 0;
    QList<MarketplaceEntry> skills;

    static MarketplaceListResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MarketplaceListResponse &) const = default;
};

// A page as the client hands it over, with the engine's stale-cache mark.
struct MarketplaceListResult
{
    MarketplaceListResponse payload;
    bool isCacheStale = false;
};

// One official skill the engine can download, identified by its name.
struct DownloadableSkill
{
    QString name;
    QString description;
    bool installed = false;

    static DownloadableSkill fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DownloadableSkill &) const = default;
};

// The answer of GET "/skills/downloadable"; one bad entry fails the list.
struct DownloadableSkillsResponse
{
    QList<DownloadableSkill> skills;
    static DownloadableSkillsResponse fromJson(const json::Reader &reader);
};

// The agents that use an installed skill, in the engine's order.
struct UsageResponse
{
    QString skill;
    QStringList agents;

    static UsageResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const UsageResponse &) const = default;
};

} // namespace vantor
