#pragma once

// The web engine, opened when a web view is about to be needed rather than
// linked into the program (webengine/WebEngineModule.h says why). Web views
// are made only once it is loaded; the QML items that hold them wait for
// `loaded`. The C++ that serves a view's schemes or gives it scripts goes
// through here. GUI thread only, except where said.

#include "platform/webengine/WebEngineModule.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vantor::platform {

// One request of a page for an address of one of the application's schemes.
// Usable while the engine's job lives; every call does nothing after.
class WebSchemeJob
{
public:
    WebSchemeJob() = default;

    // The engine's object for the request: it goes when the request ends.
    QObject *object() const { return m_job; }
    QUrl url() const;
    QByteArray method() const;
    // The engine reads `device` and deletes it with the job.
    void reply(const QByteArray &mimeType, QIODevice *device) const;
    void fail(web::RequestError error) const;

private:
    friend class WebEngine;
    WebSchemeJob(QObject *job, const web::ModuleTable *table)
        : m_job(job)
        , m_table(table)
    {
    }

    QPointer<QObject> m_job;
    const web::ModuleTable *m_table = nullptr;
};

class WebEngine : public QObject
{
    Q_OBJECT

public:
    static WebEngine &shared();
    ~WebEngine() override;

    // A scheme the application serves (web::SchemeFlag values in `flags`).
    // The engine learns them as it is loaded: add them before that.
    static void addScheme(const QByteArray &name, int flags);

    bool isLoaded() const { return m_table != nullptr; }
    // Why it could not be loaded; empty while it loads or once it has.
    QString error() const { return m_error; }

    // Loads it now; true once it is loaded. A load begun in the background
    // is waited for.
    bool load();
    // Begins the load on a thread of its own: `loaded` comes on the GUI
    // thread. Does nothing once loaded or while a load runs.
    void loadInBackground();

    // With the engine loaded; before that, each does nothing and answers
    // false, null or nothing.
    //
    // A handler to install in a profile, handing each request to `started`;
    // it goes with `parent`.
    QObject *makeSchemeHandler(std::function<void(const WebSchemeJob &)> started, QObject *parent);
    QObject *schemeHandler(QObject *profile, const QByteArray &scheme) const;
    // Puts `handler` in place of whatever the profile had for the scheme.
    bool installSchemeHandler(QObject *profile, const QByteArray &scheme, QObject *handler);
    void removeSchemeHandler(QObject *profile, QObject *handler);
    QStringList userScriptSources(QObject *scripts, const QString &name) const;
    // Replaces a view's scripts of that name with one that runs before any
    // of the page's own, in the main world and the main frame only.
    bool replaceDocumentStartScript(QObject *scripts, const QString &name, const QString &source);

Q_SIGNALS:
    void loaded();
    // The module could not be opened (error() says why); no later load is
    // tried, so the views that need it show what they can without it.
    void failed();

private:
    WebEngine();
    // On the GUI thread, once the module is open (or failed to open).
    void finish();

    struct Opening;
    std::unique_ptr<Opening> m_opening;
    const web::ModuleTable *m_table = nullptr;
    QString m_error;
};

} // namespace vantor::platform
