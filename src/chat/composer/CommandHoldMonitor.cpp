#include "chat/composer/CommandHoldMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace vantor {

CommandHoldMonitor::CommandHoldMonitor(QObject *parent)
    : QObject(parent)
{
    m_dwell.setSingleShot(true);
    m_dwell.setTimerType(Qt::PreciseTimer);
    m_dwell.setInterval(defaultDwellMs);
    connect(&m_dwell, &QTimer::timeout, this, [this] {
        if (m_commandDown)
            setRevealed(true);
    });
}

CommandHoldMonitor::~CommandHoldMonitor()
{
    stop();
}

void CommandHoldMonitor::setDwell(int milliseconds)
{
    if (milliseconds == m_dwell.interval())
        return;
    m_dwell.setInterval(std::max(0, milliseconds));
    Q_EMIT dwellChanged();
}

void CommandHoldMonitor::start()
{
    if (m_started)
        return;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    m_started = true;
    // A key already held when the list comes on screen starts the dwell.
    handleModifiers(QGuiApplication::queryKeyboardModifiers());
    app->installEventFilter(this);
    m_stateConnection = connect(app, &QGuiApplication::applicationStateChanged, this,
                                &CommandHoldMonitor::applicationStateChanged);
    // A global shortcut (the quick bar's) takes the keys it grabs, and the
    // Ctrl release during its grab never reaches a window: when another
    // window takes the keyboard, the keys are read as they really are.
    m_focusConnection = connect(app, &QGuiApplication::focusWindowChanged, this, [this] {
        handleModifiers(QGuiApplication::queryKeyboardModifiers());
    });
    Q_EMIT isStartedChanged();
}

void CommandHoldMonitor::stop()
{
    if (m_started) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
        disconnect(m_stateConnection);
        disconnect(m_focusConnection);
        m_started = false;
        Q_EMIT isStartedChanged();
    }
    reset();
}

void CommandHoldMonitor::reset()
{
    m_dwell.stop();
    m_commandDown = false;
    setRevealed(false);
}

void CommandHoldMonitor::handleModifiers(Qt::KeyboardModifiers modifiers)
{
    const bool down = modifiers.testFlag(Qt::ControlModifier);
    if (down == m_commandDown)
        return; // other modifiers changing leave the dwell alone
    m_commandDown = down;
    if (down) {
        m_dwell.start(); // restarts a pending dwell
    } else {
        m_dwell.stop();
        setRevealed(false);
    }
}

bool CommandHoldMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // One application-wide event may reach the filter once per receiver on
    // its way up; only the first delivery (to a window or item) matters,
    // and handling the same modifiers twice changes nothing.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers();
        // The event of the Ctrl key itself may carry the state before it.
        if (key->key() == Qt::Key_Control)
            modifiers.setFlag(Qt::ControlModifier, event->type() == QEvent::KeyPress);
        handleModifiers(modifiers);
    }
    return QObject::eventFilter(watched, event); // never taken, never changed
}

void CommandHoldMonitor::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        reset();
}

void CommandHoldMonitor::setRevealed(bool revealed)
{
    if (revealed == m_isRevealed)
        return;
    m_isRevealed = revealed;
    Q_EMIT isRevealedChanged();
}

} // namespace vantor
