#include "app/shell/QuitKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace vantor::app {

namespace {

class QuitKeyFilter final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A shortcut that took the key (the menu's Quit, the island's)
        // leaves no key press behind: only an untaken one arrives here.
        if (event->type() != QEvent::KeyPress || !qobject_cast<QQuickWindow *>(watched))
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Q
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        // Once for a key held down.
        if (!key->isAutoRepeat())
            QCoreApplication::quit();
        return true;
    }
};

} // namespace

void quitOnCtrlQEverywhere()
{
    static const bool installed = [] {
        QCoreApplication *application = QCoreApplication::instance();
        application->installEventFilter(new QuitKeyFilter(application));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantor::app
