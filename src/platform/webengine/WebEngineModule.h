#pragma once

// What the application asks of the web engine from C++, in a module of its
// own (WebEngineModule.cpp) that platform/WebEngine.cpp opens once a web view
// is about to be needed: the web engine's libraries are the largest the
// application uses, and linked into the program they would be loaded and
// relocated before main on every start. Everything else of the web views
// goes through their QML items' properties and invokable methods.
//
// The module and the program are built together, with one compiler and one
// Qt: the table passes Qt and standard library types as they are.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QIODevice;
class QObject;

namespace vantor::platform::web {

// The web engine's own values (the module checks each against its header).

// Why a request of one of the application's schemes was not answered.
enum class RequestError {
    noError = 0,
    urlNotFound,
    urlInvalid,
    requestAborted,
    requestDenied,
    requestFailed,
};

// What started a navigation.
enum class NavigationType {
    linkClicked = 0,
    typed,
    formSubmitted,
    backForward,
    reload,
    other,
    redirect,
};

// A page load's state, as a view's loadingChanged reports it.
enum class LoadStatus {
    started = 0,
    stopped,
    succeeded,
    failed,
};

// How the engine treats one of the application's schemes.
enum SchemeFlag : int {
    secureScheme = 0x1,
    corsEnabled = 0x80,
};

// The module's functions. `profile` is a view's profile (QML's
// WebEngineProfile or a QWebEngineProfile), `scripts` a view's userScripts
// collection, `job` the engine's request object handed to a handler.
struct ModuleTable
{
    // Before any web view exists; the scheme's addresses have a host.
    void (*registerScheme)(const QByteArray &name, int flags);
    // A handler for the engine that hands each request it gets to `started`.
    QObject *(*makeSchemeHandler)(std::function<void(QObject *job)> started, QObject *parent);
    QUrl (*jobUrl)(QObject *job);
    QByteArray (*jobMethod)(QObject *job);
    // The engine reads `device` and deletes it with the job.
    void (*jobReply)(QObject *job, const QByteArray &mimeType, QIODevice *device);
    void (*jobFail)(QObject *job, RequestError error);
    QObject *(*schemeHandler)(QObject *profile, const QByteArray &scheme);
    // Replaces whatever handler the profile had for the scheme.
    bool (*installSchemeHandler)(QObject *profile, const QByteArray &scheme, QObject *handler);
    void (*removeSchemeHandler)(QObject *profile, QObject *handler);
    // The sources of the collection's scripts named `name`.
    QStringList (*userScriptSources)(QObject *scripts, const QString &name);
    // Puts a script in place of those named `name`: it runs before any of the
    // page's own, in the main world and the main frame only.
    bool (*replaceDocumentStartScript)(QObject *scripts, const QString &name,
                                       const QString &source);
};

} // namespace vantor::platform::web

extern "C" {
using VantorWebEngineTable = const vantor::platform::web::ModuleTable *(*)();
}

// The module's one entry point, by name.
inline constexpr char vantorWebEngineTableName[] = "vantorWebEngineTable";
