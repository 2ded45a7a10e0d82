/*
 * Decides whether release notes are presented and which ones. evaluate compares the running build
 * with the last one stored, fills the pending notes and opens them in automatic mode; acknowledge
 * then stores the build, so notes shown but not acknowledged leave the stored value as it was.
 * showAll opens its list in manual mode, where acknowledge stores nothing. Both go through
 * setPending, which keeps the notes and the view's rows in step.
 */
#include "app/updates/WhatsNewController.h"

#include "platform/Defaults.h"

#include <QVariantMap>

#include <algorithm>
#include <limits>

#ifndef VANTOR_BUILD_NUMBER
#define VANTOR_BUILD_NUMBER ""
#endif

namespace vantor::app {

WhatsNewController &WhatsNewController::shared()
{
    static auto *controller = new WhatsNewController;
    return *controller;
}

// The onboarding flag is read once, here. This object must therefore exist before onboarding can
// set the flag, or evaluate would take a new user for an existing one.
WhatsNewController::WhatsNewController(QObject *parent)
    : WhatsNewController(
            &platform::Defaults::standard(), [] { return ReleaseNote::catalog(); },
            &WhatsNewController::bundleBuildNumber,
            platform::Defaults::standard().boolValue(QLatin1String(onboardingCompletedKey), false),
            parent)
{
}

WhatsNewController::WhatsNewController(platform::Defaults *defaults,
                                       CatalogProvider catalogProvider,
                                       BuildProvider currentBuildProvider,
                                       bool wasOnboardedAtLaunch, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_catalogProvider(std::move(catalogProvider))
    , m_currentBuildProvider(std::move(currentBuildProvider))
    , m_wasOnboardedAtLaunch(wasOnboardedAtLaunch)
{
}

std::optional<qint64> WhatsNewController::parseBuildNumber(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate negatively so that the lowest value fits too.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tested before the multiplication, because signed overflow is undefined. For a last digit
        // 8 the bound is -922337203685477580, for 9 it is -922337203685477579, so
        // -9223372036854775808 still fits and -9223372036854775809 is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // 9223372036854775808 gets this far but has no positive qint64; with a minus sign it was
    // returned above.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<qint64> WhatsNewController::bundleBuildNumber()
{
    // The build's own number (the release's, or VANTOR_BUILD_NUMBER).
    const QString compiled = QStringLiteral(VANTOR_BUILD_NUMBER);
    if (compiled.isEmpty())
        return std::nullopt;
    return parseBuildNumber(compiled);
}

QList<ReleaseNote> WhatsNewController::pendingNotes(const QList<ReleaseNote> &catalog,
                                                    std::optional<qint64> baseline, qint64 current)
{
    QList<ReleaseNote> notes;
    if (!baseline)
        return notes;
    for (const ReleaseNote &note : catalog) {
        // With baseline 10 and current 12, builds 11 and 12 are kept; 10 counts as shown and 13 is
        // newer than the running build.
        if (note.build > *baseline && note.build <= current)
            notes.append(note);
    }
    // Stable, so two notes of one build keep their catalogue order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ReleaseNote &a, const ReleaseNote &b) { return a.build > b.build; });
    return notes;
}

std::optional<qint64> WhatsNewController::storedLastShownBuild() const
{
    if (!m_defaults)
        return std::nullopt;
    // Stored as decimal text: the INI file cannot tell a number from a string,
    // so anything that is not a plain integer reads as absent.
    const std::optional<QString> text = m_defaults->string(QLatin1String(lastShownBuildKey));
    if (!text)
        return std::nullopt;
    return parseBuildNumber(*text);
}

void WhatsNewController::writeBuild(qint64 build)
{
    if (m_defaults)
        m_defaults->setValue(QLatin1String(lastShownBuildKey), QString::number(build));
}

void WhatsNewController::setPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    Q_EMIT isPresentedChanged();
}

void WhatsNewController::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void WhatsNewController::evaluate()
{
    m_calls.append(QStringLiteral("evaluate"));
    if (m_evaluatedThisProcess)
        return;
    // Set before the build is looked up, so a process without a known build number does not try
    // again.
    m_evaluatedThisProcess = true;

    const std::optional<qint64> current =
            m_currentBuildProvider ? m_currentBuildProvider() : std::nullopt;
    if (!current)
        return;
    const std::optional<qint64> stored = storedLastShownBuild();
    // Without a stored build, a user onboarded before this launch gets the notes of the running
    // build alone: current 12 makes the baseline 11. A new user keeps no baseline and gets no
    // notes.
    std::optional<qint64> baseline = stored;
    // The lowest build has no predecessor: such a user sees no notes.
    if (!baseline && m_wasOnboardedAtLaunch && *current > std::numeric_limits<qint64>::min())
        baseline = *current - 1;

    const QList<ReleaseNote> notes = pendingNotes(
            m_catalogProvider ? m_catalogProvider() : QList<ReleaseNote> {}, baseline, *current);
    if (!notes.isEmpty()) {
        // Presenting comes last, so that handlers of isPresentedChanged find the notes, the mode
        // and the build to acknowledge in place.
        setPending(notes);
        setMode(Mode::Automatic);
        m_acknowledgedBuild = *current;
        setPresented(true);
        return;
    }
    // A stored build stays when there is nothing to show: with 10 stored and 12 running, a later
    // build 13 still compares from 10. Stored text that is no integer reads as absent and is
    // replaced.
    if (!stored)
        writeBuild(*current);
}

void WhatsNewController::setPending(QList<ReleaseNote> notes)
{
    m_pending = std::move(notes);
    QList<ReleaseNoteRow> rows;
    rows.reserve(m_pending.size());
    for (const ReleaseNote &note : std::as_const(m_pending))
        rows.append({note.build, note.version, note.date, note.highlightTexts()});
    m_pendingRows.setRows(std::move(rows));
    Q_EMIT pendingChanged();
}

void WhatsNewController::acknowledge()
{
    m_calls.append(QStringLiteral("acknowledge"));
    if (m_mode != Mode::Automatic || !m_acknowledgedBuild)
        return;
    writeBuild(*m_acknowledgedBuild);
    // Cleared so that a second call writes nothing.
    m_acknowledgedBuild.reset();
}

void WhatsNewController::showAll()
{
    m_calls.append(QStringLiteral("showAll"));
    m_acknowledgedBuild.reset();
    QList<ReleaseNote> notes = m_catalogProvider ? m_catalogProvider() : QList<ReleaseNote> {};
    // The running build's notes and the older ones: never a later
    // release's.
    const std::optional<qint64> current =
            m_currentBuildProvider ? m_currentBuildProvider() : std::nullopt;
    // Without a known build the whole catalogue stays, and the view opens even when the list is
    // empty.
    if (current)
        notes.removeIf([&](const ReleaseNote &note) { return note.build > *current; });
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ReleaseNote &a, const ReleaseNote &b) { return a.build > b.build; });
    setPending(std::move(notes));
    setMode(Mode::Manual);
    setPresented(true);
}

} // namespace vantor::app
