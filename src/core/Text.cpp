#include "core/Text.h"

#include <QList>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vantor::text {

qint64 graphemeCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qint64 count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString leftGraphemes(const QString &text, qint64 count)
{
    if (count <= 0)
        return {};
    // A character is at least one code unit: a text this short cannot be longer.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 seen = 0;
    qsizetype end = -1;
    while (seen < count) {
        end = finder.toNextBoundary();
        if (end == -1)
            return text;
        ++seen;
    }
    return text.left(end);
}

bool codePointLess(const QString &a, const QString &b)
{
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless: a stateful decoder holds an incomplete last sequence back as
    // the start of more text instead of reporting it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QList<QStringView> whitespaceFields(QStringView text)
{
    QList<QStringView> fields;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            if (start >= 0)
                fields.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        fields.append(text.mid(start));
    return fields;
}

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f);
}

namespace {

QString withoutControls(const QString &text, bool keepLineBreaksAndTabs)
{
    const auto dropped = [keepLineBreaksAndTabs](QChar c) {
        if (!isControlCharacter(c))
            return false;
        return !keepLineBreaksAndTabs || (c != u'\n' && c != u'\r' && c != u'\t');
    };
    if (std::none_of(text.cbegin(), text.cend(), dropped))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!dropped(c))
            kept.append(c);
    return kept;
}

} // namespace

QString oneLineText(const QString &text)
{
    return withoutControls(text, false);
}

QString multiLineText(const QString &text)
{
    return withoutControls(text, true);
}

} // namespace vantor::text
