// Loads every QML file compiled into the application offscreen and fails on
// any warning or error, so a broken binding or import never reaches a user.

#include "app/shell/AppSetup.h"

#include "support/WarningCollector.h"
#include <QDirIterator>
#include <QGuiApplication>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

class TestQmlLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // The web engine's QML plugin complains about some of its own types
        // when it registers them, once a process: that is not ours to fail on.
        QQmlEngine webEngine;
        QQmlComponent web(&webEngine);
        web.setData("import QtWebEngine\nimport QtQml\nQtObject {}\n", QUrl(u"qrc:/web.qml"_qs));
        vantor::test::WarningCollector::install();
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }

    void everyFileLoads_data()
    {
        QTest::addColumn<QString>("url");
        QDirIterator it(u":/Vantor"_qs, {u"*.qml"_qs}, QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(path)) << (u"qrc"_qs + path);
            ++count;
        }
        QVERIFY2(count > 0, "no QML files found in the resources");
    }

    void everyFileLoads()
    {
        QFETCH(QString, url);
        vantor::test::WarningCollector::clear();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQmlComponent component(&engine, QUrl(url));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Let deferred bindings and timers of the first frame run.
        QTest::qWait(50);
        object.reset();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }
};

QTEST_MAIN(TestQmlLoad)
#include "tst_qml_load.moc"
