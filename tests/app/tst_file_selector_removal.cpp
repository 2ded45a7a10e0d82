// The engine's file selector goes before anything loads: a file with a
// variant in a "+name" folder of a selector the platform has is loaded as
// it is, and the engine keeps no root object of its own.
#include "app/launch/FileSelectorRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileSelector>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString loadedName(QQmlApplicationEngine &engine, const QUrl &url)
{
    engine.load(url);
    const QList<QObject *> roots = engine.rootObjects();
    return roots.size() == 1 ? roots.first()->objectName() : u"%1 roots"_s.arg(roots.size());
}

} // namespace

class TestFileSelectorRemoval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variantsAreNotLookedFor()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A selector every platform's file selector has.
        const QString selector = QFileSelector().allSelectors().last();
        QVERIFY(QDir(dir.path()).mkdir(u"+"_s + selector));
        QVERIFY(write(dir.filePath(u"Main.qml"_s),
                      "import QtQuick\nItem { objectName: \"plain\" }\n"));
        QVERIFY(write(dir.filePath(u"+%1/Main.qml"_s.arg(selector)),
                      "import QtQuick\nItem { objectName: \"variant\" }\n"));
        const QUrl url = QUrl::fromLocalFile(dir.filePath(u"Main.qml"_s));

        // The engine as it comes takes the variant.
        {
            QQmlApplicationEngine engine;
            QCOMPARE(loadedName(engine, url), u"variant"_s);
        }
        QQmlApplicationEngine engine;
        vantor::app::removeFileSelector(engine);
        QVERIFY(engine.rootObjects().isEmpty());
        QVERIFY(engine.urlInterceptors().isEmpty());
        QCOMPARE(loadedName(engine, url), u"plain"_s);
        // Later loads put no selector back.
        QVERIFY(engine.urlInterceptors().isEmpty());
    }
};

QTEST_MAIN(TestFileSelectorRemoval)
#include "tst_file_selector_removal.moc"
