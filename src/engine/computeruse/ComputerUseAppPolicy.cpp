#include "engine/computeruse/ComputerUseAppPolicy.h"

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/StrictJSONScanner.h"
#include "engine/computeruse/WireJsonWriter.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// isValidAppPolicyBundleID over UTF-8 bytes, which any byte past ASCII
// fails as any character past ASCII does. Thousands of identifiers arrive in
// one policy, so each byte is judged with the class of the byte before it,
// with no branch and no state carried from byte to byte: no label is empty
// or begins or ends with "-" exactly when the text neither begins nor ends
// with "." or "-" and has none of "..", ".-" and "-.".
enum : unsigned char { kNotInID = 0, kLabelByte = 1, kDash = 2, kDot = 4 };

constexpr std::array<unsigned char, 256> makeBundleIDClasses()
{
    std::array<unsigned char, 256> classes {};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = kLabelByte;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = kLabelByte;
    classes['-'] = kDash;
    classes['.'] = kDot;
    return classes;
}

// Whether a byte of class `c` may not follow one of class `previous`,
// indexed by previous * 8 + c.
constexpr std::array<unsigned char, 64> makeBundleIDBadPairs()
{
    std::array<unsigned char, 64> bad {};
    for (int previous = 0; previous < 8; ++previous) {
        for (int c = 0; c < 8; ++c) {
            const bool wrong = c == kNotInID || ((previous & kDot) && (c & (kDot | kDash)))
                    || ((previous & kDash) && (c & kDot));
            bad[previous * 8 + c] = wrong ? 1 : 0;
        }
    }
    return bad;
}

constexpr std::array<unsigned char, 256> kBundleIDClasses = makeBundleIDClasses();
constexpr std::array<unsigned char, 64> kBundleIDBadPairs = makeBundleIDBadPairs();

#if defined(__SSE2__)
// Bit i of each mask: byte i of the 16 at `bytes` is a letter or digit, a "-"
// or a ".". Bytes past ASCII compare as negative and fall in no class.
struct BundleIDMasks
{
    std::uint32_t inLabel;
    std::uint32_t dashes;
    std::uint32_t dots;
};

BundleIDMasks bundleIDMasks(const char *bytes)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    return {std::uint32_t(_mm_movemask_epi8(_mm_or_si128(letter, digit))),
            std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')))),
            std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))))};
}

// The same judgement of a text of 16 to 32 bytes from two loads that
// overlap, the first and the last 16 bytes, so that nothing past the text is
// read: a bit per byte for its class, then the pairs as shifted masks.
bool isValidMidBundleIDBytes(std::string_view bundleID)
{
    const size_t n = bundleID.size();
    const BundleIDMasks head = bundleIDMasks(bundleID.data());
    const BundleIDMasks tail = bundleIDMasks(bundleID.data() + n - 16);
    const int shift = int(n) - 16;
    const std::uint32_t inLabel = head.inLabel | (tail.inLabel << shift);
    const std::uint32_t dashes = head.dashes | (tail.dashes << shift);
    const std::uint32_t dots = head.dots | (tail.dots << shift);
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    const std::uint32_t ends = dashes | dots;
    return ((inLabel | ends) & all) == all && dots != 0 && !(ends & 1u) && !(ends & (1u << (n - 1)))
            && !((dots << 1) & ends) && !((dashes << 1) & dots);
}
#endif

bool isValidBundleIDBytes(std::string_view bundleID)
{
    const size_t n = bundleID.size();
    if (n < 3 || n > 255)
        return false;
#if defined(__SSE2__)
    if (n >= 16 && n <= 32)
        return isValidMidBundleIDBytes(bundleID);
#endif
    const auto classOf = [&](size_t i) {
        return kBundleIDClasses[static_cast<unsigned char>(bundleID[i])];
    };
    // The text begins as if after a ".".
    unsigned bad = kBundleIDBadPairs[kDot * 8 + classOf(0)];
    unsigned dots = 0;
    for (size_t i = 1; i < n; ++i) {
        const unsigned c = classOf(i);
        bad |= kBundleIDBadPairs[classOf(i - 1) * 8 + c];
        dots += c >> 2;
    }
    bad |= classOf(n - 1) & (kDot | kDash);
    return !bad && dots > 0;
}

// Comparisons of short texts in a few word loads, rather than a library call
// per member: every entry of a policy goes through them.
template<typename Word>
Word wordAt(const char *bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template<size_t N>
bool isText(std::string_view text, const char (&literal)[N])
{
    constexpr size_t n = N - 1;
    static_assert(n >= 2 && n <= 16);
    if (text.size() != n)
        return false;
    const char *t = text.data();
    if constexpr (n >= 8)
        return wordAt<std::uint64_t>(t) == wordAt<std::uint64_t>(literal)
                && wordAt<std::uint64_t>(t + n - 8) == wordAt<std::uint64_t>(literal + n - 8);
    else if constexpr (n >= 4)
        return wordAt<std::uint32_t>(t) == wordAt<std::uint32_t>(literal)
                && wordAt<std::uint32_t>(t + n - 4) == wordAt<std::uint32_t>(literal + n - 4);
    else
        return wordAt<std::uint16_t>(t) == wordAt<std::uint16_t>(literal)
                && wordAt<std::uint16_t>(t + n - 2) == wordAt<std::uint16_t>(literal + n - 2);
}

// Byte order of two texts, eight bytes at a time: identifiers in a policy
// share long prefixes. The last word of the common length overlaps the one
// before, whose bytes are known equal.
bool lessBytes(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    const auto wordLess = [](std::uint64_t x, std::uint64_t y) {
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap64(x) < __builtin_bswap64(y);
        else
            return x < y;
    };
    if (common >= 8) {
        for (size_t i = 0;; i += 8) {
            const size_t at = std::min(i, common - 8);
            const std::uint64_t x = wordAt<std::uint64_t>(a.data() + at);
            const std::uint64_t y = wordAt<std::uint64_t>(b.data() + at);
            if (x != y)
                return wordLess(x, y);
            if (at == common - 8)
                break;
        }
    } else {
        for (size_t i = 0; i < common; ++i)
            if (a[i] != b[i])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

// An entry spelt as the engine writes it: exactly "bundle_id", "decision"
// and "source", each once, every value valid. What the strict reader would
// make of it, read straight from the document: its decision and source into
// `entry`, its identifier (ASCII, as every valid one is) into `bundleID`,
// which the caller turns into text; when `previous` is given, only when the
// identifier comes after that one (unless it is the first), which it then
// becomes. Anything else (another spelling, a wrong value) is left to the
// reader, which also words the error: false, with `entry` untouched.
bool readPlainEntry(ComputerUseAppPolicyEntry &entry, std::string_view &bundleIDOut,
                    const json::Array::FlatMember *members, int count,
                    std::string_view *previous = nullptr, bool first = true)
{
    if (count != 3)
        return false;
    std::string_view bundleID;
    bool haveBundleID = false;
    int decision = -1;
    int source = -1;
    for (int i = 0; i < count; ++i) {
        const std::string_view key = members[i].key;
        const std::string_view text = members[i].text;
        if (isText(key, "bundle_id") && !haveBundleID) {
            bundleID = text;
            haveBundleID = true;
        } else if (isText(key, "decision") && decision == -1) {
            decision = isText(text, "blocked") ? int(ComputerUseAppPolicyDecision::Blocked)
                    : isText(text, "ask")      ? int(ComputerUseAppPolicyDecision::Ask)
                                               : -2;
        } else if (isText(key, "source") && source == -1) {
            source = isText(text, "user")      ? int(ComputerUseAppPolicySource::User)
                    : isText(text, "built_in") ? int(ComputerUseAppPolicySource::BuiltIn)
                                               : -2;
        } else {
            return false;
        }
    }
    if (decision < 0 || source < 0 || !isValidBundleIDBytes(bundleID)
        || (source == int(ComputerUseAppPolicySource::BuiltIn)
            && decision != int(ComputerUseAppPolicyDecision::Blocked)))
        return false;
    // Valid identifiers are ASCII, where byte order is UTF-16 order.
    if (previous) {
        if (!first && !lessBytes(*previous, bundleID))
            return false;
        *previous = bundleID;
    }
    bundleIDOut = bundleID;
    entry.decision = ComputerUseAppPolicyDecision(decision);
    entry.source = ComputerUseAppPolicySource(source);
    return true;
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
    const json::Array array = r.array(u"entries");
    QList<ComputerUseAppPolicyEntry> entries;
    entries.reserve(array.size());
    array.forEachFlatRecord([&](qsizetype index, const json::Array::FlatMember *members,
                                int count) {
        ComputerUseAppPolicyEntry entry;
        std::string_view bundleID;
        if (readPlainEntry(entry, bundleID, members, count)) {
            entry.bundleID = QString::fromLatin1(bundleID.data(), qsizetype(bundleID.size()));
            entries.append(std::move(entry));
        } else {
            entries.append(ComputerUseAppPolicyEntry::fromJson(array.object(index)));
        }
        return true;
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

namespace {

// The identifiers of a policy of thousands of entries, each a text of its
// own, would be as many allocations, each with its header and the
// allocator's rounding, most of the decode's fresh memory. They are written
// instead, each followed by the terminator a QString keeps, into one block
// that every identifier shares: text changed later detaches as from any
// shared string, and the block goes when its last identifier does. Its size
// bounds what the identifiers can take: a plain entry spells at least
// kLeastPlainEntry bytes beside its identifier, each character of which
// takes a byte or more. The entries are valid ASCII, written out one byte to
// one character. False, with the block let go, when an entry is not plain,
// out of order, or would not fit (which the bound rules out).
constexpr qsizetype kLeastPlainEntry =
        qsizetype(sizeof(R"({"bundle_id":"","decision":"ask","source":"user"})") - 1);

bool fillPlainEntries(ComputerUseAppPolicyEntry *out, const json::Array &array,
                      qsizetype documentSize)
{
    const qsizetype count = array.size();
    const qsizetype capacity = documentSize - (kLeastPlainEntry - 1) * count;
    if (capacity < 2 * count || count >= std::numeric_limits<int>::max())
        return false;
    const auto allocated = QTypedArrayData<char16_t>::allocate(capacity);
    QTypedArrayData<char16_t> *const header = allocated.first;
    char16_t *const chars = allocated.second;
    Q_CHECK_PTR(header);
    // This function's own hold on the block, which every identifier handed
    // out adds to once the walk is over; nothing lets an identifier go
    // before then.
    QString::DataPointer block(header, chars);
    qsizetype made = 0;
    qsizetype used = 0;
    std::string_view previous;
    bool plain = true;
    array.forEachFlatRecord([&](qsizetype index, const json::Array::FlatMember *members,
                                int fields) {
        std::string_view bundleID;
        plain = readPlainEntry(out[index], bundleID, members, fields, &previous, index == 0);
        const auto size = qsizetype(bundleID.size());
        if (plain && size + 1 > capacity - used)
            plain = false;
        if (!plain)
            return false;
        char16_t *const text = chars + used;
        for (qsizetype i = 0; i < size; ++i)
            text[i] = char16_t(static_cast<unsigned char>(bundleID[size_t(i)]));
        text[size] = u'\0';
        used += size + 1;
        out[index].bundleID = QString(QString::DataPointer(header, text, size));
        ++made;
        return true;
    });
    header->ref_.storeRelaxed(int(1 + made));
    return plain;
}

// The policy exactly as the engine writes it: the three members spelt
// "schema_version", "revision" and "entries", version 1, a revision that is
// a non-negative integer, every entry plain and in ascending order. Such a
// document has no repeated name and nothing nested past the entries, so it
// passes the pre-scan, and it reads to what the general path would make of
// it; that is taken in one walk over the parsed entries. Anything else gives
// nothing, with nothing decided, and goes the general way, which also words
// every error.
std::optional<ComputerUseAppPolicySnapshot> decodeEnginePolicy(const json::Reader &parsed,
                                                               qsizetype documentSize)
{
    if (parsed.size() != 3)
        return std::nullopt;
    std::optional<quint64> revision;
    std::optional<json::Array> array;
    bool version = false;
    for (const auto &[key, value] : parsed.members()) {
        if (key == u"schema_version" && !version) {
            if (!value.isInteger() || value.toInt64() != 1)
                return std::nullopt;
            version = true;
        } else if (key == u"revision" && !revision) {
            if (!value.isInteger() || value.toInt64() < 0)
                return std::nullopt;
            revision = quint64(value.toInt64());
        } else if (key == u"entries" && !array) {
            if (!value.isArray())
                return std::nullopt;
            array = value.toArray();
        } else {
            return std::nullopt;
        }
    }
    // Made in full first and filled in place: no check of room per entry.
    const qsizetype count = array->size();
    QList<ComputerUseAppPolicyEntry> entries(count);
    if (count > 0 && !fillPlainEntries(entries.data(), *array, documentSize))
        return std::nullopt;
    ComputerUseAppPolicySnapshot snapshot;
    snapshot.revision = *revision;
    snapshot.entries = std::move(entries);
    return snapshot;
}

} // namespace

ComputerUseAppPolicySnapshot decodeAppPolicySnapshot(QByteArrayView bytes)
{
    // The pre-scan's finding comes before the reader's, as if it had run
    // first; it runs after the parse so that a document the reader took is
    // checked on its parsed form rather than walked twice.
    json::Reader parsed;
    try {
        parsed = json::parseObject(bytes);
    } catch (const json::DecodeError &) {
        StrictJSONScanner::scanAppPolicyDocument(bytes);
        throw;
    }
    if (auto snapshot = decodeEnginePolicy(parsed, bytes.size()))
        return std::move(*snapshot);
    StrictJSONScanner::scanAppPolicyDocument(bytes, parsed);
    return ComputerUseAppPolicySnapshot::fromJson(
            std::move(parsed).withKeyRule(json::KeyRule::FieldNames));
}

} // namespace vantor
