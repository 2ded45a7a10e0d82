#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

namespace vantor {

// Whether the user has held Ctrl, with the application active, for at
// least `dwell`: a quick press (any shortcut) reveals nothing. It watches
// the key events of the whole application without taking or changing any,
// forgets the key when the application turns inactive and reads the keys
// anew when another of its windows takes the keyboard. Main thread only.
class CommandHoldMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isRevealed READ isRevealed NOTIFY isRevealedChanged)
    Q_PROPERTY(int dwell READ dwell WRITE setDwell NOTIFY dwellChanged)
    Q_PROPERTY(bool isStarted READ isStarted NOTIFY isStartedChanged)

public:
    static constexpr int defaultDwellMs = 500;

    explicit CommandHoldMonitor(QObject *parent = nullptr);
    ~CommandHoldMonitor() override;

    bool isRevealed() const { return m_isRevealed; }
    int dwell() const { return m_dwell.interval(); }
    void setDwell(int milliseconds);
    bool isStarted() const { return m_started; }
    bool commandDown() const { return m_commandDown; }

    // Begins watching, applying the modifiers held right now; nothing when
    // already started.
    Q_INVOKABLE void start();
    // Stops watching and clears the state.
    Q_INVOKABLE void stop();

    // The modifiers as a key event leaves them.
    void handleModifiers(Qt::KeyboardModifiers modifiers);
    void reset();

Q_SIGNALS:
    void isRevealedChanged();
    void dwellChanged();
    void isStartedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRevealed(bool revealed);
    void applicationStateChanged(Qt::ApplicationState state);

    bool m_isRevealed = false;
    bool m_started = false;
    bool m_commandDown = false;
    // The pending dwell; stopping it cancels the reveal.
    QTimer m_dwell;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_focusConnection;
};

} // namespace vantor
