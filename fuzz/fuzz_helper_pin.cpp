// The memory-engine helper's version pin and the receipt an install leaves
// beside it. Input: one byte choosing the file (even: the pin, odd: the
// receipt), then its bytes.
//
// Checked: a pin either fails with its typed error or names a version that
// begins with "v" and a digest of 64 lower-case hexadecimal digits; the pin
// written out as its own two lines reads back the same; its download
// address stays on the release server with the version as one path segment
// and the archive's name as the next, whatever the version holds. A receipt
// that reads writes and reads back as itself, to the second.
#include "FuzzInput.h"

#include "engine/helper/QztVersionPin.h"

#include <QStringDecoder>

namespace {

using namespace vantor;

bool isDigest(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

void checkDownload(const QString &version)
{
    const QUrl base = QZTPin::defaultReleaseBaseURL();
    const QString platform = u"linux-amd64"_qs;
    const QUrl url = QZTPin::downloadURL(version, base, platform);
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host()
        || url.port() != base.port() || url.hasQuery() || url.hasFragment())
        __builtin_trap(); // the version took the download elsewhere
    const QString basePath = base.path(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(basePath))
        __builtin_trap();
    const QStringList segments = path.mid(basePath.size()).split(u'/');
    if (segments.size() != 2 || QUrl::fromPercentEncoding(segments[0].toLatin1()) != version
        || QUrl::fromPercentEncoding(segments[1].toLatin1())
                != u"qzt-"_qs + version + u'-' + platform + u".tar.gz")
        __builtin_trap(); // the version is not one segment, or the name changed
}

void pin(const QByteArray &bytes)
{
    // The build reads its pin as strict UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return;
    QZTPin parsed;
    try {
        parsed = QZTPin::parse(text);
    } catch (const QZTPin::ParseError &) {
        return;
    }
    if (!parsed.version.startsWith(u'v') || !isDigest(parsed.sha256))
        __builtin_trap();
    try {
        if (QZTPin::parse(u"VERSION="_qs + parsed.version + u"\nSHA256="_qs + parsed.sha256 + u'\n')
            != parsed)
            __builtin_trap();
    } catch (const QZTPin::ParseError &) {
        __builtin_trap(); // a pin written out as read does not read
    }
    checkDownload(parsed.version);
}

void receipt(const QByteArray &bytes)
{
    const std::optional<InstallReceipt> read = InstallReceipt::fromJson(bytes);
    if (!read)
        return;
    if (!read->installedAt.isValid() || read->installedAt.time().msec() != 0)
        __builtin_trap();
    const QByteArray written = read->toJson();
    const std::optional<InstallReceipt> again = InstallReceipt::fromJson(written);
    if (!again || *again != *read || again->toJson() != written)
        __builtin_trap(); // the receipt an install writes would not read back
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = vantor::fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        pin(bytes);
    else
        receipt(bytes);
    return 0;
}
