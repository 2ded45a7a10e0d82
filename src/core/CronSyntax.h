#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor::cron {

// What makes a text no five-field cron expression (minute, hour, day of
// month, month, day of week) that cron itself would take.
struct CronSyntaxProblem
{
    enum class Kind {
        // Not exactly five fields.
        fieldCount,
        // Fields parted by something other than spaces and tabs (a line
        // break, a no-break or ideographic space, a control character).
        separator,
        // A field cron cannot read: a sign, a value out of its range, a
        // step of 0 or beyond the field, an empty list item, a letter
        // outside the month and day names.
        field
    };
    Kind kind = Kind::fieldCount;
    // field: which one, 0 (minute) to 4 (day of week).
    int fieldIndex = -1;
    // fieldCount: how many there were.
    qsizetype fieldCount = 0;

    bool operator==(const CronSyntaxProblem &) const = default;
};

// Reads `expression` the way cron reads the time fields of a crontab
// line: fields parted by runs of spaces and tabs (blanks and line breaks
// around the whole are ignored); each a comma list of `*`, a value or a
// range `a-b` (a <= b), any of them with a step `/n`; plain ASCII digits,
// month names (jan to dec) in the month field and day names (sun to sat)
// in the day of week field, in any letter case. Minute 0-59, hour 0-23,
// day of month 1-31, month 1-12, day of week 0-7 (0 and 7 Sunday). A step
// is 1 up to the number of values of its field (`*/60` in the minute
// field runs at minute 0). The named schedules (@yearly, @annually,
// @monthly, @weekly, @daily, @midnight, @hourly) are taken too. None when
// cron takes it; `fields`, when given, receives the five fields then (none
// for a named schedule).
std::optional<CronSyntaxProblem> checkCronSyntax(QStringView expression,
                                                 QList<QStringView> *fields = nullptr);

// The expression without the blanks (spaces, tabs, line breaks) that may
// stand around a crontab line's fields: what is kept of a cron text typed or
// pasted with them.
QString trimmedCronExpression(QStringView expression);

// The field's name in the messages of checkCronSyntax's problems.
QString cronFieldName(int fieldIndex);

// One English sentence for a problem, as the engine reports it.
QString describeCronProblem(const CronSyntaxProblem &problem, QStringView expression);

} // namespace vantor::cron
