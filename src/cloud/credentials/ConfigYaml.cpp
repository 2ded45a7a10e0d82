/*
 * Edits and reads the shared configuration as plain lines of text, without a YAML parser, so that
 * foreign lines survive as they are. Each function takes the whole text and returns a value or a
 * new text; file access is the caller's. isTopLevelLine decides for reading, replacing and
 * removing alike which lines belong to a key. Values are written double-quoted by writtenLine and
 * undone by quotedValue, so a change to one escape rule needs the other changed too.
 */
#include "cloud/credentials/ConfigYaml.h"

#include "cloud/credentials/CloudCredentialError.h"

#include <QStringList>

namespace vantor::ConfigYaml {

namespace {

bool isTopLevelLine(const QString &line, const QString &key)
{
    if (line.isEmpty() || line.front().isSpace())
        return false;
    // The colon must follow at once: for "api_key", the line "api_key_old: x" does not match. The
    // size test comes first because `at` needs a valid index.
    return line.size() > key.size() && line.startsWith(key) && line.at(key.size()) == u':';
}

// Unicode space separators and tabs; a carriage return is not trimmed.
bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedRaw(QStringView raw)
{
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && isTrimmed(raw[begin]))
        ++begin;
    while (end > begin && isTrimmed(raw[end - 1]))
        --end;
    return raw.sliced(begin, end - begin).toString();
}

QString quotedValue(const QString &raw, QChar quote)
{
    QString out;
    // Starts behind the opening quote. A value that is a lone quote never enters the loop and
    // comes out empty.
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == quote)
            break;
        // The character after a backslash is taken literally, so \" gives a quote and \n gives the
        // letter n, not a line feed. Single-quoted text keeps its backslashes.
        if (quote == u'"' && c == u'\\' && i + 1 < raw.size()) {
            out.append(raw.at(++i));
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace

std::optional<QString> configYAMLValue(const QString &key, const QString &text)
{
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (!isTopLevelLine(line, key))
            continue;
        const QString raw = trimmedRaw(QStringView(line).mid(key.size() + 1));
        QString value;
        const bool doubleQuoted = raw.startsWith(u'"') && raw.endsWith(u'"');
        const bool singleQuoted = raw.startsWith(u'\'') && raw.endsWith(u'\'');
        if (doubleQuoted || singleQuoted) {
            // The line may begin and end with a quote and still hold more than one string: "a" #
            // "b" gives a, as the scan stops at the first closing quote.
            value = quotedValue(raw, raw.front());
        } else {
            // The space is part of the marker: `k#1` stays whole, `k #1` gives `k`.
            const qsizetype comment = raw.indexOf(QLatin1String(" #"));
            value = comment >= 0 ? raw.left(comment) : raw;
        }
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

bool isWritableValue(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString writtenLine(const QString &key, const QString &value)
{
    if (!isWritableValue(value)) {
        throw CloudCredentialError(
                CloudCredentialError::Reason::invalidValue,
                QStringLiteral("The value of \"%1\" holds a control character").arg(key));
    }
    QString escaped = value;
    // Backslashes go first. In the other order, those added in front of quotes would be doubled
    // again and the quote would end the value early. `a"b\c` becomes `a\"b\\c`.
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(u'"', QLatin1String("\\\""));
    return key + QLatin1String(": \"") + escaped + u'"';
}

QString upsertConfigYAMLValue(const QString &text, const QString &key, const QString &value)
{
    // Built before the lines are touched, so a refused value throws with no result produced.
    const QString written = writtenLine(key, value);
    QStringList out;
    bool replaced = false;
    for (const QString &line : text.split(u'\n')) {
        if (!isTopLevelLine(line, key)) {
            out.append(line);
        } else if (!replaced) {
            out.append(written);
            replaced = true;
        }
    }
    if (!replaced) {
        // Splitting "x\n" yields "x" and an empty string; dropping the empty end puts the new line
        // right after "x". An empty text ends up as the new line alone.
        while (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        out.append(written);
    }
    return normalizedConfigYAMLText(out.join(u'\n'));
}

QString removingConfigYAMLKey(const QString &text, const QString &key)
{
    QStringList out;
    for (const QString &line : text.split(u'\n')) {
        if (!isTopLevelLine(line, key))
            out.append(line);
    }
    return normalizedConfigYAMLText(out.join(u'\n'));
}

QString normalizedConfigYAMLText(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u'\n')
        --end;
    // A text of nothing but line feeds becomes empty instead of a single blank line; "a\n\n"
    // becomes "a\n".
    if (end == 0)
        return QString();
    return text.left(end) + u'\n';
}

} // namespace vantor::ConfigYaml
