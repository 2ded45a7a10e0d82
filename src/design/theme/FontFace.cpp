/*
 * Turns font files into sfnt data and reads or replaces the family and style in their naming
 * table. Both container formats are parsed into a map from tag to table bytes, and writeSfnt lays
 * such a map out again with fresh offsets and checksums. The parsers fetch file fields through
 * Reader, so a truncated file ends in an empty optional. withNames and faceNames accept sfnt data
 * only, so a WOFF file has to pass through sfntData first.
 */
#include "design/theme/FontFace.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vantor::design::fontface {

namespace {

constexpr quint32 kWoffSignature = 0x774F4646; // "wOFF"
constexpr quint32 kTrueTypeVersion = 0x00010000;
constexpr quint32 kOpenTypeCff = 0x4F54544F;   // "OTTO"
constexpr quint32 kAppleTrueType = 0x74727565; // "true"
constexpr quint32 kHeadTag = 0x68656164;       // "head"
constexpr quint32 kNameTag = 0x6E616D65;       // "name"

// Big-endian reads that fail instead of reading past the end.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }
    bool has(qsizetype offset, qsizetype length) const
    {
        // The length is compared with what is left behind offset, since offset + length could
        // overflow.
        return offset >= 0 && length >= 0 && offset <= m_data.size()
                && length <= m_data.size() - offset;
    }
    std::optional<quint16> u16(qsizetype offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromBigEndian<quint16>(m_data.constData() + offset);
    }
    std::optional<quint32> u32(qsizetype offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromBigEndian<quint32>(m_data.constData() + offset);
    }
    std::optional<QByteArray> bytes(qsizetype offset, qsizetype length) const
    {
        if (!has(offset, length))
            return std::nullopt;
        return m_data.mid(offset, length);
    }

private:
    // A reference, not a copy: the array must outlive the Reader.
    const QByteArray &m_data;
};

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Adds up the table as big-endian 32-bit words, modulo 2^32, with zeros for the bytes missing from
// the last word: 01 00 00 00 02 counts as 8 bytes and gives 0x01000000 + 0x02000000 = 0x03000000.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    const qsizetype padded = (table.size() + 3) & ~qsizetype(3);
    for (qsizetype i = 0; i < padded; i += 4) {
        quint32 word = 0;
        for (qsizetype j = 0; j < 4; ++j) {
            const qsizetype at = i + j;
            word = (word << 8) | (at < table.size() ? quint8(table.at(at)) : 0);
        }
        sum += word;
    }
    return sum;
}

using Tables = std::map<quint32, QByteArray>;

bool isSfntVersion(quint32 version)
{
    return version == kTrueTypeVersion || version == kOpenTypeCff || version == kAppleTrueType;
}

// The tables of an sfnt file, by tag.
std::optional<std::pair<quint32, Tables>> readSfnt(const QByteArray &face)
{
    const Reader in(face);
    const auto version = in.u32(0);
    const auto count = in.u16(4);
    if (!version || !count || !isSfntVersion(*version) || *count == 0)
        return std::nullopt;
    Tables tables;
    for (int i = 0; i < *count; ++i) {
        // The header takes 12 bytes and each record 16, so record 1 starts at byte 28. The
        // checksum at record + 4 is not verified.
        const qsizetype record = 12 + qsizetype(i) * 16;
        const auto tag = in.u32(record);
        const auto offset = in.u32(record + 8);
        const auto length = in.u32(record + 12);
        if (!tag || !offset || !length)
            return std::nullopt;
        auto data = in.bytes(qsizetype(*offset), qsizetype(*length));
        if (!data)
            return std::nullopt;
        // A tag that occurs twice keeps its last table, so the map can be smaller than the
        // header's count.
        tables[*tag] = std::move(*data);
    }
    return std::pair {*version, std::move(tables)};
}

// An sfnt file of `tables`, laid out in tag order with their checksums and
// the head table's whole-file adjustment.
QByteArray writeSfnt(quint32 version, Tables tables)
{
    const auto numTables = quint16(tables.size());
    quint16 entrySelector = 0;
    // Finds the largest power of two not above numTables: 10 tables give entrySelector 3,
    // searchRange 8 * 16 = 128 and rangeShift 160 - 128 = 32.
    while ((2u << entrySelector) <= numTables)
        ++entrySelector;
    const quint16 searchRange = quint16((1u << entrySelector) * 16);
    const quint16 rangeShift = quint16(numTables * 16 - searchRange);

    // The adjustment at byte 8 of head has to be zero while head's own checksum and the whole-file
    // sum are taken, so it is cleared before either.
    if (auto head = tables.find(kHeadTag); head != tables.end() && head->second.size() >= 12)
        qToBigEndian<quint32>(0, head->second.data() + 8);

    QByteArray out;
    putU32(out, version);
    putU16(out, numTables);
    putU16(out, searchRange);
    putU16(out, entrySelector);
    putU16(out, rangeShift);
    quint32 offset = 12 + quint32(numTables) * 16;
    qsizetype headOffset = -1;
    // The directory keeps the true length while the offset moves on by the padded one: a 10-byte
    // table is recorded as 10 and pushes the next by 12. The second loop must append in the same
    // order with the same padding, or these offsets point at the wrong data.
    for (const auto &[tag, data] : tables) {
        putU32(out, tag);
        putU32(out, checksum(data));
        putU32(out, offset);
        putU32(out, quint32(data.size()));
        if (tag == kHeadTag)
            headOffset = offset;
        offset += quint32((data.size() + 3) & ~qsizetype(3));
    }
    for (const auto &[tag, data] : tables) {
        out.append(data);
        out.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    }
    // Filled in last because it depends on all the other bytes; with it the words of the finished
    // file sum to 0xB1B0AFBA.
    if (headOffset >= 0 && tables[kHeadTag].size() >= 12)
        qToBigEndian<quint32>(0xB1B0AFBA - checksum(out), out.data() + headOffset + 8);
    return out;
}

// Unpacks each table into the map and lets writeSfnt build the directory anew, so nothing of the
// WOFF layout or its stored checksums is carried over. The caller has already checked the
// signature.
std::optional<QByteArray> unpackWoff(const QByteArray &file, qsizetype maxSize)
{
    const Reader in(file);
    const auto flavor = in.u32(4);
    const auto count = in.u16(12);
    if (!flavor || !count || !isSfntVersion(*flavor) || *count == 0)
        return std::nullopt;
    Tables tables;
    qsizetype total = 0;
    for (int i = 0; i < *count; ++i) {
        const qsizetype entry = 44 + qsizetype(i) * 20;
        const auto tag = in.u32(entry);
        const auto offset = in.u32(entry + 4);
        const auto compressed = in.u32(entry + 8);
        const auto original = in.u32(entry + 12);
        if (!tag || !offset || !compressed || !original || *compressed > *original)
            return std::nullopt;
        // The declared sizes are summed over the tables and held against the limit before this
        // table is read or inflated.
        total += qsizetype(*original);
        if (total > maxSize)
            return std::nullopt;
        auto data = in.bytes(qsizetype(*offset), qsizetype(*compressed));
        if (!data)
            return std::nullopt;
        // Equal sizes mean that the table is stored uncompressed and is taken as it stands.
        if (*compressed < *original) {
            // zlib data, as qUncompress takes it: the expected size first.
            QByteArray framed;
            putU32(framed, *original);
            framed.append(*data);
            data = qUncompress(framed);
            // The size handed to qUncompress is only a hint, so the result is measured. A failure
            // gives an empty array, which is caught as well: original is larger than compressed
            // here and so never 0.
            if (data->size() != qsizetype(*original))
                return std::nullopt;
        }
        tables[*tag] = std::move(*data);
    }
    return writeSfnt(*flavor, std::move(tables));
}

struct NameRecord
{
    quint16 platform;
    quint16 encoding;
    quint16 language;
    quint16 nameID;
    QByteArray text;
};

constexpr quint16 kWindows = 3;
constexpr quint16 kUnicodeBmp = 1;
constexpr quint16 kEnglishUS = 0x409;
// OpenType name IDs: 1 family, 2 style, 4 full name, 16 and 17 the typographic family and style.
// withNames erases these and must write the same set back, or a name is lost.
constexpr std::array<quint16, 5> kReplacedIDs {1, 2, 4, 16, 17};

// Gives each record its own copy of its text, so records can be dropped and sorted without minding
// offsets. A single record pointing outside the table fails the whole parse.
std::optional<std::vector<NameRecord>> readNames(const QByteArray &table)
{
    const Reader in(table);
    const auto count = in.u16(2);
    const auto storage = in.u16(4);
    if (!count || !storage)
        return std::nullopt;
    std::vector<NameRecord> records;
    for (int i = 0; i < *count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const auto platform = in.u16(record);
        const auto encoding = in.u16(record + 2);
        const auto language = in.u16(record + 4);
        const auto nameID = in.u16(record + 6);
        const auto length = in.u16(record + 8);
        const auto offset = in.u16(record + 10);
        if (!platform || !encoding || !language || !nameID || !length || !offset)
            return std::nullopt;
        // Text offsets count from the storage area, which itself counts from the table's start:
        // storage 30 and offset 8 read from byte 38.
        auto text = in.bytes(qsizetype(*storage) + *offset, *length);
        if (!text)
            return std::nullopt;
        records.push_back({*platform, *encoding, *language, *nameID, std::move(*text)});
    }
    return records;
}

QByteArray utf16BigEndian(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        putU16(out, c.unicode());
    return out;
}

// Platforms 0 and 3 hold big-endian UTF-16, where an odd last byte is ignored; other platforms are
// read as Latin-1, one character per byte.
QString fromRecord(const NameRecord &record)
{
    if (record.platform == kWindows || record.platform == 0) {
        QString text;
        for (qsizetype i = 0; i + 1 < record.text.size(); i += 2)
            text.append(QChar(qFromBigEndian<quint16>(record.text.constData() + i)));
        return text;
    }
    return QString::fromLatin1(record.text);
}

} // namespace

std::optional<QByteArray> sfntData(const QByteArray &file, qsizetype maxSize)
{
    const Reader in(file);
    const auto signature = in.u32(0);
    if (!signature)
        return std::nullopt;
    if (*signature == kWoffSignature)
        return unpackWoff(file, maxSize);
    // readSfnt serves only as a check here: its tables are discarded and the file's own bytes
    // returned.
    if (isSfntVersion(*signature) && file.size() <= maxSize && readSfnt(file))
        return file;
    return std::nullopt;
}

std::optional<QByteArray> withNames(const QByteArray &face, const FaceNames &names)
{
    auto sfnt = readSfnt(face);
    if (!sfnt)
        return std::nullopt;
    auto &[version, tables] = *sfnt;
    const auto name = tables.find(kNameTag);
    if (name == tables.end())
        return std::nullopt;
    auto records = readNames(name->second);
    if (!records)
        return std::nullopt;

    // Every family and style name goes; the new ones stand in their place.
    std::erase_if(*records, [](const NameRecord &record) {
        // Language IDs from 0x8000 up refer to language-tag records, which the format 0 table
        // written below cannot hold, so those names go too.
        return record.language >= 0x8000
                || std::find(kReplacedIDs.begin(), kReplacedIDs.end(), record.nameID)
                != kReplacedIDs.end();
    });
    // A regular face's full name is the bare family: "Poppins" with "Medium" gives "Poppins
    // Medium", with "Regular" just "Poppins".
    const bool regular = names.style.compare(u"Regular", Qt::CaseInsensitive) == 0;
    const QString full = regular ? names.family : names.family + u' ' + names.style;
    const std::array<std::pair<quint16, QString>, 5> replaced {{{1, names.family},
                                                                {2, names.style},
                                                                {4, full},
                                                                {16, names.family},
                                                                {17, names.style}}};
    for (const auto &[id, text] : replaced)
        records->push_back({kWindows, kUnicodeBmp, kEnglishUS, id, utf16BigEndian(text)});
    // OpenType wants name records sorted by these four fields, and the new ones were appended at
    // the end.
    std::sort(records->begin(), records->end(), [](const NameRecord &a, const NameRecord &b) {
        return std::tie(a.platform, a.encoding, a.language, a.nameID)
                < std::tie(b.platform, b.encoding, b.language, b.nameID);
    });

    QByteArray table;
    QByteArray storage;
    putU16(table, 0);
    putU16(table, quint16(records->size()));
    putU16(table, quint16(6 + records->size() * 12));
    for (const NameRecord &record : *records) {
        // Text offsets and lengths are 16-bit fields, so a storage area beyond 65535 bytes fails
        // instead of wrapping round.
        if (storage.size() + record.text.size() > 0xFFFF)
            return std::nullopt;
        putU16(table, record.platform);
        putU16(table, record.encoding);
        putU16(table, record.language);
        putU16(table, record.nameID);
        putU16(table, quint16(record.text.size()));
        putU16(table, quint16(storage.size()));
        storage.append(record.text);
    }
    table.append(storage);
    // Written through an iterator into tables, so this has to come before tables is moved from.
    name->second = table;
    return writeSfnt(version, std::move(tables));
}

std::optional<FaceNames> faceNames(const QByteArray &face)
{
    const auto sfnt = readSfnt(face);
    if (!sfnt)
        return std::nullopt;
    const auto name = sfnt->second.find(kNameTag);
    if (name == sfnt->second.end())
        return std::nullopt;
    const auto records = readNames(name->second);
    if (!records)
        return std::nullopt;
    // Windows English first, the typographic names over the legacy ones.
    const auto find = [&](quint16 typographic, quint16 legacy) {
        // The whole list is searched for the typographic ID before the legacy one, so ID 16 wins
        // even where ID 1 stands earlier.
        for (const quint16 id : {typographic, legacy}) {
            for (const NameRecord &record : *records) {
                if (record.platform == kWindows && record.language == kEnglishUS
                    && record.nameID == id)
                    return fromRecord(record);
            }
        }
        // Without a Windows English name, the first record with the legacy ID is taken, whatever
        // its platform or language.
        for (const NameRecord &record : *records) {
            if (record.nameID == legacy)
                return fromRecord(record);
        }
        return QString();
    };
    FaceNames names {find(16, 1), find(17, 2)};
    // A missing style comes back as empty text, but a face without a family counts as having no
    // names.
    if (names.family.isEmpty())
        return std::nullopt;
    return names;
}

} // namespace vantor::design::fontface
