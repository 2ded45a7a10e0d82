// Every sheet and alert dims the window behind it alike, light and dark, and
// holds the keyboard while it is open: a table over the sheet components,
// each opened in a window, with the backdrop it puts under itself; and the sources, in which no
// modal popup is declared outside the design system's sheet and alerts (those would dim by the
// style their file happens to import).
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "support/VisibleItem.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// Opens each listed sheet or alert from generated QML over a focused text field, then checks the
// backdrop's colour, opacity and size and follows the keyboard focus into the sheet and back. A
// second test presses Return and Escape on an alert with a plain or a destructive answer. The last
// test opens no window: it reads the QML sources line by line and reports modal popups declared
// directly. The theme override is shared state, set per row and reset in cleanup.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;

namespace {

// The backdrop under an open popup: a visible item named like one, among
// the window's overlay items (above its content item).
QQuickItem *backdropOf(QQuickWindow &window)
{
    // Climbs to the topmost item first, so the search also covers items that lie outside the
    // content item.
    QQuickItem *top = window.contentItem();
    while (top->parentItem())
        top = top->parentItem();
    // Breadth-first walk: items leave at the front and their children join at the back. A hidden
    // dimmer is passed over and the search goes on.
    QList<QQuickItem *> pending {top};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if ((item->objectName() == u"sheetDimmer" || item->objectName() == u"alertDimmer")
            && item->isVisible())
            return item;
        pending.append(item->childItems());
    }
    // Null means that nothing is dimmed, which the test relies on before it opens a sheet.
    return nullptr;
}

// The modal popups declared in a QML text outside the design system's
// sheet and alerts: "<line>: <type>" each. A popup is modal when one of its
// own members (one indentation step in) says so.
QStringList bareModalPopups(const QString &text)
{
    // Captures the indentation and the type of an opening line. For example, "    component Tip:
    // Popup {" gives four spaces and "Popup", while "VdSheet {" does not match, because the type
    // must be one of the three bare names.
    static const QRegularExpression opening(
            uR"(^(\s*)(?:component \w+: )?(Popup|Dialog|Drawer) \{\s*$)"_qs);
    const QStringList lines = text.split(u'\n');
    QStringList found;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = opening.match(lines[i]);
        if (!match.hasMatch())
            continue;
        const QString indent = match.captured(1);
        // One step is four spaces: a popup indented by four has its own members at eight.
        const QString member = indent + u"    "_qs;
        for (int j = i + 1; j < lines.size(); ++j) {
            // The popup ends at a closing brace on its own indentation. Braces are not counted, so
            // the scan relies on the sources being indented regularly.
            if (lines[j] == indent + u'}')
                break;
            // A further space after the member indentation means a deeper level, so `modal: true`
            // inside a nested child is not taken for the popup's own. A nested popup is still
            // found, because the outer loop tries each line as an opening.
            if (lines[j].startsWith(member) && !lines[j].startsWith(member + u' ')
                && lines[j].trimmed().startsWith(u"modal: true")) {
                // The index starts at 0 and the reported line at 1. Leaving the inner loop here
                // keeps it to one entry per popup.
                found.append(QString::number(i + 1) + u": "_qs + match.captured(2));
                break;
            }
        }
    }
    return found;
}

} // namespace

class TestSheetBackdrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }
    // Runs after each row, also when a check has failed and returned early, so a dark row does not
    // colour the next one.
    void cleanup() { design::Theme::shared().setAppearanceOverride(-1); }

    void everySheetDims_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<bool>("dark");
        // Each declaration needs its opening brace, because the test inserts an id right after the
        // first one.
        const QList<std::pair<const char *, QString>> sheets {
                {"sheet", u"VdSheet { width: 300; height: 200 }"_qs},
                {"confirmation", u"VdConfirmAlert { heading: \"Delete?\" }"_qs},
                {"alert", u"VdAlertDialog { title: \"Restart?\" }"_qs},
                {"avatar picker", u"AvatarPickerView {}"_qs},
                {"skill picker", u"AgentSkillPickerSheet {}"_qs},
                {"what's new", u"WhatsNewSheet {}"_qs},
                {"full text", u"AgentFullTextSheet {}"_qs},
                {"file removal", u"PublishedFileDeleteSheet { filename: \"a.pdf\" }"_qs},
                {"browser setup", u"BrowserSetupSheet {}"_qs},
        };
        // Nine declarations, each light and dark, make 18 rows, named like "sheet, dark".
        for (const auto &[name, declaration] : sheets) {
            QTest::addRow("%s, light", name) << declaration << false;
            QTest::addRow("%s, dark", name) << declaration << true;
        }
    }

    void everySheetDims()
    {
        QFETCH(QString, declaration);
        QFETCH(bool, dark);
        design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        window.show();
        // The focus checks and key presses below need the window to be active, not just exposed.
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Splices an id into the declaration so that the aliases can reach it: "AvatarPickerView
        // {}" becomes "AvatarPickerView { id: s; }". The text field beside it stands for the page
        // behind the sheet.
        const QString document = u"import QtQuick\nimport QtQuick.Controls\nimport Vantor.Design\n"
                                 u"import Vantor.App\nItem {\n    anchors.fill: parent\n"
                                 u"    property alias sheet: s\n    property alias behind: b\n"
                                 u"    TextField { id: b; focus: true }\n    "_qs
                + declaration.left(declaration.indexOf(u'{') + 1) + u" id: s; "_qs
                + declaration.mid(declaration.indexOf(u'{') + 1) + u"\n}\n"_qs;
        QQmlComponent component(&engine);
        component.setData(document.toUtf8(), QUrl(u"qrc:/sheet.qml"_qs));
        // The generated text is added to the error, since the positions in the message refer to it
        // and it exists in no file.
        QVERIFY2(component.isReady(), qPrintable(component.errorString() + document));
        std::unique_ptr<QObject> made(component.create());
        auto *host = qobject_cast<QQuickItem *>(made.get());
        QVERIFY(host);
        // This sets only the visual parent; `made` keeps ownership and, being declared after the
        // window and the engine, is destroyed before them.
        host->setParentItem(window.contentItem());
        QObject *sheet = host->property("sheet").value<QObject *>();
        QVERIFY(sheet);
        auto *behind = host->property("behind").value<QQuickItem *>();
        QVERIFY(behind);
        // The starting state: the field has the focus and nothing is dimmed, so the changes seen
        // later come from opening the sheet.
        QTRY_VERIFY_WITH_TIMEOUT(behind->hasActiveFocus(), 20000);
        QVERIFY(backdropOf(window) == nullptr);
        QVERIFY(QMetaObject::invokeMethod(sheet, "open"));
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        // Open, it has the keyboard: nothing typed reaches the page behind.
        QVERIFY(!behind->hasActiveFocus());
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(behind->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(backdropOf(window), 20000);
        QQuickItem *backdrop = backdropOf(window);
        const QColor color = backdrop->property("color").value<QColor>();
        // The mask drops the alpha byte, leaving the colour itself, which must be black.
        QCOMPARE(color.rgb() & 0xffffff, 0u);
        // Compared in whole percent, because alpha is not stored exactly: 77 of 255 is about 0.302
        // and still counts as 30.
        QCOMPARE(qRound(color.alphaF() * 100), dark ? 55 : 30);
        QCOMPARE(backdrop->width(), window.width());
        QCOMPARE(backdrop->height(), window.height());
        // Closed, it gives the keyboard back to what had it.
        QVERIFY(QMetaObject::invokeMethod(sheet, "close"));
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(behind->hasActiveFocus(), 20000);
        // The text must be exactly "b": this shows that typing reaches the field again, and that
        // the earlier A did not arrive late.
        QTest::keyClick(&window, Qt::Key_B);
        QCOMPARE(behind->property("text").toString(), u"b"_qs);
    }

    // An alert whose answer is a plain primary button gives it the keyboard:
    // Return presses it. A destructive answer is never pressed by Return;
    // Escape closes the alert either way.
    void alertAnswersFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("returnAnswers");
        QTest::newRow("primary") << u"Primary"_qs << true;
        QTest::newRow("destructive") << u"DestructiveFilled"_qs << false;
    }
    void alertAnswersFromTheKeyboard()
    {
        QFETCH(QString, variant);
        QFETCH(bool, returnAnswers);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Only the "Go" button raises `answers`, and its handler does not close the alert. The
        // counter lives on the host item, where the test can read it.
        const QString document =
                u"import QtQuick\nimport QtQuick.Layouts\nimport Vantor.Design\n"
                u"Item {\n    anchors.fill: parent\n    property alias alert: a\n"
                u"    property int answers: 0\n"
                u"    VdAlertDialog {\n        id: a\n        title: \"Restart?\"\n"
                u"        footer: RowLayout {\n"
                u"            VdButton { variant: VdButton.Ghost; text: \"Cancel\" }\n"
                u"            VdButton { variant: VdButton."_qs
                + variant + u"; text: \"Go\"; onClicked: answers += 1 }\n        }\n    }\n}\n"_qs;
        QQmlComponent component(&engine);
        component.setData(document.toUtf8(), QUrl(u"qrc:/alert.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> made(component.create());
        auto *host = qobject_cast<QQuickItem *>(made.get());
        QVERIFY(host);
        host->setParentItem(window.contentItem());
        QObject *alert = host->property("alert").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(alert, "open"));
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        // No line here focuses a button, so whether Return answers depends on where the alert
        // itself put the focus.
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(host->property("answers").toInt(), returnAnswers ? 1 : 0);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        // The count is unchanged after Escape: closing this way does not count as an answer.
        QCOMPARE(host->property("answers").toInt(), returnAnswers ? 1 : 0);
    }

    void noModalPopupOutsideTheDesignSystem()
    {
        const QString sources = qEnvironmentVariable("VANTOR_SOURCE_DIR") + u"/src"_qs;
        // An unset variable leaves just "/src", so a wrong setup is reported here rather than as
        // an empty scan.
        QVERIFY(QFile::exists(sources));
        const QStringList own {u"design/controls/VdSheet.qml"_qs,
                               u"design/controls/VdConfirmAlert.qml"_qs,
                               u"design/controls/VdAlertDialog.qml"_qs};
        QStringList bare;
        int files = 0;
        QDirIterator it(sources, {u"*.qml"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Drops the folder and the slash after it, so the path has the same form as the
            // entries in `own`.
            const QString relative = path.mid(sources.size() + 1);
            if (own.contains(relative))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            for (const QString &popup : bareModalPopups(QString::fromUtf8(file.readAll())))
                bare.append(relative + u':' + popup);
        }
        // Guards against passing for lack of input: a scan that met only a few files would find no
        // bare popup either.
        QVERIFY(files > 100);
        QVERIFY2(bare.isEmpty(), qPrintable(bare.join(u", "_qs)));
        // The scan itself finds what it looks for.
        QCOMPARE(bareModalPopups(u"Item {\n    Popup {\n        modal: true\n    }\n}\n"_qs),
                 QStringList {u"2: Popup"_qs});
        // The counterpart: a sheet from the design system may say `modal: true` without being
        // reported.
        QCOMPARE(bareModalPopups(u"VdSheet {\n    modal: true\n}\n"_qs), QStringList());
    }
};

QTEST_MAIN(TestSheetBackdrop)
#include "tst_sheet_backdrop.moc"
