#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vantor {

// A point in time told relative to now, with full unit names and the named
// forms where a language has them ("tomorrow", "next week", "now"), in
// English, Japanese or Simplified Chinese (any other language gets English):
// "in 3 hours", "2 days ago"; "3時間後"; "3小时后". The largest unit that fits
// is used, its count truncated toward zero.
class RelativeDate
{
public:
    enum class Language { english, japanese, chinese };
    enum class Unit { second, minute, hour, day, week, month, year };

    static Language languageOf(const QLocale &locale);
    static QString format(const QDateTime &date, const QDateTime &now,
                          const QLocale &locale = QLocale());
    static QString format(qint64 secondsFromNow, Language language);

private:
    static QString named(Unit unit, qint64 count, Language language);
    static QString numeric(Unit unit, qint64 count, Language language);
};

} // namespace vantor
