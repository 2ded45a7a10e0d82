#include "core/GoKeyringValueCodec.h"

#include <QByteArray>
#include <QStringDecoder>

namespace vantor::GoKeyringValueCodec {

namespace {

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard base64 with padding, nothing else allowed (Qt's decoder skips
// characters outside the alphabet, which must fail here).
std::optional<QByteArray> strictBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pads = 0;
        quint32 group = 0;
        for (qsizetype j = 0; j < 4; ++j) {
            const char16_t c = text[i + j].unicode();
            if (c == u'=') {
                // Padding only at the end of the last group, one or two.
                if (!last || j < 2)
                    return std::nullopt;
                ++pads;
                group <<= 6;
                continue;
            }
            if (pads > 0)
                return std::nullopt;
            const int value = sextet(c);
            if (value < 0)
                return std::nullopt;
            group = (group << 6) | quint32(value);
        }
        out.append(char((group >> 16) & 0xff));
        if (pads < 2)
            out.append(char((group >> 8) & 0xff));
        if (pads < 1)
            out.append(char(group & 0xff));
    }
    return out;
}

} // namespace

std::optional<QString> decode(const QString &value)
{
    if (!value.startsWith(prefix))
        return value;
    const std::optional<QByteArray> bytes = strictBase64(QStringView(value).mid(prefix.size()));
    if (!bytes)
        return std::nullopt;
    // A leading byte-order mark is part of the value, as the bytes say.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(*bytes);
    if (utf8.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace vantor::GoKeyringValueCodec
