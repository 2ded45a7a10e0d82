/*
 * Checks the consequential_risk member of an activity payload in two passes. A scanner first walks
 * the raw bytes, rejects malformed or duplicated input and records where the member's value lies.
 * Only that slice is then parsed into a marker, whose fields are checked before its expiry is
 * compared with the caller's time. The marker reader can also be used alone, and then neither the
 * time nor duplicate members are checked. Rule violations are thrown as
 * ComputerUseRiskConfirmationWireError, with the kind telling them apart.
 */
#include "engine/records/ConsequentialRisk.h"

#include <QSet>
#include <QStringList>

#include <cctype>
#include <cstring>
#include <optional>

namespace vantor {

namespace {

using WireError = ComputerUseRiskConfirmationWireError;

// A strict scan of raw JSON bytes. Qt's parser keeps the last of duplicate
// members silently, so duplicates and the risk member are found here.
class StrictScanner
{
public:
    // Only a reference is kept, so the bytes must outlive the scanner.
    explicit StrictScanner(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    // Accepts exactly one value of any type with optional white space around it; the risk fields
    // below are meaningful only once this has returned.
    void run()
    {
        skipSpace();
        value(0);
        skipSpace();
        if (m_pos != m_bytes.size())
            fail(QStringLiteral("trailing JSON data"));
    }

    // Number of risk members at any depth, and the byte range of the value, end exclusive. The
    // range stays at -1 while the count is 0.
    int riskMembers = 0;
    qsizetype riskStart = -1;
    qsizetype riskEnd = -1;

private:
    static constexpr int kMaxDepth = 256;

    [[noreturn]] void fail(const QString &detail)
    {
        throw WireError(WireError::Kind::InvalidJSON, detail);
    }
    [[noreturn]] void malformed()
    {
        fail(QStringLiteral("malformed JSON at offset %1").arg(m_pos));
    }

    // Yields NUL at the end of input, which matches no token, so callers need no bounds check of
    // their own. A real NUL byte is rejected the same way.
    char peek() const { return m_pos < m_bytes.size() ? m_bytes[m_pos] : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_bytes.size()) {
            const char c = m_bytes[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }
    void expect(char c)
    {
        if (peek() != c)
            malformed();
        ++m_pos;
    }

    void value(int depth)
    {
        // Bounds the recursion, and with it the stack used by hostile nesting depth. A number
        // inside 256 nested arrays has depth 256 and passes; inside 257 it fails.
        if (depth > kMaxDepth)
            fail(QStringLiteral("JSON nested too deeply"));
        switch (peek()) {
        case '{':
            object(depth + 1);
            return;
        case '[':
            array(depth + 1);
            return;
        case '"':
            string();
            return;
        case 't':
            literal("true");
            return;
        case 'f':
            literal("false");
            return;
        case 'n':
            literal("null");
            return;
        default:
            // Also reached at the end of input and on stray characters, which number() rejects
            // because they start no number.
            number();
        }
    }

    void literal(const char *word)
    {
        for (const char *c = word; *c; ++c)
            expect(*c);
    }

    void number()
    {
        const qsizetype start = m_pos;
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone: in "01" the scan stops after the 0, and the caller then
        // fails on the 1, where it wants a separator or the end.
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        } else {
            malformed();
        }
        if (peek() == '.') {
            ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                malformed();
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                malformed();
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        if (m_pos == start)
            malformed();
    }

    // Returns the decoded text of a string token.
    QString string()
    {
        const qsizetype start = m_pos;
        expect('"');
        while (true) {
            if (m_pos >= m_bytes.size())
                malformed();
            const char c = m_bytes[m_pos];
            if (c == '"')
                break;
            // Raw control characters, line breaks and tabs among them, must be escaped inside a
            // string.
            if (static_cast<unsigned char>(c) < 0x20)
                malformed();
            if (c == '\\') {
                ++m_pos;
                // strchr also finds the terminating NUL of its list, hence the separate test for
                // '\0', which peek() gives when the input ends after the backslash.
                const char e = peek();
                if (e == 'u') {
                    // Steps before each test, so the loop ends on the fourth digit and the shared
                    // increment below moves past it.
                    for (int i = 0; i < 4; ++i) {
                        ++m_pos;
                        if (!isxdigit(static_cast<unsigned char>(peek())))
                            malformed();
                    }
                } else if (!strchr("\"\\/bfnrt", e) || e == '\0') {
                    malformed();
                }
            }
            ++m_pos;
        }
        ++m_pos;
        // Let the JSON reader decode the escapes of this one token.
        const QByteArray token = "[" + m_bytes.mid(start, m_pos - start) + "]";
        try {
            return json::parseArray(token).string(0);
        } catch (const json::DecodeError &) {
            malformed();
        }
    }

    void object(int depth)
    {
        expect('{');
        skipSpace();
        QSet<QString> names;
        if (peek() == '}') {
            ++m_pos;
            return;
        }
        // After a comma the loop demands another name, so a trailing comma as in {"a":1,} fails in
        // string().
        while (true) {
            skipSpace();
            const QString name = string();
            if (names.contains(name))
                fail(QStringLiteral("duplicate object member: ") + name);
            names.insert(name);
            skipSpace();
            expect(':');
            skipSpace();
            const qsizetype start = m_pos;
            value(depth);
            // Counted once the value has been scanned, so a risk member nested inside another is
            // counted first and the outer one then fails as the second.
            if (name == u"consequential_risk") {
                if (++riskMembers > 1)
                    fail(QStringLiteral("multiple consequential_risk members"));
                // The range starts after the white space behind the colon and ends right at the
                // value's last byte, which lets the slice be compared with "null" directly.
                riskStart = start;
                riskEnd = m_pos;
            }
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            expect('}');
            return;
        }
    }

    void array(int depth)
    {
        expect('[');
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return;
        }
        // As in objects, a comma must be followed by a value: [1,] fails because ']' starts none.
        while (true) {
            skipSpace();
            value(depth);
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            expect(']');
            return;
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// Both lists must stay in sorted order, because they are compared with the sorted keys of the
// marker.
const QStringList kSnakeKeys {u"expires_at"_qs, u"intent_id"_qs, u"kind"_qs, u"required"_qs,
                              u"schema_version"_qs};
const QStringList kFieldKeys {u"expiresAt"_qs, u"intentId"_qs, u"kind"_qs, u"required"_qs,
                              u"schemaVersion"_qs};

// The fixed length of 20, as in 2025-01-02T03:04:05Z, leaves no room for fractional seconds or a
// numeric offset.
bool isRiskTimestamp(const QString &text)
{
    if (text.size() != 20 || !text.endsWith(u'Z'))
        return false;
    const QDateTime parsed = QDateTime::fromString(text, u"yyyy-MM-ddTHH:mm:ssZ"_qs);
    if (!parsed.isValid())
        return false;
    return parsed.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss'Z'"_qs) == text;
}

} // namespace

ComputerUseRiskConfirmationWireError::ComputerUseRiskConfirmationWireError(Kind kind,
                                                                           QString detail)
    : Error(std::move(detail))
    , m_kind(kind)
{
}

ConsequentialRiskMarkerV1 ConsequentialRiskMarkerV1::fromJson(const json::Reader &in)
{
    QStringList keys;
    for (const auto &member : in.members())
        keys.append(member.first);
    keys.sort();
    // Comparing whole lists rejects missing, extra and mixed keys in one step: expires_at next to
    // intentId matches neither list.
    const bool snake = keys == kSnakeKeys;
    if (!snake && keys != kFieldKeys)
        throw WireError(WireError::Kind::InvalidJSON,
                        QStringLiteral("marker keys differ: got ") + keys.join(u", "));
    // The spelling is settled by now, so the lookups below use exactly the form found.
    const json::Reader r(in.withKeyRule(json::KeyRule::Exact), u"consequential_risk"_qs);
    ConsequentialRiskMarkerV1 marker;
    // Only decode errors are translated here; the InvalidField thrown for an unknown kind passes
    // through the handler unchanged.
    try {
        marker.schemaVersion = r.int64(snake ? u"schema_version" : u"schemaVersion");
        marker.required = r.boolean(u"required");
        const QString kind = r.string(u"kind");
        if (kind == u"send")
            marker.kind = ConsequentialRiskKindV1::Send;
        else if (kind == u"delete")
            marker.kind = ConsequentialRiskKindV1::Delete;
        else if (kind == u"purchase")
            marker.kind = ConsequentialRiskKindV1::Purchase;
        else
            throw WireError(WireError::Kind::InvalidField, u"kind"_qs);
        marker.intentID = r.string(snake ? u"intent_id" : u"intentId");
        marker.expiresAt = r.string(snake ? u"expires_at" : u"expiresAt");
    } catch (const json::DecodeError &error) {
        throw WireError(WireError::Kind::InvalidJSON, error.message());
    }
    if (marker.schemaVersion != 1)
        throw WireError(WireError::Kind::UnsupportedSchemaVersion,
                        QString::number(marker.schemaVersion));
    if (!marker.required)
        throw WireError(WireError::Kind::InvalidField, u"required"_qs);
    validateRiskIntentID(marker.intentID);
    if (!isRiskTimestamp(marker.expiresAt))
        throw WireError(WireError::Kind::InvalidField, u"expires_at"_qs);
    return marker;
}

// The length is 4 for the prefix plus 22, since 16 bytes are 128 bits and 22 characters of 6 bits
// hold 132.
void validateRiskIntentID(const QString &intentID)
{
    const auto invalid = [&] { return WireError(WireError::Kind::InvalidIntentID, intentID); };
    if (intentID.size() != 26 || !intentID.startsWith(u"cri_"))
        throw invalid();
    const QString body = intentID.mid(4);
    // Limiting the body to ASCII first makes the toLatin1() conversions below lossless.
    for (const QChar c : body) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!ok)
            throw invalid();
    }
    const auto options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const auto decoded = QByteArray::fromBase64Encoding(
            body.toLatin1(), options | QByteArray::AbortOnBase64DecodingErrors);
    // Encoding again catches non-canonical text. The last character carries 2 data bits and 4
    // spare ones that must be zero, so only A, Q, g or w can end a valid id.
    if (!decoded || decoded.decoded.size() != 16
        || decoded.decoded.toBase64(options) != body.toLatin1())
        throw invalid();
}

QDateTime validateRiskExpiry(const QString &expiresAt, const QDateTime &now, qint64 windowSeconds)
{
    QDateTime expiry;
    try {
        expiry = json::parseEngineDate(expiresAt, u"expires_at"_qs);
    } catch (const json::DecodeError &) {
        throw WireError(WireError::Kind::InvalidField, u"expires_at"_qs);
    }
    // An expiry equal to now has already expired, while one exactly at the end of the window
    // passes. With 300 seconds and now at 12:00:00, 12:00:01 to 12:05:00 is accepted.
    if (expiry <= now)
        throw WireError(WireError::Kind::Expired, expiresAt);
    if (expiry > now.addSecs(windowSeconds))
        throw WireError(WireError::Kind::ExpiryTooFar, expiresAt);
    return expiry;
}

void validateActivityRiskMemberJSON(const QByteArray &raw, const QDateTime &now)
{
    // The scan must come before any parsing, because the parser would silently drop a duplicate
    // and its range is needed for the slice.
    StrictScanner scanner(raw);
    scanner.run();
    if (scanner.riskMembers == 0)
        return;
    const QByteArray member = raw.mid(scanner.riskStart, scanner.riskEnd - scanner.riskStart);
    // A null member means no risk, yet it was counted, so null beside a second risk member has
    // already failed.
    if (member == "null")
        return;
    std::optional<json::Reader> object;
    try {
        object = json::parseObject(member);
    } catch (const json::DecodeError &) {
        throw WireError(WireError::Kind::InvalidJSON, u"consequential_risk is not an object"_qs);
    }
    const ConsequentialRiskMarkerV1 marker = ConsequentialRiskMarkerV1::fromJson(*object);
    validateRiskExpiry(marker.expiresAt, now, kRiskExpiryWindowSeconds);
}

} // namespace vantor
