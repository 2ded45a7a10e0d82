#include "cloud/records/RemotePairingPayloadParser.h"

#include <QByteArray>
#include <QStringDecoder>

namespace vantor::RemotePairingPayloadParser {

namespace {

// Characters a URL may hold unescaped; anything else (white space, controls,
// non-ASCII, quotes, braces...) means the text is not a URL.
bool isURLCharacter(char16_t c)
{
    if (c < 0x21 || c > 0x7e)
        return false;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return false;
    default:
        return true;
    }
}

bool isSchemeCharacter(char16_t c, bool first)
{
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoded as UTF-8; nothing for a broken escape or bytes that are
// not UTF-8, where the query does not decompose into items.
std::optional<QString> percentDecoded(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != '%') {
            bytes.append(char(c));
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1].unicode());
        const int low = hexValue(text[i + 2].unicode());
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

// The link's code, when `text` reads as a pairing link: scheme and host are
// compared on the raw text, exactly, since a URL parser would lower-case
// them. Nothing when it is not a link, or not ours, or has no "code" item;
// the first "code" item's value otherwise (itself nothing without "=").
std::optional<std::optional<QString>> linkCode(QStringView text)
{
    for (const QChar c : text) {
        if (!isURLCharacter(c.unicode()))
            return std::nullopt;
    }
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    for (qsizetype i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(text[i].unicode(), i == 0))
            return std::nullopt;
    }
    if (text.first(colon) != u"vantor")
        return std::nullopt;
    QStringView rest = text.sliced(colon + 1);
    if (!rest.startsWith(u"//"))
        return std::nullopt;
    rest = rest.sliced(2);
    qsizetype authorityEnd = rest.size();
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char16_t c = rest[i].unicode();
        if (c == '/' || c == '?' || c == '#') {
            authorityEnd = i;
            break;
        }
    }
    QStringView host = rest.first(authorityEnd);
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
        host = host.sliced(at + 1);
    if (const qsizetype port = host.indexOf(u':'); port >= 0) {
        for (const QChar c : host.sliced(port + 1)) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return std::nullopt;
        }
        host = host.first(port);
    }
    if (host != u"remote-pair")
        return std::nullopt;

    rest = rest.sliced(authorityEnd);
    const qsizetype question = rest.indexOf(u'?');
    if (question < 0)
        return std::nullopt;
    QStringView query = rest.sliced(question + 1);
    if (const qsizetype hash = query.indexOf(u'#'); hash >= 0)
        query = query.first(hash);
    if (query.isEmpty())
        return std::nullopt;

    // Every item is read, so that a broken escape anywhere means there are no
    // items at all; only texts holding an escape are decoded.
    std::optional<std::optional<QString>> firstCode;
    qsizetype from = 0;
    for (;;) {
        const qsizetype ampersand = query.indexOf(u'&', from);
        const QStringView part =
                query.sliced(from, (ampersand < 0 ? query.size() : ampersand) - from);
        const qsizetype equals = part.indexOf(u'=');
        const QStringView rawName = equals < 0 ? part : part.first(equals);
        bool isCode = false;
        if (rawName.contains(u'%')) {
            const std::optional<QString> name = percentDecoded(rawName);
            if (!name)
                return std::nullopt;
            isCode = *name == u"code";
        } else {
            isCode = rawName == u"code";
        }
        std::optional<QString> value;
        if (equals >= 0) {
            const QStringView rawValue = part.sliced(equals + 1);
            if (rawValue.contains(u'%')) {
                value = percentDecoded(rawValue);
                if (!value)
                    return std::nullopt;
            } else if (isCode && !firstCode) {
                value = rawValue.toString();
            }
        }
        if (isCode && !firstCode)
            firstCode = std::move(value);
        if (ampersand < 0)
            break;
        from = ampersand + 1;
    }
    return firstCode;
}

} // namespace

bool isSixDigitCode(QStringView text)
{
    // Six UTF-16 units of ASCII digits are exactly six UTF-8 bytes; any other
    // character makes the bytes differ from 0x30...0x39.
    if (text.size() != 6)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

std::optional<QString> parse(const QString &payload)
{
    const QString trimmed = payload.trimmed();
    if (const std::optional<std::optional<QString>> code = linkCode(trimmed)) {
        if (*code && isSixDigitCode(**code))
            return **code;
    }
    if (isSixDigitCode(trimmed))
        return trimmed;
    return std::nullopt;
}

} // namespace vantor::RemotePairingPayloadParser
