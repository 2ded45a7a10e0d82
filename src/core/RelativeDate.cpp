#include "core/RelativeDate.h"

#include <array>
#include <cstdlib>

namespace vantor {

namespace {

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
constexpr qint64 month = 30 * day;
constexpr qint64 year = 365 * day;

struct UnitNames
{
    const char *english;
    const char *englishPlural;
    const char *japanese;
    const char *chinese;
};

const UnitNames &namesOf(RelativeDate::Unit unit)
{
    static const std::array<UnitNames, 7> names {{
            {"second", "seconds", "秒", "秒"},
            {"minute", "minutes", "分", "分钟"},
            {"hour", "hours", "時間", "小时"},
            {"day", "days", "日", "天"},
            {"week", "weeks", "週間", "周"},
            {"month", "months", "か月", "个月"},
            {"year", "years", "年", "年"},
    }};
    return names.at(std::size_t(unit));
}

} // namespace

RelativeDate::Language RelativeDate::languageOf(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return Language::japanese;
    case QLocale::Chinese:
        return Language::chinese;
    default:
        return Language::english;
    }
}

QString RelativeDate::format(const QDateTime &date, const QDateTime &now, const QLocale &locale)
{
    return format(now.secsTo(date), languageOf(locale));
}

QString RelativeDate::format(qint64 secondsFromNow, Language language)
{
    const qint64 span = std::llabs(secondsFromNow);
    const qint64 sign = secondsFromNow < 0 ? -1 : 1;
    Unit unit = Unit::second;
    qint64 count = span;
    if (span >= year) {
        unit = Unit::year;
        count = span / year;
    } else if (span >= month) {
        unit = Unit::month;
        count = span / month;
    } else if (span >= week) {
        unit = Unit::week;
        count = span / week;
    } else if (span >= day) {
        unit = Unit::day;
        count = span / day;
    } else if (span >= hour) {
        unit = Unit::hour;
        count = span / hour;
    } else if (span >= minute) {
        unit = Unit::minute;
        count = span / minute;
    }
    const QString name = named(unit, sign * count, language);
    return name.isEmpty() ? numeric(unit, sign * count, language) : name;
}

QString RelativeDate::named(Unit unit, qint64 count, Language language)
{
    struct Named
    {
        const char *next;
        const char *last;
    };
    if (unit == Unit::second && count == 0) {
        switch (language) {
        case Language::japanese:
            return QStringLiteral("今");
        case Language::chinese:
            return QStringLiteral("现在");
        case Language::english:
            break;
        }
        return QStringLiteral("now");
    }
    if (count != 1 && count != -1)
        return {};
    static const std::array<std::array<Named, 3>, 4> table {{
            // English, Japanese, Chinese
            {{{"tomorrow", "yesterday"}, {"明日", "昨日"}, {"明天", "昨天"}}},
            {{{"next week", "last week"}, {"来週", "先週"}, {"下周", "上周"}}},
            {{{"next month", "last month"}, {"来月", "先月"}, {"下个月", "上个月"}}},
            {{{"next year", "last year"}, {"来年", "昨年"}, {"明年", "去年"}}},
    }};
    std::size_t row = 0;
    switch (unit) {
    case Unit::day:
        row = 0;
        break;
    case Unit::week:
        row = 1;
        break;
    case Unit::month:
        row = 2;
        break;
    case Unit::year:
        row = 3;
        break;
    default:
        return {};
    }
    const Named &entry = table.at(row).at(std::size_t(language));
    return QString::fromUtf8(count > 0 ? entry.next : entry.last);
}

QString RelativeDate::numeric(Unit unit, qint64 count, Language language)
{
    const UnitNames &names = namesOf(unit);
    const qint64 span = std::llabs(count);
    const bool future = count >= 0;
    switch (language) {
    case Language::japanese:
        return QStringLiteral("%1 %2%3").arg(span).arg(QString::fromUtf8(names.japanese),
                                                       future ? u"後"_qs : u"前"_qs);
    case Language::chinese:
        return QStringLiteral("%1%2%3").arg(span).arg(QString::fromUtf8(names.chinese),
                                                      future ? u"后"_qs : u"前"_qs);
    case Language::english:
        break;
    }
    const QString unitName = QString::fromLatin1(span == 1 ? names.english : names.englishPlural);
    return future ? QStringLiteral("in %1 %2").arg(span).arg(unitName)
                  : QStringLiteral("%1 %2 ago").arg(span).arg(unitName);
}

} // namespace vantor
