#pragma once

#include "island/store/IslandStateStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

class UpdaterViewModel;

// The rows of the tray item's card, each with its form, its disabled state
// and its action: the dashboard, the voice call, the meeting recording, the
// island, the settings, the signed-in account, the update and quit. It
// follows the shared states it reads (voice, meeting, island, updates, the
// stored account) while the card is shown; every action runs on the GUI
// thread and reports nothing.
class MenuBarCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tray item for each opening of its panel.")

    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY accountChanged)
    Q_PROPERTY(bool showsVoiceRow READ showsVoiceRow NOTIFY voiceChanged)
    Q_PROPERTY(bool inCall READ inCall NOTIFY voiceChanged)
    Q_PROPERTY(bool voiceControllerEnabled READ voiceControllerEnabled NOTIFY voiceChanged)
    // "unavailable", "recording", "finalizing" or "start".
    Q_PROPERTY(QString meetingForm READ meetingForm NOTIFY meetingChanged)
    Q_PROPERTY(bool islandEnabled READ islandEnabled NOTIFY islandChanged)
    Q_PROPERTY(bool updateReady READ updateReady NOTIFY updateChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY updateChanged)
    Q_PROPERTY(QString pendingUpdateVersion READ pendingUpdateVersion NOTIFY updateChanged)

public:
    // The settings tab of the account row.
    static constexpr int accountSettingsPage = 0;
    static constexpr char dashboardLink[] = "quillmar://dashboard";

    // `updater` may be null: no update is ready and none can be checked.
    // `meetingCaptureAvailable` is the capability gate's answer, asked once
    // per card.
    // `island` is the application's island store; null: the island row is
    // off and its toggle does nothing.
    MenuBarCard(platform::Defaults &defaults, UpdaterViewModel *updater,
                bool meetingCaptureAvailable, island::IslandStateStore *island = nullptr,
                QObject *parent = nullptr);

    // The stored display name when not empty, else the stored e-mail when
    // not empty, else none (no account row).
    static std::optional<QString> accountLabelFor(const platform::Defaults &defaults);
    // The meeting row's form for a phase of the meeting controller.
    static QString meetingFormFor(bool captureAvailable, int phase);

    QString accountLabel() const;
    bool showsVoiceRow() const;
    bool inCall() const;
    bool voiceControllerEnabled() const;
    QString meetingForm() const;
    bool islandEnabled() const;
    bool updateReady() const;
    bool canCheckForUpdates() const;
    QString pendingUpdateVersion() const;

    // Home, Settings and Account: the main window comes forward first, the
    // notification follows (vdDeepLink, vdOpenSettings with nothing or 0).
    Q_INVOKABLE void openHome();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openAccount();
    // `wasInCall` is what the row showed when it was built.
    Q_INVOKABLE void toggleVoiceCall(bool wasInCall);
    Q_INVOKABLE void startMeeting();
    Q_INVOKABLE void stopMeeting();
    Q_INVOKABLE void toggleIsland();
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void checkForUpdates();
    // Hides the quick panel, then asks the application to quit.
    Q_INVOKABLE void quit();
    // The card came on screen: its main-window opener becomes the one the
    // main-window coordinator uses when the window has to be opened anew,
    // replacing whatever was stored before. Without an opener nothing changes.
    Q_INVOKABLE void registerMainWindowOpener();

    // How the card brings the main window forward before it posts; tests
    // replace it. The default goes through the background-mode manager and
    // the main-window coordinator.
    std::function<void(std::function<void()>)> openInMainWindow;
    // How the card quits (QCoreApplication::quit by default).
    std::function<void()> terminate;
    // Opens the main window when none exists (given by whoever can create
    // it; none by default).
    std::function<void()> mainWindowOpener;

Q_SIGNALS:
    void accountChanged();
    void voiceChanged();
    void meetingChanged();
    void islandChanged();
    void updateChanged();

private:
    platform::Defaults &m_defaults;
    QPointer<UpdaterViewModel> m_updater;
    bool m_meetingCaptureAvailable = true;
    QPointer<island::IslandStateStore> m_island;
};

} // namespace vantor::app
