#include "platform/GlobalShortcuts.h"

#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/X11Input.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

VANTOR_DEFINE_LOG(lcGlobalShortcuts, "hotkeys")

namespace vantor::platform {

namespace {

constexpr quint16 maskShift = XCB_MOD_MASK_SHIFT;
constexpr quint16 maskLock = XCB_MOD_MASK_LOCK;
constexpr quint16 maskControl = XCB_MOD_MASK_CONTROL;
constexpr quint16 maskAlt = XCB_MOD_MASK_1;
constexpr quint16 maskNumLock = XCB_MOD_MASK_2;
constexpr quint16 maskSuper = XCB_MOD_MASK_4;
constexpr quint16 maskKnown = maskShift | maskControl | maskAlt | maskSuper;

constexpr Qt::KeyboardModifiers supportedModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

quint16 x11Modifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= maskShift;
    if (modifiers & Qt::ControlModifier)
        mask |= maskControl;
    if (modifiers & Qt::AltModifier)
        mask |= maskAlt;
    if (modifiers & Qt::MetaModifier)
        mask |= maskSuper;
    return mask;
}

// The keysym of a Qt key; 0 for keys the shortcuts do not take.
quint32 keysymOf(Qt::Key key)
{
    const int code = int(key);
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return quint32(code - Qt::Key_A + 'a');
    if (code >= 0x20 && code <= 0x7e)
        return quint32(code);
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return quint32(0xffbe + (code - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_End:
        return 0xff57;
    default:
        return 0;
    }
}

} // namespace

bool KeyCombination::isValid() const
{
    return keysymOf(key) != 0 && !(modifiers & ~supportedModifiers);
}

QString KeyCombination::toPortableText() const
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString(QKeySequence::PortableText);
}

std::optional<KeyCombination> KeyCombination::fromPortableText(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    KeyCombination result {combination.keyboardModifiers(), combination.key()};
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QString KeyCombination::printableText() const
{
    // Qt names Super "Meta"; this desktop calls it Super.
    QString text;
    if (modifiers & Qt::MetaModifier)
        text += QStringLiteral("Super+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    return text + QKeySequence(key).toString(QKeySequence::NativeText);
}

GlobalShortcuts &GlobalShortcuts::shared()
{
    static auto *shortcuts = new GlobalShortcuts;
    return *shortcuts;
}

GlobalShortcuts::GlobalShortcuts(QObject *parent)
    : QObject(parent)
{
    if (X11Input *x11 = X11Input::shared())
        m_listener =
                x11->addListener([this](const xcb_generic_event_t *event) { onX11Event(event); });
}

GlobalShortcuts::~GlobalShortcuts()
{
    for (Entry &entry : m_names)
        ungrab(entry);
    if (X11Input *x11 = X11Input::shared())
        x11->removeListener(m_listener);
}

QString GlobalShortcuts::defaultsKey(const QString &name)
{
    return QStringLiteral("KeyboardShortcuts_") + name;
}

void GlobalShortcuts::registerName(const QString &name,
                                   const std::optional<KeyCombination> &defaultCombination)
{
    Entry &entry = m_names[name];
    entry.defaultCombination = defaultCombination;
    regrab(name);
}

void GlobalShortcuts::onKeyDown(const QString &name, std::function<void()> handler)
{
    m_names[name].keyDown = std::move(handler);
}

void GlobalShortcuts::onKeyUp(const QString &name, std::function<void()> handler)
{
    m_names[name].keyUp = std::move(handler);
}

void GlobalShortcuts::enable(const QString &name)
{
    Entry &entry = m_names[name];
    if (entry.enabled)
        return;
    entry.enabled = true;
    regrab(name);
}

void GlobalShortcuts::disable(const QString &name)
{
    auto it = m_names.find(name);
    if (it == m_names.end() || !it->enabled)
        return;
    it->enabled = false;
    ungrab(*it);
    setProblem(name, *it, GrabProblem::none);
}

bool GlobalShortcuts::isEnabled(const QString &name) const
{
    const auto it = m_names.constFind(name);
    return it != m_names.cend() && it->enabled;
}

bool GlobalShortcuts::isGrabbed(const QString &name) const
{
    const auto it = m_names.constFind(name);
    return it != m_names.cend() && it->grab.has_value();
}

GlobalShortcuts::GrabProblem GlobalShortcuts::grabProblem(const QString &name) const
{
    const auto it = m_names.constFind(name);
    return it == m_names.cend() ? GrabProblem::none : it->problem;
}

void GlobalShortcuts::setProblem(const QString &name, Entry &entry, GrabProblem problem)
{
    if (entry.problem == problem)
        return;
    entry.problem = problem;
    Q_EMIT grabProblemChanged(name);
}

std::optional<KeyCombination> GlobalShortcuts::combination(const QString &name) const
{
    const QVariant stored = Defaults::standard().value(defaultsKey(name));
    if (stored.isValid() && !stored.toString().isEmpty())
        return KeyCombination::fromPortableText(stored.toString());
    const auto it = m_names.constFind(name);
    return it == m_names.cend() ? std::nullopt : it->defaultCombination;
}

void GlobalShortcuts::setCombination(const QString &name,
                                     const std::optional<KeyCombination> &combination)
{
    if (combination && combination->isValid())
        Defaults::standard().setValue(defaultsKey(name), combination->toPortableText());
    else
        Defaults::standard().remove(defaultsKey(name));
    m_names[name];
    regrab(name);
    Q_EMIT combinationChanged(name);
}

std::optional<QString> GlobalShortcuts::printableText(const QString &name) const
{
    const auto recorded = combination(name);
    if (!recorded)
        return std::nullopt;
    return recorded->printableText();
}

bool GlobalShortcuts::invokeKeyDown(const QString &name)
{
    const auto it = m_names.constFind(name);
    if (it == m_names.cend() || !it->enabled || !it->keyDown)
        return false;
    const auto handler = it->keyDown;
    handler();
    return true;
}

void GlobalShortcuts::ungrab(Entry &entry)
{
    entry.down = false;
    if (!entry.grab)
        return;
    const auto [keycode, modifiers] = *entry.grab;
    entry.grab.reset();
    X11Input *x11 = X11Input::shared();
    if (!x11)
        return;
    for (const quint16 extra : {quint16(0), maskLock, maskNumLock, quint16(maskLock | maskNumLock)})
        xcb_ungrab_key(x11->connection(), xcb_keycode_t(keycode), x11->root(),
                       quint16(modifiers | extra));
    x11->flush();
}

void GlobalShortcuts::regrab(const QString &name)
{
    Entry &entry = m_names[name];
    ungrab(entry);
    const auto wanted = combination(name);
    X11Input *x11 = X11Input::shared();
    if (!entry.enabled || !wanted || !x11) {
        setProblem(name, entry, GrabProblem::none);
        return;
    }
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(x11->symbols(), keysymOf(wanted->key));
    const xcb_keycode_t keycode = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    if (keycode == XCB_NO_SYMBOL) {
        const QString reason = QStringLiteral("no key for ") + wanted->printableText();
        qCWarning(lcGlobalShortcuts).noquote() << LogLine(u"hotkeys"_qs, u"grab failed"_qs)
                                                          .kv(u"name", name)
                                                          .kv(u"reason", reason);
        setProblem(name, entry, GrabProblem::noKey);
        Q_EMIT grabFailed(name, reason);
        return;
    }
    const quint16 modifiers = x11Modifiers(wanted->modifiers);
    bool refused = false;
    for (const quint16 extra :
         {quint16(0), maskLock, maskNumLock, quint16(maskLock | maskNumLock)}) {
        const xcb_void_cookie_t cookie =
                xcb_grab_key_checked(x11->connection(), 1, x11->root(), quint16(modifiers | extra),
                                     keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(x11->connection(), cookie)) {
            refused = refused || error->error_code == XCB_ACCESS;
            std::free(error);
        }
    }
    entry.grab = std::make_pair(quint32(keycode), modifiers);
    if (refused) {
        // Another client holds the combination: ours never fires.
        ungrab(entry);
        const QString reason = QStringLiteral("held by another client (BadAccess)");
        qCWarning(lcGlobalShortcuts).noquote() << LogLine(u"hotkeys"_qs, u"grab refused"_qs)
                                                          .kv(u"name", name)
                                                          .kv(u"shortcut", wanted->printableText());
        setProblem(name, entry, GrabProblem::heldElsewhere);
        Q_EMIT grabFailed(name, reason);
        return;
    }
    setProblem(name, entry, GrabProblem::none);
}

void GlobalShortcuts::onX11Event(const void *raw)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(raw);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    const quint16 state = key->state & maskKnown;
    // Handlers may change the registry: collect first, then call.
    std::vector<std::function<void()>> calls;
    for (auto it = m_names.begin(); it != m_names.end(); ++it) {
        Entry &entry = *it;
        if (!entry.grab || entry.grab->first != key->detail)
            continue;
        if (type == XCB_KEY_PRESS) {
            if (state != entry.grab->second || entry.down)
                continue; // another combination of the key, or a repeat
            entry.down = true;
            if (entry.keyDown)
                calls.push_back(entry.keyDown);
        } else if (entry.down) {
            entry.down = false;
            if (entry.keyUp)
                calls.push_back(entry.keyUp);
        }
    }
    for (const auto &call : calls)
        call();
}

} // namespace vantor::platform
