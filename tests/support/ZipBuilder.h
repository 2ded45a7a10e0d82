#pragma once

// A small ZIP archive writer for tests. Entries are stored uncompressed, or
// deflated as the archives people make usually are, so that a reader is seen
// to unpack them.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>

namespace vantor::test {

inline std::uint32_t crc32Of(const QByteArray &bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

enum class ZipMethod { Stored, Deflated };

// The archive of `entries` (path, contents), in order.
inline QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &entries, ZipMethod method)
{
    const auto le16 = [](QByteArray &out, std::uint32_t v) {
        out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    };
    const auto le32 = [&](QByteArray &out, std::uint32_t v) {
        le16(out, v & 0xFFFF);
        le16(out, v >> 16);
    };
    QByteArray archive;
    QByteArray directory;
    for (const auto &[path, contents] : entries) {
        const QByteArray name = path.toUtf8();
        const std::uint32_t crc = crc32Of(contents);
        // qCompress writes a four-byte length and a zlib stream; the archive
        // holds the raw deflate data between its two-byte head and four-byte
        // checksum.
        const QByteArray packed = method == ZipMethod::Stored
                ? contents
                : qCompress(contents).mid(6).chopped(4);
        const std::uint16_t methodCode = method == ZipMethod::Stored ? 0 : 8;
        const auto offset = static_cast<std::uint32_t>(archive.size());
        le32(archive, 0x04034b50);
        le16(archive, 20);     // version needed
        le16(archive, 0x0800); // UTF-8 names
        le16(archive, methodCode);
        le16(archive, 0);
        le16(archive, 0x21); // 1980-01-01
        le32(archive, crc);
        le32(archive, static_cast<std::uint32_t>(packed.size()));
        le32(archive, static_cast<std::uint32_t>(contents.size()));
        le16(archive, static_cast<std::uint32_t>(name.size()));
        le16(archive, 0);
        archive += name + packed;

        le32(directory, 0x02014b50);
        le16(directory, 20);
        le16(directory, 20);
        le16(directory, 0x0800);
        le16(directory, methodCode);
        le16(directory, 0);
        le16(directory, 0x21);
        le32(directory, crc);
        le32(directory, static_cast<std::uint32_t>(packed.size()));
        le32(directory, static_cast<std::uint32_t>(contents.size()));
        le16(directory, static_cast<std::uint32_t>(name.size()));
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le32(directory, 0);
        le32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    le32(archive, 0x06054b50);
    le16(archive, 0);
    le16(archive, 0);
    le16(archive, static_cast<std::uint32_t>(entries.size()));
    le16(archive, static_cast<std::uint32_t>(entries.size()));
    le32(archive, static_cast<std::uint32_t>(directory.size()));
    le32(archive, directoryOffset);
    le16(archive, 0);
    return archive;
}

inline QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries)
{
    return zipOf(entries, ZipMethod::Stored);
}

// A skill archive: one SKILL.md with the name and description in its front
// matter.
inline QByteArray skillZip(const QString &name, const QString &description,
                           const QString &prompt = QStringLiteral("Do the thing."),
                           ZipMethod method = ZipMethod::Stored)
{
    const QByteArray skill = "---\nname: " + name.toUtf8()
            + "\ndescription: " + description.toUtf8() + "\n---\n" + prompt.toUtf8() + "\n";
    return zipOf({{name + QStringLiteral("/SKILL.md"), skill}}, method);
}

} // namespace vantor::test
