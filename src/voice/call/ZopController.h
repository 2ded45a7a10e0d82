#pragma once

#include <QObject>
#include <QStringList>

namespace vantor::voice {

class ZopUIState;

// The voice controller. Until voice calls exist it keeps the enabled flag
// and records what is asked of it ("start", "toggleCall", "requestStartCall",
// "requestEndCall");
// it starts no call and changes no phase.
class ZopController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static ZopController &shared();

    explicit ZopController(ZopUIState &ui, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Brings the voice feature up once; later calls do nothing.
    void start();
    Q_INVOKABLE void toggleCall();
    // Starts a call when voice is enabled and no call runs (recorded only).
    Q_INVOKABLE void requestStartCall();
    Q_INVOKABLE void requestEndCall();

    bool isStarted() const { return m_started; }
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void enabledChanged();

private:
    ZopUIState &m_ui;
    bool m_enabled = false;
    bool m_started = false;
    QStringList m_calls;
};

} // namespace vantor::voice
