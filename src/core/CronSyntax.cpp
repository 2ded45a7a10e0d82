/*
 * Checks a five-field cron expression without computing any run times. checkCronSyntax trims the
 * outer blanks, accepts a named schedule at once, and otherwise splits the text into fields; each
 * field is split at commas, and each item is tested for its step, its range and its values. The
 * first problem found is returned as data, and describeCronProblem turns it into text. A field's
 * index, 0 for minute to 4 for day of week, selects its limits, its names and its label, so these
 * must keep the same order.
 */
#include "core/CronSyntax.h"

#include <array>
#include <utility>

namespace vantor::cron {

namespace {

struct FieldRange
{
    int low;
    int high;
};

// In field order: minute, hour, day of month, month, day of week. The last one runs to 7 because
// both 0 and 7 stand for Sunday.
constexpr std::array<FieldRange, 5> kRanges {{{0, 59}, {0, 23}, {1, 31}, {1, 12}, {0, 7}}};

// Position gives the value: months count from 1, so "mar" is 3, and days from 0, so "sun" is 0.
// Reordering either list changes what the names mean.
constexpr std::array<const char16_t *, 12> kMonths {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                    u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
constexpr std::array<const char16_t *, 7> kDays {u"sun", u"mon", u"tue", u"wed",
                                                 u"thu", u"fri", u"sat"};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only what may stand around a crontab line's fields.
bool isOuterBlank(QChar c)
{
    return isBlank(c) || c == u'\n' || c == u'\r';
}

// Where the expression starts and ends within the blanks around it.
std::pair<qsizetype, qsizetype> withinOuterBlanks(QStringView expression)
{
    qsizetype begin = 0;
    qsizetype end = expression.size();
    while (begin < end && isOuterBlank(expression[begin]))
        ++begin;
    while (end > begin && isOuterBlank(expression[end - 1]))
        --end;
    return {begin, end};
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Plain digits, at most nine of them, or a name of the field.
std::optional<int> value(QStringView text, int field)
{
    if (text.isEmpty())
        return std::nullopt;
    if (isAsciiDigit(text[0])) {
        // Nine digits reach at most 999,999,999, which fits an int, so the sum below cannot
        // overflow. Leading zeros count towards the nine: "007" is 7, but ten digits are refused
        // whatever their value.
        if (text.size() > 9)
            return std::nullopt;
        int result = 0;
        for (const QChar c : text) {
            if (!isAsciiDigit(c))
                return std::nullopt;
            result = result * 10 + (c.unicode() - u'0');
        }
        return result;
    }
    if (field == 3) {
        for (int i = 0; i < int(kMonths.size()); ++i)
            if (text.compare(QStringView(kMonths[i]), Qt::CaseInsensitive) == 0)
                return i + 1;
    }
    if (field == 4) {
        for (int i = 0; i < int(kDays.size()); ++i)
            if (text.compare(QStringView(kDays[i]), Qt::CaseInsensitive) == 0)
                return i;
    }
    return std::nullopt;
}

// Takes the optional as it comes from `value`, so text that is no number or name fails here as
// well.
bool inRange(const std::optional<int> &v, const FieldRange &range)
{
    return v && *v >= range.low && *v <= range.high;
}

// Accepts "*", a single value or a range, each with an optional "/step". For "1-5/2" the base is
// "1-5" and the step 2. A second slash or dash ends up inside a number and is refused there.
bool itemIsValid(QStringView item, int field)
{
    const FieldRange range = kRanges[size_t(field)];
    QStringView base = item;
    const qsizetype slash = item.indexOf(u'/');
    if (slash >= 0) {
        base = item.left(slash);
        const QStringView stepText = item.mid(slash + 1);
        if (stepText.isEmpty() || !isAsciiDigit(stepText[0]))
            return false;
        const std::optional<int> step = value(stepText, -1);
        // Day of week counts Sunday once: seven values.
        const int values = field == 4 ? 7 : range.high - range.low + 1;
        if (!step || *step < 1 || *step > values)
            return false;
    }
    if (base == u"*")
        return true;
    const qsizetype dash = base.indexOf(u'-');
    if (dash < 0)
        return inRange(value(base, field), range);
    const std::optional<int> from = value(base.left(dash), field);
    const std::optional<int> to = value(base.mid(dash + 1), field);
    // Ranges do not wrap around. "fri-sun" is 5 to 0 and is refused, while "fri-7" is 5 to 7 and
    // passes.
    return inRange(from, range) && inRange(to, range) && *from <= *to;
}

// Every item between commas must be valid, including empty ones: "1,,2" and "1," both fail,
// because an empty item is no value.
bool fieldIsValid(QStringView text, int field)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = text.indexOf(u',', start);
        const QStringView item = comma < 0 ? text.mid(start) : text.mid(start, comma - start);
        if (!itemIsValid(item, field))
            return false;
        if (comma < 0)
            return true;
        start = comma + 1;
    }
}

} // namespace

// Trims exactly what `checkCronSyntax` ignores at the ends, and returns a copy that does not
// depend on the caller's buffer.
QString trimmedCronExpression(QStringView expression)
{
    const auto [begin, end] = withinOuterBlanks(expression);
    return expression.mid(begin, end - begin).toString();
}

// Returns nothing when the expression is valid. `fields` may be null; it is written only on
// success, and its views point into `expression`, so they must not outlive that text. On a problem
// the list keeps its former content.
std::optional<CronSyntaxProblem> checkCronSyntax(QStringView expression, QList<QStringView> *fields)
{
    const auto [begin, end] = withinOuterBlanks(expression);
    // The named schedules cron takes in a crontab's time fields (a start at
    // boot aside); they have no fields of their own.
    static constexpr std::array<const char16_t *, 7> kNamed {
            u"@yearly", u"@annually", u"@monthly", u"@weekly", u"@daily", u"@midnight", u"@hourly"};
    const QStringView whole = expression.mid(begin, end - begin);
    // Case-sensitive: "@Daily" does not match and goes on as a single field, to be reported as a
    // wrong field count.
    for (const char16_t *named : kNamed)
        if (whole == QStringView(named)) {
            if (fields)
                fields->clear();
            return std::nullopt;
        }
    QList<QStringView> parts;
    bool strangeSeparator = false;
    qsizetype i = begin;
    while (i < end) {
        while (i < end && isBlank(expression[i]))
            ++i;
        const qsizetype fieldStart = i;
        while (i < end && !isBlank(expression[i])) {
            const QChar c = expression[i];
            // Characters such as a line break or a non-breaking space do not split fields; they
            // are noted and stay inside the part.
            if (c.isSpace() || c.category() == QChar::Other_Control
                || c.category() == QChar::Other_Format)
                strangeSeparator = true;
            ++i;
        }
        if (i > fieldStart)
            parts << expression.mid(fieldStart, i - fieldStart);
    }
    // Tested before the count, since a strange separator usually spoils it too: "0 9", a line
    // break, then "* * *" makes four parts, and "got 4" would hide the cause.
    if (strangeSeparator)
        return CronSyntaxProblem {CronSyntaxProblem::Kind::separator, -1, parts.size()};
    if (parts.size() != 5)
        return CronSyntaxProblem {CronSyntaxProblem::Kind::fieldCount, -1, parts.size()};
    for (int field = 0; field < 5; ++field) {
        if (!fieldIsValid(parts[field], field))
            return CronSyntaxProblem {CronSyntaxProblem::Kind::field, field, 5};
    }
    if (fields)
        *fields = parts;
    return std::nullopt;
}

QString cronFieldName(int fieldIndex)
{
    switch (fieldIndex) {
    case 0:
        return QStringLiteral("minute");
    case 1:
        return QStringLiteral("hour");
    case 2:
        return QStringLiteral("day of month");
    case 3:
        return QStringLiteral("month");
    default:
        return QStringLiteral("day of week");
    }
}

// Quotes the expression as passed in, outer blanks included. `fieldIndex` is read only for a bad
// field, as it is -1 for the other kinds.
QString describeCronProblem(const CronSyntaxProblem &problem, QStringView expression)
{
    const QString quoted = u'"' + expression.toString() + u'"';
    switch (problem.kind) {
    case CronSyntaxProblem::Kind::fieldCount:
        return QStringLiteral("invalid cron expression %1: expected 5 fields "
                              "(minute hour day-of-month month day-of-week), got %2")
                .arg(quoted)
                .arg(problem.fieldCount);
    case CronSyntaxProblem::Kind::separator:
        return QStringLiteral("invalid cron expression %1: fields must be separated by "
                              "spaces or tabs")
                .arg(quoted);
    case CronSyntaxProblem::Kind::field:
        break;
    }
    return QStringLiteral("invalid cron expression %1: bad %2 field")
            .arg(quoted, cronFieldName(problem.fieldIndex));
}

} // namespace vantor::cron
