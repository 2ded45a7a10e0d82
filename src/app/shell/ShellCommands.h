#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantor {
class ComputerUseStatusItemController;
}

namespace vantor::app {

class BackgroundModeManager;
class MainWindowCoordinator;
class NotificationBadgeCenter;
class TaskWindowCoordinator;
class UpdaterViewModel;

// The main window's menu commands, deep links and the hand-over from a second
// start. Commands post their application notifications or route a request;
// none of them reports anything itself.
class ShellCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    // "Computer Use…" of the Window menu: while an agent operates this computer.
    Q_PROPERTY(bool canShowComputerUse READ canShowComputerUse NOTIFY canShowComputerUseChanged)

public:
    static constexpr char urlScheme[] = "quillmar";

    static ShellCommands &shared();
    static ShellCommands *create(QQmlEngine *, QJSEngine *);

    ShellCommands(BackgroundModeManager &background, MainWindowCoordinator &windows,
                  TaskWindowCoordinator &tasks, QObject *parent = nullptr);

    // "New Task" (Ctrl+N): a new task with an empty payload.
    Q_INVOKABLE void newTask();
    // "Command Palette" (Ctrl+K).
    Q_INVOKABLE void commandPalette();
    // "Settings…" (Ctrl+,).
    Q_INVOKABLE void openSettings();
    // "Check for Updates…": the update model's check, when it can start one.
    Q_INVOKABLE void checkForUpdates();
    // "Tasks" (Ctrl+Shift+T).
    Q_INVOKABLE void openTasks();
    Q_INVOKABLE void quit();
    // Brings the application forward with its main window (the tray
    // panel's "Open Vantor Dadeziz").
    Q_INVOKABLE void openMainWindow();
    // The chat toolbar's gear: brings the main window forward, then asks
    // for the editor of `agentName` (vdEditAgent).
    Q_INVOKABLE void editAgent(const QString &agentName);

    // False without an update model, and while it cannot start a check.
    bool canCheckForUpdates() const;
    void setUpdater(UpdaterViewModel *updater);

    // "Computer Use…": the computer-use control panel, as a click on its tray
    // item opens it (the only way to it without a tray host).
    Q_INVOKABLE void showComputerUse();
    bool canShowComputerUse() const;
    void setComputerUseStatusItem(ComputerUseStatusItemController *item);

    // A URL opened with the application: brought forward, the main window
    // shown, then vdDeepLink. URLs of other schemes are ignored (false).
    bool openURL(const QUrl &url);

    // What a second start sends the running instance: the deep links among
    // its arguments, and the text after "--ask-vantor" when it has one.
    static QByteArray instanceMessage(const QStringList &arguments);
    // The running instance's side: opens the deep links it carries, or just
    // brings the main window forward when there are none.
    void handleInstanceMessage(const QByteArray &message);
    // The deep links among command-line arguments.
    static QList<QUrl> deepLinks(const QStringList &arguments);

    // A click on one of our system notifications: a session opens in the
    // main window, an application-wide one shows the window, anything else
    // opens the task list; then the badge clears if the user is looking.
    void routeNotificationClick(const QVariantMap &userInfo, NotificationBadgeCenter &badge);

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    void canShowComputerUseChanged();
    // A second start handed over a text to ask about (the Services entry).
    void askVantorRequested(const QString &text);

private:
    BackgroundModeManager &m_background;
    MainWindowCoordinator &m_windows;
    TaskWindowCoordinator &m_tasks;
    // The computer-use status item, as a QObject so this header needs only its name.
    QPointer<QObject> m_computerUse;
    QMetaObject::Connection m_computerUseConnection;
    QPointer<UpdaterViewModel> m_updater;
    QMetaObject::Connection m_updaterConnection;
};

} // namespace vantor::app
