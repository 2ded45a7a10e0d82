// The composer's shortcut rules, the caret-on-first-line rule, the clipboard
// test, and the chip's symbol and subtitle.

#include "app/shell/AppSetup.h"
#include "chat/composer/AttachmentPresentation.h"
#include "chat/composer/ComposerShortcuts.h"
#include "design/icons/VantorIcon.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using namespace vantor;

// Calls the composer's rule functions directly with plain values, so neither a window nor a QML
// engine is involved. Qt Test runs a slot such as rules() once for each row that the slot with the
// suffix _data adds, and QFETCH picks the columns by name and exact type. The values in a row must
// therefore follow the order and types of the addColumn() calls. The chip subtitles contain
// translated words, which is why a language is installed before the first row runs.
class TestComposerShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fixed language keeps expected texts such as "Folder" independent of the system's locale.
    // The application object exists by now, since QTEST_MAIN creates it before the slots run.
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    // "rule" names the matcher that rules() calls. "scanCode" matters only to the paste rule and
    // "marked", meaning text is being composed, only to the return rule; other rows just fill
    // these columns.
    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("matches");

        // Modifiers travel as int because the column is int. Each flag is a bit of its own, so
        // adding two of them equals combining them.
        const int ctrl = Qt::ControlModifier;
        const int none = Qt::NoModifier;
        // Zero stands for an unknown scan code. The paste rule then falls back to the key: Key_V
        // matches without a scan code, but not with a scan code of another position.
        const quint32 noScan = 0;
        const quint32 vScan = ComposerPasteShortcut::vKeyScanCode;
        QTest::newRow("ctrl+return")
                << u"return"_qs << int(Qt::Key_Return) << noScan << ctrl << false << true;
        QTest::newRow("ctrl+keypad enter") << u"return"_qs << int(Qt::Key_Enter) << noScan
                                           << ctrl + int(Qt::KeypadModifier) << false << true;
        QTest::newRow("ctrl+shift+return") << u"return"_qs << int(Qt::Key_Return) << noScan
                                           << ctrl + int(Qt::ShiftModifier) << false << true;
        QTest::newRow("return alone")
                << u"return"_qs << int(Qt::Key_Return) << noScan << none << false << false;
        // While text is composed, Return belongs to the input method, so even Ctrl+Return must not
        // send.
        QTest::newRow("ctrl+return composing")
                << u"return"_qs << int(Qt::Key_Return) << noScan << ctrl << true << false;
        QTest::newRow("ctrl+v") << u"paste"_qs << int(Qt::Key_V) << noScan << ctrl << false << true;
        // The position decides here: the layout reports K, yet the key sits where V is, so it
        // still pastes.
        QTest::newRow("ctrl+v by position, other layout")
                << u"paste"_qs << int(Qt::Key_K) << vScan << ctrl << false << true;
        QTest::newRow("key v elsewhere on the keyboard")
                << u"paste"_qs << int(Qt::Key_V) << quint32(60) << ctrl << false << false;
        // This row and the next give the right key and the right position, so only the extra
        // modifier can make them fail.
        QTest::newRow("ctrl+shift+v") << u"paste"_qs << int(Qt::Key_V) << vScan
                                      << ctrl + int(Qt::ShiftModifier) << false << false;
        QTest::newRow("ctrl+alt+v") << u"paste"_qs << int(Qt::Key_V) << vScan
                                    << ctrl + int(Qt::AltModifier) << false << false;
        QTest::newRow("right") << u"ghost"_qs << int(Qt::Key_Right) << noScan << none << false
                               << true;
        // Qt may set KeypadModifier on arrow keys, so the rule has to overlook it while still
        // refusing Shift.
        QTest::newRow("keypad right") << u"ghost"_qs << int(Qt::Key_Right) << noScan
                                      << int(Qt::KeypadModifier) << false << true;
        QTest::newRow("shift+right") << u"ghost"_qs << int(Qt::Key_Right) << noScan
                                     << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("up") << u"pop"_qs << int(Qt::Key_Up) << noScan << none << false << true;
        QTest::newRow("meta+up") << u"pop"_qs << int(Qt::Key_Up) << noScan << int(Qt::MetaModifier)
                                 << false << false;
        QTest::newRow("down") << u"pop"_qs << int(Qt::Key_Down) << noScan << none << false << false;
    }
    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(int, key);
        QFETCH(quint32, scanCode);
        QFETCH(int, modifiers);
        QFETCH(bool, marked);
        QFETCH(bool, matches);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        bool result = false;
        // "pop" has no branch of its own; it is what the final else handles.
        if (rule == u"return")
            result = ComposerCommandReturnShortcut::matches(key, mods, marked);
        else if (rule == u"paste")
            result = ComposerPasteShortcut::matches(key, scanCode, mods);
        else if (rule == u"ghost")
            result = ComposerAcceptGhostShortcut::matches(key, mods);
        else
            result = ComposerQueuePopShortcut::matches(key, mods);
        QCOMPARE(result, matches);
    }

    void clipboardAttachments()
    {
        QMimeData mime;
        QVERIFY(!ComposerPasteShortcut::hasAttachments(nullptr));
        mime.setText(u"just text"_qs);
        QVERIFY(!ComposerPasteShortcut::hasAttachments(&mime));
        mime.setUrls({QUrl(u"https://example.com/a.png"_qs)});
        QVERIFY(!ComposerPasteShortcut::hasAttachments(&mime));
        // setUrls() replaces the web address but leaves the text set above in place, so a local
        // file counts even beside plain text.
        mime.setUrls({QUrl::fromLocalFile(u"/tmp/a.png"_qs)});
        QVERIFY(ComposerPasteShortcut::hasAttachments(&mime));
        QMimeData tiff;
        // Three bytes are no decodable picture, so the answer has to come from the format name and
        // not from reading the image.
        tiff.setData(u"image/tiff"_qs, "II*");
        QVERIFY(ComposerPasteShortcut::hasAttachments(&tiff));
    }

    // "firstLineEnd" is the offset where the first visual line stops and the next begins. For
    // "abc\ndef" it is 4: caret 3 is on the first line, caret 4 on the second.
    void caretOnFirstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("firstLineEnd"); // -1: no layout
        QTest::addColumn<bool>("first");
        QTest::newRow("empty") << QString() << 0 << 0 << true;
        QTest::newRow("past the end") << u"ab"_qs << 3 << 2 << false;
        // Caret and line end are both 3, yet this counts as the first line because the text ends
        // there without a break. In "abc\n" with both at 4, the caret already stands on a new
        // empty line.
        QTest::newRow("one line, end") << u"abc"_qs << 3 << 3 << true;
        QTest::newRow("before the break") << u"abc\ndef"_qs << 3 << 4 << true;
        QTest::newRow("second line") << u"abc\ndef"_qs << 4 << 4 << false;
        QTest::newRow("after a final break") << u"abc\n"_qs << 4 << 4 << false;
        QTest::newRow("wrapped, first visual line") << u"aaaa bbbb"_qs << 2 << 5 << true;
        QTest::newRow("wrapped, second visual line") << u"aaaa bbbb"_qs << 5 << 5 << false;
        QTest::newRow("wrapped, end") << u"aaaa bbbb"_qs << 9 << 5 << false;
        QTest::newRow("no layout, start") << u"a\nb"_qs << 0 << -1 << true;
        // Without a layout only real line breaks before the caret count: "ab\nc" has none before 2
        // and one before 3.
        QTest::newRow("no layout, first line") << u"ab\nc"_qs << 2 << -1 << true;
        QTest::newRow("no layout, second line") << u"ab\nc"_qs << 3 << -1 << false;
    }
    void caretOnFirstLine()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, firstLineEnd);
        QFETCH(bool, first);
        // The table cannot hold an empty optional in an int column, so -1 is turned into nullopt
        // here.
        QCOMPARE(ComposerQueuePopShortcut::isCaretOnFirstLine(
                         text, position,
                         firstLineEnd < 0 ? std::nullopt : std::optional<int>(firstLineEnd)),
                 first);
    }

    void chipText_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("subtitle");
        const QString pdf = u"application/pdf"_qs;
        // This type says nothing about the content, so in the rows that use it the symbol follows
        // from the file extension.
        const QString any = u"application/octet-stream"_qs;
        const QString code = u"chevron.left.forwardslash.chevron.right"_qs;
        // The folder type wins over the .zip in the name, and a folder shows no size.
        QTest::newRow("folder") << u"photos.zip"_qs << u"inode/directory"_qs << qint64(0)
                                << u"folder"_qs << u"Folder"_qs;
        // Sizes are divided by 1024 and shown with one decimal: 1536 / 1024 gives "1.5 KB". Below
        // that, plain bytes are shown, as in "10 B".
        QTest::newRow("pdf in capitals") << u"notes.PDF"_qs << pdf << qint64(1536)
                                         << u"doc.richtext"_qs << u"PDF · 1.5 KB"_qs;
        QTest::newRow("mixed case")
                << u"report.Pdf"_qs << pdf << qint64(10) << u"doc.richtext"_qs << u"PDF · 10 B"_qs;
        QTest::newRow("word") << u"a.docx"_qs << any << qint64(1) << u"doc.text"_qs
                              << u"DOCX · 1 B"_qs;
        QTest::newRow("sheet") << u"a.csv"_qs << any << qint64(1) << u"tablecells"_qs
                               << u"CSV · 1 B"_qs;
        QTest::newRow("yaml beats code")
                << u"a.yml"_qs << any << qint64(1) << u"curlybraces"_qs << u"YML · 1 B"_qs;
        QTest::newRow("html") << u"a.html"_qs << any << qint64(1) << u"globe"_qs
                              << u"HTML · 1 B"_qs;
        QTest::newRow("zip") << u"archive.zip"_qs << any << qint64(1) << u"doc.zipper"_qs
                             << u"ZIP · 1 B"_qs;
        QTest::newRow("rust") << u"main.rs"_qs << any << qint64(1) << code << u"RS · 1 B"_qs;
        QTest::newRow("xls") << u"data.xls"_qs << any << qint64(1) << u"doc"_qs << u"XLS · 1 B"_qs;
        QTest::newRow("image file") << u"photo.png"_qs << u"image/png"_qs << qint64(2048)
                                    << u"doc"_qs << u"PNG · 2.0 KB"_qs;
        // Without a dot there is no extension, so the subtitle is the size alone and the symbol
        // the general one. The next row has "makefile" as a real extension and gets the code
        // symbol.
        QTest::newRow("no extension")
                << u"Makefile"_qs << any << qint64(5) << u"doc"_qs << u"5 B"_qs;
        QTest::newRow("makefile extension")
                << u"build.makefile"_qs << any << qint64(5) << code << u"MAKEFILE · 5 B"_qs;
    }
    void chipText()
    {
        QFETCH(QString, filename);
        QFETCH(QString, mimeType);
        QFETCH(qint64, size);
        QFETCH(QString, symbol);
        QFETCH(QString, subtitle);
        QCOMPARE(AttachmentPresentation::fileKindSymbol(filename, mimeType), symbol);
        QCOMPARE(AttachmentPresentation::subtitle(filename, mimeType, size), subtitle);
        // Every symbol the chips name is drawn by the icon table.
        QVERIFY2(design::IconRegistry::contains(symbol), qPrintable(symbol));
    }
};

QTEST_MAIN(TestComposerShortcuts)
#include "tst_composer_shortcuts.moc"
