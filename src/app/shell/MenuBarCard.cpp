/*
 * Backs the tray card with live reads: nearly every getter asks a shared controller, store or
 * updater at the moment of the call, so the card keeps no copy that could go stale. The
 * constructor ties the sources' change signals to a few grouped signals, which make QML read the
 * matching properties again. Actions go the other way, straight to those same objects, while
 * navigation first brings the main window forward and posts its notification from the callback.
 * The updater and the island store are optional and may go away during the card's life.
 */
#include "app/shell/MenuBarCard.h"
#include "app/shell/QuickPanelEntry.h"

#include "app/shell/WindowCoordination.h"
#include "app/updates/UpdaterViewModel.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

#include <QCoreApplication>
#include <QUrl>

namespace vantor::app {

namespace {

using Phase = meeting::MeetingController::Phase;

// Chains two steps: the background-mode manager is asked first, and its callback has the
// coordinator show the window. The caller's callback travels through both, so it is handed on only
// once the first step has called back.
void bringMainWindowForward(std::function<void()> then)
{
    // The lambda is mutable because moving the captured callback out needs a non-const capture.
    BackgroundModeManager::shared().bringToForeground([then = std::move(then)]() mutable {
        MainWindowCoordinator::shared().showMainWindow(std::move(then));
    });
}

} // namespace

MenuBarCard::MenuBarCard(platform::Defaults &defaults, UpdaterViewModel *updater,
                         bool meetingCaptureAvailable, island::IslandStateStore *island,
                         QObject *parent)
    : QObject(parent)
    , openInMainWindow(bringMainWindowForward)
    , terminate([] { QCoreApplication::quit(); })
    , m_defaults(defaults)
    , m_updater(updater)
    , m_meetingCaptureAvailable(meetingCaptureAvailable)
    , m_island(island)
{
    // Defaults reports every key through one signal, so the two that feed the account label are
    // picked out here.
    connect(&defaults, &platform::Defaults::changed, this, [this](const QString &key) {
        if (key == u"userDisplayName" || key == u"userEmail")
            Q_EMIT accountChanged();
    });
    auto &ui = voice::ZopUIState::shared();
    connect(&ui, &voice::ZopUIState::enabledChanged, this, &MenuBarCard::voiceChanged);
    connect(&ui, &voice::ZopUIState::phaseChanged, this, &MenuBarCard::voiceChanged);
    connect(&voice::ZopController::shared(), &voice::ZopController::enabledChanged, this,
            &MenuBarCard::voiceChanged);
    connect(&meeting::MeetingController::shared(), &meeting::MeetingController::phaseChanged, this,
            &MenuBarCard::meetingChanged);
    if (m_island)
        connect(m_island, &island::IslandStateStore::islandEnabledChanged, this,
                &MenuBarCard::islandChanged);
    if (updater) {
        connect(updater, &UpdaterViewModel::updateReadyChanged, this, &MenuBarCard::updateChanged);
        connect(updater, &UpdaterViewModel::canCheckForUpdatesChanged, this,
                &MenuBarCard::updateChanged);
        connect(updater, &UpdaterViewModel::pendingUpdateVersionChanged, this,
                &MenuBarCard::updateChanged);
    }
}

// An empty stored string counts as missing: a name of "" with a stored e-mail yields the e-mail.
std::optional<QString> MenuBarCard::accountLabelFor(const platform::Defaults &defaults)
{
    const std::optional<QString> name = defaults.string(QStringLiteral("userDisplayName"));
    if (name && !name->isEmpty())
        return name;
    const std::optional<QString> email = defaults.string(QStringLiteral("userEmail"));
    if (email && !email->isEmpty())
        return email;
    return std::nullopt;
}

// Missing capture wins over the phase, so the row reads "unavailable" even while the controller
// reports a recording. Error, idle and done all offer a new start, as does an integer that matches
// no phase.
QString MenuBarCard::meetingFormFor(bool captureAvailable, int phase)
{
    if (!captureAvailable)
        return QStringLiteral("unavailable");
    switch (Phase(phase)) {
    case Phase::recording:
        return QStringLiteral("recording");
    case Phase::sealing:
    case Phase::finalizing:
        return QStringLiteral("finalizing");
    case Phase::error:
    case Phase::idle:
    case Phase::done:
        break;
    }
    return QStringLiteral("start");
}

QString MenuBarCard::accountLabel() const
{
    // QML receives an empty string where there is no account to show.
    return accountLabelFor(m_defaults).value_or(QString());
}

bool MenuBarCard::showsVoiceRow() const
{
    return voice::ZopUIState::shared().enabled();
}

bool MenuBarCard::inCall() const
{
    return voice::ZopUIState::shared().inCall();
}

bool MenuBarCard::voiceControllerEnabled() const
{
    return voice::ZopController::shared().enabled();
}

QString MenuBarCard::meetingForm() const
{
    return meetingFormFor(m_meetingCaptureAvailable,
                          int(meeting::MeetingController::shared().phase()));
}

bool MenuBarCard::islandEnabled() const
{
    return m_island && m_island->islandEnabled();
}

bool MenuBarCard::updateReady() const
{
    // The guarded pointer turns null when the updater is destroyed, so the update getters fall
    // back to false or an empty text.
    return m_updater && m_updater->updateReady();
}

bool MenuBarCard::canCheckForUpdates() const
{
    return m_updater && m_updater->canCheckForUpdates();
}

QString MenuBarCard::pendingUpdateVersion() const
{
    return m_updater ? m_updater->pendingUpdateVersionText() : QString();
}

void MenuBarCard::openHome()
{
    // The callback captures nothing from the card, so it can run after the panel and its card are
    // gone.
    openInMainWindow([] {
        Q_EMIT platform::AppNotifications::shared().vdDeepLink(
                QUrl(QString::fromLatin1(dashboardLink)));
    });
}

void MenuBarCard::openSettings()
{
    openInMainWindow([] { Q_EMIT platform::AppNotifications::shared().vdOpenSettings({}); });
}

void MenuBarCard::openAccount()
{
    // The page number 0 travels as a valid QVariant, which a receiver can tell from the invalid
    // one that openSettings() posts.
    openInMainWindow([] {
        Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(accountSettingsPage));
    });
}

void MenuBarCard::toggleVoiceCall(bool wasInCall)
{
    auto &controller = voice::ZopController::shared();
    // Acts on what the person saw rather than on the current state: if the call ended just before
    // the click, a toggle could start a new one, while a request to end cannot.
    if (wasInCall)
        controller.requestEndCall();
    else if (controller.enabled())
        controller.toggleCall();
}

void MenuBarCard::startMeeting()
{
    meeting::MeetingController::shared().startManualMeetingRecording();
}

void MenuBarCard::stopMeeting()
{
    meeting::MeetingController::shared().requestMeetingStop();
}

void MenuBarCard::toggleIsland()
{
    // Flips the store's value at the time of the click, not the one the row last showed.
    if (m_island)
        m_island->setIslandEnabled(!m_island->islandEnabled());
}

void MenuBarCard::installUpdate()
{
    if (m_updater)
        m_updater->installNow();
}

void MenuBarCard::checkForUpdates()
{
    // Asks again at the click, as the answer may have changed since the row was drawn.
    if (m_updater && m_updater->canCheckForUpdates())
        m_updater->requestUpdateCheck();
}

void MenuBarCard::registerMainWindowOpener()
{
    if (mainWindowOpener)
        MainWindowCoordinator::shared().openMainWindow = mainWindowOpener;
}

void MenuBarCard::quit()
{
    if (QuickPanelEntry *panel = QuickPanelEntry::shared())
        panel->hide();
    if (terminate)
        terminate();
}

} // namespace vantor::app
