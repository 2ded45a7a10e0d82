#include "design/accessibility/AccessibleChanges.h"

#include "design/accessibility/AnyItem.h"

#include <algorithm>

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QQuickItem>
#include <QtGui/private/qguiapplication_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace vantor::design {

namespace {

// Where an object is on the accessibility bus: the connection's name and
// the object's path, the pair every event of the bus names its source by.
struct BusReference
{
    QString service;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const BusReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, BusReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

} // namespace vantor::design

Q_DECLARE_METATYPE(vantor::design::BusReference)

namespace vantor::design {

namespace {

// The words the item's text interface reads now.
QString readNow(QAccessibleTextInterface *reading)
{
    return reading->text(0, reading->characterCount());
}

// A masked field (a password's): its words are compared, and told by the
// mask that stands for them where they are.
const QQuickTextInput *maskedField(const QQuickItem *item)
{
    const auto *input = qobject_cast<const QQuickTextInput *>(item);
    return input && input->echoMode() != QQuickTextInput::Normal ? input : nullptr;
}

// Follows one editable text item: keeps the words its interface read last,
// and tells each change from them as the inserted and removed words. Lives
// as long as the item.
class EditedTextNotifier final : public QObject
{
    Q_OBJECT

public:
    EditedTextNotifier(QQuickItem *item, QAccessibleTextInterface *reading)
        : QObject(item)
        , m_item(item)
    {
        keep(reading);
        if (auto *input = qobject_cast<QQuickTextInput *>(item)) {
            connect(input, &QQuickTextInput::textChanged, this, &EditedTextNotifier::changed);
            // A field masked or shown again reads otherwise from now on.
            connect(input, &QQuickTextInput::echoModeChanged, this, &EditedTextNotifier::reread);
            connect(input, &QQuickTextInput::readOnlyChanged, this, &EditedTextNotifier::reread);
        } else if (auto *edit = qobject_cast<QQuickTextEdit *>(item)) {
            connect(edit, &QQuickTextEdit::textChanged, this, &EditedTextNotifier::changed);
            connect(edit, &QQuickTextEdit::readOnlyChanged, this, &EditedTextNotifier::reread);
        }
    }

private:
    // What the item holds and what its interface reads, as they are now.
    void keep(QAccessibleTextInterface *reading)
    {
        m_stale = false;
        const QQuickTextInput *masked = maskedField(m_item);
        if (!masked) {
            m_shown = m_text = readNow(reading);
            return;
        }
        // The mask as it is about to be drawn (the field draws it anew
        // only after telling its words changed): a character of it each
        // character, or nothing for a field that shows nothing.
        m_text = masked->text();
        const QString character = masked->passwordCharacter();
        m_shown = masked->echoMode() == QQuickTextInput::NoEcho || character.isEmpty()
                ? QString()
                : QString(m_text.size(), character.front());
    }

    // The item's text interface while it reads as an editable text to a
    // listening client; null otherwise (nothing listens, or the item takes
    // no typing for now: a field made read-only meanwhile).
    QAccessibleTextInterface *readingNow() const
    {
        if (!QAccessible::isActive())
            return nullptr;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_item);
        if (!face || !face->isValid() || face->role() != QAccessible::EditableText)
            return nullptr;
        return face->textInterface();
    }

    // What it reads from now on, so that its next edit is told against
    // that: a field that reads otherwise (masked or shown), or that takes
    // typing again after its words changed while it took none.
    void reread()
    {
        if (QAccessibleTextInterface *reading = readingNow())
            keep(reading);
        else
            m_stale = true;
    }

    void changed()
    {
        QAccessibleTextInterface *reading = readingNow();
        if (!reading) {
            // Its words are not followed meanwhile: what it held before the
            // next edit told is read then.
            m_stale = true;
            return;
        }
        if (m_stale) {
            // What it held before is not known: from now on.
            keep(reading);
            return;
        }
        const QString shownBefore = m_shown;
        const QString textBefore = m_text;
        keep(reading);
        TextEdit edit;
        if (maskedField(m_item)) {
            // Where the words changed, told by the mask drawn there.
            if (m_text == textBefore)
                return;
            edit = editBetween(textBefore, m_text);
            edit.removed = shownBefore.mid(edit.position, edit.removed.size());
            edit.inserted = m_shown.mid(edit.position, edit.inserted.size());
            if (edit.removed.isEmpty() && edit.inserted.isEmpty())
                return;
        } else {
            if (m_shown == shownBefore)
                return;
            edit = editBetween(shownBefore, m_shown);
        }
        const int caret = reading->cursorPosition();
        // One event for what a single edit did: the bridge tells a
        // replacement as the removal and then the insertion.
        if (edit.removed.isEmpty()) {
            QAccessibleTextInsertEvent event(m_item, edit.position, edit.inserted);
            event.setCursorPosition(caret);
            QAccessible::updateAccessibility(&event);
        } else if (edit.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(m_item, edit.position, edit.removed);
            event.setCursorPosition(caret);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(m_item, edit.position, edit.removed, edit.inserted);
            event.setCursorPosition(caret);
            QAccessible::updateAccessibility(&event);
        }
    }

    QQuickItem *m_item;
    // The words as the interface read them, and as the item holds them
    // (the same but for a masked field).
    QString m_shown;
    QString m_text;
    bool m_stale = false;
};

} // namespace

TextEdit editBetween(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    // Never into a surrogate pair: an edit takes a whole character.
    if (start > 0 && before.at(start - 1).isHighSurrogate())
        --start;
    qsizetype end = 0;
    while (end < shorter - start
           && before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    if (end > 0 && before.at(before.size() - end).isLowSurrogate())
        --end;
    return {static_cast<int>(start), before.mid(start, before.size() - start - end),
            after.mid(start, after.size() - start - end)};
}

void tellEditsOf(QQuickItem *item, QAccessibleTextInterface *reading)
{
    if (!item || !reading
        || (!qobject_cast<QQuickTextInput *>(item) && !qobject_cast<QQuickTextEdit *>(item)))
        return;
    if (item->findChild<EditedTextNotifier *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new EditedTextNotifier(item, reading);
}

namespace {

// A state of `face` as it is now, sent to the bus as the bridge sends a
// state change.
void tellStateOnBus(const QDBusConnection &bus, QAccessibleInterface *face, QLatin1StringView state,
                    bool on)
{
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
            + QString::number(QAccessible::uniqueId(face));
    const QString root = QStringLiteral("/org/a11y/atspi/accessible/root");
    QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << QString(state) << int(on ? 1 : 0) << 0
           << QVariant::fromValue(QDBusVariant(
                      QVariant::fromValue(BusReference {bus.baseService(), QDBusObjectPath(path)})))
           << QVariant::fromValue(BusReference {bus.baseService(), QDBusObjectPath(root)});
    bus.send(signal);
}

// A disclosure's expanded and collapsed states, the one that goes off told
// first: a client that keeps the states it is told (and sets each as its
// event comes) reads the disclosure as one or the other at every event,
// never as both at once.
void tellDisclosureState(const QDBusConnection &bus, QAccessibleInterface *face, bool expanded)
{
    const QLatin1StringView expandedState("expanded");
    const QLatin1StringView collapsedState("collapsed");
    tellStateOnBus(bus, face, expanded ? collapsedState : expandedState, false);
    tellStateOnBus(bus, face, expanded ? expandedState : collapsedState, true);
}

QAccessible::UpdateHandler bridgeHandler = nullptr;

void carry(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::StateChanged) {
        const QAccessible::State changed =
                static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
        // Any interface: a web page's disclosure tells of its state too.
        const AnyAccessible face =
                changed.expanded || changed.collapsed ? event->accessibleInterface() : nullptr;
        // The bridge's own connection to the accessibility bus, by the name
        // it opens it with: an event names its source by this connection.
        const QDBusConnection bus(QStringLiteral("a11y"));
        if (face && face->isValid() && bus.isConnected())
            tellDisclosureState(bus, face.get(), face->state().expanded);
    }
    if (bridgeHandler) {
        bridgeHandler(event);
        return;
    }
    if (QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *bridge = integration->accessibility())
            bridge->notifyAccessibilityUpdate(event);
    }
}

} // namespace

void tellDisclosureWithin(QObject *holder, const QString &name, int index, bool expanded)
{
    const QDBusConnection bus(QStringLiteral("a11y"));
    // The nodes of the page are the web engine's own interfaces.
    const AnyAccessible top = QAccessible::isActive() && bus.isConnected()
            ? QAccessible::queryAccessibleInterface(holder)
            : nullptr;
    if (!top || !top->isValid())
        return;
    // In the order the tree lists them (the page's order), a bounded number
    // of nodes: a page's tree is large.
    QList<AnyAccessible> alike;
    AnyAccessible focused;
    QList<AnyAccessible> todo {top};
    for (int visited = 0; !todo.isEmpty() && visited < 20000; ++visited) {
        const AnyAccessible face = todo.takeLast();
        // The web engine tells a disclosure by its state, open or closed
        // (not by its being expandable).
        const QAccessible::State state = face->state();
        if (face.get() != top.get() && (state.expandable || state.expanded || state.collapsed)
            && face->text(QAccessible::Name).trimmed() == name) {
            alike.append(face);
            if (state.focused)
                focused = face;
        }
        for (int i = face->childCount() - 1; i >= 0; --i) {
            if (const AnyAccessible child = face->child(i); child && child->isValid())
                todo.append(child);
        }
    }
    const AnyAccessible disclosure = focused     ? focused
            : index >= 0 && index < alike.size() ? alike.at(index)
                                                 : nullptr;
    if (!disclosure)
        return;
    tellDisclosureState(bus, disclosure.get(), expanded);
}

void carryStatesTheBridgeDrops()
{
    static const bool installed = [] {
        qDBusRegisterMetaType<BusReference>();
        bridgeHandler = QAccessible::installUpdateHandler(&carry);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantor::design

#include "AccessibleChanges.moc"
