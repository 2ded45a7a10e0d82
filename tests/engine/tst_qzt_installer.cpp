// The helper installer and its view model against a release server on
// loopback, with archives built entry by entry at test time.
#include "ReleaseServer.h"
#include "TarBuilder.h"

#include "engine/helper/QztInstaller.h"
#include "engine/helper/QztInstallerViewModel.h"
#include "engine/helper/SHA256Verifier.h"
#include "platform/AtomicFile.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <sys/stat.h>

using namespace vantor;
using vantor::test::wait;

namespace {

// The served route, the pin and the receipt expected after an install all use this tag. It differs
// from the v1.0.0 in oldReceipt(), so a test can tell which release is in place.
const QString kVersion = QStringLiteral("v1.2.3");

// A file that cannot be opened reads as empty bytes. Comparing with non-empty content therefore
// also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    platform::writeFileAtomically(path, data);
    // The execute bits are added to the mode the write left behind, so the existing read and write
    // bits stay as they are.
    if (executable)
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                      | QFile::ExeOther);
}

using test::TarEntry;

// The kinds of archive the release server can hand out.
enum class Archive {
    good,
    parentEntry,    // an entry "qzt/../../evil.txt"
    absoluteEntry,  // an entry with an absolute name in the outside folder
    symlinkOut,     // qzt/escape -> the outside folder
    chainedLinks,   // qzt/up -> .., qzt/up2 -> up/.., then a file through them
    hardlinkOut,    // a hard link to "../evil.txt"
    device,         // a character device
    fifo,           // a named pipe
    tooManyEntries, // 10,001 empty files
    sizeBomb,       // one entry that declares 5 GiB
    noExecutable,   // a "qzt" folder without its executable
    notAnArchive,   // bytes that are no tarball
};

// Builds archives of a small helper tree; the "outside" folder beside the
// install root is where escaping entries would land.
class ArchiveMaker
{
public:
    // The folder sits in this maker's own temporary directory, apart from Fixture::home. It has to
    // exist before an archive is unpacked: a link to it must resolve, so that an escaping write
    // would land there and be noticed instead of failing for want of a folder.
    ArchiveMaker() { QDir(m_dir.path()).mkpath(QStringLiteral("outside")); }

    QString outside() const { return m_dir.filePath(QStringLiteral("outside")); }

    // The marker becomes the content of qzt/VERSION, which tests read back to see that the new
    // tree replaced the old one. The folder entry comes first, and qzt/qzt carries mode 0755
    // because an install is expected to end with an executable file.
    static QList<TarEntry> helperTree(const QString &marker)
    {
        return {{QStringLiteral("qzt"), TarEntry::folder, {}, {}, 0755},
                {QStringLiteral("qzt/qzt"),
                 TarEntry::file,
                 QByteArrayLiteral("#!/bin/sh\necho qzt\n"),
                 {},
                 0755},
                {QStringLiteral("qzt/README"), TarEntry::file, QByteArrayLiteral("the helper\n")},
                {QStringLiteral("qzt/VERSION"), TarEntry::file, marker.toUtf8()}};
    }

    // Most kinds append their bad entry to a valid tree, so unpacking meets good entries before
    // the one it must refuse and the installer has partial work to clean up. sizeBomb,
    // noExecutable and notAnArchive do not use that tree at all.
    QByteArray make(Archive kind, const QString &marker = QStringLiteral("new"))
    {
        QList<TarEntry> entries = helperTree(marker);
        const auto add = [&entries](TarEntry entry) { entries.append(std::move(entry)); };
        switch (kind) {
        case Archive::good:
            break;
        case Archive::parentEntry:
            add({QStringLiteral("qzt/../../evil.txt"), TarEntry::file, "evil"});
            break;
        case Archive::absoluteEntry:
            add({outside() + QStringLiteral("/evil.txt"), TarEntry::file, "evil"});
            break;
        case Archive::symlinkOut:
            // The link has to precede the file. Only then would an unpacker that follows links
            // write evil.txt through qzt/escape into the outside folder.
            add({QStringLiteral("qzt/escape"), TarEntry::symlink, {}, outside()});
            add({QStringLiteral("qzt/escape/evil.txt"), TarEntry::file, "evil"});
            break;
        case Archive::chainedLinks:
            // Neither link names an absolute target. With U as the unpacking folder, qzt/up
            // resolves to U and qzt/up2, through up/.., to the parent of U, so the last entry
            // would put evil.txt one level above U.
            add({QStringLiteral("qzt/up"), TarEntry::symlink, {}, QStringLiteral("..")});
            add({QStringLiteral("qzt/up2"), TarEntry::symlink, {}, QStringLiteral("up/..")});
            add({QStringLiteral("qzt/up2/evil.txt"), TarEntry::file, "evil"});
            break;
        case Archive::hardlinkOut:
            add({QStringLiteral("qzt/hard"),
                 TarEntry::hardlink,
                 {},
                 QStringLiteral("../evil.txt")});
            break;
        case Archive::device:
            add({QStringLiteral("qzt/null"), TarEntry::device});
            break;
        case Archive::fifo:
            add({QStringLiteral("qzt/pipe"), TarEntry::fifo});
            break;
        case Archive::tooManyEntries:
            // The condition counts the whole list, including the four entries of the helper tree.
            // The loop therefore adds 9,997 files and stops at exactly 10,001 entries.
            for (int i = 0; entries.size() < 10'001; ++i)
                add({QStringLiteral("qzt/many/%1").arg(i), TarEntry::file});
            break;
        case Archive::sizeBomb:
            // The qint64 cast makes the whole product 64-bit; 5 * 1024 * 1024 * 1024 is
            // 5,368,709,120, which does not fit a 32-bit int.
            return test::tarGzDeclaringSize(QStringLiteral("qzt/huge"),
                                            qint64(5) * 1024 * 1024 * 1024);
        case Archive::noExecutable:
            // The list is replaced, not extended. This archive has only harmless entries and
            // unpacks without a refusal, so the failure shows up one stage later, when the
            // executable is looked for.
            entries = {{QStringLiteral("qzt/README"), TarEntry::file, "the helper\n"}};
            break;
        case Archive::notAnArchive:
            return QByteArrayLiteral("this is not a tarball");
        }
        return test::tarGz(entries);
    }

private:
    QTemporaryDir m_dir;
};

// Gives 64 lowercase hex digits, the form in which the pin and the mismatch error are compared.
QString digestOf(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// One install root served by one release server.
struct Fixture
{
    QTemporaryDir home;
    ReleaseServer server;
    ArchiveMaker archives;
    // Members are initialised in declaration order, so home must stay above root. Neither data nor
    // Helpers exists at the start, which leaves it to the installer to create the whole path.
    QString root = home.filePath(QStringLiteral("data/Helpers"));
    // The 789 milliseconds are deliberate input: receipts are expected to hold whole seconds, so
    // goodInstall() looks for 1750000000 exactly.
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1750000000789LL, Qt::UTC);

    // Built with the same function and base URL that belong to the pin, then cut down to the path,
    // which is what the server's routes are keyed by.
    QString route() const { return QZTPin::downloadURL(kVersion, server.baseURL()).path(); }

    // Serves `archive`; the pin names `pinnedData`'s digest (the archive's
    // own when absent).
    void serve(const QByteArray &archive, std::optional<QByteArray> pinnedData = {},
               int chunkSize = 0, int chunkDelayMs = 0)
    {
        server.setRoute(route(), {200, archive, chunkSize, chunkDelayMs});
        // Passing different pinnedData makes the pin disagree with the served bytes, which is how
        // tests provoke a digest mismatch. Without it, the pin matches whatever is served, padding
        // included.
        pinnedDigest = digestOf(pinnedData.value_or(archive));
    }

    // The pin is built from pinnedDigest as it stands at this call, so serve() has to come first
    // when an install is to succeed, and a later change of digest needs a new installer. The clock
    // captures this, so the fixture must outlive the installer.
    std::shared_ptr<QztInstaller> installer()
    {
        return std::make_shared<QztInstaller>(
                QZTPin {kVersion, pinnedDigest}, root, server.baseURL(),
                std::make_shared<DefaultDMGDownloader>(), [this] { return now; });
    }

    // An earlier release in place, with its receipt.
    void installOld()
    {
        // Creating the qzt folder also creates the root above it. Both writes below need that to
        // have happened.
        QDir().mkpath(root + QStringLiteral("/qzt"));
        writeFile(root + QStringLiteral("/qzt/qzt"), QByteArrayLiteral("old"), true);
        writeFile(root + QStringLiteral("/qzt.installed.json"), oldReceipt().toJson());
    }
    // The digest is just 64 letters, the length of a real one, and the time is a whole number of
    // seconds, so the receipt compares equal after its round trip through JSON.
    static InstallReceipt oldReceipt()
    {
        return {QStringLiteral("v1.0.0"), QString(64, u'a'),
                QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)};
    }

    QStringList stagingFolders() const
    {
        // Staging names begin with a dot, so without QDir::Hidden this list would be empty even
        // when leftovers exist. A missing root also gives an empty list.
        return QDir(root).entryList({QStringLiteral(".staging-*")},
                                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString pinnedDigest;
};

// Runs the body and hands back the InstallError it throws. A body that returns normally aborts the
// whole test program, and an exception of another type passes through to the caller.
InstallError installError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const InstallError &error) {
        return error;
    }
    qFatal("no install error");
}

} // namespace

// Test tables keep their cells as Qt metatypes, so this type must be declared before addColumn()
// and QFETCH can use it. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(QList<vantor::test::TarEntry>)

class QztInstallerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stages()
    {
        QStringList names;
        for (InstallStage stage : allInstallStages())
            names << installStageName(stage);
        QCOMPARE(names,
                 (QStringList {"downloading", "verifying", "mounting", "extracting", "finalizing",
                               "completed"}));
        QCOMPARE(installStageFromName(u"mounting"), InstallStage::mounting);
        // Lookup is case-sensitive, and an unknown name gives an empty optional, not a default
        // stage.
        QVERIFY(!installStageFromName(u"Mounting"));
    }

    // The unpacker on its own: which entries it takes and which it refuses.
    void unpackEntries_data()
    {
        QTest::addColumn<QList<TarEntry>>("entries");
        QTest::addColumn<QString>("refusal");   // empty: unpacked
        QTest::addColumn<QStringList>("files"); // what lands, when unpacked
        const TarEntry file {QStringLiteral("qzt/qzt"), TarEntry::file, "x"};
        // The valid file goes first, so a refusal can only come from the second entry. Expected
        // files are listed in sorted order, because unpackEntries() sorts what it finds, and they
        // include parent folders such as "qzt" that have no entry of their own.
        const auto with = [&file](TarEntry other) { return QList<TarEntry> {file, other}; };
        QTest::newRow("file") << QList<TarEntry> {file} << QString()
                              << QStringList {u"qzt"_qs, u"qzt/qzt"_qs};
        QTest::newRow("name with blanks")
                << with({QStringLiteral("qzt/a b/c"), TarEntry::file, "c"}) << QString()
                << QStringList {u"qzt"_qs, u"qzt/a b"_qs, u"qzt/a b/c"_qs, u"qzt/qzt"_qs};
        QTest::newRow("dot components")
                << with({QStringLiteral("./qzt/./x"), TarEntry::file, "x"}) << QString()
                << QStringList {u"qzt"_qs, u"qzt/qzt"_qs, u"qzt/x"_qs};
        // What `tar -C folder .` writes first: the unpacking folder itself.
        QTest::newRow("the folder's own entry")
                << QList<TarEntry> {{QStringLiteral("./"), TarEntry::folder}, file} << QString()
                << QStringList {u"qzt"_qs, u"qzt/qzt"_qs};
        QTest::newRow("a file named as the folder")
                << with({QStringLiteral("./"), TarEntry::file, "x"}) << u"unreadable entry"_qs
                << QStringList();
        // Only a component that is exactly ".." counts as a parent reference. Names that merely
        // contain two dots, such as "..x" and "y..", are ordinary and must unpack.
        QTest::newRow("dots inside a name")
                << with({QStringLiteral("qzt/..x/y.."), TarEntry::file, "y"}) << QString()
                << QStringList {u"qzt"_qs, u"qzt/..x"_qs, u"qzt/..x/y.."_qs, u"qzt/qzt"_qs};
        QTest::newRow("folder") << with({QStringLiteral("qzt/lib/"), TarEntry::folder}) << QString()
                                << QStringList {u"qzt"_qs, u"qzt/lib"_qs, u"qzt/qzt"_qs};
        QTest::newRow("absolute") << with({QStringLiteral("/etc/passwd"), TarEntry::file, "p"})
                                  << u"absolute path"_qs << QStringList();
        QTest::newRow("parent") << with({QStringLiteral("../x"), TarEntry::file})
                                << u"parent folder reference"_qs << QStringList();
        QTest::newRow("parent inside") << with({QStringLiteral("qzt/../../x"), TarEntry::file})
                                       << u"parent folder reference"_qs << QStringList();
        // Links are refused by kind and not by target: this one stays inside the folder and is
        // still turned down, as is the hard link within below.
        QTest::newRow("link within")
                << with({QStringLiteral("qzt/a.so"), TarEntry::symlink, {}, u"qzt"_qs})
                << u"symbolic link"_qs << QStringList();
        QTest::newRow("absolute link")
                << with({QStringLiteral("qzt/x"), TarEntry::symlink, {}, u"/etc"_qs})
                << u"symbolic link"_qs << QStringList();
        QTest::newRow("hard link within")
                << with({QStringLiteral("qzt/b"), TarEntry::hardlink, {}, u"qzt/qzt"_qs})
                << u"hard link"_qs << QStringList();
        QTest::newRow("device") << with({QStringLiteral("qzt/null"), TarEntry::device})
                                << u"device"_qs << QStringList();
        QTest::newRow("fifo") << with({QStringLiteral("qzt/pipe"), TarEntry::fifo}) << u"FIFO"_qs
                              << QStringList();
        // Depth and path length: a tree the cleanup could not remove again.
        QStringList deepFolders;
        // The loop runs 63 times, so deep ends as "qzt" plus 63 "d" names, 64 in all. deepFolders
        // collects the 63 shorter prefixes, which are the folders that must appear above the file.
        // One more "/d" gives the 65 names of the next row.
        QString deep = u"qzt"_qs;
        for (int depth = 2; depth <= 64; ++depth) {
            deepFolders << deep;
            deep += u"/d"_qs;
        }
        QTest::newRow("64 names deep") << with({deep, TarEntry::file, "x"}) << QString()
                                       << (deepFolders + QStringList {deep, u"qzt/qzt"_qs});
        QTest::newRow("65 names deep") << with({deep + u"/d"_qs, TarEntry::file, "x"})
                                       << u"nested deeper than 64"_qs << QStringList();
        // This path has 3,002 names and 6,005 bytes, so it breaks both the depth and the length
        // bound. The expected reason shows that depth is the one reported.
        QTest::newRow("3,000 folders deep")
                << with({u"qzt/"_qs + u"d/"_qs.repeated(3000) + u"x"_qs, TarEntry::file, "x"})
                << u"nested deeper than 64"_qs << QStringList();
        QTest::newRow("a folder 3,000 deep")
                << QList<TarEntry> {{u"qzt/"_qs + u"d/"_qs.repeated(3000), TarEntry::folder}}
                << u"nested deeper than 64"_qs << QStringList();
        // Sized to break the length bound alone: 4 + 17 * 251 + 1 is 4,272 bytes, over 4,095,
        // while the path has only 19 names and no single name is longer than 250 bytes.
        const QString longName(250, u'n');
        QTest::newRow("path past the system's bound") << with(
                {u"qzt/"_qs + QString(longName + u'/').repeated(17) + u"x"_qs, TarEntry::file, "x"})
                                                      << u"path longer than 4095 bytes"_qs
                                                      << QStringList();
    }

    void unpackEntries()
    {
        QFETCH(QList<TarEntry>, entries);
        QFETCH(QString, refusal);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        // The archive lies beside the unpacking folder and not in it, so the listing below
        // contains only what was unpacked.
        const QString archive = dir.filePath(u"a.tar.gz"_qs);
        writeFile(archive, test::tarGz(entries));
        const QString into = dir.filePath(u"into"_qs);
        QDir().mkpath(into);
        if (!refusal.isEmpty()) {
            try {
                unpackHelperArchive(archive, into);
                // QFAIL returns from the test, so reaching this line is a failure. An exception of
                // any other type is not caught here and fails the test as well.
                QFAIL("the archive was unpacked");
            } catch (const UnsafeArchiveError &error) {
                QCOMPARE(error.reason(), refusal);
            }
            return;
        }
        unpackHelperArchive(archive, into);
        QStringList found;
        // Hidden and System widen the listing to dot names and special files, so an unexpected
        // entry of that sort would show up in the comparison.
        QDirIterator it(into, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(into).relativeFilePath(it.next());
        found.sort();
        QCOMPARE(found, files);
    }

    // Limits are checked before anything past them is written, and modes
    // come from a fixed set whatever the archive says.
    void unpackLimitsAndModes()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(u"a.tar.gz"_qs);
        const QString into = dir.filePath(u"into"_qs);
        QDir().mkpath(into);
        QList<TarEntry> entries {{u"a"_qs, TarEntry::file, QByteArray(600, 'a')},
                                 {u"b"_qs, TarEntry::file, QByteArray(600, 'b')}};
        writeFile(archive, test::tarGz(entries));
        // The first limit is a count of entries and the second a total of bytes. Two entries
        // exceed a count of 1 here, while 1,200 bytes are far below 1 MiB, so only the count can
        // be the cause.
        QVERIFY_THROWS_EXCEPTION(UnsafeArchiveError,
                                 unpackHelperArchive(archive, into, {1, 1 << 20}));
        // Now the count of 10 is ample and the bytes decide: the first 600 fit into 1,000, but the
        // second file would bring the total to 1,200. That is why only "b" is required to be
        // absent afterwards.
        QVERIFY_THROWS_EXCEPTION(UnsafeArchiveError,
                                 unpackHelperArchive(archive, into, {10, 1000}));
        QVERIFY(!QFile::exists(into + u"/b"_qs));

        // A refused unpack may leave earlier entries behind, so the folder is emptied before the
        // mode checks.
        QDir(into).removeRecursively();
        QDir().mkpath(into);
        // Mode 04777 must come out as 0755, without the set-user-ID bit and the write bits for
        // group and others, and 0666 as 0644.
        writeFile(archive,
                  test::tarGz({{u"run"_qs, TarEntry::file, "x", {}, 04777},
                               {u"plain"_qs, TarEntry::file, "y", {}, 0666}}));
        unpackHelperArchive(archive, into);
        // The mask 07777 keeps the special bits, so a surviving set-user-ID bit would break the
        // comparison. The struct starts zeroed, so a file that cannot be examined gives mode 0 and
        // fails too.
        const auto mode = [&into](const char *name) {
            struct stat info
            {
            };
            ::stat(QFile::encodeName(into + u'/' + QLatin1String(name)).constData(), &info);
            return info.st_mode & 07777;
        };
        QCOMPARE(mode("run"), mode_t(0755));
        QCOMPARE(mode("plain"), mode_t(0644));
    }

    void goodInstall()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();

        QList<InstallProgress> reports;
        const InstallReceipt receipt =
                wait(installer->install([&](const InstallProgress &p) { reports.append(p); }));

        // The root was created, parents included, and holds the helper.
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("#!/bin/sh\necho qzt\n"));
        QVERIFY(QFileInfo(installer->executablePath()).isExecutable());
        QCOMPARE(readFile(installer->appPath() + QStringLiteral("/VERSION")),
                 QByteArrayLiteral("new"));
        QCOMPARE(receipt,
                 (InstallReceipt {kVersion, f.pinnedDigest,
                                  QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC)}));
        // The receipt returned by the install and the one read back from the root must agree, so
        // writing and parsing it lose nothing.
        QCOMPARE(installer->installedReceipt(), receipt);
        QVERIFY(f.stagingFolders().isEmpty());

        // Downloads, then each later stage once, in order.
        QVERIFY(!reports.isEmpty());
        QList<InstallStage> later;
        for (const InstallProgress &p : std::as_const(reports)) {
            if (p.stage == InstallStage::downloading) {
                // No download report may follow once a later stage has been seen. A fraction
                // accompanies download reports only; the other stages carry none.
                QVERIFY(later.isEmpty());
                QVERIFY(p.downloadFraction);
            } else {
                QVERIFY(!p.downloadFraction);
                later.append(p.stage);
            }
        }
        QCOMPARE(later,
                 (QList<InstallStage> {InstallStage::verifying, InstallStage::mounting,
                                       InstallStage::extracting, InstallStage::finalizing,
                                       InstallStage::completed}));
    }

    void replacesEarlierRelease()
    {
        Fixture f;
        f.installOld();
        // A file the new release does not contain. It disappears only if the qzt folder is
        // replaced as a whole and not merged with the new tree.
        writeFile(f.root + QStringLiteral("/qzt/stale-file"), QByteArrayLiteral("x"));
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();
        const InstallReceipt receipt = wait(installer->install({}));

        QCOMPARE(readFile(installer->appPath() + QStringLiteral("/VERSION")),
                 QByteArrayLiteral("new"));
        QVERIFY(!QFile::exists(installer->appPath() + QStringLiteral("/stale-file")));
        QCOMPARE(installer->installedReceipt(), receipt);
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void failedInstallKeepsEarlierRelease_data()
    {
        // The archive kind travels through the table as an int and is cast back in the test. The
        // stage column records how far an install gets: a wrong digest stops it at verifying,
        // before unpacking, and refused entries are reported under mounting.
        QTest::addColumn<int>("archive");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<InstallStage>("stage");

        QTest::newRow("tampered archive")
                << int(Archive::good) << true << false << InstallStage::verifying;
        QTest::newRow("404") << int(Archive::good) << false << true << InstallStage::downloading;
        QTest::newRow("parent entry")
                << int(Archive::parentEntry) << false << false << InstallStage::mounting;
        QTest::newRow("absolute entry")
                << int(Archive::absoluteEntry) << false << false << InstallStage::mounting;
        QTest::newRow("link out") << int(Archive::symlinkOut) << false << false
                                  << InstallStage::mounting;
        QTest::newRow("chained links")
                << int(Archive::chainedLinks) << false << false << InstallStage::mounting;
        QTest::newRow("hard link out")
                << int(Archive::hardlinkOut) << false << false << InstallStage::mounting;
        QTest::newRow("device") << int(Archive::device) << false << false << InstallStage::mounting;
        QTest::newRow("fifo") << int(Archive::fifo) << false << false << InstallStage::mounting;
        QTest::newRow("10,001 entries")
                << int(Archive::tooManyEntries) << false << false << InstallStage::mounting;
        QTest::newRow("size bomb")
                << int(Archive::sizeBomb) << false << false << InstallStage::mounting;
        QTest::newRow("not an archive")
                << int(Archive::notAnArchive) << false << false << InstallStage::mounting;
        QTest::newRow("no executable")
                << int(Archive::noExecutable) << false << false << InstallStage::extracting;
    }

    void failedInstallKeepsEarlierRelease()
    {
        QFETCH(int, archive);
        QFETCH(bool, tampered);
        QFETCH(bool, missing);
        QFETCH(InstallStage, stage);

        Fixture f;
        f.installOld();
        const QByteArray data = f.archives.make(Archive(archive));
        QByteArray served = data;
        // Flipping the lowest bit of the middle byte keeps the size unchanged, so the digest is
        // what gives the change away. The pin below is still made from the untouched data.
        if (tampered)
            served[served.size() / 2] = char(served[served.size() / 2] ^ 0x01);
        f.serve(served, data);
        // Takes the place of the route that serve() has just set, while the pinned digest stays
        // valid.
        if (missing)
            f.server.setRoute(f.route(), {404, QByteArrayLiteral("gone")});
        const QStringList outsideBefore =
                QDir(f.archives.outside()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        auto installer = f.installer();
        const InstallError error = installError([&] { wait(installer->install({})); });
        QCOMPARE(error.stage(), stage);
        if (tampered) {
            try {
                // InstallError carries the original exception as a pointer, so it has to be thrown
                // again to reach its concrete type and details. A different type would escape this
                // handler and fail the test.
                std::rethrow_exception(error.underlying());
            } catch (const SHA256Verifier::MismatchError &mismatch) {
                QCOMPARE(mismatch.expected(), digestOf(data));
                QCOMPARE(mismatch.actual(), digestOf(served));
            }
        }
        if (missing) {
            try {
                std::rethrow_exception(error.underlying());
            } catch (const DMGDownloadError &http) {
                QCOMPARE(http.statusCode(), std::optional<int>(404));
            }
        }

        // The earlier release and its receipt are untouched, nothing is
        // left in staging and nothing landed outside the root.
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
        QCOMPARE(installer->installedReceipt(), Fixture::oldReceipt());
        QVERIFY(f.stagingFolders().isEmpty());
        // An exact listing, hidden names included, so that any stray file in the root fails the
        // test and not just a staging folder.
        QCOMPARE(QDir(f.root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList {"qzt", "qzt.installed.json"}));
        QCOMPARE(QDir(f.archives.outside()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 outsideBefore);
        // This is the folder that holds the install root, where an entry that climbed one level
        // out of the root would land.
        QVERIFY(!QFile::exists(f.home.filePath(QStringLiteral("data/evil.txt"))));
    }

    void cancelledMidway()
    {
        Fixture f;
        f.installOld();
        QByteArray data = f.archives.make(Archive::good);
        // Padding after the gzip stream makes the body long enough to watch.
        data.append(QByteArray(256 * 1024, '\0'));
        // At 8 KiB per chunk and 20 ms between chunks, the padding alone takes 32 chunks, or
        // roughly 640 ms, which leaves time to cancel while the download is running. The padding
        // is part of the pinned digest because no other data is passed.
        f.serve(data, {}, 8 * 1024, 20);
        auto installer = f.installer();
        CancellationToken cancel;
        const InstallError error = installError([&] {
            wait(installer->install(
                    [&](const InstallProgress &p) {
                        // An absent fraction counts as zero, so the token is triggered only after
                        // some bytes have arrived. It is declared outside the call because the
                        // install refers to it until it ends.
                        if (p.downloadFraction.value_or(0) > 0)
                            cancel.cancel();
                    },
                    &cancel));
        });
        QCOMPARE(error.stage(), InstallStage::downloading);
        // Cancelling surfaces as an InstallError like other failures, with the stage it
        // interrupted; callers tell it apart through isCancellation().
        QVERIFY(error.isCancellation());
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void receiptWriteFailureIsAFailure()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();
        // A folder where the receipt belongs cannot be replaced by a file.
        QDir().mkpath(installer->receiptPath() + QStringLiteral("/occupied"));
        const InstallError error = installError([&] { wait(installer->install({})); });
        QCOMPARE(error.stage(), InstallStage::finalizing);
        QVERIFY(!installer->installedReceipt());
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void staleStagingSwept()
    {
        Fixture f;
        QDir().mkpath(f.root + QStringLiteral("/.staging-OLD/mount/qzt"));
        writeFile(f.root + QStringLiteral("/.staging-OLD/qzt.tar.gz"), QByteArrayLiteral("x"));
        // A link with a staging name is removed, never followed.
        writeFile(f.archives.outside() + QStringLiteral("/keep"), QByteArrayLiteral("keep"));
        QFile::link(f.archives.outside(), f.root + QStringLiteral("/.staging-LINK"));
        f.installOld();

        auto installer = f.installer();
        // No install has been started at this point: constructing the installer is what sweeps old
        // staging entries. The release in place and the target of the link must both survive that.
        QVERIFY(f.stagingFolders().isEmpty());
        QCOMPARE(readFile(f.archives.outside() + QStringLiteral("/keep")),
                 QByteArrayLiteral("keep"));
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
    }

    void viewModelJoinsOneInstall()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good), {}, 4 * 1024, 5);
        QztInstallerViewModel model(f.installer());
        QSignalSpy flights(&model, &QztInstallerViewModel::inFlightTaskChanged);

        std::optional<InstallReceipt> first;
        std::optional<InstallReceipt> second;
        QztInstallerViewModel::StateKind during = QztInstallerViewModel::StateKind::idle;
        bool inFlight = false;
        // The first call starts work at once, so the state is already installing before anything
        // is awaited, and the second call joins that run. The lambda stays a named local because
        // the coroutine reaches its captures through the lambda object, which must live until
        // wait() returns.
        auto both = [&]() -> QCoro::Task<> {
            auto a = model.install();
            during = model.stateKind();
            inFlight = model.hasInFlightTask();
            auto b = model.install();
            first = co_await a;
            second = co_await b;
        };
        wait(both());
        QCOMPARE(during, QztInstallerViewModel::StateKind::installing);
        QVERIFY(inFlight);

        QVERIFY(first);
        QVERIFY(second);
        QCOMPARE(first, second);
        // Equal receipts alone could come from two installs; a single request at the server proves
        // that there was only one.
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(model.isInstalled());
        QCOMPARE(model.installedVersion(), std::optional<QString>(kVersion));
        QVERIFY(!model.hasInFlightTask());
        // One signal for the task appearing and one for it going away. A second install of its own
        // would have raised the count.
        QCOMPARE(flights.count(), 2);

        // A report that arrives after the end changes nothing.
        model.applyProgress({InstallStage::finalizing, {}});
        // Lets any queued delivery happen before the state is checked, so an ignored report is not
        // confused with one that has not arrived yet.
        test::runQueuedWork();
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
    }

    void viewModelFailureAndClear()
    {
        Fixture f;
        const QByteArray data = f.archives.make(Archive::good);
        // The pin names the digest of different bytes, so the download succeeds and verification
        // fails.
        f.serve(data, QByteArrayLiteral("other bytes"));
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QVERIFY(!model.isInstalled());

        std::optional<InstallReceipt> first;
        std::optional<InstallReceipt> second;
        QztInstallerViewModel::StateKind during = QztInstallerViewModel::StateKind::idle;
        auto both = [&]() -> QCoro::Task<> {
            auto a = model.install();
            // Dismissing while an install runs changes nothing.
            model.clearFailure();
            during = model.stateKind();
            auto b = model.install();
            first = co_await a;
            second = co_await b;
        };
        wait(both());
        QCOMPARE(during, QztInstallerViewModel::StateKind::installing);
        // The view model does not throw on failure. Both callers get an empty optional, and the
        // details are left in its state, which stays failed until clearFailure() is called.
        QVERIFY(!first && !second);
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::failed);
        QCOMPARE(model.state().failedStage, InstallStage::verifying);
        QCOMPARE(model.stageName(), QStringLiteral("verifying"));
        QVERIFY(model.failureMessage());
        // The message must contain the digest of the bytes actually received, here that of data.
        QVERIFY(model.failureMessage()->contains(digestOf(data)));
        QVERIFY(!model.hasInFlightTask());

        model.clearFailure();
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(!model.failureMessage());

        // A retry after the server was fixed installs.
        f.serve(data);
        // The earlier installer still holds the wrong pin, so a new one is built after serve() has
        // updated the digest.
        QztInstallerViewModel fixed(f.installer());
        QVERIFY(wait(fixed.install()));
        QVERIFY(fixed.isInstalled());
    }

    void viewModelCancel()
    {
        Fixture f;
        f.installOld();
        QByteArray data = f.archives.make(Archive::good);
        data.append(QByteArray(256 * 1024, '\0'));
        f.serve(data, {}, 8 * 1024, 20);
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QCOMPARE(model.installedReceipt(), Fixture::oldReceipt());

        // Cancels from inside the model's own change signal, so cancel() has to cope with being
        // called while a progress update is being announced.
        connect(&model, &QztInstallerViewModel::stateChanged, &model, [&model] {
            if (model.downloadFraction() > 0)
                model.cancel();
        });
        QVERIFY(!wait(model.install()));
        // A cancelled install goes back to idle and leaves no failure message, unlike a failed
        // one, though both give the caller an empty result.
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(!model.failureMessage());
        QVERIFY(!model.hasInFlightTask());
        // The earlier receipt is kept.
        QCOMPARE(model.installedReceipt(), Fixture::oldReceipt());
    }

    void viewModelReloadsReceipt()
    {
        Fixture f;
        f.installOld();
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QCOMPARE(model.installedVersion(), std::optional<QString>(QStringLiteral("v1.0.0")));
        QCOMPARE(model.pinnedVersion(), kVersion);
        // Only the receipt is deleted and the qzt folder stays. The model must then report nothing
        // installed, so the receipt decides and not the presence of the files.
        QFile::remove(f.root + QStringLiteral("/qzt.installed.json"));
        wait(model.loadInstalledReceipt());
        QVERIFY(!model.isInstalled());
    }

    void needsReinstall_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("installed"); // null: nothing installed
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<bool>("reinstall");

        QTest::newRow("switched off") << false << "v1"
                                      << "v2" << false;
        QTest::newRow("nothing installed") << true << QString() << "v2" << false;
        QTest::newRow("same") << true << "v1.2"
                              << "v1.2" << false;
        // Surrounding blanks, letter case and one leading "v" are ignored on comparison, so "
        // V1.2\n" and "v1.2" both come down to "1.2".
        QTest::newRow("case, blanks and v") << true << " V1.2\n"
                                            << "v1.2" << false;
        QTest::newRow("missing v") << true << "1.2"
                                   << "v1.2" << false;
        // Dropping a single "v" turns "vv1.2" into "v1.2" and the pinned "v1.2" into "1.2", so the
        // two still differ and a reinstall is due.
        QTest::newRow("only one v dropped") << true << "vv1.2"
                                            << "v1.2" << true;
        QTest::newRow("different") << true << "v1.2"
                                   << "v1.3" << true;
    }

    void needsReinstall()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, installed);
        QFETCH(QString, pinned);
        QFETCH(bool, reinstall);
        // Tests for null and not for empty, because a null cell is how the table says that nothing
        // is installed; that gives no version to compare and so no reinstall.
        const std::optional<QString> version =
                installed.isNull() ? std::nullopt : std::optional<QString>(installed);
        QCOMPARE(MemoryEngineReconcile::needsReinstall(enabled, version, pinned), reinstall);
    }
};

// Supplies a main() with a core application only, which gives networking and queued calls their
// event loop without needing a display. The .moc include after it is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(QztInstallerTest)
#include "tst_qzt_installer.moc"
