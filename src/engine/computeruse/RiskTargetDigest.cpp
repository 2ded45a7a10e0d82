/*
 * Turns a risk target into one fixed byte sequence and hashes that into its digest. The writers
 * all append to a single buffer: CanonicalObject places braces, commas and names, and the two
 * functions in `detail` lay out strings and numbers. Member order is simply the order of the
 * calls, so moving or adding a call changes every digest. The digest covers the tag first and the
 * canonical text after it.
 */
#include "engine/computeruse/RiskTargetDigest.h"

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/Utf8.h"

#include <QCryptographicHash>

#include <charconv>
#include <cmath>

namespace vantor {

namespace detail {

void appendCanonicalString(QByteArray &out, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone surrogate, which no decoded JSON text holds, becomes U+FFFD.
        char32_t c = text[i].unicode();
        // A valid pair is joined and its second unit skipped by ++i, so it is written as one
        // four-byte UTF-8 sequence and not as two surrogates.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        switch (c) {
        case 0x08:
            out += "\\b";
            continue;
        case 0x09:
            out += "\\t";
            continue;
        case 0x0A:
            out += "\\n";
            continue;
        case 0x0C:
            out += "\\f";
            continue;
        case 0x0D:
            out += "\\r";
            continue;
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'&':
        case u'<':
        case u'>':
        case 0x2028:
        case 0x2029:
            break;
        default:
            if (c >= 0x20) {
                computeruse_detail::appendUtf8(out, c);
                continue;
            }
        }
        out += "\\u";
        out += kHex[(c >> 12) & 0xF];
        out += kHex[(c >> 8) & 0xF];
        out += kHex[(c >> 4) & 0xF];
        out += kHex[c & 0xF];
    }
    out += '"';
}

// Takes the shortest digits from to_chars and lays them out again, since its own exponent form
// ("1e-07") is not the canonical one.
void appendCanonicalNumber(QByteArray &out, double value)
{
    if (value == 0) {
        out += std::signbit(value) ? "-0" : "0";
        return;
    }
    // The shortest round-trip digits, as d.ddde±x.
    char buffer[64];
    const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char *p = buffer;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[32];
    int k = 0;
    while (p < result.ptr && *p != 'e') {
        if (*p != '.')
            digits[k++] = *p;
        ++p;
    }
    int exponent = 0;
    // from_chars accepts no leading "+", so the sign is stepped over; a "-" is left for it to
    // read.
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, result.ptr, exponent);
    // value = 0.d1...dk * 10^n
    const int n = exponent + 1;
    // For 1234.5 the digits are 12345 with k = 5 and exponent 3, so n = 4 and the second branch
    // writes "1234.5". 1e20 has k = 1 and n = 21 and gets twenty zeros; 1e21 has n = 22 and falls
    // through to "1e+21". 1e-6 has n = -5 and gives "0.000001", while 1e-7 with n = -6 becomes
    // "1e-7".
    if (n >= k && n <= 21) {
        out.append(digits, k);
        out.append(QByteArray(n - k, '0'));
    } else if (n > 0 && n <= 21) {
        out.append(digits, n);
        out += '.';
        out.append(digits + n, k - n);
    } else if (n > -6 && n <= 0) {
        out += "0.";
        out.append(QByteArray(-n, '0'));
        out.append(digits, k);
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, k - 1);
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += QByteArray::number(std::abs(n - 1));
    }
}

} // namespace detail

namespace {

// Writes "{", members separated by ",", "}" without white space.
class CanonicalObject
{
public:
    // The closing brace is written by the destructor, so the lifetime of the object decides where
    // it lands. A nested object needs a block of its own, ended before the next member of the
    // outer one is written.
    explicit CanonicalObject(QByteArray &out)
        : m_out(out)
    {
        m_out += '{';
    }
    ~CanonicalObject() { m_out += '}'; }

    // Writes the comma, name and colon and returns the buffer, to which the caller must append
    // exactly one value. The name is copied without escaping, so it must hold nothing that needs
    // it.
    QByteArray &member(const char *name)
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
        m_out += '"';
        m_out += name;
        m_out += "\":";
        return m_out;
    }
    void string(const char *name, QStringView value)
    {
        detail::appendCanonicalString(member(name), value);
    }
    void integer(const char *name, qint64 value) { member(name) += QByteArray::number(value); }
    void unsignedInteger(const char *name, quint64 value)
    {
        member(name) += QByteArray::number(value);
    }
    void number(const char *name, double value)
    {
        detail::appendCanonicalNumber(member(name), value);
    }

private:
    QByteArray &m_out;
    bool m_first = true;
};

// Shared by canonicalJSON() and canonicalText(), so an authority reads the same alone and inside a
// target.
void appendAuthority(QByteArray &out, const ConsequentialRiskCoordinateAuthorityV1 &a)
{
    CanonicalObject o(out);
    o.string("element_path", a.elementPath);
    o.string("frame_id", a.frameID);
    o.string("frame_expires_at", a.frameExpiresAt);
    o.string("final_image_sha256", a.finalImageSHA256);
    {
        CanonicalObject ref(o.member("topology_ref"));
        ref.string("topology_id", a.topologyReference.topologyID);
        ref.unsignedInteger("generation", a.topologyReference.generation);
    }
    o.string("helper_boot_id", a.helperBootID);
    o.unsignedInteger("display_id", a.displayID);
    {
        CanonicalObject pixel(o.member("source_pixel"));
        pixel.integer("x", a.sourcePixel.x);
        pixel.integer("y", a.sourcePixel.y);
    }
    {
        CanonicalObject point(o.member("quartz_point"));
        point.number("x", a.quartzPoint.x);
        point.number("y", a.quartzPoint.y);
    }
}

} // namespace

QString canonicalJSONString(QStringView text)
{
    QByteArray out;
    detail::appendCanonicalString(out, text);
    return QString::fromUtf8(out);
}

QString canonicalJSONNumber(double value)
{
    QByteArray out;
    detail::appendCanonicalNumber(out, value);
    return QString::fromLatin1(out);
}

QStringList hexByteStrings(QByteArrayView digest)
{
    QStringList out;
    out.reserve(digest.size());
    for (const char byte : digest)
        out.append(QString::fromLatin1(QByteArray(1, byte).toHex()));
    return out;
}

QString ConsequentialRiskCoordinateAuthorityV1::canonicalJSON() const
{
    QByteArray out;
    appendAuthority(out, *this);
    return QString::fromUtf8(out);
}

QByteArray ConsequentialRiskTargetV1::canonicalText() const
{
    QByteArray out;
    // Only a first allocation; longer texts grow the buffer.
    out.reserve(512);
    {
        CanonicalObject o(out);
        o.string("bundle_id", bundleID);
        o.string("app_name", appName);
        o.integer("pid", pid);
        o.unsignedInteger("window_id", windowID);
        o.string("state_id", stateID);
        o.string("action_kind", actionKind);
        o.string("execution_path", executionPath);
        o.string("element_ref", elementRef);
        o.string("role", role);
        o.string("fingerprint", fingerprint);
        // An absent authority is written as null and not left out, so the member is part of each
        // target's text.
        QByteArray &value = o.member("coordinate_authority");
        if (coordinateAuthority)
            appendAuthority(value, *coordinateAuthority);
        else
            value += "null";
    }
    return out;
}

QString ConsequentialRiskTargetV1::computeDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The explicit size brings the terminating zero byte into the hash; it separates the tag from
    // the text that follows.
    hash.addData(QByteArrayView(kRiskTargetDigestTag, sizeof(kRiskTargetDigestTag)));
    hash.addData(canonicalText());
    // SHA-256 gives 32 bytes, so the result is "tdv1_" and 64 hex digits, 69 characters in all.
    return QStringLiteral("tdv1_") + hexByteStrings(hash.result()).join(QString());
}

} // namespace vantor
