// The Meeting settings pane: the vocabulary's parse, limits, status and
// save, the draft kept across panes, the detection switch applying once per
// change, and the capture warning with the switch disabled; the warning and
// the privacy note one row each however the pane first came to its width;
// the status and the message under the vocabulary placed when they show.

#include "app/settings/MeetingSettingsModel.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "platform/Defaults.h"
#include "support/ClipChecks.h"
#include "support/InlineQml.h"
#include "support/LanguageScope.h"
#include "support/Placement.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Exercises the meeting vocabulary and the detection switch at two levels. The model tests drive a
// MeetingSettingsModel directly against an ini file of their own, with a counter for the apply
// callback and a fixed answer for the capture probe. The pane tests load SettingsView from inline
// QML in a real window, find items by name, and reach the model through the pane's "model"
// property; these clear the standard defaults where an earlier vocabulary would matter. Since QML
// loads, lays out and focuses over several event loop turns, they poll for a state before they
// measure or type.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

// Builds term0 to term(count-1), joined by commas, with `extra` as one more term at the end. So
// terms(97) has 97 terms, while terms(97, x) has 98.
QString terms(int count, const QString &extra = {})
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << u"term%1"_qs.arg(i);
    if (!extra.isEmpty())
        list << extra;
    return list.join(u", "_qs);
}

// Settings open on the meetings pane, in a shown window of `size`.
std::unique_ptr<QQuickItem> showMeetingsPane(QQmlEngine &engine, QQuickWindow &window, QSize size)
{
    // Lets "import Vantor.App" in the inline QML resolve to the modules compiled into the
    // resources.
    engine.addImportPath(u"qrc:/"_qs);
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    // The caller owns the view. Callers declare it after the engine and the window, so it is
    // destroyed before both. An empty pointer, as returned when the window is never exposed, is
    // caught by their QVERIFY(view).
    return std::unique_ptr<QQuickItem>(test::createInlineItem(
            engine,
            u"import QtQuick\nimport Vantor.App\nSettingsView { anchors.fill: parent; selectedPane: \"meetings\" }"_qs,
            window.contentItem()));
}

} // namespace

// Qt Test runs the private slots one by one, and calls init() before each data row as well as
// before each plain test. The helpers above the slots sit outside that section so that they are
// not run as tests.
class TestMeetingSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so the store is closed before its temporary directory is deleted.
    // Models get only a raw pointer to it and must be gone before init() replaces it, which holds
    // because each model is local to its test.
    std::unique_ptr<platform::Defaults> m_defaults;
    // How often a model called its apply callback in the current test; reset by init().
    int m_applied = 0;

    // Gives a model wired to the test's own store, with appear() called last so that the store,
    // the callback and the probe are in place by then. `capture` is copied into the probe, since
    // the probe outlives this call.
    std::unique_ptr<MeetingSettingsModel> makeModel(bool capture = true)
    {
        auto model = std::make_unique<MeetingSettingsModel>();
        model->setDefaults(m_defaults.get());
        model->setApplyAutoDetect([this] { ++m_applied; });
        model->setCaptureProbe([capture] { return capture; });
        model->appear();
        return model;
    }
    QString saved() const
    {
        return m_defaults->string(u"meetingTranscriptionKeyterms"_qs).value_or(u"<none>"_qs);
    }

private:
    // The settings in a window of their own, opened on `pane`.
    static QQuickItem *settingsView(QQmlEngine &engine, QQuickWindow &window, const QString &pane)
    {
        // Same steps as showMeetingsPane(), but for a pane of the caller's choice. The result is a
        // raw pointer that the caller must take into a unique_ptr, and null if the window is never
        // exposed.
        engine.addImportPath(u"qrc:/"_qs);
        window.resize(1000, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        return test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nSettingsView { anchors.fill: parent; selectedPane: \"%1\" }"_qs
                        .arg(pane),
                window.contentItem());
    }

private Q_SLOTS:
    // The tests compare status and message texts literally in English, so the English translations
    // must be installed before the first model is made.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void init()
    {
        // Static, so that the number goes on rising across tests and data rows: each gets a new
        // file, defaults-1.ini, defaults-2.ini and so on, and never sees what an earlier one
        // saved.
        static int run = 0;
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(++run)));
        m_applied = 0;
    }

    void nothingSaved()
    {
        auto model = makeModel();
        QCOMPARE(model->text(), QString());
        QCOMPARE(model->countText(), u"0 of 97 terms"_qs);
        QCOMPARE(model->status(), QString());
        QVERIFY(!model->canSave());
    }

    // Commas and a full-width semicolon; the later "beta" repeats "Beta".
    void saveNormalises()
    {
        auto model = makeModel();
        // Three pieces come out: alpha, Beta and beta. The last matches the second when case is
        // ignored, so it is dropped and the first spelling stays. What remains is stored one term
        // per line and counted as 2.
        model->setText(u"alpha, Beta\uFF1Bbeta"_qs);
        QVERIFY(model->dirty());
        QCOMPARE(model->status(), u"unsaved"_qs);
        QVERIFY(model->canSave());
        model->save();
        QCOMPARE(saved(), u"alpha\nBeta"_qs);
        // Saving also rewrites the editor's text to the stored form, which is why the model is no
        // longer dirty afterwards.
        QCOMPARE(model->text(), u"alpha\nBeta"_qs);
        QCOMPARE(model->countText(), u"2 of 97 terms"_qs);
        QCOMPARE(model->status(), u"saved"_qs);
        QVERIFY(!model->dirty());
        // Spacing alone is a change; saving stores the normal form.
        model->setText(u" alpha ;\n Beta"_qs);
        // The terms are the same two as those saved, yet the model must offer to save: the change
        // is judged on the text as typed, not on the parsed terms.
        QVERIFY(model->canSave());
        model->save();
        QCOMPARE(saved(), u"alpha\nBeta"_qs);
        // Clearing is a change too; afterwards no status shows.
        model->setText(QString());
        QCOMPARE(model->status(), u"unsaved"_qs);
        model->save();
        QCOMPARE(saved(), QString());
        QCOMPARE(model->status(), QString());
    }

    void limits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("97 terms") << terms(97) << QString();
        // One more than the limit; the row before it sits exactly on the limit and must pass.
        QTest::newRow("98 terms") << terms(98) << u"You can add at most 97 terms."_qs;
        // Breaks two limits at once: 98 terms, the last of them 101 characters long. The expected
        // message shows that the length of a term is reported ahead of the number of terms.
        QTest::newRow("long term among 98") << terms(97, QString(101, u'x'))
                                            << u"A term can be at most 100 characters long."_qs;
        QTest::newRow("seven words") << u"one two three four five six seven"_qs
                                     << u"A term can have at most 6 words."_qs;
    }

    // An invalid vocabulary shows its message instead of a status, cannot
    // be saved, and keeps the user's text.
    void limits()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto model = makeModel();
        model->setText(text);
        QCOMPARE(model->message(), message);
        // The text differs from the empty store in every row, so only the message decides whether
        // saving is possible.
        QCOMPARE(model->canSave(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(model->status(), QString());
        // Called for invalid text too, to show that save() itself refuses and does not depend on a
        // disabled button.
        model->save();
        // A valid row is compared with the model's text after saving, not with the `text` column:
        // the column separates terms with commas, the stored form with line breaks.
        QCOMPARE(saved(), message.isEmpty() ? model->text() : u"<none>"_qs);
        if (!message.isEmpty())
            QCOMPARE(model->text(), text);
    }

    void switchAppliesOncePerChange()
    {
        auto model = makeModel();
        QVERIFY(!model->autoDetectEnabled());
        model->setAutoDetectEnabled(true);
        // Setting the value it already has must not reach the callback, so the count stays at 1.
        model->setAutoDetectEnabled(true);
        QCOMPARE(m_applied, 1);
        QVERIFY(m_defaults->boolValue(u"meetingAutoDetectEnabled"_qs));
        model->setAutoDetectEnabled(false);
        QCOMPARE(m_applied, 2);
        // The fallback of true would make a missing key fail here, so switching off has to store
        // false explicitly.
        QVERIFY(!m_defaults->boolValue(u"meetingAutoDetectEnabled"_qs, true));
        // Showing the pane applies nothing.
        auto again = makeModel();
        // The second model opens on the same store, and the count still stands at 2 from the two
        // real changes.
        QCOMPARE(m_applied, 2);
    }

    // In the settings view: the draft outlives a visit to another pane; the
    // placeholder shows only while the empty editor is unfocused; without
    // capture the warning shows and the switch is disabled.
    void paneInSettingsView()
    {
        // The pane brings its own model, so the store from init() plays no part here. A vocabulary
        // left in the standard defaults would keep the editor from starting empty.
        platform::Defaults::standard().remove(u"meetingTranscriptionKeyterms"_qs);
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> view = showMeetingsPane(engine, window, QSize(1000, 800));
        QVERIFY(view);
        QQuickItem *pane = nullptr;
        // The assignment inside the condition runs again on each poll, so `pane` ends up holding
        // the item that made the check pass.
        QTRY_VERIFY_WITH_TIMEOUT((pane = test::visibleItem(&window, u"meetingSettingsView"_qs)),
                                 20000);
        auto *model = pane->property("model").value<MeetingSettingsModel *>();
        model->setApplyAutoDetect([this] { ++m_applied; });
        QQuickItem *editor = test::visibleItem(&window, u"meetingVocabularyEditor"_qs);
        QVERIFY(editor);
        QVERIFY(!editor->property("placeholderText").toString().isEmpty());
        editor->forceActiveFocus();
        // Also makes sure that the editor has the focus before typing starts, since the key clicks
        // go to the window and reach whichever item is focused.
        QTRY_VERIFY_WITH_TIMEOUT(editor->property("placeholderText").toString().isEmpty(), 20000);
        for (const char c : QByteArrayLiteral("Dana, Q3"))
            QTest::keyClick(&window, c);
        QTRY_COMPARE_WITH_TIMEOUT(model->text(), u"Dana, Q3"_qs, 20000);
        QVERIFY(test::visibleItem(&window, u"meetingVocabularyUnsaved"_qs));

        // Leaves without saving, so the text found after coming back can only be the kept draft.
        view->setProperty("selectedPane", u"general"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"meetingSettingsView"_qs), 20000);
        view->setProperty("selectedPane", u"meetings"_qs);
        QTRY_VERIFY_WITH_TIMEOUT((pane = test::visibleItem(&window, u"meetingSettingsView"_qs)),
                                 20000);
        // The pane and its model are fetched again rather than reused, because the earlier
        // pointers need not survive the switch of panes.
        model = pane->property("model").value<MeetingSettingsModel *>();
        QCOMPARE(model->text(), u"Dana, Q3"_qs);
        QCOMPARE(test::visibleItem(&window, u"meetingVocabularyEditor"_qs)
                         ->property("text")
                         .toString(),
                 u"Dana, Q3"_qs);

        // Replacing the probe on an open pane must update it at once, in both directions, without
        // opening it again.
        model->setCaptureProbe([] { return false; });
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"meetingCaptureWarning"_qs), 20000);
        // The switch stays visible without capture; it is only disabled.
        QVERIFY(!test::visibleItem(&window, u"meetingAutoDetectSwitch"_qs)->isEnabled());
        model->setCaptureProbe([] { return true; });
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"meetingCaptureWarning"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"meetingAutoDetectSwitch"_qs)->isEnabled());

        // Screenshots are taken only when this variable names a folder, which must already exist.
        // Each state is grabbed in light (0) and dark (1), with a pause for the new appearance to
        // be drawn.
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SHOTS");
        if (!dir.isEmpty()) {
            model->setText(terms(98));
            for (int dark : {0, 1}) {
                design::Theme::shared().setAppearanceOverride(dark);
                QTest::qWait(300);
                window.grabWindow().save(dir
                                         + (dark ? u"/meeting-settings-message-dark.png"_qs
                                                 : u"/meeting-settings-message-light.png"_qs));
            }
            model->setText(u"Dana Okafor\nQ3 roadmap\nMorvane"_qs);
            model->setCaptureProbe([] { return false; });
            for (int dark : {0, 1}) {
                design::Theme::shared().setAppearanceOverride(dark);
                QTest::qWait(300);
                window.grabWindow().save(dir
                                         + (dark ? u"/meeting-settings-unavailable-dark.png"_qs
                                                 : u"/meeting-settings-unavailable-light.png"_qs));
            }
            // The theme is shared by the whole process, so the dark override would otherwise carry
            // over into the tests that follow.
            design::Theme::shared().setAppearanceOverride(0);
        }
        // Typing, changing panes and losing or regaining capture are not changes of the switch.
        QCOMPARE(m_applied, 0);
    }

    // What shows under the vocabulary after the pane opened is placed
    // where it belongs, not drawn over the count: the status ("Unsaved
    // changes", then "Saved") beside the count, after it on its line; the
    // message of too many terms above the count's line. The pane opens from
    // another pane, as a person opens it.
    // The vocabulary's box shows whole: its glow with the keyboard in the
    // editor, its outline without (the scroll view around the editor cut the
    // box's right and bottom sides off).
    void vocabularyBoxDrawnWhole()
    {
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> view(settingsView(engine, window, u"meetings"_qs));
        QVERIFY(view);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = test::visibleItem(&window, u"meetingVocabularyEditor"_qs)), 20000);
        QQuickItem *box = test::visibleItem(&window, u"meetingVocabularyBox"_qs);
        QVERIFY(box);
        // Both rectangles are in the box's own coordinates and computed anew on each call, so they
        // follow a box that is still being laid out. For a box of 400 by 120 the outline runs from
        // -0.5 to 400.5 across, and the glow from -3 to 403.
        const auto outline = [&] {
            return QRectF(-0.5, -0.5, box->width() + 1, box->height() + 1);
        };
        const auto glow = [&] { return outline().adjusted(-2.5, -2.5, 2.5, 2.5); };
        editor->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(box->property("focused").toBool(), 20000);
        // Polled, because the surroundings may still be settling after the focus arrives. On
        // failure the message lists the sides that are cut off.
        QTRY_VERIFY2_WITH_TIMEOUT(test::sidesCutOff(box, glow()).isEmpty(),
                                  qPrintable(test::sidesCutOff(box, glow()).join(u", "_qs)), 5000);
        // Giving the focus to the view takes it from the editor, which leaves the outline as the
        // part to check.
        view->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!box->property("focused").toBool(), 20000);
        QVERIFY2(test::sidesCutOff(box, outline()).isEmpty(),
                 qPrintable(test::sidesCutOff(box, outline()).join(u", "_qs)));
    }

    void vocabularyStatusPlaced_data()
    {
        // `shown` names the item expected to appear, and `beside` picks the rule for its place: on
        // the count's line if true, between the editor and the count if false.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("beside");
        QTest::newRow("unsaved") << u"Dana, Q3"_qs << false << u"meetingVocabularyUnsaved"_qs
                                 << true;
        QTest::newRow("saved") << u"Dana, Q3"_qs << true << u"meetingVocabularySaved"_qs << true;
        QTest::newRow("too many terms")
                << terms(98) << false << u"meetingVocabularyMessage"_qs << false;
    }
    void vocabularyStatusPlaced()
    {
        QFETCH(QString, text);
        QFETCH(bool, save);
        QFETCH(QString, shown);
        QFETCH(bool, beside);
        // The "saved" row writes to the standard defaults, so each row clears them to start from
        // the same empty vocabulary.
        platform::Defaults::standard().remove(u"meetingTranscriptionKeyterms"_qs);
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> view(settingsView(engine, window, u"general"_qs));
        QVERIFY(view);
        // Waits until the first pane is really there; otherwise the switch could come before it
        // loads, and the meetings pane would be the first one laid out.
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"settingsPaneContent"_qs), 20000);
        view->setProperty("selectedPane", u"meetings"_qs);
        QQuickItem *pane = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pane = test::visibleItem(&window, u"meetingSettingsView"_qs)),
                                 20000);
        auto *model = pane->property("model").value<MeetingSettingsModel *>();
        QQuickItem *count = test::visibleItem(&window, u"meetingVocabularyCount"_qs);
        QVERIFY(count);
        // Set only now, with the pane already open, so that the status or message has to find its
        // place in a finished layout.
        model->setText(text);
        if (save)
            model->save();
        QQuickItem *item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((item = test::visibleItem(&window, shown)), 20000);
        // An item can count as visible before its layout has positioned it, so both are waited for
        // before their geometry is read.
        QVERIFY(test::waitForPlacement(item) && test::waitForPlacement(count));
        QQuickItem *editor = test::visibleItem(&window, u"meetingVocabularyEditor"_qs);
        QVERIFY(editor);
        // The items may have different parents, so all positions are turned into scene coordinates
        // before they are compared.
        const qreal editorBottom = editor->mapToScene(QPointF(0, editor->height())).y();
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF of = count->mapRectToScene(QRectF(0, 0, count->width(), count->height()));
        const QString where = u"%1 at %2,%3 to %4,%5; the count at %6,%7 to %8,%9"_qs.arg(shown)
                                      .arg(at.left())
                                      .arg(at.top())
                                      .arg(at.right())
                                      .arg(at.bottom())
                                      .arg(of.left())
                                      .arg(of.top())
                                      .arg(of.right())
                                      .arg(of.bottom());
        // With a count ending at x = 120, a status must start at 120 or later, its centre within 1
        // of the count's centre. With an editor ending at y = 300 and a count starting at 330, a
        // message must fit between the two.
        if (beside)
            QVERIFY2(at.left() >= of.right() && qAbs(at.center().y() - of.center().y()) <= 1,
                     qPrintable(where));
        else
            QVERIFY2(at.top() >= editorBottom && at.bottom() <= of.top(), qPrintable(where));
    }

    // The capture warning and the privacy note are one row each: the icon
    // beside the sentence, centred on it (to the half point a layout rounds
    // to), the sentence wrapping in the room the icon leaves and exactly as
    // high as its lines. The pane opens in a window of the default and the
    // minimum size, as the settings open, in English and in Japanese.
    void iconRowsAreOneRow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("textId");
        const QList<std::pair<const char *, QSizeF>> sizes {
                {"default window", QSizeF(1100 - 290, 700 - 30)},
                {"minimum window", QSizeF(900 - 290, 500 - 30)},
                {"narrow pane", QSizeF(260, 470)}};
        const QList<std::pair<QString, QString>> rows {
                {u"meetingCaptureWarning"_qs, u"meeting.start.blocked.capture_unmet"_qs},
                {u"meetingPrivacyNote"_qs, u"Settings.Meetings.Privacy.Note"_qs}};
        // Two languages, three sizes and two rows of the pane give 12 data rows, named like "en,
        // minimum window, meetingPrivacyNote". The 260 wide size leaves the sentence the least
        // room and so presses hardest on the wrapping.
        for (const QString &language : {u"en"_qs, u"ja"_qs}) {
            for (const auto &[sizeName, size] : sizes) {
                for (const auto &[row, textId] : rows)
                    QTest::addRow("%s, %s, %s", qPrintable(language), sizeName, qPrintable(row))
                            << language << size << row << textId;
            }
        }
    }
    void iconRowsAreOneRow()
    {
        QFETCH(QString, language);
        QFETCH(QSizeF, size);
        QFETCH(QString, row);
        QFETCH(QString, textId);
        // Comes before the pane is created so that its texts are in this language; the expected
        // sentence below is looked up in the same language.
        const test::LanguageScope scope(language);
        // No sound server answers, so the pane opens with its warning.
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.filePath(u"no-server"_qs)));
        // Runs on every way out, including the early return of a failed check. Being declared
        // before the engine, the window and the view, it acts after they are destroyed, so the
        // pane never sees the old value return. A null array means the variable was not set, so it
        // is removed again.
        const auto restore = qScopeGuard([&server] {
            if (server.isNull())
                qunsetenv("PULSE_SERVER");
            else
                qputenv("PULSE_SERVER", server);
        });
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> view = showMeetingsPane(engine, window, size.toSize());
        QVERIFY(view);
        QQuickItem *line = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((line = test::visibleItem(&window, row)), 20000);
        QQuickItem *icon = nullptr;
        QQuickItem *text = nullptr;
        // The icon and the sentence are told apart by class, so both must be direct children of
        // the row.
        for (QQuickItem *child : line->childItems()) {
            if (child->inherits("vantor::design::VantorIcon"))
                icon = child;
            else if (child->inherits("QQuickText"))
                text = child;
        }
        QVERIFY(icon && text);
        QVERIFY(test::waitForPlacement(text) && test::waitForPlacement(icon));
        QCOMPARE(text->property("text").toString(), qtTrId(qPrintable(textId)));
        // Gives an item's rectangle in the row's coordinates, where the row spans 0 to its own
        // width and height.
        const auto box = [line](QQuickItem *item) {
            return item->mapRectToItem(line, QRectF(0, 0, item->width(), item->height()));
        };
        for (QQuickItem *item : {icon, text}) {
            const QRectF inRow = box(item);
            QVERIFY2(inRow.top() > -0.5 && inRow.bottom() < line->height() + 0.5,
                     qPrintable(u"%1 at %2 to %3 in a row %4 high"_qs
                                        .arg(QString::fromLatin1(item->metaObject()->className()))
                                        .arg(inRow.top())
                                        .arg(inRow.bottom())
                                        .arg(line->height())));
        }
        // Taller would leave blank space around the sentence, lower would cut off or overlap
        // lines.
        QCOMPARE(text->height(), text->implicitHeight());
        // The row adds no height of its own: a sentence 48 high beside an icon 16 high makes a row
        // of 48, with the icon's top at 16 so that both centres lie at 24.
        QCOMPARE(line->height(), qMax(text->height(), icon->height()));
        QVERIFY2(qAbs(box(icon).center().y() - box(text).center().y()) <= 0.5,
                 qPrintable(u"the icon centred at %1, the text at %2"_qs.arg(box(icon).center().y())
                                    .arg(box(text).center().y())));
        // A fixed gap of 8: an icon ending at 16 puts the sentence at 24.
        QCOMPARE(box(text).left(), box(icon).right() + 8);
        // The sentence must wrap inside the row instead of running past its right edge.
        QVERIFY(box(text).right() < line->width() + 0.5);
    }
};

// Supplies main() and runs the slots of the class. The moc include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMeetingSettings)
#include "tst_meeting_settings.moc"
