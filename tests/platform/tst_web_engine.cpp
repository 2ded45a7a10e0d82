// The web engine opened after the application object, as the application
// opens it: on a thread or at once, with the schemes given before, which a
// page then reaches through a handler made here.
#include "platform/WebEngine.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QSignalSpy>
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
