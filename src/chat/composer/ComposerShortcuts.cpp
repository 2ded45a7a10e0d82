/*
 * Decides whether key presses and the clipboard match the composer's shortcuts, and shares the
 * state those shortcuts depend on. The matches functions look only at their arguments; caret and
 * composition checks read the focused text item through its Qt properties, so they need no
 * particular C++ class. ComposerKeyState is one object shared by C++ and all QML engines, with
 * setters that signal real changes. ComposerNotifications passes on the application's request to
 * pop the queue.
 */
#include "chat/composer/ComposerShortcuts.h"

#include "design/accessibility/AnyItem.h"
#include "platform/AppNotifications.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRectF>

namespace vantor {

namespace {

// The keypad modifier is not listed, so an arrow key that carries it still matches.
constexpr Qt::KeyboardModifiers arrowBlockers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Top edge of the caret rectangle at `position` of a text item.
std::optional<qreal> caretTop(QObject *item, int position)
{
    QRectF rect;
    // Called by name, so an item without this method, or a failed call, gives no value instead of
    // a wrong position.
    if (!QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                   Q_ARG(int, position)))
        return std::nullopt;
    return rect.y();
}

} // namespace

bool ComposerCommandReturnShortcut::matches(int key, Qt::KeyboardModifiers modifiers,
                                            bool hasMarkedText)
{
    // Other modifiers may be held along with Control. While text is being composed, Return belongs
    // to the input method, so it does not match.
    return modifiers.testFlag(Qt::ControlModifier) && !hasMarkedText
            && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

bool ComposerPasteShortcut::matches(int key, quint32 nativeScanCode,
                                    Qt::KeyboardModifiers modifiers)
{
    // The scan code names the physical key, so the shortcut stays in place on layouts where that
    // key types another letter. The key value counts only when no scan code is given.
    const bool vPosition = nativeScanCode != 0 ? nativeScanCode == vKeyScanCode : key == Qt::Key_V;
    // An exact comparison, unlike the test for Return: Ctrl+Shift+V does not match.
    return vPosition && modifiers == Qt::ControlModifier;
}

QList<QUrl> ComposerPasteShortcut::fileURLs(const QMimeData *mime)
{
    QList<QUrl> urls;
    if (!mime || !mime->hasUrls())
        return urls;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

bool ComposerPasteShortcut::hasAttachments(const QMimeData *mime)
{
    if (!mime)
        return false;
    // A copied web link alone is not an attachment, because fileURLs keeps local files only.
    return !fileURLs(mime).isEmpty() || mime->hasFormat(QStringLiteral("image/png"))
            || mime->hasFormat(QStringLiteral("image/tiff"));
}

bool ComposerPasteShortcut::clipboardHasAttachments()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && hasAttachments(clipboard->mimeData());
}

bool ComposerAcceptGhostShortcut::matches(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Right && !(modifiers & arrowBlockers);
}

bool ComposerQueuePopShortcut::matches(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Up && !(modifiers & arrowBlockers);
}

bool ComposerQueuePopShortcut::isCaretOnFirstLine(QStringView text, int position,
                                                  std::optional<int> firstLineEnd)
{
    const int length = int(text.size());
    if (position < 0 || position > length)
        return false;
    if (length == 0)
        return true;
    if (firstLineEnd) {
        // The empty line after a final line break is never the first line.
        if (position == length && text.back() == u'\n')
            return false;
        // In "ab\ncd" the caret first drops at 3, so positions 0 to 2 are on the first line.
        if (position < *firstLineEnd)
            return true;
        // The end of a text that never wraps: for "abc" firstLineEnd is 3, and the caret at 3
        // still counts.
        return position == length && *firstLineEnd >= length;
    }
    // Without measured positions only real line breaks count, so wrapped lines are not noticed.
    return position == 0 || !text.first(position).contains(u'\n');
}

bool ComposerQueuePopShortcut::isCaretOnFirstLine(QObject *textItem)
{
    if (!textItem)
        return false;
    const QVariant textValue = textItem->property("text");
    const QVariant start = textItem->property("selectionStart");
    if (!textValue.isValid() || !start.isValid())
        return false;
    const QString text = textValue.toString();
    // With a selection, its start stands for the caret.
    const int position = start.toInt();
    const int length = int(text.size());

    // The first line ends where the caret first drops below the top of
    // position 0: caret positions move down monotonically, so a binary
    // search finds it.
    std::optional<int> firstLineEnd;
    if (const std::optional<qreal> top = caretTop(textItem, 0)) {
        int low = 1;
        int high = length + 1; // none found: the whole text is one line
        while (low < high) {
            const int middle = low + (high - low) / 2;
            // The half-pixel margin absorbs small differences within a line. A position that
            // cannot be measured counts as still on the first line.
            if (caretTop(textItem, middle).value_or(*top) > *top + 0.5)
                high = middle;
            else
                low = middle + 1;
        }
        // If nothing drops, the search ends at length + 1, which is brought back to length.
        firstLineEnd = std::min(low, length);
    }
    return isCaretOnFirstLine(text, position, firstLineEnd);
}

QObject *ComposerTextFocus::focusedTextItem()
{
    // Asked through AnyItem: what has the keyboard may be the web engine's
    // own item (the transcript's page).
    const design::AnyItem focus = design::AnyItem::fromObject(QGuiApplication::focusObject());
    // An undeclared property reads as invalid, so a focused item that is not a text field, such as
    // a button, is turned away here.
    if (!focus || !focus->property("inputMethodComposing").isValid()
        || !focus->property("text").isValid())
        return nullptr;
    return focus.get();
}

bool ComposerTextFocus::hasMarkedText()
{
    QObject *item = focusedTextItem();
    return item && item->property("inputMethodComposing").toBool();
}

void ComposerTextFocus::commitMarkedText()
{
    QGuiApplication::inputMethod()->commit();
    // Without an input method service the composition stays open: commit the
    // text shown so far as typed, as the service would.
    QObject *item = focusedTextItem();
    // Looked up again after the commit: if the input method has closed the composition, a second
    // commit would insert the text twice.
    if (!item || !item->property("inputMethodComposing").toBool())
        return;
    QInputMethodEvent event;
    // The event carries no new preedit text, so the item drops its composition as it inserts the
    // string. sendEvent delivers at once, and the text is in place on return.
    event.setCommitString(item->property("preeditText").toString());
    QCoreApplication::sendEvent(item, &event);
}

ComposerKeyState &ComposerKeyState::shared()
{
    static ComposerKeyState *state = new ComposerKeyState;
    return *state;
}

ComposerKeyState *ComposerKeyState::create(QQmlEngine *, QJSEngine *)
{
    // Keeps a QML engine from deleting the object that C++ code and other engines share.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

void ComposerKeyState::setCanAcceptGhost(bool value)
{
    // Setting the same value again emits nothing, so bindings do not run needlessly; the other
    // setters do the same.
    if (value == m_canAcceptGhost)
        return;
    m_canAcceptGhost = value;
    Q_EMIT canAcceptGhostChanged();
}

void ComposerKeyState::setCanPopQueue(bool value)
{
    if (value == m_canPopQueue)
        return;
    m_canPopQueue = value;
    Q_EMIT canPopQueueChanged();
}

void ComposerKeyState::setSpaceRepeatsPress(bool value)
{
    if (value == m_spaceRepeatsPress)
        return;
    m_spaceRepeatsPress = value;
    Q_EMIT spaceRepeatsPressChanged();
}

ComposerNotifications::ComposerNotifications(QObject *parent)
    : QObject(parent)
{
    // With this object as the receiver, Qt drops the connection when it is destroyed, although the
    // shared sender lives on.
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdComposerPopQueue,
            this, &ComposerNotifications::popQueue);
}

} // namespace vantor
