#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::platform {

// A key with its modifiers, as the global shortcuts record it. Command is
// Super (Qt's Meta), Option is Alt.
struct KeyCombination
{
    Qt::KeyboardModifiers modifiers;
    Qt::Key key = Qt::Key_unknown;

    bool operator==(const KeyCombination &) const = default;
    bool isValid() const;
    // "Ctrl+Alt+K": how it is stored.
    QString toPortableText() const;
    static std::optional<KeyCombination> fromPortableText(const QString &text);
    // What the user reads: the modifiers, then the key ("Super+Shift+Space").
    QString printableText() const;
};

// Named system-wide shortcuts: each name has a default combination (or
// none), a recorded combination kept in platform::Defaults, key-down and
// key-up handlers and an enabled switch. On X11 an enabled name with a
// combination grabs its key on the root window, with the Num Lock and Caps
// Lock variants; a grab another client holds (BadAccess) is logged and
// reported by grabFailed. Key-up uses the server's detectable auto-repeat, so
// a held key gives one down and one up. Without a display names are kept
// but never fire. GUI thread only.
class GlobalShortcuts : public QObject
{
    Q_OBJECT

public:
    static GlobalShortcuts &shared();

    explicit GlobalShortcuts(QObject *parent = nullptr);
    ~GlobalShortcuts() override;

    // Declares `name` (again: changes only its default). Names start
    // disabled.
    void registerName(const QString &name,
                      const std::optional<KeyCombination> &defaultCombination = std::nullopt);
    bool isRegistered(const QString &name) const { return m_names.contains(name); }

    // Replaces the name's handler; the name is declared when it is not.
    void onKeyDown(const QString &name, std::function<void()> handler);
    void onKeyUp(const QString &name, std::function<void()> handler);

    void enable(const QString &name);
    void disable(const QString &name);
    bool isEnabled(const QString &name) const;
    // The key is grabbed for the name now.
    bool isGrabbed(const QString &name) const;
    // Why an enabled name's combination is not grabbed: the keyboard has no
    // key for it, or another client holds it. none while it is grabbed,
    // disabled, or has no combination.
    enum class GrabProblem { none, noKey, heldElsewhere };
    GrabProblem grabProblem(const QString &name) const;

    // The recorded combination, else the default.
    std::optional<KeyCombination> combination(const QString &name) const;
    // Records `combination` (none: forget the recording, the default applies
    // again) and grabs it when the name is enabled.
    void setCombination(const QString &name, const std::optional<KeyCombination> &combination);
    // The printable text of combination(name), if any.
    std::optional<QString> printableText(const QString &name) const;

    // Runs the name's key-down handler as a press of its combination would,
    // when the name is enabled; false otherwise.
    bool invokeKeyDown(const QString &name);

    // The settings key a name's recording is kept under.
    static QString defaultsKey(const QString &name);

Q_SIGNALS:
    void grabFailed(const QString &name, const QString &reason);
    // grabProblem(name) is another now.
    void grabProblemChanged(const QString &name);
    void combinationChanged(const QString &name);

private:
    struct Entry
    {
        std::optional<KeyCombination> defaultCombination;
        std::function<void()> keyDown;
        std::function<void()> keyUp;
        bool enabled = false;
        // The grab in force: keycode and X11 modifier mask.
        std::optional<std::pair<quint32, quint16>> grab;
        // Why the last grab of an enabled name's combination failed.
        GrabProblem problem = GrabProblem::none;
        bool down = false;
    };

    void regrab(const QString &name);
    void setProblem(const QString &name, Entry &entry, GrabProblem problem);
    void ungrab(Entry &entry);
    void onX11Event(const void *event);

    QHash<QString, Entry> m_names;
    int m_listener = 0;
};

} // namespace vantor::platform
