#include "platform/LeftoverFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using vantor::platform::removeLeftoverTemporaryFiles;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestLeftoverFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an atomic write's temporary file of the one file goes; the file
    // itself, kept-aside copies, other files' temporary files and anything
    // that is not a plain file stay.
    void removesOnlyTheFilesTemporaryFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("letters") << u"drafts.json.aBcDeF"_qs << true;
        QTest::newRow("letters and digits") << u"drafts.json.a1B2c3"_qs << true;
        QTest::newRow("five characters") << u"drafts.json.aBcDe"_qs << false;
        QTest::newRow("seven characters") << u"drafts.json.aBcDeFg"_qs << false;
        QTest::newRow("not a letter or digit") << u"drafts.json.aBc-eF"_qs << false;
        QTest::newRow("beyond ASCII") << u"drafts.json.aBc\u00e9eF"_qs << false;
        QTest::newRow("a kept-aside copy") << u"drafts.json.corrupt-20250102-030405"_qs << false;
        QTest::newRow("another file's") << u"defaults.ini.aBcDeF"_qs << false;
        QTest::newRow("a longer name's") << u"xdrafts.json.aBcDeF"_qs << false;
        QTest::newRow("no dot") << u"drafts.jsonaBcDeF"_qs << false;
    }
    void removesOnlyTheFilesTemporaryFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"drafts.json"_qs);
        writeFile(target, "{}");
        writeFile(dir.filePath(name), "partial");
        const QStringList gone = removeLeftoverTemporaryFiles(target);
        QCOMPARE(gone, removed ? QStringList {dir.filePath(name)} : QStringList {});
        QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
        QCOMPARE(QFile(target).size(), 2);
    }

    void leavesFoldersAndLinks()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"defaults.ini"_qs);
        writeFile(target, "[General]\n");
        QVERIFY(QDir(dir.path()).mkdir(u"defaults.ini.aBcDeF"_qs));
        writeFile(dir.filePath(u"elsewhere"_qs), "keep");
        QVERIFY(QFile::link(dir.filePath(u"elsewhere"_qs),
                            dir.filePath(u"defaults.ini.gHiJkL"_qs)));
        QCOMPARE(removeLeftoverTemporaryFiles(target), QStringList {});
        QCOMPARE(namesIn(dir.path()),
                 (QStringList {u"defaults.ini"_qs, u"defaults.ini.aBcDeF"_qs,
                               u"defaults.ini.gHiJkL"_qs, u"elsewhere"_qs}));
    }

    // Named as Qt names the temporary file of a write (where the file
    // system cannot make one without a name), several of them, hidden
    // files too; also when the file itself is gone.
    void removesTemporaryFilesNamedAsQtNamesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("beside the file") << u"drafts.json"_qs << true;
        QTest::newRow("without the file") << u"drafts.json"_qs << false;
        QTest::newRow("hidden") << u".settings.ini"_qs << true;
    }
    void removesTemporaryFilesNamedAsQtNamesThem()
    {
        QFETCH(QString, name);
        QFETCH(bool, fileExists);
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        if (fileExists)
            writeFile(target, "whole");
        QStringList left;
        for (int i = 0; i < 3; ++i) {
            QTemporaryFile temporary(target + u".XXXXXX"_qs);
            temporary.setAutoRemove(false);
            QVERIFY(temporary.open());
            temporary.write("partial");
            left.append(temporary.fileName());
        }
        left.sort();
        QStringList gone = removeLeftoverTemporaryFiles(target);
        gone.sort();
        QCOMPARE(gone, left);
        QCOMPARE(namesIn(dir.path()), fileExists ? QStringList {name} : QStringList {});
        QCOMPARE(removeLeftoverTemporaryFiles(target), QStringList {});
    }

    void missingFolderIsNothingToDo()
    {
        QTemporaryDir dir;
        QCOMPARE(removeLeftoverTemporaryFiles(dir.filePath(u"none/drafts.json"_qs)),
                 QStringList {});
        QCOMPARE(removeLeftoverTemporaryFiles(QString()), QStringList {});
    }
};

QTEST_GUILESS_MAIN(TestLeftoverFiles)
#include "tst_leftover_files.moc"
