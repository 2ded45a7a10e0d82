#include "engine/computeruse/ComputerUseAppPolicy.h"

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/StrictJSONScanner.h"
#include "engine/computeruse/WireJsonWriter.h"

#include <QSet>

#include <algorithm>

namespace vantor {

using AppPolicyError = ComputerUseAppPolicyWireError;

namespace {

QString appPolicyErrorMessage(AppPolicyError::Kind kind, const QString &text, qint64 version)
{
    switch (kind) {
    case AppPolicyError::Kind::UnsupportedSchemaVersion:
        return QStringLiteral("unsupported app policy schema version %1").arg(version);
    case AppPolicyError::Kind::InvalidBundleID:
        return QStringLiteral("invalid app policy bundle id: ") + text;
    case AppPolicyError::Kind::DuplicateBundleID:
        return QStringLiteral("app policy lists a bundle id twice: ") + text;
    case AppPolicyError::Kind::InvalidJSON:
        return QStringLiteral("invalid app policy JSON: ") + text;
    case AppPolicyError::Kind::UnsortedEntries:
        return QStringLiteral("app policy entries are not in order");
    case AppPolicyError::Kind::InvalidBuiltInDecision:
        return QStringLiteral("a built-in app policy entry must block");
    }
    return {};
}

const QStringList kSnapshotMembers {u"schemaVersion"_qs, u"revision"_qs, u"entries"_qs};
const QStringList kEntryMembers {u"bundleId"_qs, u"decision"_qs, u"source"_qs};

[[noreturn]] void unknownWireText(const json::Reader &object, QStringView key, const QString &text)
{
    throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, object.pathOf(key),
                            QStringLiteral("Unknown value: ") + text);
}

void requireBundleID(const QString &bundleID)
{
    if (!isValidAppPolicyBundleID(bundleID))
        throw AppPolicyError::invalidBundleID(bundleID);
}

} // namespace

AppPolicyError::ComputerUseAppPolicyWireError(Kind kind, QString text, qint64 version)
    : Error(appPolicyErrorMessage(kind, text, version))
    , m_kind(kind)
    , m_text(std::move(text))
    , m_version(version)
{
}

AppPolicyError AppPolicyError::unsupportedSchemaVersion(qint64 version)
{
    return {Kind::UnsupportedSchemaVersion, {}, version};
}
AppPolicyError AppPolicyError::invalidBundleID(QString bundleID)
{
    return {Kind::InvalidBundleID, std::move(bundleID), 0};
}
AppPolicyError AppPolicyError::duplicateBundleID(QString bundleID)
{
    return {Kind::DuplicateBundleID, std::move(bundleID), 0};
}
AppPolicyError AppPolicyError::invalidJSON(QString message)
{
    return {Kind::InvalidJSON, std::move(message), 0};
}
AppPolicyError AppPolicyError::unsortedEntries()
{
    return {Kind::UnsortedEntries, {}, 0};
}
AppPolicyError AppPolicyError::invalidBuiltInDecision()
{
    return {Kind::InvalidBuiltInDecision, {}, 0};
}

QString wireText(ComputerUseAppPolicyDecision decision)
{
    return decision == ComputerUseAppPolicyDecision::Ask ? QStringLiteral("ask")
                                                         : QStringLiteral("blocked");
}

QString wireText(ComputerUseAppPolicySource source)
{
    return source == ComputerUseAppPolicySource::User ? QStringLiteral("user")
                                                      : QStringLiteral("built_in");
}

std::optional<ComputerUseAppPolicyDecision> appPolicyDecisionFromWire(QStringView text)
{
    if (text == u"ask")
        return ComputerUseAppPolicyDecision::Ask;
    if (text == u"blocked")
        return ComputerUseAppPolicyDecision::Blocked;
    return std::nullopt;
}

std::optional<ComputerUseAppPolicySource> appPolicySourceFromWire(QStringView text)
{
    if (text == u"user")
        return ComputerUseAppPolicySource::User;
    if (text == u"built_in")
        return ComputerUseAppPolicySource::BuiltIn;
    return std::nullopt;
}

bool isValidAppPolicyBundleID(QStringView bundleID)
{
    if (bundleID.isEmpty() || bundleID.size() > 255)
        return false;
    qsizetype labels = 0;
    qsizetype labelStart = 0;
    for (qsizetype i = 0; i <= bundleID.size(); ++i) {
        if (i == bundleID.size() || bundleID[i] == u'.') {
            const QStringView label = bundleID.sliced(labelStart, i - labelStart);
            if (label.isEmpty() || label.front() == u'-' || label.back() == u'-')
                return false;
            ++labels;
            labelStart = i + 1;
            continue;
        }
        const char16_t c = bundleID[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    }
    return labels >= 2;
}

ComputerUseAppPolicyEntry ComputerUseAppPolicyEntry::make(QString bundleID,
                                                          ComputerUseAppPolicyDecision decision,
                                                          ComputerUseAppPolicySource source)
{
    requireBundleID(bundleID);
    if (source == ComputerUseAppPolicySource::BuiltIn
        && decision != ComputerUseAppPolicyDecision::Blocked)
        throw AppPolicyError::invalidBuiltInDecision();
    return {std::move(bundleID), decision, source};
}

ComputerUseAppPolicyEntry ComputerUseAppPolicyEntry::fromJson(const json::Reader &r)
{
    // One pass over the entry finds all three members; policies hold
    // thousands of entries.
    enum Key { BundleID, Decision, Source };
    static const json::Keys keys {u"bundle_id", u"decision", u"source"};
    static const QString knownTexts[] = {QStringLiteral("ask"), QStringLiteral("blocked"),
                                         QStringLiteral("user"), QStringLiteral("built_in")};
    const json::Fields fields(r, keys);
    // Three members from which the three reads succeed are the expected
    // set, so the full check runs only on another size or a failed read;
    // a differing set is reported before the read's own error.
    const bool threeMembers = r.size() == kEntryMembers.size();
    if (!threeMembers)
        validateAppPolicyMemberSet(r, kEntryMembers, QStringLiteral("entry"));
    QString bundleID;
    QString decisionText;
    QString sourceText;
    int read = 0;
    try {
        bundleID = fields.string(BundleID);
        ++read;
        decisionText = fields.string(Decision, knownTexts);
        ++read;
        sourceText = fields.string(Source, knownTexts);
    } catch (const std::exception &) {
        if (threeMembers)
            validateAppPolicyMemberSet(r, kEntryMembers, QStringLiteral("entry"));
        // The decision is judged before the source is read.
        if (read == 2 && !appPolicyDecisionFromWire(decisionText))
            unknownWireText(r, u"decision", decisionText);
        throw;
    }
    const auto decision = appPolicyDecisionFromWire(decisionText);
    if (!decision)
        unknownWireText(r, u"decision", decisionText);
    const auto source = appPolicySourceFromWire(sourceText);
    if (!source)
        unknownWireText(r, u"source", sourceText);
    return make(std::move(bundleID), *decision, *source);
}

ComputerUseAppPolicySnapshot
ComputerUseAppPolicySnapshot::make(qint64 schemaVersion, quint64 revision,
                                   QList<ComputerUseAppPolicyEntry> entries)
{
    if (schemaVersion != 1)
        throw AppPolicyError::unsupportedSchemaVersion(schemaVersion);
    // Valid identifiers are ASCII, where UTF-16 order is code point order.
    // Strictly ascending entries cannot repeat one, so the set of seen
    // identifiers is only built to tell a repeat from disorder.
    qsizetype firstOutOfOrder = -1;
    for (qsizetype i = 1; i < entries.size() && firstOutOfOrder < 0; ++i)
        if (QStringView(entries[i - 1].bundleID).compare(entries[i].bundleID, Qt::CaseSensitive)
            >= 0)
            firstOutOfOrder = i;
    if (firstOutOfOrder < 0)
        return {schemaVersion, revision, std::move(entries)};
    QSet<QString> seen;
    seen.reserve(entries.size());
    for (const auto &entry : entries) {
        if (seen.contains(entry.bundleID))
            throw AppPolicyError::duplicateBundleID(entry.bundleID);
        seen.insert(entry.bundleID);
    }
    throw AppPolicyError::unsortedEntries();
}

ComputerUseAppPolicySnapshot ComputerUseAppPolicySnapshot::fromJson(const json::Reader &r)
{
    validateAppPolicyMemberSet(r, kSnapshotMembers, QStringLiteral("snapshot"));
    const qint64 schemaVersion = r.int64(u"schema_version");
    const quint64 revision = r.uint64(u"revision");
    auto entries =
            r.array(u"entries").objects<ComputerUseAppPolicyEntry>([](const json::Reader &entry) {
                return ComputerUseAppPolicyEntry::fromJson(entry);
            });
    return make(schemaVersion, revision, std::move(entries));
}

ComputerUseAppPolicyUpdateRequest
ComputerUseAppPolicyUpdateRequest::make(QString bundleID, ComputerUseAppPolicyDecision decision)
{
    requireBundleID(bundleID);
    return {1, std::move(bundleID), decision};
}

QByteArray ComputerUseAppPolicyUpdateRequest::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"bundle_id", bundleID)
            .string(u"decision", wireText(decision))
            .toJson();
}

ComputerUseAppPolicyRevokeRequest ComputerUseAppPolicyRevokeRequest::make(QString bundleID)
{
    requireBundleID(bundleID);
    return {1, std::move(bundleID)};
}

QByteArray ComputerUseAppPolicyRevokeRequest::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"bundle_id", bundleID)
            .toJson();
}

void validateAppPolicyMemberSet(const json::Reader &object, const QStringList &expected,
                                const QString &record)
{
    // As many members as expected names, each name answered: a match one to
    // one, since a member answers a single name. Only a mismatch lists them.
    if (object.size() == expected.size()
        && std::all_of(expected.begin(), expected.end(), [&](const QString &name) {
               return object.contains(object.keyRule() == json::KeyRule::FieldNames
                                              ? json::toSnakeCase(name)
                                              : name);
           }))
        return;
    QStringList names;
    for (const auto &member : object.members())
        names.append(object.keyRule() == json::KeyRule::FieldNames
                             ? json::fromSnakeCase(member.first)
                             : member.first);
    QStringList sortedNames = names;
    QStringList sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    if (sortedNames == sortedExpected)
        return;
    throw AppPolicyError::invalidJSON(record + QStringLiteral(" keys differ: expected ")
                                      + riskKeyList(expected) + QStringLiteral(", got ")
                                      + riskKeyList(names));
}

ComputerUseAppPolicySnapshot decodeAppPolicySnapshot(QByteArrayView bytes)
{
    StrictJSONScanner::scanAppPolicyDocument(bytes);
    return ComputerUseAppPolicySnapshot::fromJson(
            json::parseObject(bytes).withKeyRule(json::KeyRule::FieldNames));
}

} // namespace vantor
