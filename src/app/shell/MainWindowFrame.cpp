#include "app/shell/MainWindowFrame.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWindow>

namespace vantor::app {

namespace {

const QString widthKey = QStringLiteral("mainWindowWidth");
const QString heightKey = QStringLiteral("mainWindowHeight");
const QString maximizedKey = QStringLiteral("mainWindowMaximized");

// Long enough for a drag of the window's edge to end before its size is
// written, short enough that a size is kept should the application be
// killed soon after.
constexpr int kSettleMs = 700;

} // namespace

QVariantMap MainWindowFrame::initialProperties(const platform::Defaults &defaults,
                                               const QScreen *screen)
{
    QVariantMap properties;
    const qint64 width = defaults.integer(widthKey, 0);
    const qint64 height = defaults.integer(heightKey, 0);
    if (width > 0 && height > 0) {
        QSize size(int(qMin<qint64>(width, 100000)), int(qMin<qint64>(height, 100000)));
        if (screen)
            size = size.boundedTo(screen->availableSize());
        // The window's minimum size still holds: it grows to it.
        properties.insert(QStringLiteral("width"), size.width());
        properties.insert(QStringLiteral("height"), size.height());
    }
    if (defaults.boolValue(maximizedKey))
        properties.insert(QStringLiteral("visibility"), QWindow::Maximized);
    return properties;
}

void MainWindowFrame::remember(QWindow *window, platform::Defaults &defaults)
{
    if (window)
        new MainWindowFrame(window, defaults);
}

MainWindowFrame::MainWindowFrame(QWindow *window, platform::Defaults &defaults)
    : QObject(window)
    , m_window(window)
    , m_defaults(defaults)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &MainWindowFrame::store);
    noteSize();
    connect(window, &QWindow::widthChanged, this, &MainWindowFrame::noteSize);
    connect(window, &QWindow::heightChanged, this, &MainWindowFrame::noteSize);
    connect(window, &QWindow::windowStateChanged, this, &MainWindowFrame::noteSize);
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            store();
    });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &MainWindowFrame::store);
}

void MainWindowFrame::noteSize()
{
    if (!m_window || !m_window->isVisible())
        return;
    readWindow();
    m_settle.start();
}

void MainWindowFrame::readWindow()
{
    if (!m_window)
        return;
    const Qt::WindowStates state = m_window->windowStates();
    // A minimised window keeps what it had before; a full-screen one comes
    // back as a window of its normal size.
    if (state & Qt::WindowMinimized)
        return;
    m_maximized = state & Qt::WindowMaximized;
    // The size a maximised window has is the screen's: the one it had
    // before is the one to come back to.
    if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_normalSize = m_window->size();
}

void MainWindowFrame::store()
{
    m_settle.stop();
    // The window's size may be ahead of its last change notice.
    readWindow();
    if (!m_normalSize.isValid() || m_normalSize.isEmpty())
        return;
    m_defaults.setValue(widthKey, m_normalSize.width());
    m_defaults.setValue(heightKey, m_normalSize.height());
    if (m_maximized)
        m_defaults.setValue(maximizedKey, true);
    else
        m_defaults.remove(maximizedKey);
}

} // namespace vantor::app
