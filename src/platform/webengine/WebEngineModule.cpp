/*
 * Does the web engine work behind a table of plain functions, so that callers hold only QObject
 * pointers and Qt value types. Each function that is handed an object casts it to the engine's
 * type first and falls back to an empty value, null, false or no action when it is something else.
 * A scheme is registered, a handler made and installed on a profile, and the handler's callback
 * then answers each request job through jobReply or jobFail. Nothing here keeps state between
 * calls.
 */
#include "platform/webengine/WebEngineModule.h"

#include <QIODevice>
#include <QQuickWebEngineProfile>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

using namespace vantor::platform::web;

// The application's values are the engine's.
static_assert(int(RequestError::requestFailed) == QWebEngineUrlRequestJob::RequestFailed);
// jobFail casts these numbers straight to the engine's enum, so a value that moved has to stop the
// build.
static_assert(int(RequestError::urlNotFound) == QWebEngineUrlRequestJob::UrlNotFound);
static_assert(int(RequestError::requestDenied) == QWebEngineUrlRequestJob::RequestDenied);
static_assert(int(NavigationType::linkClicked)
              == QWebEngineNavigationRequest::LinkClickedNavigation);
static_assert(int(NavigationType::formSubmitted)
              == QWebEngineNavigationRequest::FormSubmittedNavigation);
static_assert(int(NavigationType::redirect) == QWebEngineNavigationRequest::RedirectNavigation);
static_assert(int(LoadStatus::started) == QWebEngineLoadingInfo::LoadStartedStatus);
static_assert(int(LoadStatus::stopped) == QWebEngineLoadingInfo::LoadStoppedStatus);
static_assert(int(LoadStatus::succeeded) == QWebEngineLoadingInfo::LoadSucceededStatus);
static_assert(int(LoadStatus::failed) == QWebEngineLoadingInfo::LoadFailedStatus);
// registerScheme hands its flags over as a raw int, so the bits themselves must agree.
static_assert(int(secureScheme) == int(QWebEngineUrlScheme::SecureScheme));
static_assert(int(corsEnabled) == int(QWebEngineUrlScheme::CorsEnabled));

// Turns the engine's virtual call into a std::function call, so users need not derive from an
// engine class.
class ForwardingHandler final : public QWebEngineUrlSchemeHandler
{
public:
    ForwardingHandler(std::function<void(QObject *)> started, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent)
        , m_started(std::move(started))
    {
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // Calling an empty std::function would throw into the engine, hence the test.
        if (m_started)
            m_started(job);
    }

private:
    std::function<void(QObject *)> m_started;
};

void registerScheme(const QByteArray &name, int flags)
{
    QWebEngineUrlScheme scheme(name);
    // Host syntax means a host without port or user name. Syntax and flags must both be set before
    // registerScheme below, which takes the scheme as it then stands.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // The flags arrive combined: secureScheme | corsEnabled is 0x1 | 0x80 = 0x81.
    scheme.setFlags(QWebEngineUrlScheme::Flags::fromInt(flags));
    QWebEngineUrlScheme::registerScheme(scheme);
}

// `parent` owns the handler; with a null parent the caller has to delete it.
QObject *makeSchemeHandler(std::function<void(QObject *)> started, QObject *parent)
{
    return new ForwardingHandler(std::move(started), parent);
}

// Null for a null pointer as well as for another type, but a job already deleted is not noticed:
// callers must not keep one past its life.
QWebEngineUrlRequestJob *asJob(QObject *job)
{
    return qobject_cast<QWebEngineUrlRequestJob *>(job);
}

QUrl jobUrl(QObject *job)
{
    auto *request = asJob(job);
    return request ? request->requestUrl() : QUrl();
}

QByteArray jobMethod(QObject *job)
{
    auto *request = asJob(job);
    return request ? request->requestMethod() : QByteArray();
}

// If `job` is no request object, `device` is left untouched and remains the caller's.
void jobReply(QObject *job, const QByteArray &mimeType, QIODevice *device)
{
    if (auto *request = asJob(job))
        request->reply(mimeType, device);
}

void jobFail(QObject *job, RequestError error)
{
    if (auto *request = asJob(job))
        request->fail(QWebEngineUrlRequestJob::Error(error));
}

QWebEngineUrlSchemeHandler *asHandler(QObject *handler)
{
    return qobject_cast<QWebEngineUrlSchemeHandler *>(handler);
}

// Runs `use` on the profile as the type it is: QML's WebEngineProfile or a
// QWebEngineProfile, whose scheme-handler calls are alike; `otherwise` for
// anything else.
template<typename Use, typename Result>
Result withProfile(QObject *profile, Use use, Result otherwise)
{
    // `use` is compiled for both pointer types, so it must be a generic lambda whose result
    // converts to Result in either case.
    if (auto *quick = qobject_cast<QQuickWebEngineProfile *>(profile))
        return use(quick);
    if (auto *core = qobject_cast<QWebEngineProfile *>(profile))
        return use(core);
    return otherwise;
}

QObject *schemeHandler(QObject *profile, const QByteArray &scheme)
{
    return withProfile(
            profile,
            [&scheme](auto *typed) -> QObject * {
                // The engine returns a const pointer, while the table deals in plain QObject
                // pointers. Null means the scheme has no handler.
                return const_cast<QWebEngineUrlSchemeHandler *>(typed->urlSchemeHandler(scheme));
            },
            static_cast<QObject *>(nullptr));
}

// True also when the handler was already in place; false when `handler` or `profile` is of another
// type.
bool installSchemeHandler(QObject *profile, const QByteArray &scheme, QObject *handler)
{
    QWebEngineUrlSchemeHandler *engineHandler = asHandler(handler);
    if (!engineHandler)
        return false;
    return withProfile(
            profile,
            [&scheme, engineHandler](auto *typed) {
                // Repeating an install changes nothing. Otherwise the old handler goes first,
                // because the engine refuses a second one for the same scheme.
                if (typed->urlSchemeHandler(scheme) != engineHandler) {
                    typed->removeUrlScheme(scheme);
                    typed->installUrlSchemeHandler(scheme, engineHandler);
                }
                return true;
            },
            false);
}

// Takes the handler off all schemes it serves on this profile, without deleting it.
void removeSchemeHandler(QObject *profile, QObject *handler)
{
    QWebEngineUrlSchemeHandler *engineHandler = asHandler(handler);
    if (!engineHandler)
        return;
    withProfile(
            profile,
            [engineHandler](auto *typed) {
                typed->removeUrlSchemeHandler(engineHandler);
                // Only gives withProfile a result type; the value is dropped.
                return true;
            },
            false);
}

// The QML collection's scripts by name, through its invokable methods.
QList<QWebEngineScript> scriptsNamed(QObject *scripts, const QString &name)
{
    // Stays empty when there is no collection or the call by name cannot be made.
    QList<QWebEngineScript> found;
    if (scripts)
        QMetaObject::invokeMethod(scripts, "find", Q_RETURN_ARG(QList<QWebEngineScript>, found),
                                  Q_ARG(QString, name));
    return found;
}

QStringList userScriptSources(QObject *scripts, const QString &name)
{
    QStringList sources;
    for (const QWebEngineScript &script : scriptsNamed(scripts, name))
        sources.append(script.sourceCode());
    return sources;
}

bool replaceDocumentStartScript(QObject *scripts, const QString &name, const QString &source)
{
    if (!scripts)
        return false;
    // scriptsNamed returns a list of its own, so removing from the collection does not disturb the
    // loop.
    for (const QWebEngineScript &old : scriptsNamed(scripts, name)) {
        bool removed = false;
        QMetaObject::invokeMethod(scripts, "remove", Q_RETURN_ARG(bool, removed),
                                  Q_ARG(QWebEngineScript, old));
    }
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // Reports whether the insert could be called, not whether the script has run: it takes effect
    // with documents created from then on.
    return QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script));
}

// Filled by position, so the order must follow ModuleTable's fields. No two fields share a
// signature, so swapped entries do not compile, but one left off the end would be a null pointer.
const ModuleTable table {
        registerScheme,
        makeSchemeHandler,
        jobUrl,
        jobMethod,
        jobReply,
        jobFail,
        schemeHandler,
        installSchemeHandler,
        removeSchemeHandler,
        userScriptSources,
        replaceDocumentStartScript,
};

} // namespace

// C linkage keeps the name unmangled for the lookup by vantorWebEngineTableName, and default
// visibility keeps it exported. The table is static: callers must not free it or use it after the
// module is unloaded.
extern "C" __attribute__((visibility("default"))) const ModuleTable *vantorWebEngineTable()
{
    return &table;
}
