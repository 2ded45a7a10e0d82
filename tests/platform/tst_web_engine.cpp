// The web engine opened after the application object, as the application
// opens it: on a thread or at once, with the schemes given before, which a
// page then reaches through a handler made here.
#include "platform/WebEngine.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using vantor::platform::WebEngine;
using vantor::platform::WebSchemeJob;
namespace web = vantor::platform::web;

class TestWebEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingBeforeTheLoad()
    {
        WebEngine &engine = WebEngine::shared();
        QVERIFY(!engine.isLoaded());
        QObject owner;
        QCOMPARE(engine.makeSchemeHandler([](const WebSchemeJob &) {}, &owner), nullptr);
        QVERIFY(!engine.installSchemeHandler(&owner, "vantor-test", &owner));
        QVERIFY(engine.userScriptSources(&owner, u"x"_qs).isEmpty());
        // A job whose request is gone answers nothing and does nothing.
        const WebSchemeJob none;
        QVERIFY(none.url().isEmpty());
        none.fail(web::RequestError::urlNotFound);
    }

    // A copy of this program outside the build tree finds no module beside
    // it, as a broken installation would: the load fails once, says why,
    // and is not tried again.
    void aModuleThatCannotBeOpenedFailsOnce()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath(u"tst_web_engine"_qs);
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VANTOR_WEB_ENGINE_CHILD"_qs, u"1"_qs);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(copy, {u"withoutTheModule"_qs});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestWebEngine::withoutTheModule()"), output.constData());
    }

    // Run by the test above, in the copy.
    void withoutTheModule()
    {
        if (!qEnvironmentVariableIsSet("VANTOR_WEB_ENGINE_CHILD"))
            QSKIP("run in a copy of this program by aModuleThatCannotBeOpenedFailsOnce");
        WebEngine &engine = WebEngine::shared();
        QSignalSpy loaded(&engine, &WebEngine::loaded);
        QSignalSpy failed(&engine, &WebEngine::failed);
        engine.loadInBackground();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QVERIFY(!engine.isLoaded());
        QVERIFY(!engine.error().isEmpty());
        // Neither kind of load tries again.
        QVERIFY(!engine.load());
        engine.loadInBackground();
        QTest::qWait(50);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(loaded.count(), 0);
    }

    void backgroundLoadMetByAnImmediateOne()
    {
        WebEngine &engine = WebEngine::shared();
        QSignalSpy loaded(&engine, &WebEngine::loaded);
        engine.loadInBackground();
        // Wanted at once while the thread runs: waited for, and heard once.
        QVERIFY2(engine.load(), qPrintable(engine.error()));
        QVERIFY(engine.isLoaded());
        QCOMPARE(loaded.count(), 1);
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 1);
        engine.loadInBackground();
        QVERIFY(engine.load());
        QCOMPARE(loaded.count(), 1);
    }

    void aPageReachesTheSchemeGivenBeforeTheLoad()
    {
        WebEngine &engine = WebEngine::shared();
        QVERIFY(engine.isLoaded());
        QWebEngineProfile profile;
        QList<QUrl> asked;
        QObject *handler = engine.makeSchemeHandler(
                [&asked](const WebSchemeJob &job) {
                    asked.append(job.url());
                    if (job.url().path() != u"/page") {
                        job.fail(web::RequestError::urlNotFound);
                        return;
                    }
                    auto *body = new QBuffer(job.object());
                    body->setData("<html><body><p id=p>served</p></body></html>");
                    body->open(QIODevice::ReadOnly);
                    job.reply("text/html", body);
                },
                &profile);
        QVERIFY(handler);
        QVERIFY(engine.installSchemeHandler(&profile, "vantor-test", handler));
        QCOMPARE(engine.schemeHandler(&profile, "vantor-test"), handler);
        // Installed again: still the one handler.
        QVERIFY(engine.installSchemeHandler(&profile, "vantor-test", handler));

        QWebEnginePage page(&profile);
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.load(QUrl(u"vantor-test://host/page"_qs));
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().first().toBool());
        QString text;
        page.runJavaScript(u"document.getElementById('p').textContent"_qs,
                           [&text](const QVariant &value) { text = value.toString(); });
        QTRY_COMPARE_WITH_TIMEOUT(text, u"served"_qs, 10000);

        finished.clear();
        page.load(QUrl(u"vantor-test://host/missing"_qs));
        QVERIFY(finished.wait(30000));
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(asked,
                 (QList {QUrl(u"vantor-test://host/page"_qs),
                         QUrl(u"vantor-test://host/missing"_qs)}));

        engine.removeSchemeHandler(&profile, handler);
        QCOMPARE(engine.schemeHandler(&profile, "vantor-test"), nullptr);
    }
};

int main(int argc, char **argv)
{
    WebEngine::addScheme("vantor-test", web::secureScheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    TestWebEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_web_engine.moc"
