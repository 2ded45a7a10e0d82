/*
 * Decides what the sign-in screens say about a form error and whether Caps Lock is on. The free
 * functions hold no state: one tests an address, three turn an error code and the engine's message
 * into a line of text, and one picks out the codes that belong at a field. The monitor takes its
 * reader at construction, and start() and stop() put it on and off the application as an event
 * filter. Indicator readings and key events both end in setOn(), which signals only real changes.
 */
#include "app/signin/SignInControls.h"

#include "platform/KeyboardIndicators.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

namespace vantor::app {

namespace {

// Hands out a reference so that setDefaultReader() can replace the value the constructor copies.
// The static is built on first use, so it exists however early a caller comes.
CapsLockMonitor::Reader &defaultReader()
{
    static CapsLockMonitor::Reader reader;
    return reader;
}

// The X11 Lock modifier in a key event's native modifiers (its state field).
constexpr quint32 kX11LockMask = 1u << 1;

} // namespace

bool isValidEmail(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QStringList pieces = trimmed.split(u'@');
    if (pieces.size() != 2 || pieces.at(0).isEmpty())
        return false;
    const QString &domain = pieces.at(1);
    return domain.contains(u'.') && !domain.startsWith(u'.') && !domain.endsWith(u'.');
}

QString signInErrorText(const QString &code, const QString &message)
{
    if (code == u"rate_limited")
        return qtTrId("Auth.Error.RateLimit");
    if (code == u"network")
        return qtTrId("Auth.Error.Network");
    if (code == u"server_error")
        return qtTrId("Auth.Error.Server");
    if (code == u"keychain_write_failed" || code == u"keychain_read_failed"
        || code == u"api_key_bootstrap_failed")
        return qtTrId("Auth.Error.KeychainOrBootstrap");
    return message.isEmpty() ? qtTrId("Auth.Error.Generic") : message;
}

// "server_error" has no branch here, so it shows the message, unlike on the other two screens.
QString forgotPasswordErrorText(const QString &code, const QString &message)
{
    if (code == u"rate_limited")
        return qtTrId("Auth.Error.RateLimit");
    if (code == u"network")
        return qtTrId("Auth.Error.Network");
    return message.isEmpty() ? qtTrId("Auth.Error.Generic") : message;
}

QString signUpErrorText(const QString &code, const QString &message)
{
    if (code == u"rate_limited")
        return qtTrId("Auth.Error.RateLimit");
    if (code == u"network")
        return qtTrId("Auth.Error.Network");
    if (code == u"email_disabled" || code == u"server_error")
        return qtTrId("Auth.Error.Server");
    return message.isEmpty() ? qtTrId("Auth.Error.Generic") : message;
}

// signUpErrorText() does not filter these codes and would return the message for "weak_password",
// so a caller has to ask here first.
bool isSignUpFieldError(const QString &code)
{
    return code == u"invalid_email" || code == u"invalid_username" || code == u"email_taken"
            || code == u"already_registered" || code == u"weak_password";
}

CapsLockMonitor::CapsLockMonitor(QObject *parent)
    : QObject(parent)
    , m_reader(defaultReader())
{
    // readNow() calls the reader without a test, and calling an empty std::function throws, so a
    // null default is replaced here.
    if (!m_reader)
        m_reader = [] { return platform::capsLockIndicator(); };
}

CapsLockMonitor::~CapsLockMonitor()
{
    // The application must not keep a filter that is being destroyed.
    stop();
}

void CapsLockMonitor::setDefaultReader(Reader reader)
{
    defaultReader() = std::move(reader);
}

void CapsLockMonitor::setOn(bool on)
{
    if (m_isOn == on)
        return;
    m_isOn = on;
    Q_EMIT isOnChanged();
}

void CapsLockMonitor::readNow()
{
    // Unreadable: no warning rather than a stale one.
    setOn(m_reader().value_or(false));
}

void CapsLockMonitor::start()
{
    // Comes before the test below, so a repeated start() refreshes the state without installing a
    // second filter.
    readNow();
    if (m_following || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_following = true;
    Q_EMIT followingChanged();
}

void CapsLockMonitor::stop()
{
    if (!m_following)
        return;
    // The application object may be gone before the monitor; the flag is cleared either way.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_following = false;
    Q_EMIT followingChanged();
}

bool CapsLockMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // For other keys, native modifiers 0x12 masked with 2 give 2, so the lock is on; 0x10 gives 0,
    // so it is off. Events with scan code 0 change nothing.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // One event reaches the filter once per receiver it passes; the
        // reading is the same each time.
        if (key->key() == Qt::Key_CapsLock) {
            // An X11 key event carries the modifiers from just before it, so the Caps Lock key's
            // own event would give the old state.
            readNow();
        } else if (key->nativeScanCode() != 0) {
            // A key from the window system: its modifiers carry the lock.
            setOn((key->nativeModifiers() & kX11LockMask) != 0);
        }
    }
    // The base returns false, which lets the event go on to its receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::app
