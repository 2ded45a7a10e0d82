/*
 * Opens URLs in the desktop's browser by running an opener program, and reports failures through
 * the log and openFailed. On the shared instance open() goes through QDesktopServices, which hands
 * web addresses back to launch() once installAsUrlHandler() has run; other instances go straight
 * to start(). Both ways meet in start(), which runs one process per URL and watches how it exits.
 */
#include "platform/WebBrowser.h"

#include "platform/Log.h"
#include "platform/LogRedaction.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcBrowser, "browser")

namespace {
// What of the opener's error output the log keeps.
constexpr qsizetype errorOutputLimit = 2000;
} // namespace

WebBrowser &WebBrowser::shared()
{
    // Never destroyed: an opener still running when the application quits
    // (xdg-open may wait for the browser it started) is left to run.
    static auto *browser = [] {
        auto *made = new WebBrowser();
        made->m_throughDesktopServices = true;
        return made;
    }();
    return *browser;
}

WebBrowser::WebBrowser(Seams seams, QObject *parent)
    : QObject(parent)
    , m_seams(std::move(seams))
{
    // The default gives an empty path when xdg-open is not found, which start() reports as a
    // failure.
    if (!m_seams.opener)
        m_seams.opener = [] { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); };
}

void WebBrowser::fail(const QUrl &url, const QString &reason)
{
    qCWarning(lcBrowser).noquote() << LogLine(u"browser"_qs, u"no browser could be opened"_qs)
                                              .kv(u"url", redactURLs(url.toString()))
                                              .kv(u"reason", reason);
    Q_EMIT openFailed(url, reason);
}

bool WebBrowser::open(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty()) {
        fail(url, QStringLiteral("not an address"));
        return false;
    }
    // The shared one: web pages reach launch() through the handler the
    // application installs; other addresses the desktop services' own way.
    if (m_throughDesktopServices)
        return QDesktopServices::openUrl(url);
    return start(url);
}

void WebBrowser::installAsUrlHandler()
{
    // Handlers are process-wide, one per scheme, so a later registration for the same scheme
    // replaces this one.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "launch");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "launch");
}

void WebBrowser::launch(const QUrl &url)
{
    // Calls start() rather than open(): on the shared instance open() would go back to
    // QDesktopServices and from there into this handler again, without end. The result is dropped,
    // so a failure shows only through openFailed.
    start(url);
}

bool WebBrowser::start(const QUrl &url)
{
    const QString opener = m_seams.opener();
    if (opener.isEmpty()) {
        fail(url, QStringLiteral("no xdg-open on the search path"));
        return false;
    }
    auto *process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Connected before the process starts, so that a quick exit is not missed. An opener that
    // fails after starting is reported here, when open() may long have returned true. Exit code 3
    // with no error output reads "<program> exited with 3".
    connect(process, &QProcess::finished, this,
            [this, process, url](int exitCode, QProcess::ExitStatus status) {
                // Deferred, because this runs inside the process's own signal and still reads from
                // it below.
                process->deleteLater();
                if (status == QProcess::NormalExit && exitCode == 0)
                    return;
                const QString output = QString::fromLocal8Bit(process->readAllStandardError().left(
                                                                      errorOutputLimit))
                                               .trimmed();
                fail(url,
                     QStringLiteral("%1 exited with %2%3")
                             .arg(process->program())
                             .arg(status == QProcess::NormalExit ? QString::number(exitCode)
                                                                 : QStringLiteral("a crash"))
                             .arg(output.isEmpty() ? QString() : u": "_qs + output));
            });
    process->start();
    // Blocks the caller until the opener runs or fails to start. A process that never started
    // emits no finished(), so it is released and reported here instead.
    if (!process->waitForStarted()) {
        const QString error = process->errorString();
        process->deleteLater();
        fail(url, error);
        return false;
    }
    return true;
}

} // namespace vantor::platform
