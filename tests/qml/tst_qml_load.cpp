// Loads every QML file compiled into the application offscreen and fails on
// any warning or error, so a broken binding or import never reaches a user.

#include "app/shell/AppSetup.h"
#include "e2e/WebViewTestMain.h"

#include "support/WarningCollector.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

class TestQmlLoad : public QObject
{
    Q_OBJECT

    // The names of the required properties the file's root declares (at the
    // first indentation level).
    static QStringList rootRequiredProperties(const QString &url)
    {
        QFile file(url.mid(3));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression declaration(u"^    required property [\\w.<>]+ (\\w+)"_qs,
                                                    QRegularExpression::MultilineOption);
        QStringList names;
        for (const auto &match : declaration.globalMatch(QString::fromUtf8(file.readAll())))
            names << match.captured(1);
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // The web engine's QML module warns about its value types once, on
        // its first import in the process: that import happens here, before
        // warnings count, and not in whichever file happens to come first.
        // So does the engine's graphics set-up, on the first view it makes
        // ("No suitable graphics backend found" offscreen), which a file
        // with a web view would otherwise meet in its 50 ms, or just after.
        {
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport QtWebEngine\n"
                              "Window { width: 100; height: 100; visible: true\n"
                              "    property alias view: view\n"
                              "    WebEngineView { id: view; anchors.fill: parent; url: "
                              "\"about:blank\" } }\n",
                              QUrl());
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            // Shown: the set-up is over, however long it took.
            QObject *view = object->property("view").value<QObject *>();
            QVERIFY(view);
            QTRY_VERIFY_WITH_TIMEOUT(view->property("loadProgress").toInt() == 100
                                             && !view->property("loading").toBool(),
                                     20000);
        }
        vantor::test::WarningCollector::install();
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }

    // The window's engine has no file selector: a variant in a "+name"
    // folder would never be taken.
    void noFileHasASelectorVariant()
    {
        QStringList variants;
        QDirIterator it(u":/"_qs, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName().startsWith(u'+'))
                variants << path;
        }
        QVERIFY2(variants.isEmpty(), qPrintable(variants.join(u", ")));
    }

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
        // A delegate's file requires what its view gives it: each required
        // property of the root gets its type's empty value.
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        QVERIFY2(object, qPrintable(component.errorString()));
        QVariantMap required;
        for (const QString &name : rootRequiredProperties(url)) {
            const QMetaObject *meta = object->metaObject();
            const int index = meta->indexOfProperty(name.toUtf8().constData());
            QVERIFY2(index >= 0, qPrintable(name));
            required.insert(name, QVariant(meta->property(index).metaType()));
        }
        component.setInitialProperties(object.get(), required);
        component.completeCreate();
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // Let deferred bindings and timers of the first frame run.
        QTest::qWait(50);
        object.reset();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }
};

// As the application starts: the web engine, which the files with web views
// import, is prepared for before the application object and opened after.
VANTOR_WEB_VIEW_TEST_MAIN(TestQmlLoad)
#include "tst_qml_load.moc"
