/*
 * Converts between the INI text of QSettings and a flat map from "section/key" to QVariant. For
 * reading, parseSettingsIni takes logical lines from nextLine, puts the section before the key,
 * and lets parseValue undo quotes, escapes and lists before textToVariant decodes the "@" forms.
 * For writing, serializeSettingsIni groups keys by section, variantToText picks the text form and
 * appendText escapes it. The two directions mirror each other, so a change to an escape, a prefix
 * or a stream version on one side needs its match on the other.
 */
#include "platform/SettingsIni.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace vantor::platform {

namespace {

// How QSettings writes values that are not plain text. @Variant and
// @DateTime hold QDataStream bytes (stream versions 4.0 and 5.6).
constexpr QLatin1StringView variantPrefix("@Variant(");
constexpr QLatin1StringView dateTimePrefix("@DateTime(");
constexpr QLatin1StringView byteArrayPrefix("@ByteArray(");
constexpr QLatin1StringView stringPrefix("@String(");
constexpr QLatin1StringView invalidValue("@Invalid()");

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Leaves line breaks out, unlike isSpace: within a value they are content, either quoted or part
// of a continued line.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Gives -1 for anything that is no hex digit. The wide parameter lets both single bytes of the
// input and UTF-16 units of a text be tested.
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

int octalValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Narrows the view without copying, so the result lives only as long as the data behind it.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// --- Reading ---

// The next logical line from `pos`: leading blanks, blank lines and comment
// lines (";" first) skipped. A line ends at a line break outside quotes or
// at a ";" outside quotes (the rest is a comment, skipped on the next call);
// a backslash joins the next character, a line break included, to the line.
// `equals` is the offset of the first "=" outside quotes, or -1.
bool nextLine(QByteArrayView data, qsizetype &pos, QByteArrayView &line, qsizetype &equals)
{
    const qsizetype size = data.size();
    // Goes round once per comment line, since blanks or another comment may follow it. Reaching
    // the end of the data here is the normal end of the file.
    for (;;) {
        while (pos < size && isSpace(data[pos]))
            ++pos;
        if (pos >= size)
            return false;
        if (data[pos] != ';')
            break;
        while (pos < size && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    const qsizetype start = pos;
    // While a quote is open, line breaks and ";" belong to the line, which then runs to the
    // closing quote or to the end of the data.
    bool inQuotes = false;
    equals = -1;
    while (pos < size) {
        const char c = data[pos];
        if ((c == '\n' || c == '\r' || c == ';') && !inQuotes)
            break;
        ++pos;
        // Takes the escaped character along unseen, so \" does not open or close a quote and an
        // escaped line break does not end the line. The escapes stay in the line for parseValue to
        // undo.
        if (c == '\\') {
            if (pos < size) {
                const char escaped = data[pos++];
                // "\r\n" and "\n\r" are one line break.
                if (pos < size
                    && ((escaped == '\n' && data[pos] == '\r')
                        || (escaped == '\r' && data[pos] == '\n')))
                    ++pos;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && equals < 0) {
            // `pos` has already moved past the "=", hence the minus one. For "a=b" starting at
            // offset 10, the "=" is at 11, `pos` is 12 and `equals` becomes 1.
            equals = pos - 1 - start;
        }
    }
    line = data.sliced(start, pos - start);
    return true;
}

// A key or section name: "%XX" and "%UXXXX" are code units, "\" is "/".
QString unescapeKey(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // A plain backslash stands for the separator, so "a\b%20c" becomes "a/b c". A real
        // backslash in a key is written as %5C, which keeps the two apart.
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            // Too few characters left, or characters that are no hex number, leave the "%" as an
            // ordinary character: "50%zz" comes out unchanged.
            if (first + digits <= text.size()) {
                bool ok = false;
                const ushort unit = QStringView(text).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(unit);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Cuts spaces and tabs off the end but never goes below `keep` characters. In the value a\x20
// followed by two plain blanks, the escape sets `keep` to 2, so the plain blanks go and "a "
// remains.
void chopTrailingBlanks(QString &text, qsizetype keep)
{
    qsizetype end = text.size();
    while (end > keep && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
}

QVariant textToVariant(const QString &text);

QVariant itemsToVariant(const QStringList &items)
{
    // One item in "@" form (not "@@") makes every item a value of its own.
    for (const QString &item : items) {
        // "@Size(1 2), x" gives a QVariantList of a QSize and a text, while "@@a, b" holds only
        // doubled "@" signs and stays a QStringList.
        if (item.startsWith(u'@') && (item.size() < 2 || item[1] != u'@')) {
            QVariantList values;
            values.reserve(items.size());
            for (const QString &each : items)
                values.append(textToVariant(each));
            return values;
        }
    }
    QStringList plain = items;
    for (QString &item : plain) {
        // Takes off the "@" that the writer doubled, so "@@a" is "@a" again.
        if (item.startsWith(u"@@"))
            item.remove(0, 1);
    }
    return plain;
}

// The value after "=": escapes, quotes and "," separated lists undone.
QVariant parseValue(QByteArrayView raw)
{
    QString current;
    QStringList items;
    bool isList = false;
    bool inQuotes = false;
    // Whether the item being read had a quote anywhere. Such an item is not trimmed at its end,
    // because its blanks may be meant.
    bool currentQuoted = false;
    // Blanks before this point came from escapes or quotes and stay.
    qsizetype keep = 0;
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipBlanks = [&] {
        while (i < size && isBlank(raw[i]))
            ++i;
    };

    skipBlanks();
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            // A backslash as the last byte has nothing to escape and is dropped.
            if (i >= size)
                break;
            const char escaped = raw[i++];
            switch (escaped) {
            case 'a':
                current += u'\a';
                break;
            case 'b':
                current += u'\b';
                break;
            case 'f':
                current += u'\f';
                break;
            case 'n':
                current += u'\n';
                break;
            case 'r':
                current += u'\r';
                break;
            case 't':
                current += u'\t';
                break;
            case 'v':
                current += u'\v';
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                current += QLatin1Char(escaped);
                break;
            case 'x':
                // Takes as many hex digits as follow, with no upper count, and keeps the low 16
                // bits: \x41 is 4 * 16 + 1 = 65, "A". This open length is why appendText must also
                // escape a hex digit that comes right after such an escape. Without any digit
                // nothing is added.
                if (i < size && hexValue(uchar(raw[i])) >= 0) {
                    char16_t unit = 0;
                    while (i < size && hexValue(uchar(raw[i])) >= 0)
                        unit = char16_t((unit << 4) + hexValue(uchar(raw[i++])));
                    current += QChar(unit);
                }
                break;
            case '\n':
            case '\r':
                // A line continued on the next.
                if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != escaped)
                    ++i;
                break;
            default:
                // Octal digits are also read for as long as they last: \101 goes 1, 8, 65 and
                // gives "A", and \0 gives the null character.
                if (octalValue(escaped) >= 0) {
                    char16_t unit = char16_t(octalValue(escaped));
                    while (i < size && octalValue(raw[i]) >= 0)
                        unit = char16_t((unit << 3) + octalValue(raw[i++]));
                    current += QChar(unit);
                }
                // Any other escaped character is dropped.
                break;
            }
            // Whatever an escape produced is protected from trimming, even when it is a blank.
            keep = current.size();
            continue;
        }
        if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                // Blanks between a closing quote and the next "," are layout and not part of the
                // item, so they are skipped before they can be added.
                skipBlanks();
                keep = current.size();
            }
            continue;
        }
        // Ends an item and resets the state that belongs to it. A single "," is enough to make the
        // value a list, so "a," gives two items, "a" and an empty text.
        if (c == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingBlanks(current, keep);
            isList = true;
            items.append(current);
            current.clear();
            currentQuoted = false;
            keep = 0;
            ++i;
            skipBlanks();
            continue;
        }
        // Starts one further on, because the current character is already known to be content; it
        // may be a "," inside quotes. Decoding the whole run at once keeps UTF-8 sequences
        // together: the three stop characters are ASCII and cannot occur inside one.
        qsizetype end = i + 1;
        while (end < size && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',')
            ++end;
        current += QString::fromUtf8(raw.sliced(i, end - i));
        i = end;
    }
    if (!currentQuoted)
        chopTrailingBlanks(current, keep);
    if (isList) {
        // The last item has no "," after it and is added here.
        items.append(current);
        return itemsToVariant(items);
    }
    return textToVariant(current);
}

// Each character of the payload stands for one byte, so toLatin1 restores the bytes that
// streamedText wrote. The version must be the one used for writing, since the encoding of a
// QVariant differs between stream versions.
QVariant streamedValue(QStringView payload, QDataStream::Version version)
{
    QByteArray bytes = payload.toLatin1();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant value;
    stream >> value;
    return value;
}

// Gives exactly `count` numbers or an empty list. A doubled space makes an empty part, which is no
// number, and so fails the whole list.
QList<int> numbers(QStringView text, qsizetype count)
{
    QList<int> out;
    for (const QStringView part : text.split(u' ')) {
        bool ok = false;
        out.append(part.toInt(&ok));
        if (!ok)
            return {};
    }
    return out.size() == count ? out : QList<int>();
}

// One value's text: the "@" forms QSettings uses for other types, "@@" for
// a text that starts with "@", otherwise the text itself.
QVariant textToVariant(const QString &text)
{
    if (!text.startsWith(u'@'))
        return text;
    // The prefixes tested below end in "(", so a match together with this ")" makes the text at
    // least one character longer than the prefix and the length taken in `inner` cannot go
    // negative. For "@ByteArray(ab)" that is 14 - 11 - 1 = 2.
    if (text.endsWith(u')')) {
        const auto inner = [&](QLatin1StringView prefix) {
            return QStringView(text).sliced(prefix.size(), text.size() - prefix.size() - 1);
        };
        if (text.startsWith(byteArrayPrefix))
            return inner(byteArrayPrefix).toLatin1();
        if (text.startsWith(stringPrefix))
            return inner(stringPrefix).toString();
        if (text.startsWith(variantPrefix))
            return streamedValue(inner(variantPrefix), QDataStream::Qt_4_0);
        if (text.startsWith(dateTimePrefix))
            return streamedValue(inner(dateTimePrefix), QDataStream::Qt_5_6);
        if (text.startsWith(u"@Rect(")) {
            // When the numbers do not parse, control falls to the end of the function and the
            // value is kept as its plain text.
            if (const QList<int> n = numbers(inner(QLatin1StringView("@Rect(")), 4); !n.isEmpty())
                return QRect(n[0], n[1], n[2], n[3]);
        } else if (text.startsWith(u"@Size(")) {
            if (const QList<int> n = numbers(inner(QLatin1StringView("@Size(")), 2); !n.isEmpty())
                return QSize(n[0], n[1]);
        } else if (text.startsWith(u"@Point(")) {
            if (const QList<int> n = numbers(inner(QLatin1StringView("@Point(")), 2); !n.isEmpty())
                return QPoint(n[0], n[1]);
        } else if (text == invalidValue) {
            return QVariant();
        }
    }
    if (text.startsWith(u"@@"))
        return text.sliced(1);
    return text;
}

// --- Writing ---

void appendHex(QByteArray &out, uint value)
{
    // Written without padding, so the value 1 is "\x1", and a hex digit following it directly
    // would be read as part of the same number.
    out += "\\x";
    out += QByteArray::number(value, 16);
}

// The inverse of unescapeKey: "a b/c" becomes "a%20b\c". Escaping everything outside a small ASCII
// set also keeps "=", ";", "]" and quotes in a name from being read as syntax.
void appendKey(QByteArray &out, QStringView key)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            // Four digits, highest first: U+20AC becomes "%U20AC". A character outside the basic
            // plane is two code units and gets two such escapes.
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
}

// A value's text as it is read back: quoted when it has a "," ";" or "=", or
// would lose a leading or trailing blank; control characters escaped.
// Texts that carry raw bytes (@ByteArray, @Variant, @DateTime) escape every
// byte past ASCII, everything else is UTF-8.
void appendText(QByteArray &out, const QString &text)
{
    // In these forms a character stands for a byte. Escaping it keeps the byte readable as one
    // character when the file is decoded as UTF-8.
    const bool rawBytes = text.startsWith(byteArrayPrefix) || text.startsWith(variantPrefix)
            || text.startsWith(dateTimePrefix);
    // `out` already holds the key and perhaps earlier items, so the quotes must go around what is
    // added from here.
    const qsizetype start = out.size();
    bool needsQuotes = false;
    // After "\x.." or "\0" a hex digit would extend the escape: escape it too.
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // U+0001 followed by "b" is written as "\x1\x62"; a plain "b" would make the reader see
        // \x1b. The flag stays set, since the new escape can be extended in the same way.
        if (escapeHexDigit && hexValue(c) >= 0) {
            appendHex(out, c);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && rawBytes)) {
                appendHex(out, c);
                escapeHexDigit = true;
            } else if (c < 0x80) {
                out += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                       && text[i + 1].isLowSurrogate()) {
                // Both halves of the pair are converted together, as neither has a UTF-8 form
                // alone, and the second is then skipped.
                out += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(c)) {
                // A lone half of a pair has no UTF-8 form.
                appendHex(out, c);
                escapeHexDigit = true;
            } else {
                out += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    // Checking for spaces is enough, as a tab has been written as "\t" by now. An empty text adds
    // nothing and gets no quotes.
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString streamedText(QLatin1StringView prefix, const QVariant &value, QDataStream::Version version)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(version);
        stream << value;
    }
    // Turns each byte into the character with the same number, which appendText then escapes where
    // needed.
    return QString(prefix) + QLatin1StringView(bytes) + u')';
}

// Gives the text form of a single value, before escaping. Any list that reaches it takes the
// default branch and is streamed whole.
QString variantToText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QString(invalidValue);
    case QMetaType::QByteArray:
        return QString(byteArrayPrefix) + QLatin1StringView(value.toByteArray()) + u')';
    case QMetaType::QString:
    case QMetaType::QKeySequence:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        // Numbers and booleans leave as plain text without a mark of their type, so the integer 5
        // reads back as the text "5" and the caller has to convert it.
        const QString text = value.toString();
        // A text with a null character goes into "@String(...)". Other texts have a leading "@"
        // doubled, so "@home" is written as "@@home" and is not taken for one of the special
        // forms.
        if (text.contains(QChar::Null))
            return QString(stringPrefix) + text + u')';
        return text.startsWith(u'@') ? u'@' + text : text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    case QMetaType::QDateTime:
        return streamedText(dateTimePrefix, value, QDataStream::Qt_5_6);
    default:
        // The fallback for types with no text form of their own: the whole QVariant is streamed,
        // its type included, so the type can be restored on reading.
        return streamedText(variantPrefix, value, QDataStream::Qt_4_0);
    }
}

void appendValue(QByteArray &out, const QVariant &value)
{
    const int type = value.metaType().id();
    // A list of one item is written as that item (and read back as a text);
    // a list of none as "@Invalid()".
    if (type == QMetaType::QStringList
        || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out.append(invalidValue.data(), invalidValue.size());
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += ", ";
            // Each item is escaped and quoted by itself, so the items "a,b" and "c" become "a,b"
            // in quotes, then a comma and c, and the inner comma does not split the first.
            appendText(out, variantToText(items[i]));
        }
        return;
    }
    // A QVariantList of one item also ends here: it is streamed as an "@Variant(...)" value and so
    // comes back as a list.
    appendText(out, variantToText(value));
}

} // namespace

ParsedSettings parseSettingsIni(QByteArrayView text)
{
    ParsedSettings parsed;
    // A UTF-8 byte order mark would otherwise become part of the first section or key.
    if (text.startsWith("\xef\xbb\xbf"))
        text = text.sliced(3);
    QString section;
    qsizetype pos = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (nextLine(text, pos, line, equals)) {
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            // A header without "]" is counted as skipped, yet the rest of its line still becomes
            // the section, so the keys below do not fall into the section before.
            if (close < 0) {
                ++parsed.skippedLines;
                close = line.size();
            }
            const QByteArrayView name = trimmed(line.sliced(1, close - 1));
            // Keys under [General] get no prefix. A group that is really named "General" is
            // written [%General], and its keys get the prefix "General/".
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            } else {
                section = unescapeKey(name) + u'/';
            }
            continue;
        }
        // A line without "=" is counted and passed over, and reading goes on.
        if (equals < 0) {
            ++parsed.skippedLines;
            continue;
        }
        const QString key = section + unescapeKey(trimmed(line.first(equals)));
        // A key that occurs twice keeps its last value, since insert replaces the earlier one.
        parsed.values.insert(key, parseValue(line.sliced(equals + 1)));
    }
    return parsed;
}

QByteArray serializeSettingsIni(const QMap<QString, QVariant> &values)
{
    // Keys without a "/" first, under [General]; then one section per name.
    QMap<QString, QList<std::pair<QString, QVariant>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        // Only the first "/" separates the section: "a/b/c" goes under [a] as the key "b/c", which
        // appendKey writes as "b\c".
        const qsizetype slash = key.indexOf(u'/');
        if (slash < 0)
            sections[QString()].append({key, it.value()});
        else
            sections[key.left(slash)].append({key.sliced(slash + 1), it.value()});
    }
    QByteArray out;
    // The map is sorted, and the empty name used for keys without a section sorts before the
    // others, which puts [General] at the top.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (it != sections.cbegin())
            out += '\n';
        QByteArray name;
        appendKey(name, it.key());
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += '[' + ('%' + name) + ']';
        else
            out += '[' + name + ']';
        out += '\n';
        for (const auto &[key, value] : it.value()) {
            appendKey(out, key);
            out += '=';
            appendValue(out, value);
            out += '\n';
        }
    }
    return out;
}

} // namespace vantor::platform
