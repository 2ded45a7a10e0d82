/*
 * Checks the path from an application's id to the command that starts it, in three steps. The
 * first two tests are table driven: one settles which ids are accepted, the other how an Exec line
 * is split into a program and its arguments. The last test writes desktop entries into two
 * temporary folders and looks ids up there, so its lookups depend on no installed application. An
 * absent result stands for refusal in both parsing and lookup.
 */
#include "platform/ApplicationActivation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor::platform;

namespace {

// Creates the applications folder under dir when needed. The file is closed as the function
// returns, so the entry is on disk before a lookup reads it.
void writeEntry(const QString &dir, const QString &name, const QByteArray &body)
{
    QDir().mkpath(dir + u"/applications"_qs);
    QFile file(dir + u"/applications/"_qs + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body);
}

} // namespace

class TestApplicationActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ids_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bundle style") << u"org.gnome.TextEditor"_qs << true;
        QTest::newRow("window class") << u"firefox-esr"_qs << true;
        // This row and the next pin the length limit: 255 characters pass, 256 do not.
        QTest::newRow("255 characters") << QString(255, u'a') << true;
        QTest::newRow("256 characters") << QString(256, u'a') << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("path") << u"../../bin/sh"_qs << false;
        QTest::newRow("shell") << u"a;rm -rf ~"_qs << false;
        QTest::newRow("blank") << u"org.example app"_qs << false;
        // Letters must be ASCII: the ä alone makes this id invalid.
        QTest::newRow("non-ASCII letter") << u"org.exämple"_qs << false;
        QTest::newRow("underscore") << u"org.example_app"_qs << false;
    }
    void ids()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(isValidApplicationID(id), valid);
    }

    void execLines_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << u"gedit --new-window"_qs
                               << QStringList {u"gedit"_qs, u"--new-window"_qs};
        QTest::newRow("field codes dropped")
                << u"firefox %u --private %F"_qs << QStringList {u"firefox"_qs, u"--private"_qs};
        QTest::newRow("percent sign") << u"tool 100%%"_qs << QStringList {u"tool"_qs, u"100%"_qs};
        // Without the C++ escapes the second word reads "a \"b\" \$c". Quotes keep the blanks
        // inside a word, and a backslash yields the character after it, giving a "b" $c.
        QTest::newRow("quoted") << u"\"/opt/My App/run\" \"a \\\"b\\\" \\$c\""_qs
                                << QStringList {u"/opt/My App/run"_qs, u"a \"b\" $c"_qs};
        // No shell ever sees these: they are arguments, not commands.
        QTest::newRow("shell text stays text")
                << u"sh -c \"echo; rm x\""_qs << QStringList {u"sh"_qs, u"-c"_qs, u"echo; rm x"_qs};
        // An empty list means that no command is expected at all, not a command without words.
        QTest::newRow("unbalanced") << u"app \"open"_qs << QStringList {};
        QTest::newRow("empty") << u"  "_qs << QStringList {};
    }
    void execLines()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, words);
        const std::optional<DesktopEntryCommand> command = parseDesktopExec(exec);
        if (words.isEmpty()) {
            QVERIFY(!command);
            return;
        }
        QVERIFY(command);
        // Joining the program and its arguments lets one comparison check both, and their order.
        QCOMPARE(QStringList(command->program) + command->arguments, words);
    }

    void entries()
    {
        QTemporaryDir home;
        QTemporaryDir system;
        writeEntry(system.path(), u"org.example.Editor.desktop"_qs,
                   "[Desktop Entry]\nName=Editor\nExec=editor --system %U\n");
        // Same file name as the system entry, so the argument tells which one was used. The second
        // Exec, in the action's own group, must not replace the first.
        writeEntry(home.path(), u"org.example.Editor.desktop"_qs,
                   "[Desktop Entry]\nName=Editor\nExec=editor --home\n[Desktop Action "
                   "x]\nExec=other\n");
        // The file name differs from the window class, so only StartupWMClass can lead to this
        // entry.
        writeEntry(system.path(), u"viewer.desktop"_qs,
                   "[Desktop Entry]\nExec=viewer\nStartupWMClass=PictureViewer\n");
        writeEntry(system.path(), u"console.desktop"_qs,
                   "[Desktop Entry]\nExec=console\nTerminal=true\n");
        writeEntry(system.path(), u"hidden.desktop"_qs,
                   "[Desktop Entry]\nExec=hidden\nHidden=true\n");
        writeEntry(system.path(), u"quiet.desktop"_qs,
                   "[Desktop Entry]\nExec=quiet\nNoDisplay=true\n");
        // Order matters: the home folder comes first, so its Editor entry wins and the arguments
        // are --home.
        const QStringList dirs {home.path() + u"/applications"_qs,
                                system.path() + u"/applications"_qs};

        const auto editor = findActivationCommand(u"org.example.Editor"_qs, dirs);
        QVERIFY(editor);
        QCOMPARE(editor->program, u"editor"_qs);
        QCOMPARE(editor->arguments, QStringList {u"--home"_qs});
        const auto viewer = findActivationCommand(u"PictureViewer"_qs, dirs);
        QVERIFY(viewer);
        QCOMPARE(viewer->program, u"viewer"_qs);
        QVERIFY(!findActivationCommand(u"console"_qs, dirs));
        QVERIFY(!findActivationCommand(u"hidden"_qs, dirs));
        QVERIFY(!findActivationCommand(u"quiet"_qs, dirs));
        QVERIFY(!findActivationCommand(u"missing"_qs, dirs));
        // A refused id never reaches the file system.
        QVERIFY(!findActivationCommand(u"../applications/viewer"_qs, dirs));
        QVERIFY(!activateApplication(u"a b"_qs));
    }
};

QTEST_GUILESS_MAIN(TestApplicationActivation)
#include "tst_application_activation.moc"
