#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <string>

namespace vantor {

// An absolute date and time as the locale writes an abbreviated date with a
// short time ("Mar 4, 2026, 9:05 AM" in American English): the pattern the
// locale's data gives for the skeletons "yMMMd" and "jmm", in the system
// time zone. Any thread.
QString abbreviatedDateTimeText(const QDateTime &when, const QLocale &locale = QLocale());

// The time of day as the locale writes the skeleton "jmm" ("2:05 PM" in
// American English, "14:05" in German), in the system time zone. Any thread.
QString timeOfDayText(const QDateTime &when, const QLocale &locale = QLocale());

// The date and time by an ICU skeleton ("jmm", "MMMdjmm"), ordered and
// punctuated as the locale's data says, in the system time zone. Any thread.
QString skeletonDateTimeText(const QDateTime &when, const std::u16string &skeleton,
                             const QLocale &locale = QLocale());

// The date alone in the locale's medium style ("Mar 4, 2026" in American
// English), in the system time zone. Any thread.
QString mediumDateText(const QDateTime &when, const QLocale &locale = QLocale());

} // namespace vantor
