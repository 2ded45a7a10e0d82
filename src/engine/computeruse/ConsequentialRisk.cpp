#include "engine/computeruse/ConsequentialRisk.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <string>

namespace vantor {

using WireError = ComputerUseRiskConfirmationWireError;

namespace {

const QString kExpiresAtPath = QStringLiteral("expires_at");
const QString kFrameExpiresAtPath = QStringLiteral("target.coordinate_authority.frame_expires_at");
const QString kAuthorityPath = QStringLiteral("target.coordinate_authority");
const QString kFrameImagePath = QStringLiteral("target.coordinate_authority.frame/image");

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isAsciiAlphanumeric(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}
bool isLowerHex(char16_t c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f');
}
// The identifier alphabet: ASCII letters and digits, ".", "_", ":" and "-".
bool isIdentifierChar(char16_t c)
{
    return isAsciiAlphanumeric(c) || c == u'.' || c == u'_' || c == u':' || c == u'-';
}

template<typename Predicate>
bool allOf(QStringView text, Predicate predicate)
{
    return std::all_of(text.begin(), text.end(),
                       [&](QChar c) { return predicate(char16_t(c.unicode())); });
}

// `prefix` followed by exactly `digits` lower-case hexadecimal digits.
bool isPrefixedHex(QStringView text, QStringView prefix, qsizetype digits)
{
    return text.size() == prefix.size() + digits && text.startsWith(prefix)
            && allOf(text.mid(prefix.size()), isLowerHex);
}

// "window[0]" followed by one or more "/AX<1-62 letters or digits>[<digits>]".
bool isElementPath(QStringView text)
{
    const QStringView root = u"window[0]";
    if (!text.startsWith(root))
        return false;
    qsizetype i = root.size();
    int steps = 0;
    while (i < text.size()) {
        if (!text.mid(i).startsWith(u"/AX"))
            return false;
        i += 3;
        const qsizetype roleStart = i;
        while (i < text.size() && isAsciiAlphanumeric(text[i].unicode()))
            ++i;
        const qsizetype roleLength = i - roleStart;
        if (roleLength < 1 || roleLength > 62 || i >= text.size() || text[i] != u'[')
            return false;
        ++i;
        const qsizetype indexStart = i;
        while (i < text.size() && isAsciiDigit(text[i].unicode()))
            ++i;
        if (i == indexStart || i >= text.size() || text[i] != u']')
            return false;
        ++i;
        ++steps;
    }
    return steps > 0;
}

int digitsAt(QStringView text, qsizetype at, int count)
{
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = text[at + k].unicode();
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DDTHH:MM:SS" at the start of `text`, a real date and time (no
// year 0, no leap second); the instant in whole seconds.
std::optional<qint64> parseDateTimePrefix(QStringView text)
{
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T'
        || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// A display label may not start or end with these: general category Z,
// U+0009 to U+000D and U+0085.
bool isTrimmedScalar(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

std::u32string codePoints(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

} // namespace

bool isRiskIdentifier(QStringView text, qsizetype maximum)
{
    return !text.isEmpty() && text.size() <= maximum && isAsciiAlphanumeric(text.front().unicode())
            && allOf(text, isIdentifierChar);
}

RiskInstant RiskInstant::fromDateTime(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return {seconds, qint32(rest * 1000000)};
}

QString rawValue(ConsequentialRiskKindV1 kind)
{
    switch (kind) {
    case ConsequentialRiskKindV1::Send:
        return QStringLiteral("send");
    case ConsequentialRiskKindV1::Delete:
        return QStringLiteral("delete");
    case ConsequentialRiskKindV1::Purchase:
        return QStringLiteral("purchase");
    }
    return {};
}

std::optional<ConsequentialRiskKindV1> consequentialRiskKindV1(QStringView raw)
{
    for (auto kind : {ConsequentialRiskKindV1::Send, ConsequentialRiskKindV1::Delete,
                      ConsequentialRiskKindV1::Purchase})
        if (raw == rawValue(kind))
            return kind;
    return std::nullopt;
}

QString rawValue(ConsequentialRiskDecisionRequestV1::Decision decision)
{
    return decision == ConsequentialRiskDecisionRequestV1::Decision::Allow ? QStringLiteral("allow")
                                                                           : QStringLiteral("deny");
}

QString rawValue(ConsequentialRiskDecisionResponseV1::Decision decision)
{
    return decision == ConsequentialRiskDecisionResponseV1::Decision::Allowed
            ? QStringLiteral("allowed")
            : QStringLiteral("denied");
}

// --- Shared forms ------------------------------------------------------------------

void validateRiskIntentID(QStringView intentID)
{
    if (!intentID.startsWith(u"cri_"))
        throw WireError::invalidIntentID();
    const QStringView body = intentID.mid(4);
    if (body.size() != 22)
        throw WireError::invalidIntentID();
    if (!allOf(body, [](char16_t c) { return isAsciiAlphanumeric(c) || c == u'-' || c == u'_'; }))
        throw WireError::invalidIntentID();
    // Standard base64 with its padding, decoded and encoded back: only the
    // canonical spelling of 16 bytes survives the round trip.
    const QByteArray latin = body.toLatin1();
    QByteArray standard = latin;
    standard.replace('-', '+').replace('_', '/').append("==");
    const auto decoded =
            QByteArray::fromBase64Encoding(standard, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 16)
        throw WireError::invalidIntentID();
    QByteArray again = decoded.decoded.toBase64();
    again.replace('+', '-').replace('/', '_').replace("=", "");
    if (again != latin)
        throw WireError::invalidIntentID();
}

RiskInstant parseRiskTimestamp(QStringView text, const QString &path)
{
    if (text.size() != 20 || text.back() != u'Z')
        throw WireError::invalidField(path);
    const auto seconds = parseDateTimePrefix(text);
    if (!seconds)
        throw WireError::invalidField(path);
    return {*seconds, 0};
}

RiskInstant parseFrameTimestamp(QStringView text)
{
    const auto seconds = parseDateTimePrefix(text);
    if (!seconds || text.back() != u'Z')
        throw WireError::invalidField(kFrameExpiresAtPath);
    const QStringView tail = text.mid(19, text.size() - 20);
    if (tail.isEmpty())
        return {*seconds, 0};
    const QStringView fraction = tail.mid(1);
    if (tail.front() != u'.' || fraction.isEmpty() || fraction.size() > 9
        || !allOf(fraction, isAsciiDigit))
        throw WireError::invalidField(kFrameExpiresAtPath);
    qint32 nanoseconds = 0;
    for (int k = 0; k < 9; ++k)
        nanoseconds = nanoseconds * 10 + (k < fraction.size() ? fraction[k].unicode() - u'0' : 0);
    return {*seconds, nanoseconds};
}

void validateRiskExpiry(QStringView expiresAt, const QDateTime &now, qint64 windowSeconds)
{
    const RiskInstant expiry = parseRiskTimestamp(expiresAt, kExpiresAtPath);
    const RiskInstant current = RiskInstant::fromDateTime(now);
    if (expiry <= current)
        throw WireError::expired();
    const __int128 ahead = __int128(expiry.seconds - current.seconds) * 1000000000
            + (expiry.nanoseconds - current.nanoseconds);
    if (ahead > __int128(windowSeconds) * 1000000000)
        throw WireError::expiryTooFar();
}

void validateRiskLabel(QStringView text, const QString &path)
{
    if (text.isEmpty())
        throw WireError::invalidField(path);
    const QList<uint> scalars = text.toUcs4();
    if (isTrimmedScalar(scalars.front()) || isTrimmedScalar(scalars.back()) || scalars.size() > 128)
        throw WireError::invalidField(path);
    for (const uint scalar : scalars)
        if (QChar::category(char32_t(scalar)) == QChar::Other_Control)
            throw WireError::invalidField(path);
}

QString riskKeyList(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return codePoints(a) < codePoints(b); });
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += u'"' + names[i] + u'"';
    }
    return out + u']';
}

void validateExactKeySet(const json::Reader &object, const QStringList &expected,
                         const QString &context)
{
    QStringList names;
    for (const auto &member : object.members())
        names.append(member.first);
    QStringList sortedNames = names;
    QStringList sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    if (sortedNames == sortedExpected)
        return;
    throw WireError::invalidJSON(context + QStringLiteral(" keys differ: expected ")
                                 + riskKeyList(expected) + QStringLiteral(", got ")
                                 + riskKeyList(names));
}

// --- Records -----------------------------------------------------------------------

ConsequentialRiskMarkerV1 ConsequentialRiskMarkerV1::create(qint64 schemaVersion, bool required,
                                                            ConsequentialRiskKindV1 kind,
                                                            QString intentID, QString expiresAt,
                                                            const QDateTime &now)
{
    ConsequentialRiskMarkerV1 marker {schemaVersion, required, kind, std::move(intentID),
                                      std::move(expiresAt)};
    marker.validate(now);
    return marker;
}

void ConsequentialRiskMarkerV1::validate(const QDateTime &now) const
{
    if (schemaVersion != 1)
        throw WireError::unsupportedSchemaVersion(schemaVersion);
    if (!required)
        throw WireError::invalidField(QStringLiteral("required"));
    validateRiskIntentID(intentID);
    validateRiskExpiry(expiresAt, now, kRiskExpiryWindowSeconds);
}

void ConsequentialRiskCoordinateAuthorityV1::validate() const
{
    if (elementPath.size() > 512 || !isElementPath(elementPath))
        throw WireError::invalidField(QStringLiteral("target.coordinate_authority.element_path"));
    if (!(frameID.startsWith(u"frame-") || frameID.startsWith(u"frame_")) || frameID.size() < 7
        || frameID.size() > 133 || !allOf(QStringView(frameID).mid(6), isIdentifierChar))
        throw WireError::invalidField(kFrameImagePath);
    if (finalImageSHA256.size() != 64 || !allOf(finalImageSHA256, isLowerHex))
        throw WireError::invalidField(kFrameImagePath);
    parseFrameTimestamp(frameExpiresAt);
    if (!isRiskIdentifier(helperBootID, 128))
        throw WireError::invalidField(kAuthorityPath);
    constexpr qint64 kMaxPixel = 2147483647;
    if (displayID == 0 || sourcePixel.x < 0 || sourcePixel.x > kMaxPixel || sourcePixel.y < 0
        || sourcePixel.y > kMaxPixel || !std::isfinite(quartzPoint.x)
        || !std::isfinite(quartzPoint.y))
        throw WireError::invalidField(kAuthorityPath);
}

void ConsequentialRiskTargetV1::validate() const
{
    if (bundleID.isEmpty() || bundleID.size() > 255 || !allOf(bundleID, [](char16_t c) {
            return isAsciiAlphanumeric(c) || c == u'.' || c == u'-';
        }))
        throw WireError::invalidField(QStringLiteral("target.bundle_id"));
    validateRiskLabel(appName, QStringLiteral("target.app_name"));
    if (pid < 1 || pid > 2147483647 || windowID == 0)
        throw WireError::invalidField(QStringLiteral("target.pid/window_id"));
    if (!isPrefixedHex(stateID, u"s_", 16))
        throw WireError::invalidField(QStringLiteral("target.state_id"));
    if (actionKind != u"press" && actionKind != u"click")
        throw WireError::invalidField(QStringLiteral("target.action_kind"));
    const bool accessibility = executionPath == u"accessibility";
    const bool synthetic = executionPath == u"synthetic_coordinate";
    if (!accessibility && !synthetic)
        throw WireError::invalidField(QStringLiteral("target.execution_path"));
    if (accessibility && coordinateAuthority)
        throw WireError::invalidField(QStringLiteral("target.execution_path/coordinate_authority"));
    if (synthetic && (actionKind != u"click" || !coordinateAuthority))
        throw WireError::invalidField(QStringLiteral("target.execution_path/action_kind"));
    if (coordinateAuthority)
        coordinateAuthority->validate();
    if (elementRef.size() < 2 || elementRef.front() != u'e'
        || !allOf(QStringView(elementRef).mid(1), isAsciiDigit))
        throw WireError::invalidField(QStringLiteral("target.element_ref"));
    if (!role.startsWith(u"AX") || role.size() < 3 || role.size() > 64
        || !allOf(QStringView(role).mid(2), isAsciiAlphanumeric))
        throw WireError::invalidField(QStringLiteral("target.role"));
    if (!isPrefixedHex(fingerprint, u"axf_", 64))
        throw WireError::invalidField(QStringLiteral("target.fingerprint"));
    if (!isPrefixedHex(targetDigest, u"tdv1_", 64))
        throw WireError::invalidField(QStringLiteral("target.target_digest"));
    if (computeDigest() != targetDigest)
        throw WireError::targetDigestMismatch();
}

void ConsequentialRiskDetailV1::validateStructure() const
{
    if (schemaVersion != 1)
        throw WireError::unsupportedSchemaVersion(schemaVersion);
    validateRiskIntentID(intentID);
    if (!isRiskIdentifier(requestID, 128))
        throw WireError::invalidField(QStringLiteral("request_id"));
    const bool tagged = (kind == ConsequentialRiskKindV1::Send) == sendDetail.has_value()
            && (kind == ConsequentialRiskKindV1::Delete) == deleteDetail.has_value()
            && (kind == ConsequentialRiskKindV1::Purchase) == purchaseDetail.has_value();
    if (!tagged)
        throw WireError::invalidTaggedUnion();
}

void ConsequentialRiskDetailV1::validate(
        const QDateTime &now, const std::optional<ConsequentialRiskMarkerV1> &marker) const
{
    validateStructure();
    validateRiskExpiry(expiresAt, now, kRiskExpiryWindowSeconds);
    target.validate();
    if (target.coordinateAuthority
        && parseRiskTimestamp(expiresAt, kExpiresAtPath)
                > parseFrameTimestamp(target.coordinateAuthority->frameExpiresAt))
        throw WireError::invalidField(kFrameExpiresAtPath);
    if (marker) {
        marker->validate(now);
        if (marker->intentID != intentID || marker->kind != kind || marker->expiresAt != expiresAt)
            throw WireError::markerMismatch();
    }
}

ConsequentialRiskDecisionRequestV1 ConsequentialRiskDecisionRequestV1::create(QString intentID,
                                                                              Decision decision)
{
    validateRiskIntentID(intentID);
    return {1, std::move(intentID), decision};
}

void ConsequentialRiskDecisionResponseV1::validate(
        QStringView postedIntentID, ConsequentialRiskDecisionRequestV1::Decision postedDecision,
        const QDateTime &now) const
{
    if (intentID != postedIntentID)
        throw WireError::markerMismatch();
    if (postedDecision == ConsequentialRiskDecisionRequestV1::Decision::Deny) {
        if (decision != Decision::Denied || grantExpiresAt)
            throw WireError::decisionMismatch();
        return;
    }
    if (decision != Decision::Allowed || !grantExpiresAt)
        throw WireError::decisionMismatch();
    validateRiskExpiry(*grantExpiresAt, now, kRiskGrantWindowSeconds);
}

} // namespace vantor
