// Opening a web address in the desktop's browser, and the notice when no
// browser could be opened: an opener that is missing or fails to start
// answers false at once; one that ends with an error (xdg-open without a
// browser) is reported when it ends; the window's notice holds only web
// pages' addresses and goes when dismissed.

#include "design/feedback/WebLinks.h"
#include "platform/WebBrowser.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using vantor::design::WebLinks;
using vantor::platform::WebBrowser;

class TestWebLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A stand-in opener: records its argument, then exits with `code`.
    QString opener(int code)
    {
        const QString path = m_dir.filePath(u"opener-%1"_qs.arg(code));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.arg\"\necho 'no method "
                                    "available' >&2\nexit %2\n")
                             .arg(path)
                             .arg(code)
                             .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    void openerOutcome_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("failed");
        QTest::newRow("opened") << 0 << false;
        // xdg-open: 3 a required tool is missing, 4 the action failed.
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("action failed") << 4 << true;
    }

    void openerOutcome()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, failed);
        const QString program = opener(exitCode);
        WebBrowser browser({[program] { return program; }});
        WebLinks links(browser);
        QSignalSpy failures(&browser, &WebBrowser::openFailed);
        const QUrl url(u"https://example.com/authorize?state=a+b"_qs);
        QVERIFY(browser.open(url));
        // The opener ran with the address and is gone.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + u".arg"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(browser.findChildren<QProcess *>().size(), 0, 20000);
        QFile argument(program + u".arg"_qs);
        QVERIFY(argument.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(argument.readAll())), url);
        QCOMPARE(failures.size(), failed ? 1 : 0);
        QCOMPARE(links.failedAddress(), failed ? url.toString(QUrl::FullyEncoded) : QString());
        if (failed) {
            QVERIFY(failures.at(0).at(1).toString().contains(u"no method available"));
            links.dismiss();
            QCOMPARE(links.failedAddress(), QString());
        }
    }

    // No opener on the search path, or one that cannot start: false at
    // once, and the notice for a web page; a mail address has no notice.
    void noOpener_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("notice");
        QTest::newRow("none on the path") << QString() << u"https://example.com/"_qs << true;
        QTest::newRow("cannot start")
                << u"/nonexistent/xdg-open"_qs << u"http://127.0.0.1:9/billing"_qs << true;
        QTest::newRow("mail") << QString() << u"mailto:"_qs << false;
    }

    void noOpener()
    {
        QFETCH(QString, program);
        QFETCH(QString, address);
        QFETCH(bool, notice);
        WebBrowser browser({[program] { return program; }});
        WebLinks links(browser);
        QSignalSpy failures(&browser, &WebBrowser::openFailed);
        QVERIFY(!links.open(address));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(links.failedAddress().isEmpty(), !notice);
    }
};

QTEST_GUILESS_MAIN(TestWebLinks)
#include "tst_web_links.moc"
