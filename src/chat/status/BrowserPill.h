#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <memory>

namespace vantor {

class DaemonChatViewModel;

// What the browser pill of the run-status line shows, and its two jobs: a
// click shows or hides the engine's automation browser, and while the
// browser is not running the engine is asked for its status on placement
// and then every 2 seconds until it runs. The polling lives with the pill:
// it stops once the browser runs or the pill goes.
class BrowserPill : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(bool isChromeRunning READ isChromeRunning NOTIFY stateChanged)
    Q_PROPERTY(bool isBrowserVisible READ isBrowserVisible NOTIFY stateChanged)
    // Empty when the last toggle did not fail.
    Q_PROPERTY(QString toggleError READ toggleError NOTIFY stateChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY isPollingChanged)

public:
    static constexpr qint64 pollIntervalMs = 2000;

    explicit BrowserPill(QObject *parent = nullptr);
    ~BrowserPill() override;

    // The clock of the pauses (the system's by default); tests set their own.
    void setClock(platform::Clock *clock) { m_clock = clock ? clock : &platform::Clock::system(); }

    DaemonChatViewModel *viewModel() const;
    void setViewModel(DaemonChatViewModel *model);

    bool isChromeRunning() const;
    bool isBrowserVisible() const;
    QString toggleError() const;
    bool isPolling() const { return m_polling; }

    // The button: starts the model's toggle; a second click while one runs
    // starts another.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void viewModelChanged();
    void stateChanged();
    void isPollingChanged();

private:
    void startPolling();
    void stopPolling();
    void pollOnce();
    void setPolling(bool polling);

    QPointer<DaemonChatViewModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    platform::Clock *m_clock = nullptr;
    platform::ScheduledCall m_nextPoll;
    // Set when the pill goes: a status request still under way ends the
    // polling instead of scheduling the next.
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
    quint64 m_pollGeneration = 0;
    bool m_polling = false;
};

} // namespace vantor
