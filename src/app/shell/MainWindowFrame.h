#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QVariantMap>

class QScreen;
class QWindow;

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The main window comes back at the size it was left at, and maximised if it
// was: a window a person made larger is not small again after a restart.
// Its place on the screen is left to the window manager, which knows the
// screens that are there now. A stored size larger than the screen shrinks
// to it; one that cannot be read leaves the window at its default size.
class MainWindowFrame : public QObject
{
    Q_OBJECT

public:
    // The window's properties to set before it shows (width, height,
    // visibility): none for a size never stored or not readable.
    static QVariantMap initialProperties(const platform::Defaults &defaults, const QScreen *screen);

    // Keeps the window's size and state in the defaults as they change, a
    // moment after a resize ends, and at once when it hides or the
    // application quits. Owned by the window.
    static void remember(QWindow *window, platform::Defaults &defaults);

private:
    MainWindowFrame(QWindow *window, platform::Defaults &defaults);
    void noteSize();
    void readWindow();
    void store();

    QPointer<QWindow> m_window;
    platform::Defaults &m_defaults;
    QSize m_normalSize;
    bool m_maximized = false;
    QTimer m_settle;
};

} // namespace vantor::app
