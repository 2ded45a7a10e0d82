/*
 * Formats an instant as locale-shaped text through ICU's C API. The abbreviated and time-of-day
 * forms pass a fixed skeleton to one shared routine, which asks a pattern generator for the
 * locale's pattern and then opens a formatter with it; the medium date skips the generator and
 * uses a built-in style. ICU objects are opened and closed within the call, so calls share no
 * state here. An invalid time gives an empty text, and an ICU failure gives Qt's short format
 * instead.
 */
#include "core/DateSkeleton.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/ustring.h>

#include <array>

namespace vantor {

namespace {

// The locale's own fallback when its data cannot be read.
QString fallbackText(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

QString abbreviatedDateTimeText(const QDateTime &when, const QLocale &locale)
{
    return skeletonDateTimeText(when, u"yMMMdjmm", locale);
}

QString timeOfDayText(const QDateTime &when, const QLocale &locale)
{
    // The j asks ICU for the locale's preferred hour cycle, so the skeleton itself names neither
    // 12 nor 24 hours.
    return skeletonDateTimeText(when, u"jmm", locale);
}

QString skeletonDateTimeText(const QDateTime &when, const std::u16string &skeleton,
                             const QLocale &locale)
{
    if (!when.isValid())
        return {};
    const QByteArray localeID = locale.name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator *generator = udatpg_open(localeID.constData(), &status);
    if (U_FAILURE(status) || !generator)
        return fallbackText(when, locale);
    std::array<UChar, 128> pattern {};
    const int32_t patternLength = udatpg_getBestPattern(
            generator, reinterpret_cast<const UChar *>(skeleton.data()), int32_t(skeleton.size()),
            pattern.data(), int32_t(pattern.size()), &status);
    udatpg_close(generator);
    // ICU reports a result that exactly fills the buffer, here 128 units, as a warning and not a
    // failure, so the length is tested as well as the status.
    if (U_FAILURE(status) || patternLength <= 0 || patternLength >= int32_t(pattern.size()))
        return fallbackText(when, locale);

    // No zone given: ICU's default zone, the system's.
    UDateFormat *format = udat_open(UDAT_PATTERN, UDAT_PATTERN, localeID.constData(), nullptr, 0,
                                    pattern.data(), patternLength, &status);
    if (U_FAILURE(status) || !format)
        return fallbackText(when, locale);
    std::array<UChar, 256> out {};
    // UDate counts milliseconds from the Unix epoch, so the zone `when` carries has no effect on
    // the text.
    const int32_t length = udat_format(format, UDate(when.toMSecsSinceEpoch()), out.data(),
                                       int32_t(out.size()), nullptr, &status);
    udat_close(format);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(out.size()))
        return fallbackText(when, locale);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.data()), length);
}

QString mediumDateText(const QDateTime &when, const QLocale &locale)
{
    if (!when.isValid())
        return {};
    const QByteArray localeID = locale.name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    // The time style comes first in this call: UDAT_NONE leaves the time out and UDAT_MEDIUM
    // shapes the date.
    UDateFormat *format = udat_open(UDAT_NONE, UDAT_MEDIUM, localeID.constData(), nullptr, 0,
                                    nullptr, 0, &status);
    if (U_FAILURE(status) || !format)
        return locale.toString(when.toLocalTime().date(), QLocale::ShortFormat);
    std::array<UChar, 128> out {};
    const int32_t length = udat_format(format, UDate(when.toMSecsSinceEpoch()), out.data(),
                                       int32_t(out.size()), nullptr, &status);
    udat_close(format);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(out.size()))
        return locale.toString(when.toLocalTime().date(), QLocale::ShortFormat);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.data()), length);
}

} // namespace vantor
