/*
 * Opens the web engine's module at run time and passes calls on to it through its ModuleTable. An
 * Opening does the slow part, either inside load() or on the thread begun by loadInBackground();
 * both ways end in finish(), which joins the thread, registers the schemes gathered by addScheme()
 * and then sets m_table. That pointer is the loaded state: the forwarding methods test it and
 * answer false, null or nothing without it. A failure is kept in m_error and rules out later
 * attempts.
 */
#include "platform/WebEngine.h"

#include "platform/Log.h"
#include "platform/OnDemandLibrary.h"

#include <QAccessible>

#include <thread>

namespace vantor::platform {

namespace {

VANTOR_DEFINE_LOG(webEngineLog, "webengine")

struct Scheme
{
    QByteArray name;
    int flags = 0;
};

// A function-local static exists from its first use, so a scheme can be added even while other
// files' globals are being initialised. There is no lock: additions and the walk in finish()
// belong on one thread.
QList<Scheme> &schemes()
{
    static QList<Scheme> list;
    return list;
}

// The engine builds its pages' accessibility trees, which a screen reader
// reads, only when told so at its start; with assistive technology active
// then, it is told. Without one the pages cost nothing more.
void letAssistiveTechnologyReadPages()
{
    static constexpr char variable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    static constexpr QByteArrayView flag = "--force-renderer-accessibility";
    if (!QAccessible::isActive())
        return;
    const QByteArray flags = qgetenv(variable);
    // Compared as whole words after runs of blanks are collapsed, so a flag that is already there
    // is not added twice.
    if (flags.simplified().split(' ').contains(flag))
        return;
    // What the user set is kept: "--foo " becomes "--foo --force-renderer-accessibility".
    qputenv(variable, flags.trimmed().isEmpty() ? flag.toByteArray()
                                                : flags.trimmed() + ' ' + flag.toByteArray());
}

} // namespace

// The module's opening, on a thread or on the GUI thread; what it found is
// read on the GUI thread once the opening is joined.
struct WebEngine::Opening
{
    std::thread thread;
    // Set as the Opening is constructed, before its thread starts, so run() only reads it.
    const QByteArray file = ownModuleFile(QStringLiteral(VANTOR_WEB_ENGINE_FILE));
    // Stays null on every path of run() that fails; finish() takes null as failure even when
    // `error` is empty.
    const web::ModuleTable *table = nullptr;
    QString error;
    // Set by finish(), not by run(): it means the result was taken over, not that the thread has
    // ended.
    bool done = false;

    void run()
    {
        void *handle = openLibraryForGood(file.constData(), error);
        if (!handle)
            return;
        VantorWebEngineTable entry = nullptr;
        SymbolFinder find(handle, file.constData(), error);
        find(vantorWebEngineTableName, entry);
        if (find.complete() && entry)
            table = entry();
    }

    void join()
    {
        // Not joinable when load() ran the opening itself, or after an earlier join, so calling
        // this again does nothing.
        if (thread.joinable())
            thread.join();
    }
};

QUrl WebSchemeJob::url() const
{
    // m_job is a QPointer and turns null when the engine deletes the request, so a job kept too
    // long gives an empty answer.
    return m_job && m_table ? m_table->jobUrl(m_job) : QUrl();
}

QByteArray WebSchemeJob::method() const
{
    return m_job && m_table ? m_table->jobMethod(m_job) : QByteArray();
}

void WebSchemeJob::reply(const QByteArray &mimeType, QIODevice *device) const
{
    if (m_job && m_table)
        m_table->jobReply(m_job, mimeType, device);
}

void WebSchemeJob::fail(web::RequestError error) const
{
    if (m_job && m_table)
        m_table->jobFail(m_job, error);
}

WebEngine &WebEngine::shared()
{
    static WebEngine engine;
    return engine;
}

WebEngine::WebEngine() = default;

WebEngine::~WebEngine()
{
    // The thread uses this object and the Opening, and destroying a std::thread that is still
    // joinable ends the program.
    if (m_opening)
        m_opening->join();
}

void WebEngine::addScheme(const QByteArray &name, int flags)
{
    if (shared().isLoaded()) {
        qCWarning(webEngineLog).noquote() << LogLine(u"webengine"_qs, u"scheme added too late"_qs)
                                                     .kv(u"scheme", QString::fromLatin1(name))
                                                     .text();
        return;
    }
    schemes().append({name, flags});
}

bool WebEngine::load()
{
    if (isLoaded())
        return true;
    if (!m_error.isEmpty())
        return false;
    if (!m_opening) {
        letAssistiveTechnologyReadPages();
        m_opening = std::make_unique<Opening>();
        m_opening->run();
    }
    // With a background load under way this blocks until its thread ends. The finish() that thread
    // queued arrives later and returns at `done`.
    finish();
    return isLoaded();
}

void WebEngine::loadInBackground()
{
    if (isLoaded() || m_opening || !m_error.isEmpty())
        return;
    letAssistiveTechnologyReadPages();
    m_opening = std::make_unique<Opening>();
    Opening *opening = m_opening.get();
    // The shared object outlives the thread, which its destructor joins.
    opening->thread = std::thread([this, opening] {
        opening->run();
        // Queued, so that m_table and the signals are touched on this object's thread; called
        // directly, finish() would have the thread join itself.
        QMetaObject::invokeMethod(this, &WebEngine::finish, Qt::QueuedConnection);
    });
}

void WebEngine::finish()
{
    if (!m_opening || m_opening->done)
        return;
    // The join also makes the thread's writes to `table` and `error` visible here.
    m_opening->join();
    m_opening->done = true;
    if (!m_opening->table) {
        m_error = m_opening->error.isEmpty()
                ? QStringLiteral("the web engine's module has no table")
                : m_opening->error;
        qCWarning(webEngineLog).noquote()
                << LogLine(u"webengine"_qs, u"not loaded"_qs).kv(u"reason", m_error).text();
        Q_EMIT failed();
        return;
    }
    // Before any view exists: the engine takes schemes only until its first
    // profile.
    for (const Scheme &scheme : std::as_const(schemes()))
        m_opening->table->registerScheme(scheme.name, scheme.flags);
    // Set after the schemes are registered and before `loaded`, so that whatever answers the
    // signal can already use the engine.
    m_table = m_opening->table;
    Q_EMIT loaded();
}

QObject *WebEngine::makeSchemeHandler(std::function<void(const WebSchemeJob &)> started,
                                      QObject *parent)
{
    if (!m_table)
        return nullptr;
    const web::ModuleTable *table = m_table;
    // The engine hands a handler live jobs only; a null one is never passed on.
    return m_table->makeSchemeHandler(
            [table, started = std::move(started)](QObject *job) {
                if (job)
                    started(WebSchemeJob(job, table));
            },
            parent);
}

QObject *WebEngine::schemeHandler(QObject *profile, const QByteArray &scheme) const
{
    return m_table && profile ? m_table->schemeHandler(profile, scheme) : nullptr;
}

bool WebEngine::installSchemeHandler(QObject *profile, const QByteArray &scheme, QObject *handler)
{
    return m_table && profile && handler && m_table->installSchemeHandler(profile, scheme, handler);
}

void WebEngine::removeSchemeHandler(QObject *profile, QObject *handler)
{
    if (m_table && profile && handler)
        m_table->removeSchemeHandler(profile, handler);
}

QStringList WebEngine::userScriptSources(QObject *scripts, const QString &name) const
{
    return m_table && scripts ? m_table->userScriptSources(scripts, name) : QStringList();
}

bool WebEngine::replaceDocumentStartScript(QObject *scripts, const QString &name,
                                           const QString &source)
{
    return m_table && scripts && m_table->replaceDocumentStartScript(scripts, name, source);
}

} // namespace vantor::platform
