// A schedule's cron expression and prompt as the schedules page reads them:
// from the engine's schedule records or typed by the user. Input: the text,
// used both as the expression and as the prompt.
//
// Checked: a recognised expression has its values inside their ranges,
// reads back as itself from its canonical five fields, has a sentence, and
// its next run, in three zones and around daylight-saving changes, is
// strictly later than the instant given and no more than a bounded time
// after it; the prompt's summary is one line without white space at its
// ends, without runs of white space, and at most 120 characters long.
#include "FuzzInput.h"

#include "app/schedules/CronPattern.h"

#include <QTextBoundaryFinder>
#include <QTimeZone>

namespace {

using vantor::app::CronPattern;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QString canonical(const CronPattern &p)
{
    const auto n = [](qint64 value) { return QString::number(value); };
    switch (p.kind) {
    case CronPattern::Kind::everyMinutes:
        return u"*/"_qs + n(p.count) + u" * * * *"_qs;
    case CronPattern::Kind::everyHours:
        return u"0 */"_qs + n(p.count) + u" * * *"_qs;
    case CronPattern::Kind::daily:
        return n(p.minute) + u' ' + n(p.hour) + u" * * *"_qs;
    case CronPattern::Kind::weekdays:
        return n(p.minute) + u' ' + n(p.hour) + u" * * 1-5"_qs;
    case CronPattern::Kind::weekly:
        return n(p.minute) + u' ' + n(p.hour) + u" * * "_qs + n(p.weekday);
    case CronPattern::Kind::monthly:
        return n(p.minute) + u' ' + n(p.hour) + u' ' + n(p.day) + u" * *"_qs;
    }
    return {};
}

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

void checkPattern(const CronPattern &p)
{
    check(inRange(p.hour, 0, 23) && inRange(p.minute, 0, 59));
    switch (p.kind) {
    case CronPattern::Kind::everyMinutes:
        check(inRange(p.count, 1, 60));
        break;
    case CronPattern::Kind::everyHours:
        check(inRange(p.count, 1, 24));
        break;
    case CronPattern::Kind::weekly:
        check(inRange(p.weekday, 0, 7));
        break;
    case CronPattern::Kind::monthly:
        check(inRange(p.day, 1, 31));
        break;
    default:
        break;
    }
    check(CronPattern::parse(canonical(p)) == p);
    check(!p.localizedText().isEmpty());

    static const QTimeZone zones[] = {QTimeZone("UTC"), QTimeZone("Europe/Berlin"),
                                      QTimeZone("Australia/Lord_Howe")};
    // Around the spring and autumn changes, and an ordinary day.
    static const qint64 instants[] = {1743296400, 1761440400, 1750000000};
    // The longest wait of a recognised shape: a 31st, seven months apart,
    // plus a day of slack for the zones' offsets.
    constexpr qint64 maxWaitSecs = (7 * 31 + 1) * 86400LL;
    for (const QTimeZone &zone : zones) {
        if (!zone.isValid())
            continue;
        for (const qint64 secs : instants) {
            const QDateTime after = QDateTime::fromSecsSinceEpoch(secs, zone);
            const std::optional<QDateTime> next = p.nextRun(after, zone);
            if (!next)
                continue;
            const qint64 wait = after.secsTo(*next);
            check(wait > 0 && wait <= maxWaitSecs);
            check(next->time().second() == 0);
        }
    }
}

void checkSummary(const QString &text)
{
    const QString summary = vantor::app::schedulePromptSummary(text, u"Untitled"_qs);
    check(summary == summary.trimmed());
    check(!summary.contains(u"  "_qs));
    for (const QChar c : summary)
        check(!c.isSpace() || c == u' ');
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, summary);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    check(count <= 120);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Without the application's string tables a sentence is its key, which
    // Qt reports on every argument; the reports are not findings.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vantor::fuzz::text(data, size);
    if (const std::optional<CronPattern> pattern = CronPattern::parse(text))
        checkPattern(*pattern);
    checkSummary(text);
    return 0;
}
