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

// A tab or a line break: in a one-line text, one space.
bool isBreak(char16_t u)
{
    return u == u'\t' || u == u'\n' || u == 0x0b || u == 0x0c || u == u'\r' || u == 0x85;
}

// A control string (OSC, DCS, SOS, PM, APC) runs from its introducer to
// BEL or the string terminator.
bool isStringIntroducer(char16_t u)
{
    return u == u']' || u == u'P' || u == u'X' || u == u'^' || u == u'_';
}

// How many characters from `start` (a control character) go as one: an
// escape sequence whole (ESC "[31m", ESC "(B", ESC "]0;title" BEL), else the
// character alone. A sequence cut short loses what it has of its
// introducer and parameters; a control string that is never ended loses
// only its introducer. An ESC before anything else (a letter, a digit) goes
// alone, as a C1 control does: the letter may be the text's own.
qsizetype controlLength(QStringView text, qsizetype start)
{
    const qsizetype size = text.size();
    const char16_t first = text.at(start).unicode();
    qsizetype i = start + 1;
    bool csi = false;
    bool string = false;
    if (first == 0x1b && i < size) {
        const char16_t next = text.at(i).unicode();
        if (next == u'[') {
            csi = true;
            ++i;
        } else if (isStringIntroducer(next)) {
            string = true;
            ++i;
        } else if (next >= 0x20 && next <= 0x2f) {
            // Intermediates, then the final character.
            while (i < size && text.at(i).unicode() >= 0x20 && text.at(i).unicode() <= 0x2f)
                ++i;
            if (i < size && text.at(i).unicode() >= 0x30 && text.at(i).unicode() <= 0x7e)
                return i + 1 - start;
            return 1;
        }
    }
    if (csi) {
        while (i < size && text.at(i).unicode() >= 0x30 && text.at(i).unicode() <= 0x3f)
            ++i;
        while (i < size && text.at(i).unicode() >= 0x20 && text.at(i).unicode() <= 0x2f)
            ++i;
        if (i < size && text.at(i).unicode() >= 0x40 && text.at(i).unicode() <= 0x7e)
            ++i;
        return i - start;
    }
    if (string) {
        const qsizetype introducer = i - start;
        for (; i < size; ++i) {
            const char16_t u = text.at(i).unicode();
            if (u == 0x07 || u == 0x9c)
                return i + 1 - start;
            if (u == 0x1b && i + 1 < size && text.at(i + 1) == u'\\')
                return i + 2 - start;
        }
        return introducer;
    }
    return 1;
}

QString withoutControls(const QString &text, bool multiLine, qsizetype *cursor)
{
    if (std::none_of(text.cbegin(), text.cend(), isControlCharacter))
        return text;
    const QStringView view(text);
    QString kept;
    kept.reserve(text.size());
    qsizetype moved = 0;
    bool spaced = false; // the last kept character is a break's space
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        const qsizetype before = kept.size();
        qsizetype length = 1;
        if (!isControlCharacter(c)) {
            kept.append(c);
            spaced = false;
        } else if (multiLine && (u == u'\t' || u == u'\n' || u == u'\r')) {
            kept.append(c);
        } else if (!multiLine && isBreak(u)) {
            // A run of breaks, CR LF among them, is one space.
            if (!spaced)
                kept.append(u' ');
            spaced = true;
        } else {
            length = controlLength(view, i);
        }
        // A cursor inside what went stands after what took its place.
        if (cursor && *cursor == i)
            moved = before;
        else if (cursor && *cursor > i && *cursor < i + length)
            moved = kept.size();
        i += length;
    }
    if (cursor)
        *cursor = *cursor >= text.size() ? kept.size() : std::min(moved, kept.size());
    return kept;
}

} // namespace

QString oneLineText(const QString &text)
{
    return withoutControls(text, false, nullptr);
}

QString oneLineText(const QString &text, qsizetype *cursor)
{
    return withoutControls(text, false, cursor);
}

QString multiLineText(const QString &text)
{
    return withoutControls(text, true, nullptr);
}

bool isCJK(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x4dbf)
            || (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff)
            || (u >= 0xff00 && u <= 0xffef);
}

QString argJoined(const QString &format, const QString &value)
{
    const qsizetype at = format.indexOf(u"%1");
    if (at < 0 || (at + 2 < format.size() && format.at(at + 2).isDigit()))
        return format.arg(value);
    QString before = format.first(at);
    QString after = format.sliced(at + 2);
    if (!value.isEmpty() && before.size() >= 2 && before.back() == u' '
        && isCJK(before.at(before.size() - 2)) && isCJK(value.front()))
        before.chop(1);
    if (!value.isEmpty() && after.size() >= 2 && after.front() == u' ' && isCJK(after.at(1))
        && isCJK(value.back()))
        after.remove(0, 1);
    return before + value + after;
}

} // namespace vantor::text
