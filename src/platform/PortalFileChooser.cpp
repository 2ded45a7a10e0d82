/*
 * Asks the desktop portal over D-Bus for files or a folder and turns its answer into a FileChoice,
 * in coroutines that leave the event loop running. choose() probes the portal's version,
 * subscribes to the Response signal at a path worked out beforehand, sends OpenFile, and then
 * waits for the signal. A PortalResponse holds that signal's values until choose() reads them. The
 * chooser may be destroyed during a wait, so choose() checks for that before it uses the bus
 * again.
 */
#include "platform/PortalFileChooser.h"

#include "platform/Log.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QTimer>

#include <memory>

VANTOR_DEFINE_LOG(lcFileChooser, "file-chooser")

namespace vantor::platform {

LogLine fileChooserLogLine(const QString &message)
{
    return LogLine(QStringLiteral("file-chooser"), message);
}

// Writes the D-Bus structure (us). The order of the fields is the wire format, so the reading
// operator below must take them in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule)
{
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

void registerPortalFilterTypes()
{
    // The static's initializer runs once, even with several threads, so later calls cost only a
    // check.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Waits for a pending call to finish, without blocking the event loop.
QCoro::Task<QDBusMessage> finished(QDBusPendingCall call)
{
    // The coroutine owns the watcher, which therefore outlives the wait. A call that has already
    // finished is not waited for.
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(call);
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

// The "uris" of a portal answer: a list of strings, however QtDBus hands it.
QList<QUrl> urisOf(const QVariantMap &results)
{
    QStringList uris;
    const QVariant value = results.value(QStringLiteral("uris"));
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> uris;
    else
        uris = value.toStringList();
    QList<QUrl> urls;
    for (const QString &uri : std::as_const(uris)) {
        const QUrl url(uri);
        // Only local files: the composer and the working folder take paths.
        if (url.isValid() && url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

} // namespace

// The portal's answer to one request, from its Request object's Response
// signal.
class PortalResponse : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // choose() tests this before it waits: a signal that came in during the OpenFile call has
    // already emitted done(), and waiting for it then would never end.
    bool answered = false;
    // Starts as a code that choose() treats as a request ended by the portal, neither a choice nor
    // a cancellation.
    uint response = 2;
    QVariantMap results;

public Q_SLOTS:
    void onResponse(uint code, const QVariantMap &values)
    {
        // The first answer wins. The values are stored before done() is emitted, because the
        // waiting coroutine may resume inside the emit and read them at once.
        if (answered)
            return;
        answered = true;
        response = code;
        results = values;
        Q_EMIT done();
    }

Q_SIGNALS:
    void done();
};

PortalFileChooser::PortalFileChooser(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

PortalFileChooser &PortalFileChooser::shared()
{
    // Never deleted, so no destructor runs for it while the program exits.
    static PortalFileChooser *chooser = new PortalFileChooser(QDBusConnection::sessionBus());
    return *chooser;
}

bool PortalFileChooser::isEnabled()
{
    // Any other value, or none, leaves the portal in use.
    return qEnvironmentVariable("VANTOR_FILE_CHOOSER") != u"builtin";
}

QString PortalFileChooser::x11WindowName(quintptr windowId)
{
    // Lower-case hexadecimal without padding: 27262983 gives "x11:1a00007". Window 0 gives an
    // empty string, which stands for no parent.
    return windowId ? QStringLiteral("x11:%1").arg(quint64(windowId), 0, 16) : QString();
}

QString PortalFileChooser::requestPath(const QString &uniqueName, const QString &token)
{
    // ":1.42" with token "vantor3" ends in "request/1_42/vantor3": the colon goes and the dots
    // become underscores, since an object path allows neither.
    QString sender = uniqueName;
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QCoro::Task<uint> PortalFileChooser::version()
{
    if (!m_bus.isConnected())
        co_return 0u;
    QDBusMessage get = QDBusMessage::createMethodCall(
            QString::fromLatin1(service), QString::fromLatin1(path),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(interface) << QStringLiteral("version");
    // No member is used after this wait, so the chooser may be destroyed meanwhile. An error, a
    // timeout and an empty reply all become 0.
    const QDBusMessage reply = co_await finished(m_bus.asyncCall(get, probeTimeoutMs));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return 0u;
    // Get returns its value wrapped in a variant, hence the extra unwrapping.
    co_return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

// Takes the request by value because the coroutine reads it after suspending, when a caller's
// temporary would be gone.
QCoro::Task<FileChoice> PortalFileChooser::choose(FileChooserRequest request)
{
    // Starts as unavailable, so each early return below tells the caller to show its own dialog.
    FileChoice choice;
    // Becomes null when the chooser is destroyed. It must be tested after each wait, before m_bus
    // is used again.
    QPointer<PortalFileChooser> self(this);
    const uint portalVersion = co_await version();
    if (!self)
        co_return choice;
    if (portalVersion == 0) {
        choice.reason = QStringLiteral("no desktop portal with a file chooser");
        co_return choice;
    }
    // Choosing folders came with version 3 of the interface.
    if (request.folder && portalVersion < 3) {
        choice.reason = QStringLiteral("the portal cannot choose folders");
        co_return choice;
    }

    // The counter gives each request of this chooser its own path, so two open dialogs do not
    // receive each other's answers.
    const QString token = QStringLiteral("vantor%1").arg(++m_lastToken);
    // Listened to before the call, so that no answer can come first; moved
    // to the path the portal returns when it differs (older portals).
    auto response = std::make_unique<PortalResponse>();
    QString listening = requestPath(m_bus.baseService(), token);
    // The slot is looked up by its text, so a change to onResponse() or its parameters must be
    // repeated here and in both disconnect calls.
    auto listen = [&](const QString &requestObject) {
        return m_bus.connect(QString::fromLatin1(service), requestObject,
                             QStringLiteral("org.freedesktop.portal.Request"),
                             QStringLiteral("Response"), response.get(),
                             SLOT(onResponse(uint, QVariantMap)));
    };
    listen(listening);

    // handle_token must be the token that requestPath() was given, or the portal answers on a path
    // other than the one listened to.
    QVariantMap options {
            {QStringLiteral("handle_token"), token},
            {QStringLiteral("modal"), true},
            {QStringLiteral("multiple"), request.multiple},
    };
    if (request.folder)
        options.insert(QStringLiteral("directory"), true);
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (!request.mimeTypes.isEmpty()) {
        registerPortalFilterTypes();
        PortalFilter filter {request.filterName, {}};
        for (const QString &type : std::as_const(request.mimeTypes))
            filter.rules.append({1, type});
        options.insert(QStringLiteral("filters"),
                       QVariant::fromValue(QList<PortalFilter> {filter}));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    }

    QDBusMessage open = QDBusMessage::createMethodCall(
            QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
            QStringLiteral("OpenFile"));
    open << request.parentWindow << request.title << options;
    // This reply only names the request object, so the timeout does not limit how long the person
    // may take to choose.
    const QDBusMessage reply = co_await finished(m_bus.asyncCall(open, callTimeoutMs));
    if (!self)
        co_return choice;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        choice.reason = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        qCInfo(lcFileChooser).noquote()
                << fileChooserLogLine(QStringLiteral("portal refused")).kv(u"error", choice.reason);
        co_return choice;
    }
    const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != listening) {
        m_bus.disconnect(QString::fromLatin1(service), listening,
                         QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), response.get(),
                         SLOT(onResponse(uint, QVariantMap)));
        // Kept up to date because the final disconnect must name the path that is really in use.
        listening = handle;
        listen(listening);
    }

    // The person takes as long as they take.
    if (!response->answered)
        co_await qCoro(response.get(), &PortalResponse::done);
    if (!self)
        co_return choice;
    m_bus.disconnect(QString::fromLatin1(service), listening,
                     QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                     response.get(), SLOT(onResponse(uint, QVariantMap)));
    switch (response->response) {
    case 0:
        choice.urls = urisOf(response->results);
        // Success without a usable local file, say only an sftp address, counts as cancelled: the
        // person did see a dialog, so the caller should not open a second one.
        choice.outcome = choice.urls.isEmpty() ? FileChoice::Outcome::cancelled
                                               : FileChoice::Outcome::chosen;
        break;
    case 1:
        choice.outcome = FileChoice::Outcome::cancelled;
        break;
    default:
        // The portal could not show its chooser (no back end for it).
        choice.reason = QStringLiteral("the portal ended the request");
        break;
    }
    co_return choice;
}

} // namespace vantor::platform

#include "PortalFileChooser.moc"
