/*
 * An event filter on the application catches Shift+F10 on its way to a Qt Quick window and sends
 * that window a Menu key event instead.
 */
#include "design/accessibility/MenuKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace vantor::design {

namespace {

class ShiftF10Filter final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // The keypad flag is ignored, but Ctrl+Shift+F10 passes through untouched.
        if (key->key() != Qt::Key_F10
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        // Sent without Shift; it comes through this filter again, but being no F10 it goes on to
        // the window.
        QKeyEvent menuKey(type, Qt::Key_Menu, Qt::NoModifier, QString(), key->isAutoRepeat());
        QCoreApplication::sendEvent(window, &menuKey);
        return true;
    }
};

} // namespace

void treatShiftF10AsMenuKey()
{
    // The static's initializer runs once, so later calls add no second filter.
    static const bool installed = [] {
        QCoreApplication *application = QCoreApplication::instance();
        application->installEventFilter(new ShiftF10Filter(application));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantor::design
