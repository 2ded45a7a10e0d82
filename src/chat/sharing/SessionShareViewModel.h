#pragma once

#include "chat/sharing/SessionShareError.h"
#include "chat/sharing/ShareTaskHost.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/ShareRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor {

// What the share sheet shows. Equal when case and payload are equal.
struct SessionShareState
{
    enum class Case { loading, success, failure, retracting, retracted };

    Case kind = Case::loading;
    // loading: none until the engine accepted the share.
    std::optional<SharePhase> phase;
    // success.
    std::optional<SessionShareResult> result;
    // failure.
    std::optional<SessionShareError> error;

    static SessionShareState loading(std::optional<SharePhase> phase = {})
    {
        return {Case::loading, phase, {}, {}};
    }
    static SessionShareState success(SessionShareResult result)
    {
        return {Case::success, {}, std::move(result), {}};
    }
    static SessionShareState failure(SessionShareError error)
    {
        return {Case::failure, {}, {}, std::move(error)};
    }
    static SessionShareState of(Case kind) { return {kind, {}, {}, {}}; }
    bool operator==(const SessionShareState &) const = default;
};

// The share sheet's texts and symbols for a state.
namespace SessionShareSheetTexts {
// The header's system symbol name.
QString stateIcon(const SessionShareState &state);
// The header's title key.
const char *stateTitleKey(const SessionShareState &state);
// The loading line's key and its share of the progress bar (no phase yet
// counts as accepted).
const char *phaseLineKey(std::optional<SharePhase> phase);
double phaseFraction(std::optional<SharePhase> phase);
// A failure that sends the user to the settings, or one that a new start
// may mend; a missing or too large conversation offers neither.
bool offersSettings(const SessionShareError &error);
bool offersRetry(const SessionShareError &error);
} // namespace SessionShareSheetTexts

// The share sheet's model for one session: the chat model's record of the
// session's share as a state, starting a share, retracting the link, and
// opening or copying it. Made by the chat screen for every opening; it does
// not keep the chat model alive. Main thread only.
class SessionShareViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(QString sessionID READ sessionID CONSTANT)
    Q_PROPERTY(QString stateKind READ stateKindText NOTIFY stateChanged)
    Q_PROPERTY(QString stateIcon READ stateIconText NOTIFY stateChanged)
    Q_PROPERTY(QString stateTitle READ stateTitleText NOTIFY stateChanged)
    Q_PROPERTY(QString phaseLine READ phaseLineText NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString url READ urlText NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool offersSettings READ offersSettingsNow NOTIFY stateChanged)
    Q_PROPERTY(bool offersRetry READ offersRetryNow NOTIFY stateChanged)
    Q_PROPERTY(bool pendingRetractConfirm READ pendingRetractConfirm WRITE setPendingRetractConfirm
                       NOTIFY pendingRetractConfirmChanged)

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    SessionShareViewModel(QString sessionID, std::optional<QString> agentName,
                          ShareTaskHost *chatViewModel, DaemonClient client,
                          QObject *parent = nullptr);
    ~SessionShareViewModel() override;

    const QString &sessionID() const { return m_sessionID; }
    const std::optional<QString> &agentName() const { return m_agentName; }
    // The chat model while it exists.
    ShareTaskHost *chatViewModel() const { return m_hostObject ? m_host : nullptr; }
    bool pendingRetractConfirm() const { return m_pendingRetractConfirm; }
    // Only while the state is success can the confirmation be asked for.
    void setPendingRetractConfirm(bool pending);
    bool isRetracting() const { return m_isRetracting; }
    bool didRetract() const { return m_didRetract; }
    void setToast(design::ToastManager *toast) { m_toast = toast; }
    // The desktop's browser unless replaced (tests record the addresses).
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    SessionShareState state() const;
    // Asks the chat model to share the session; nothing when it is gone.
    QCoro::Task<> startShare();
    // Retracts the link, only from success; never throws.
    QCoro::Task<> retract();
    // The upload id of the result, from the session's shares when the
    // result carries none; throws when the listing fails or has no entry of
    // the result's link.
    QCoro::Task<QString> resolveUploadID(SessionShareResult result) const;
    // The retraction toast's minutes: the seconds divided by 60, rounded up,
    // at least 1.
    static qint64 evictionMinutes(qint64 seconds);
    // Only in success, and only for an https link (or http to this computer).
    Q_INVOKABLE void openInBrowser();
    // Only in success: the link on the clipboard and a notice.
    Q_INVOKABLE void copyLink();

    // The sheet's own steps. Shown: the toast, the open-sheet mark on the
    // chat model, the start. Hidden: the mark goes, so the chat model tells
    // of a share that ends later.
    Q_INVOKABLE void sheetShown(vantor::design::ToastManager *toast);
    Q_INVOKABLE void sheetHidden();
    // A new start after a failure: the old record goes first.
    Q_INVOKABLE void retry();
    // The sheet's Cancel while the share is on its way: the share is called
    // off (the chat model takes back what the engine still makes of it), so
    // no link shows or reaches the clipboard later. In any other state it
    // changes nothing.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void askToRetract();
    Q_INVOKABLE void confirmRetract();
    // The settings window, no pane chosen.
    Q_INVOKABLE void openSettings();

    QString stateKindText() const;
    QString stateIconText() const;
    QString stateTitleText() const;
    QString phaseLineText() const;
    double progress() const;
    QString urlText() const;
    QString errorMessage() const;
    bool offersSettingsNow() const;
    bool offersRetryNow() const;

Q_SIGNALS:
    void stateChanged();
    void pendingRetractConfirmChanged();

private:
    void setRetracting(bool retracting);
    void showErrorToast(const QString &message) const;
    static QCoro::Task<> runRetry(QPointer<SessionShareViewModel> self);
    static QCoro::Task<> runStart(QPointer<SessionShareViewModel> self);

    const QString m_sessionID;
    const std::optional<QString> m_agentName;
    ShareTaskHost *m_host = nullptr;
    QPointer<QObject> m_hostObject;
    const DaemonClient m_client;
    bool m_pendingRetractConfirm = false;
    bool m_isRetracting = false;
    bool m_didRetract = false;
    bool m_sheetMarked = false;
    QPointer<design::ToastManager> m_toast;
    UrlOpener m_openUrl;
};

} // namespace vantor
