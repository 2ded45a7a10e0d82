#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class QWindow;

namespace vantor::platform {

// The application-wide notifications. Each signal carries the notification's
// own name, so a listener reads like the notice it waits for. All are emitted
// on the GUI thread; listeners run synchronously, in connection order.
class AppNotifications : public QObject
{
    Q_OBJECT

public:
    static AppNotifications &shared();

Q_SIGNALS:
    // The active palettes of the colour theme were installed.
    void vdThemeDidChange();
    // The user's colour theme changed (after vdThemeDidChange).
    void vdColorThemeDidChange();

    // Names of the application shell. An "object" travels as a QVariant so
    // that a listener can tell a payload of an unexpected type from a real
    // one and treat it as absent.

    // object: a NewSessionPayload (app), or nothing.
    void vdNewSession(const QVariant &object);
    void vdCommandPalette();
    void vdFocusComposer();
    // object: the index of the settings tab to show (int), or nothing.
    void vdOpenSettings(const QVariant &object);
    // The agent to edit.
    void vdEditAgent(const QString &agent);
    // object: a TaskWindowRequest (app).
    void vdTaskWindowRequest(const QVariant &object);
    void vdDeepLink(const QUrl &url);
    void vdSignOut();
    // The cloud refused the stored credential: the session has expired. The
    // main window's root view signs out once (posting vdSignOut) and says
    // why; nothing else needs to.
    void vdSessionExpired();
    // userInfo: "severity" and "message" (never empty).
    void vdApprovalNotice(const QVariantMap &userInfo);
    void vdStartMeetingFromIsland();
    void vdComputerUsePermissionChanged(bool granted);

    // Names of the message composer.
    void vdComposerFocusChanged(bool focused);
    // A character typed in `window` where no text field has the keyboard
    // focus. A composer shown there whose initial focus is still due takes
    // the focus at once, while the key is being delivered, so that the key
    // reaches it.
    void vdComposerKeyBeforeFocus(QWindow *window);
    // A new task is being opened in `window` (New Task, Ctrl+N, the palette,
    // the island): its composer comes a moment later. What is typed there
    // meanwhile is held for that composer.
    void vdNewTaskOpening(QWindow *window);
    // The new task's screen is up; its composer takes what was held once it
    // has the keyboard.
    void vdNewTaskShown();
    void vdComposerCommandReturn();
    void vdComposerAcceptGhost();
    void vdComposerPopQueue();
    void vdComposerPasteFiles();

    // Names of other features.
    void vdZopConfigChanged();
    // object: the voice process manager; userInfo: "status" (int).
    void vdZopProcessExited(QObject *object, const QVariantMap &userInfo);
    // object: the voice process manager; userInfo: "pids" (list of process
    // ids) and, while a voice process runs, "pid".
    void vdZopPIDChanged(QObject *object, const QVariantMap &userInfo);
    void vdOpenPermissionsSettings();
    // Message navigation (chat/transcript/MessageNavigation.h has the keys
    // and readers). userInfo: "messageID".
    void vdVisibleMessageChanged(const QVariantMap &userInfo);
    // userInfo: "messageID".
    void vdScrollToMessage(const QVariantMap &userInfo);
    // userInfo: "messageID", "editing" and, with editing, "content".
    void vdMessageEditingChanged(const QVariantMap &userInfo);
    // userInfo: "action" ("urlCopied", "imageCopied", ...).
    void vdResourceToast(const QVariantMap &userInfo);

private:
    AppNotifications() = default;
};

} // namespace vantor::platform
