// Settings that cannot be written are told in the window's notices: once for
// a run of failed writes, in words that say why, while the file keeps its
// old bytes; the next change tries again.

#include "app/settings/SettingsSaveNotice.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "platform/Defaults.h"

#include "support/FullDisk.h"
#include "support/ToastTexts.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <cerrno>

using namespace vantor;
using platform::Defaults;
using vantor::test::FullDisk;
using vantor::test::toastTexts;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A change, and the write the event loop makes of it.
void change(Defaults &defaults, const QString &key, bool fails)
{
    if (fails)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"defaults: cannot write settings"_qs));
    defaults.setValue(key, u"on"_qs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

class TestSettingsSaveNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void wordsSayWhy_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("why");
        QTest::newRow("full") << ENOSPC << u"No space left on device"_qs << u"the disk is full"_qs;
        QTest::newRow("over quota")
                << EDQUOT << u"Disk quota exceeded"_qs << u"the disk is full"_qs;
        QTest::newRow("read-only disk")
                << EROFS << u"Read-only file system"_qs << u"the disk is read-only"_qs;
        QTest::newRow("no permission") << EACCES << u"Permission denied"_qs
                                       << u"the settings folder cannot be written to"_qs;
        QTest::newRow("immutable folder") << EPERM << u"Operation not permitted"_qs
                                          << u"the settings folder cannot be written to"_qs;
        QTest::newRow("other: the system's words")
                << EIO << u"Input/output error"_qs << u"Input/output error"_qs;
        QTest::newRow("no error number") << 0 << u"cannot lock, read or create the file"_qs
                                         << u"cannot lock, read or create the file"_qs;
    }

    void wordsSayWhy()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(QString, why);
        QCOMPARE(app::SettingsSaveNotice::message({code, reason}),
                 u"Settings couldn't be saved: %1. Your changes stay until you quit, and saving "
                 "is tried again with your next change."_qs.arg(why));
    }

    // On a full disk the first failed change is told, the next one is not;
    // after a change that was written, a new failure is told again. A
    // failure from before the window's notices existed is told as they
    // start.
    void toldOncePerRunOfFailures()
    {
        FullDisk disk;
        const QString path = disk.filePath(u"defaults.ini"_qs);
        Defaults defaults(path);
        defaults.setValue(u"theme"_qs, u"dark"_qs);
        QVERIFY(defaults.sync());
        const QByteArray stored = contents(path);
        design::ToastManager toasts;
        app::SettingsSaveNotice notice(defaults, toasts);
        const QString told = app::SettingsSaveNotice::message({ENOSPC, {}});

        disk.fill();
        change(defaults, u"first"_qs, true);
        QCOMPARE(toastTexts(toasts), QStringList {told});
        QVERIFY(toasts.items().constFirst().style == design::ToastStyle::error);
        change(defaults, u"second"_qs, true);
        QCOMPARE(toastTexts(toasts), QStringList {told});
        QCOMPARE(contents(path), stored);

        disk.release();
        change(defaults, u"third"_qs, false);
        QCOMPARE(toastTexts(toasts), QStringList {told});
        // Closed by the person; the next failure shows a notice of its own.
        toasts.dismiss(toasts.items().constFirst().id);
        disk.fill();
        change(defaults, u"fourth"_qs, true);
        QCOMPARE(toastTexts(toasts), QStringList {told});

        design::ToastManager later;
        app::SettingsSaveNotice laterNotice(defaults, later);
        QCOMPARE(toastTexts(later), QStringList {told});
        disk.release();
        change(defaults, u"fifth"_qs, false);
    }
};

VANTOR_FULL_DISK_TEST_MAIN(TestSettingsSaveNotice, QGuiApplication)

#include "tst_settings_save_notice.moc"
