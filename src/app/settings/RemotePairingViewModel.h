#pragma once

#include "app/settings/PairedDeviceListModel.h"
#include "engine/client/RemotePairingCodeProviding.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor::app {

// A code on display: the engine's code trimmed, its expiry text as received
// and that text read as an instant when it is one.
struct RemotePairingDisplay
{
    QString code;
    QString expiresAtRaw;
    std::optional<QDateTime> expiresAt;

    bool operator==(const RemotePairingDisplay &) const = default;
};

struct RemotePairingState
{
    enum class Kind { code, expired, error, idle, loading };
    Kind kind = Kind::idle;
    // With code and expired.
    RemotePairingDisplay display;
    // With error.
    QString message;

    static RemotePairingState idle() { return {}; }
    bool operator==(const RemotePairingState &) const = default;
};

// The model behind the Remote Control pane: a short-lived code with its
// countdown, the phones that control this computer, and the revoke. It lives
// on the GUI thread; its operations never fail to the caller, outcomes go to
// its properties, which announce only real changes.
class RemotePairingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString code READ code NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString pairingLink READ pairingLink NOTIFY stateChanged)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY remainingSecondsChanged)
    // The paired phones' rows, changed in place as the polls bring them.
    Q_PROPERTY(vantor::app::PairedDeviceListModel *pairedDevices READ pairedDevices CONSTANT)
    Q_PROPERTY(bool hasPairedControllers READ hasPairedControllers NOTIFY pairedControllersChanged)
    Q_PROPERTY(bool isLoadingPairings READ isLoadingPairings NOTIFY isLoadingPairingsChanged)
    Q_PROPERTY(bool isRevokingRemote READ isRevokingRemote NOTIFY isRevokingRemoteChanged)
    Q_PROPERTY(QString pairingsError READ pairingsErrorText NOTIFY pairingsErrorChanged)

public:
    // What the countdown shows for a code whose expiry text is not an
    // instant: the engine set no time we could read, so the code stays
    // usable and the figure stands still.
    static constexpr qint64 unparsedExpirySeconds = 600;
    static constexpr qint64 pollIntervalMs = 3000;

    // For QML: a new engine client for the engine's port, the system clock.
    explicit RemotePairingViewModel(QObject *parent = nullptr);
    RemotePairingViewModel(std::shared_ptr<RemotePairingCodeProviding> provider,
                           platform::Clock &clock, QObject *parent = nullptr);
    ~RemotePairingViewModel() override;

    const RemotePairingState &state() const { return m_state; }
    int remainingSeconds() const { return m_remainingSeconds; }
    // Every unrevoked controller, latest seen first.
    const QList<RemotePairedController> &pairedControllers() const { return m_pairedControllers; }
    bool isLoadingPairings() const { return m_loadingPairings > 0; }
    bool isRevokingRemote() const { return m_isRevokingRemote; }
    const std::optional<QString> &pairingsError() const { return m_pairingsError; }

    QCoro::Task<> requestCode();
    QCoro::Task<> loadPairings(bool showLoading);
    QCoro::Task<> revokeRemote();
    Q_INVOKABLE void clear();

    // The pane's buttons: they start the operations above and do not wait.
    Q_INVOKABLE void pair();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void revoke();
    // Puts the code on display on the clipboard as plain text.
    Q_INVOKABLE void copyCode() const;

    // The pane's texts.
    static QString countdownText(int seconds);
    // "vantor://remote-pair?code=" and the code as a query value.
    static QString pairingLinkFor(const QString &code);
    static QString deviceTitle(const RemotePairedController &controller);
    static QString deviceSubtitle(const RemotePairedController &controller);
    // The engine's expiry text as an instant: with fractional seconds, else
    // without; none otherwise.
    static std::optional<QDateTime> parseExpiry(const QString &text);

    QString stateName() const;
    QString code() const;
    QString message() const { return m_state.message; }
    QString pairingLink() const;
    QString countdownText() const { return countdownText(m_remainingSeconds); }
    PairedDeviceListModel *pairedDevices() { return &m_pairedDevices; }
    bool hasPairedControllers() const { return !m_pairedControllers.isEmpty(); }
    QString pairingsErrorText() const { return m_pairingsError.value_or(QString()); }

Q_SIGNALS:
    void stateChanged();
    void remainingSecondsChanged();
    void pairedControllersChanged();
    void isLoadingPairingsChanged();
    void isRevokingRemoteChanged();
    void pairingsErrorChanged();

private:
    void setState(RemotePairingState state);
    void setRemainingSeconds(int seconds);
    void setPairedControllers(QList<RemotePairedController> controllers);
    void setPairingsError(std::optional<QString> error);
    void setRevoking(bool revoking);
    void cancelTasks();
    void startCountdown(RemotePairingDisplay display);
    void startPairingsPolling();
    QCoro::Task<> runCountdown(quint64 generation, RemotePairingDisplay display);
    QCoro::Task<> runPairingsPoll(quint64 generation);
    QCoro::Task<> sleep(qint64 ms);

    std::shared_ptr<RemotePairingCodeProviding> m_provider;
    platform::Clock &m_clock;
    RemotePairingState m_state;
    int m_remainingSeconds = 0;
    QList<RemotePairedController> m_pairedControllers;
    PairedDeviceListModel m_pairedDevices;
    int m_loadingPairings = 0;
    bool m_isRevokingRemote = false;
    std::optional<QString> m_pairingsError;
    // A task runs while its generation is the current one.
    quint64 m_countdownGeneration = 0;
    quint64 m_pollGeneration = 0;
    // A pairings answer counts only when no revoke or clear came after its
    // request went out.
    quint64 m_listGeneration = 0;
};

} // namespace vantor::app
