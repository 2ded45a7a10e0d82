#include "platform/KeyMonitor.h"

#include "platform/WindowObject.h"
#include "platform/X11Input.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace vantor::platform {

namespace {

constexpr std::uint32_t keysymAltL = 0xffe9;
constexpr std::uint32_t keysymAltR = 0xffea;
constexpr std::uint32_t keysymLevel3Shift = 0xfe03;
constexpr std::uint32_t keysymEscape = 0xff1b;

// Keys seen by the application filter: one code space with the keysyms'.
constexpr std::uint32_t filterCodeBase = 0x80000000u;

} // namespace

KeyMonitor::KeyMonitor(QObject *parent)
    : QObject(parent)
{
}

KeyMonitor::~KeyMonitor()
{
    stop();
}

KeyEvent::Key KeyMonitor::keyOf(std::uint32_t keysym)
{
    switch (keysym) {
    case keysymAltL:
        return KeyEvent::Key::leftAlt;
    case keysymAltR:
    case keysymLevel3Shift:
        return KeyEvent::Key::rightAlt;
    case keysymEscape:
        return KeyEvent::Key::escape;
    default:
        return KeyEvent::Key::other;
    }
}

bool KeyMonitor::start()
{
    if (m_source != Source::none)
        return true;
    m_down.clear();
    X11Input *x11 = X11Input::shared();
    if (x11 && x11->xinputOpcode()) {
        struct
        {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
        xcb_input_xi_select_events(x11->connection(), x11->root(), 1, &mask.head);
        x11->flush();
        const std::uint8_t opcode = x11->xinputOpcode();
        m_listener = x11->addListener([this, x11, opcode](const xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                return;
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            if (generic->extension != opcode)
                return;
            if (generic->event_type != XCB_INPUT_RAW_KEY_PRESS
                && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE)
                return;
            const auto *raw = reinterpret_cast<const xcb_input_raw_key_press_event_t *>(event);
            deliver(raw->detail, x11->keysymOf(raw->detail),
                    generic->event_type == XCB_INPUT_RAW_KEY_PRESS);
        });
        m_source = Source::x11Raw;
        return true;
    }
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::instance()->installEventFilter(this);
    m_source = Source::applicationFilter;
    return true;
}

void KeyMonitor::stop()
{
    if (m_source == Source::x11Raw) {
        // The selection stays on the shared connection; only this
        // monitor's listener goes.
        if (X11Input *x11 = X11Input::shared())
            x11->removeListener(m_listener);
        m_listener = 0;
    } else if (m_source == Source::applicationFilter && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_source = Source::none;
    m_down.clear();
}

bool KeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Each key event travels through several objects (window, item);
        // the window's copy stands for all.
        if (platform::isApplicationWindow(watched)) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            // Auto-repeat comes as release-press pairs: the key stays down.
            if (key->isAutoRepeat() && event->type() == QEvent::KeyRelease)
                return QObject::eventFilter(watched, event);
            std::uint32_t keysym = key->nativeVirtualKey();
            if (!keysym) {
                if (key->key() == Qt::Key_Escape)
                    keysym = keysymEscape;
                else if (key->key() == Qt::Key_Alt)
                    keysym = keysymAltL;
                else if (key->key() == Qt::Key_AltGr)
                    keysym = keysymLevel3Shift;
            }
            deliver(filterCodeBase | keysym, keysym, event->type() == QEvent::KeyPress);
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyMonitor::deliver(std::uint32_t code, std::uint32_t keysym, bool pressed)
{
    KeyEvent event;
    event.key = keyOf(keysym);
    event.pressed = pressed;
    event.keysym = keysym;
    if (pressed)
        event.repeat = !m_down.insert(code).second;
    else if (!m_down.erase(code))
        return; // a release of a key pressed before the monitor started
    Q_EMIT keyEvent(event);
}

bool isAccessibilityTrusted()
{
    return X11Input::shared() != nullptr;
}

} // namespace vantor::platform
