#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringView>
#include <QUrl>

#include <optional>

class QMimeData;

namespace vantor {

// The composer's keyboard shortcuts, as the application's key monitor tests
// them. Command is Ctrl here, Option is Alt and Control is Meta.

struct ComposerCommandReturnShortcut
{
    // Ctrl held (other modifiers too), Return or keypad Enter, and no input
    // method composition open.
    static bool matches(int key, Qt::KeyboardModifiers modifiers, bool hasMarkedText);
};

struct ComposerPasteShortcut
{
    // The V key's position on the keyboard (X11/evdev key code), so the
    // shortcut acts on the same key under any layout.
    static constexpr quint32 vKeyScanCode = 55;

    // The V position (by scan code, or by the key when the platform reports
    // no scan code) with Ctrl as the only modifier. Qt reports no Caps Lock
    // or Function modifier; keypad keys carry their own modifier and fail.
    static bool matches(int key, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers);
    // The local file URLs on the clipboard, in clipboard order.
    static QList<QUrl> fileURLs(const QMimeData *mime);
    // Files, else PNG data, else TIFF data.
    static bool hasAttachments(const QMimeData *mime);
    // The same for the system clipboard.
    static bool clipboardHasAttachments();
};

struct ComposerAcceptGhostShortcut
{
    // Right arrow with none of Shift, Ctrl, Alt, Meta (the keypad flag is ignored).
    static bool matches(int key, Qt::KeyboardModifiers modifiers);
};

struct ComposerQueuePopShortcut
{
    // Up arrow with none of Shift, Ctrl, Alt, Meta (the keypad flag is ignored).
    static bool matches(int key, Qt::KeyboardModifiers modifiers);

    // Whether a caret at `position` in `text` sits on the first laid-out line.
    // `firstLineEnd` is the end (exclusive, in UTF-16 units) of the first
    // line's character range, or none when the text has no layout.
    static bool isCaretOnFirstLine(QStringView text, int position, std::optional<int> firstLineEnd);
    // The same for a Qt Quick text item (its text, selection start and
    // layout); false for anything that is not a text item.
    static bool isCaretOnFirstLine(QObject *textItem);
};

// The text item that has the keyboard focus, and its input method state.
struct ComposerTextFocus
{
    // The focus object when it is a text item (it has a "text" and an
    // "inputMethodComposing" property), else null.
    static QObject *focusedTextItem();
    // The focused text item holds uncommitted input method text.
    static bool hasMarkedText();
    // Commits the open composition as typed.
    static void commitMarkedText();
};

// The flags the chat screen keeps for the key monitor: whether the Right
// arrow accepts a ghost suggestion and whether the Up arrow pops a queued
// draft; and the one the composers' messages share for Space pressed twice
// on the send or stop control. Lives for the whole run; touched on the GUI
// thread only.
class ComposerKeyState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canAcceptGhost READ canAcceptGhost WRITE setCanAcceptGhost NOTIFY
                       canAcceptGhostChanged)
    Q_PROPERTY(bool canPopQueue READ canPopQueue WRITE setCanPopQueue NOTIFY canPopQueueChanged)
    // Set as the send or stop control is pressed and hands the keyboard to a
    // message: Space in an empty message is that press made again, until
    // another key is typed or the keyboard goes to another control. Shared,
    // because the message that takes the keyboard may be another composer's
    // (a new task's gives way to its conversation's as it is sent).
    Q_PROPERTY(bool spaceRepeatsPress READ spaceRepeatsPress WRITE setSpaceRepeatsPress NOTIFY
                       spaceRepeatsPressChanged)

public:
    static ComposerKeyState &shared();
    static ComposerKeyState *create(QQmlEngine *, QJSEngine *);

    bool canAcceptGhost() const { return m_canAcceptGhost; }
    void setCanAcceptGhost(bool value);
    bool canPopQueue() const { return m_canPopQueue; }
    void setCanPopQueue(bool value);
    bool spaceRepeatsPress() const { return m_spaceRepeatsPress; }
    void setSpaceRepeatsPress(bool value);

Q_SIGNALS:
    void canAcceptGhostChanged();
    void canPopQueueChanged();
    void spaceRepeatsPressChanged();

private:
    ComposerKeyState() = default;
    bool m_canAcceptGhost = false;
    bool m_canPopQueue = false;
    bool m_spaceRepeatsPress = false;
};

// The composer notifications that QML owners observe: the chat screen pops a
// queued draft of its session on popQueue.
class ComposerNotifications : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ComposerNotifications(QObject *parent = nullptr);

Q_SIGNALS:
    void popQueue();
};

} // namespace vantor
