/*
 * Walks JSON text once, without building a tree, and throws at the first breach of its rules:
 * syntax, nesting depth, duplicate member names and, for risk records, the form of numbers. Scan
 * is a recursive descent over one cursor, m_pos; each reader starts on the first byte of its value
 * and leaves the cursor just past the last. Along the way it can copy out the raw text of members
 * with a given name and note where negative zeroes stand. App policies use the same walk with
 * looser tokens and stricter name comparison, and skip it when an already parsed document has a
 * simple enough shape to be checked directly.
 */
#include "engine/computeruse/StrictJSONScanner.h"

#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/computeruse/RiskConfirmationErrors.h"
#include "engine/computeruse/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vantor {

namespace {

// Byte classes of the walk: what ends a run of plain string bytes, and what
// ends a primitive token.
enum : unsigned char { kStringStop = 1, kTokenStop = 2, kWhiteSpace = 4 };

// Built at compile time so that the inner loops need one table lookup per byte. Bytes from 0x80 up
// stop a string run because they call for a UTF-8 check. A colon or a quote does not end a
// primitive, so in `1"a"` the whole run is one token.
constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> classes {};
    for (int c = 0; c < 0x20; ++c)
        classes[c] |= kStringStop;
    for (int c = 0x80; c < 0x100; ++c)
        classes[c] |= kStringStop;
    classes['"'] |= kStringStop;
    classes['\\'] |= kStringStop;
    for (unsigned char c : {'\t', '\n', '\r', ' '})
        classes[c] |= kTokenStop | kWhiteSpace;
    for (unsigned char c : {',', ']', '}'})
        classes[c] |= kTokenStop;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const unsigned char *s, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        // Only the second byte has a range that depends on the lead byte. E0 80 80 would be an
        // overlong form and needs A0 or more; ED A0 80 would be the surrogate U+D800 and needs 9F
        // or less; F0 and F4 are bounded likewise at U+10000 and U+10FFFF. Leads C0 and C1 could
        // only start overlong forms and are refused outright.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before its missing bytes
        // would be read.
        if (n - i <= extra)
            return false;
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// On failure `out` may hold the digits read so far, so callers must not use it then.
bool readHex4(const char *s, qsizetype available, char32_t &out)
{
    if (available < 4)
        return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
        const int v = hexValue(s[k]);
        if (v < 0)
            return false;
        out = (out << 4) | char32_t(v);
    }
    return true;
}

// Resolves the escapes of a string's content (the bytes between its quotes),
// as RFC 8259 defines them; an unpaired surrogate escape is refused.
bool unescape(const char *s, qsizetype n, std::string &out)
{
    out.clear();
    out.reserve(size_t(n));
    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n)
            return false;
        const char e = s[i + 1];
        i += 2;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += e;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            char32_t cp;
            if (!readHex4(s + i, n - i, cp))
                return false;
            i += 4;
            // A low surrogate is valid only after a high one, and that case is consumed whole
            // below; one met here stands alone.
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                char32_t low;
                if (i + 1 >= n || s[i] != '\\' || s[i + 1] != 'u'
                    || !readHex4(s + i + 2, n - i - 2, low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                i += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            computeruse_detail::appendUtf8(out, cp);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// ORs all bytes together and tests the high bits once at the end. memcpy allows the load from any
// address; the tail bytes go into the lowest byte, whose high bit the mask covers too.
bool isAscii(std::string_view text)
{
    // Eight bytes at a time: member names are short but many.
    std::uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    return !(high & 0x8080808080808080ull);
}

// A name with non-ASCII bytes in its composed form, so that two spellings of
// one text meet as duplicates. ASCII text is its own composed form and is
// compared as it is.
std::string composedName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()))
            .normalized(QString::NormalizationForm_C)
            .toStdString();
}

// Both the byte walk and the check of a parsed document report through here and pass the name in
// its compared form, so a repeat gives the same message either way.
[[noreturn]] void failAppPolicyDuplicate(std::string_view name)
{
    throw ComputerUseAppPolicyWireError::invalidJSON(
            QStringLiteral("duplicate JSON object member: ")
            + QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// A parsed document with more top-level members than this is walked byte by
// byte: a policy has three.
constexpr int kMaxParsedMembers = 16;

// Which reading a walk serves: the risk records' (numbers checked, their
// error type) or the app policy's (bare tokens left to the full read, names
// compared under canonical equivalence, its error type).
enum class ScanMode { Risk, AppPolicy };

// Serves a single run(): cursor, depth and name stacks are not reset, and a throw leaves them as
// they were. It points into the caller's bytes without copying them, so these must outlive it.
class Scan
{
public:
    Scan(QByteArrayView bytes, bool integersOnly, const QSet<QString> &fractionalPaths,
         const std::optional<QString> &capturedMemberName, QList<qsizetype> *negativeZeroes,
         ScanMode mode = ScanMode::Risk)
        : m_mode(mode)
        , m_bytes(bytes.data())
        , m_size(bytes.size())
        , m_integersOnly(integersOnly)
        , m_negativeZeroes(negativeZeroes)
    {
        // Fractional paths matter only when numbers are otherwise held to integers. With none to
        // compare, the walk does not keep a path at all.
        if (integersOnly)
            for (const QString &path : fractionalPaths)
                m_fractionalPaths.push_back(path.toStdString());
        m_trackPath = !m_fractionalPaths.empty();
        if (capturedMemberName)
            m_capturedName = capturedMemberName->toStdString();
    }

    // Returns the captured values in the order they ended, so a nested match comes before the one
    // around it: capturing "a" in {"a":{"a":1}} gives `1` and then `{"a":1}`.
    QList<QByteArray> run()
    {
        skipWhiteSpace();
        value();
        skipWhiteSpace();
        if (m_pos != m_size)
            fail(QStringLiteral("trailing JSON data"));
        return std::move(m_captured);
    }

private:
    [[noreturn]] void fail(const QString &text) const
    {
        if (m_mode == ScanMode::AppPolicy)
            throw ComputerUseAppPolicyWireError::invalidJSON(text);
        throw ComputerUseRiskConfirmationWireError::invalidJSON(text);
    }

    // Returns a view that outlives the call: ASCII names keep pointing where they did, others into
    // m_storedNames, where the composed copy is kept.
    std::string_view normalizedName(std::string_view name)
    {
        if (isAscii(name))
            return name;
        m_storedNames.emplace_back(composedName(name));
        return m_storedNames.back();
    }

    unsigned char byteAt(qsizetype i) const { return static_cast<unsigned char>(m_bytes[i]); }
    bool atEnd() const { return m_pos >= m_size; }

    void skipWhiteSpace()
    {
        while (m_pos < m_size && (kClasses[byteAt(m_pos)] & kWhiteSpace))
            ++m_pos;
    }

    void value()
    {
        skipWhiteSpace();
        if (atEnd())
            fail(QStringLiteral("missing JSON value"));
        dispatch();
    }

    // Expects the cursor on a byte inside the text that is not white space; value() and array()
    // see to that.
    void dispatch()
    {
        switch (m_bytes[m_pos]) {
        case '"':
            string();
            return;
        case '[':
            array();
            return;
        case '{':
            object();
            return;
        default:
            primitive();
        }
    }

    // Bounds the recursion, and with it the stack used on hostile or broken input. Exactly
    // kMaxDepth open containers are accepted, and one more fails. Each regular exit of object()
    // and array() must take the level back.
    void enter()
    {
        if (++m_depth > StrictJSONScanner::kMaxDepth)
            fail(QStringLiteral("JSON nested too deeply"));
    }

    // At a double quote. The decoded text stays valid until the next string.
    std::string_view string()
    {
        const qsizetype open = m_pos++;
        bool escaped = false;
        bool nonAscii = false;
        while (true) {
            m_pos = plainRunEnd(m_pos);
            if (m_pos >= m_size)
                fail(QStringLiteral("unterminated string"));
            const unsigned char c = byteAt(m_pos);
            if (c == '"')
                break;
            if (c == '\\') {
                if (m_pos + 1 >= m_size)
                    fail(QStringLiteral("unterminated string"));
                escaped = true;
                // Skipping the escaped byte keeps \" from ending the string. Whatever was skipped
                // is judged later by unescape(), which refuses a control byte or a non-ASCII byte
                // after the backslash.
                m_pos += 2;
                continue;
            }
            if (c < 0x20)
                fail(QStringLiteral("unescaped control byte"));
            nonAscii = true;
            ++m_pos;
        }
        const char *content = m_bytes + open + 1;
        const qsizetype length = m_pos - open - 1;
        ++m_pos;
        if (nonAscii && !isValidUtf8(reinterpret_cast<const unsigned char *>(content), length))
            fail(QStringLiteral("invalid string"));
        // Without escapes the view points straight into the input; with them it points into
        // m_scratch, which the next escaped string overwrites.
        if (!escaped)
            return {content, size_t(length)};
        if (!unescape(content, length, m_scratch))
            fail(QStringLiteral("invalid string"));
        return m_scratch;
    }

    // Where the run of plain string bytes from `i` ends: at a quote, a
    // backslash, a control byte or a byte past ASCII, or at the end. Eight
    // bytes at a time while they last; the lowest flagged byte of a word is
    // always a true stop (a false flag can only follow one).
    qsizetype plainRunEnd(qsizetype i) const
    {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const char *bytes = m_bytes;
        const qsizetype size = m_size;
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            // A byte below 0x20 or equal to zero after the XOR sets its high
            // bit in `x - ones * n` and not in `x`; a byte past ASCII has its
            // own high bit set.
            const std::uint64_t quote = word ^ (ones * '"');
            const std::uint64_t backslash = word ^ (ones * '\\');
            const std::uint64_t stops = (((word - ones * 0x20) & ~word) | ((quote - ones) & ~quote)
                                         | ((backslash - ones) & ~backslash) | word)
                    & highs;
            // On a little-endian machine the first byte in memory is the lowest of the word. A
            // quote at offset 3 sets bit 31, and 31 / 8 = 3 leads back to it. Borrows run only
            // towards higher bytes, which is why the lowest flag can be relied on. Other byte
            // orders leave the loop and find the stop byte by byte.
            if (stops) {
                if constexpr (std::endian::native == std::endian::little)
                    return i + std::countr_zero(stops) / 8;
                break;
            }
            i += 8;
        }
        while (i < size && !(kClasses[static_cast<unsigned char>(bytes[i])] & kStringStop))
            ++i;
        return i;
    }

    // An empty object returns before the loop, because inside it a name is required each time
    // round. That also refuses a trailing comma: after "," a "}" is not a quote.
    void object()
    {
        enter();
        ++m_pos;
        skipWhiteSpace();
        if (!atEnd() && m_bytes[m_pos] == '}') {
            ++m_pos;
            --m_depth;
            return;
        }
        // Names of this object sit above `base` in the shared stack; a large
        // object switches to a hash set.
        const size_t base = m_names.size();
        const size_t storedBase = m_storedNames.size();
        std::optional<std::unordered_set<std::string_view>> index;
        while (true) {
            skipWhiteSpace();
            if (atEnd() || m_bytes[m_pos] != '"')
                fail(QStringLiteral("object member must be a string"));
            std::string_view name = string();
            // A name decoded into the scratch buffer is copied out first, as later strings would
            // change it while it still serves the duplicate check, the path and the capture.
            if (name.data() == m_scratch.data()) {
                m_storedNames.emplace_back(name);
                name = m_storedNames.back();
            }
            if (m_mode == ScanMode::AppPolicy)
                name = normalizedName(name);
            bool duplicate;
            if (index) {
                duplicate = !index->insert(name).second;
            } else {
                duplicate = false;
                for (size_t i = base; i < m_names.size() && !duplicate; ++i)
                    duplicate = m_names[i] == name;
                // Up to 16 names are compared one by one. The 17th builds the set from the names
                // on the stack, and from then on new names go into the set alone.
                if (!duplicate) {
                    m_names.push_back(name);
                    if (m_names.size() - base > kLinearNames)
                        index.emplace(m_names.begin() + qsizetype(base), m_names.end());
                }
            }
            if (duplicate) {
                if (m_mode == ScanMode::AppPolicy)
                    failAppPolicyDuplicate(name);
                fail(QStringLiteral("duplicate object member: ")
                     + QString::fromUtf8(name.data(), qsizetype(name.size())));
            }
            skipWhiteSpace();
            if (atEnd() || m_bytes[m_pos] != ':')
                fail(QStringLiteral("object member missing ':'"));
            ++m_pos;
            skipWhiteSpace();
            // Taken after the white space, and the cursor stops right behind the value, so a
            // captured slice has no surrounding blanks.
            const qsizetype start = m_pos;
            if (m_trackPath)
                m_path.push_back(name);
            value();
            if (m_trackPath)
                m_path.pop_back();
            if (m_capturedName && name == *m_capturedName)
                m_captured.append(QByteArray(m_bytes + start, m_pos - start));
            skipWhiteSpace();
            if (atEnd())
                fail(QStringLiteral("invalid object separator"));
            const char separator = m_bytes[m_pos];
            if (separator == ',') {
                ++m_pos;
                continue;
            }
            if (separator == '}') {
                ++m_pos;
                break;
            }
            fail(QStringLiteral("invalid object separator"));
        }
        // Drops the names of this object and leaves those of the objects around it, which lie
        // below the two bases.
        m_names.resize(base);
        m_storedNames.resize(storedBase);
        --m_depth;
    }

    void array()
    {
        enter();
        ++m_pos;
        skipWhiteSpace();
        if (!atEnd() && m_bytes[m_pos] == ']') {
            ++m_pos;
            --m_depth;
            return;
        }
        // All elements share the step "[]". In {"a":[{"b":1.5}]} the number stands at "a.[].b",
        // and a fractional path has to be spelled that way to match.
        if (m_trackPath)
            m_path.push_back(std::string_view("[]"));
        while (true) {
            skipWhiteSpace();
            if (atEnd())
                fail(QStringLiteral("missing JSON value"));
            // A "]" after a comma goes to primitive(), which finds an empty token and fails, so
            // [1,] is refused.
            dispatch();
            skipWhiteSpace();
            if (atEnd())
                fail(QStringLiteral("invalid array separator"));
            const char separator = m_bytes[m_pos];
            if (separator == ',') {
                ++m_pos;
                continue;
            }
            if (separator == ']') {
                ++m_pos;
                break;
            }
            fail(QStringLiteral("invalid array separator"));
        }
        if (m_trackPath)
            m_path.pop_back();
        --m_depth;
    }

    void primitive()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_size && !(kClasses[byteAt(m_pos)] & kTokenStop))
            ++m_pos;
        const QByteArrayView token(m_bytes + start, m_pos - start);
        // Also catches a missing value, as in {"a":}, where the first byte already ends the token.
        if (token.isEmpty())
            fail(QStringLiteral("invalid primitive"));
        // Any non-empty token passes in this mode, even `nope`; judging it is left to the full
        // read.
        if (m_mode == ScanMode::AppPolicy)
            return;
        if (token == "true" || token == "false" || token == "null")
            return;
        const bool fractional = atFractionalPath();
        const bool integer = m_integersOnly && !fractional;
        if (integer ? StrictJSONScanner::isJSONInteger(token)
                    : StrictJSONScanner::isJSONNumber(token)) {
            // Notes the byte offset of a bare "-0" at a fractional path. Other spellings of
            // negative zero, such as "-0.0", are not noted, and neither is a "-0" at an integer
            // position.
            if (fractional && m_negativeZeroes && token == "-0")
                m_negativeZeroes->append(start);
            return;
        }
        fail(QStringLiteral("invalid or non-integer primitive"));
    }

    // Joins the open names with dots and looks for an exact match. It runs once for each number,
    // so m_joined is kept as a member to reuse its storage.
    bool atFractionalPath()
    {
        if (!m_trackPath)
            return false;
        m_joined.clear();
        for (size_t i = 0; i < m_path.size(); ++i) {
            if (i > 0)
                m_joined += '.';
            m_joined += m_path[i];
        }
        for (const std::string &path : m_fractionalPaths)
            if (path == m_joined)
                return true;
        return false;
    }

    static constexpr size_t kLinearNames = 16;

    ScanMode m_mode;
    const char *m_bytes;
    qsizetype m_size;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_integersOnly;
    QList<qsizetype> *m_negativeZeroes;
    bool m_trackPath = false;
    std::vector<std::string> m_fractionalPaths;
    std::optional<std::string> m_capturedName;
    QList<QByteArray> m_captured;
    // Member names of the open objects, innermost last; names that had
    // escapes are decoded into `m_storedNames`.
    std::vector<std::string_view> m_names;
    // A deque, because adding or removing at the end leaves the other strings where they are. A
    // vector would move them when it grows and leave the views in m_names, m_path and the hash set
    // dangling.
    std::deque<std::string> m_storedNames;
    std::vector<std::string_view> m_path;
    std::string m_scratch;
    std::string m_joined;
};

// The names of one flat record, in order, compared as the walk compares
// them; a repeat fails as the walk fails.
void checkFlatRecordNames(const json::Array::FlatMember *members, int count)
{
    // One pass decides whether names can be compared in place; only a record with a non-ASCII name
    // pays for copies. Each name is checked against the earlier ones, so the first repeat in
    // record order is the one reported.
    bool ascii = true;
    for (int i = 0; i < count; ++i)
        ascii = ascii && isAscii(members[i].key);
    if (ascii) {
        for (int i = 1; i < count; ++i)
            for (int j = 0; j < i; ++j)
                if (members[j].key == members[i].key)
                    failAppPolicyDuplicate(members[i].key);
        return;
    }
    std::vector<std::string> names;
    names.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string_view key = members[i].key;
        std::string name = isAscii(key) ? std::string(key) : composedName(key);
        for (const std::string &earlier : names)
            if (earlier == name)
                failAppPolicyDuplicate(name);
        names.push_back(std::move(name));
    }
}

// The pre-scan over a parsed document of scalars and arrays of flat records,
// member by member in document order as the walk goes; false, with nothing
// decided, at the first value of another shape.
bool scanParsedAppPolicy(const json::Reader &parsed)
{
    // Keeps the fixed array below within bounds; a larger document goes to the byte walk.
    if (parsed.size() > qsizetype(kMaxParsedMembers))
        return false;
    std::string topNames[kMaxParsedMembers];
    int seen = 0;
    for (const auto &[key, value] : parsed.members()) {
        std::string name = key.toStdString();
        if (!isAscii(name))
            name = composedName(name);
        // The name is checked before the shape of its value, so a repeated name throws even if its
        // value would have sent the document to the walk.
        for (int j = 0; j < seen; ++j)
            if (topNames[j] == name)
                failAppPolicyDuplicate(name);
        topNames[seen++] = std::move(name);
        if (value.isObject())
            return false;
        if (!value.isArray())
            continue;
        bool flat = true;
        value.toArray().forEachFlatRecord(
                [&flat](qsizetype, const json::Array::FlatMember *members, int count) {
                    // A negative count is taken as an element that is no flat record. The flag
                    // carries that out of the callback, as its return value goes to the iteration
                    // and not to this function.
                    if (count < 0) {
                        flat = false;
                        return false;
                    }
                    checkFlatRecordNames(members, count);
                    return true;
                });
        if (!flat)
            return false;
    }
    return true;
}

// An optional "-", then "0" or a digit 1-9 followed by digits; the length of
// that prefix, or 0 when there is none.
qsizetype integerPart(QByteArrayView token)
{
    qsizetype i = 0;
    if (i < token.size() && token[i] == '-')
        ++i;
    if (i >= token.size())
        return 0;
    // Nothing may follow a leading zero: for "01" the length is 1, which isJSONInteger finds
    // unequal to the token's 2.
    if (token[i] == '0')
        return i + 1;
    if (token[i] < '1' || token[i] > '9')
        return 0;
    ++i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    return i;
}

qsizetype digitsFrom(QByteArrayView token, qsizetype i)
{
    const qsizetype start = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    return i - start;
}

} // namespace

QList<QByteArray> StrictJSONScanner::scanDocument(QByteArrayView bytes, bool integersOnly,
                                                  const QSet<QString> &fractionalPaths,
                                                  const std::optional<QString> &capturedMemberName,
                                                  QList<qsizetype> *negativeZeroes)
{
    return Scan(bytes, integersOnly, fractionalPaths, capturedMemberName, negativeZeroes).run();
}

void StrictJSONScanner::scanAppPolicyDocument(QByteArrayView bytes)
{
    // No integer rule, paths, capture or zero list: this mode looks at structure, strings and
    // names.
    Scan(bytes, false, {}, {}, nullptr, ScanMode::AppPolicy).run();
}

// `bytes` must be the text that `parsed` was read from, since the walk starts afresh on it when
// the parsed form does not settle the matter. A duplicate found in the parsed form throws
// directly, without the walk.
void StrictJSONScanner::scanAppPolicyDocument(QByteArrayView bytes, const json::Reader &parsed)
{
    if (!scanParsedAppPolicy(parsed))
        scanAppPolicyDocument(bytes);
}

bool StrictJSONScanner::isJSONInteger(QByteArrayView token)
{
    const qsizetype n = integerPart(token);
    return n > 0 && n == token.size();
}

// Moves an index over integer part, fraction and exponent; the token is a number only if the index
// ends at its size. "1.5e+3" goes 1, 3, then 5 after the sign and 6 at the end. "1." and "1e" fail
// for want of digits, and "1.5x" stops at 3 of 4.
bool StrictJSONScanner::isJSONNumber(QByteArrayView token)
{
    qsizetype i = integerPart(token);
    if (i == 0)
        return false;
    if (i < token.size() && token[i] == '.') {
        const qsizetype digits = digitsFrom(token, i + 1);
        if (digits == 0)
            return false;
        i += 1 + digits;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        const qsizetype digits = digitsFrom(token, i);
        if (digits == 0)
            return false;
        i += digits;
    }
    return i == token.size();
}

} // namespace vantor
