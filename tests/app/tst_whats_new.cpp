// The release-notes catalogue and the what's-new controller: build-number
// parsing, which notes an upgrade shows, what is stored and when.
#include "app/shell/AppSetup.h"
#include "app/updates/ReleaseNote.h"
#include "app/updates/WhatsNewController.h"
#include "platform/Defaults.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using vantor::app::ReleaseNote;
using vantor::app::WhatsNewController;

// Build number, onboarding flag and defaults file are handed to each controller, so the cases can
// play any upgrade without depending on the build that runs them. Only
// notesBelongToTheRunningBuild looks at the real number.
class TestWhatsNew : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One test object runs all tests and data rows, so the counter keeps rising and no row sees
    // what another stored. The first file is defaults-1.ini.
    int m_files = 0;

    // The caller owns the result and must keep it alive longer than the controller, which receives
    // a plain pointer. The tests declare the defaults first, so they are destroyed last.
    std::unique_ptr<platform::Defaults> freshDefaults()
    {
        return std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(++m_files)));
    }

    // Wraps the build number in a callback, captured by value; std::nullopt stands for a build
    // whose number is unknown.
    static std::unique_ptr<WhatsNewController>
    controller(platform::Defaults *defaults, std::optional<qint64> current, bool onboarded)
    {
        return std::make_unique<WhatsNewController>(
                defaults, [] { return ReleaseNote::catalog(); }, [current] { return current; },
                onboarded);
    }

    // Reduces notes to their build numbers in the same order, so one comparison checks both the
    // selection and the sorting.
    static QList<qint64> builds(const QList<ReleaseNote> &notes)
    {
        QList<qint64> out;
        for (const ReleaseNote &note : notes)
            out.append(note.build);
        return out;
    }

private Q_SLOTS:
    // One version everywhere: the build's number has its note, whose
    // version is the build's own, and no note is of a later build; the full
    // list of a build stops at that build's notes.
    void notesBelongToTheRunningBuild()
    {
        // The application's version is process-wide state, so the identity is set before anything
        // below reads it.
        vantor::app::setApplicationIdentity();
        const std::optional<qint64> running = WhatsNewController::bundleBuildNumber();
        QVERIFY(running);
        const auto &notes = ReleaseNote::catalog();
        const auto own = std::find_if(notes.cbegin(), notes.cend(), [&](const ReleaseNote &note) {
            return note.build == *running;
        });
        // A failed check returns from the test here, which keeps own from being dereferenced at
        // the end of the list.
        QVERIFY2(own != notes.cend(), "the running build has release notes");
        QCOMPARE(own->version, QCoreApplication::applicationVersion());
        for (const ReleaseNote &note : notes)
            QVERIFY(note.build <= *running);

        auto defaults = freshDefaults();
        auto older = controller(defaults.get(), 68, true);
        older->showAll();
        QCOMPARE(older->pending().first().build, 68);
        // Builds 68 down to 60 make nine notes; 70 and 69 are left out as later than the build.
        QCOMPARE(older->pending().size(), 9);
    }

    void catalogue()
    {
        const auto &notes = ReleaseNote::catalog();
        QCOMPARE(notes.size(), 11);
        QCOMPARE(notes.first().version, u"0.4.9"_qs);
        QCOMPARE(notes.first().date, QDate(2026, 8, 24));
        QCOMPARE(notes.last().build, 60);
        QSet<QString> keys;
        // Starting from the largest value lets the first note pass the strict comparison, which
        // then rejects both a wrong order and a repeated build.
        qint64 previous = std::numeric_limits<qint64>::max();
        // The word boundaries limit the match to Mac as a whole word, so a text with "Macro" would
        // pass.
        const QRegularExpression mac(u"Finder|⌘|\\bMac\\b"_qs);
        for (const ReleaseNote &note : notes) {
            QVERIFY(note.build < previous); // newest first, unique
            previous = note.build;
            QVERIFY(note.highlights.size() == 3 || note.highlights.size() == 4);
            for (int i = 0; i < note.highlights.size(); ++i) {
                const QString key = QString::fromLatin1(note.highlights[i].key);
                // Version 0.4.9 gives WhatsNew.0_4_9.Highlight1 for index 0. The version is copied
                // first because replace() edits the string in place and the note is const.
                QCOMPARE(
                        key,
                        u"WhatsNew.%1.Highlight%2"_qs.arg(QString(note.version).replace(u'.', u'_'))
                                .arg(i + 1));
                keys.insert(key);
                // No translation loaded: the English text.
                QCOMPARE(note.highlights[i].text(), QString::fromUtf8(note.highlights[i].english));
                QVERIFY2(!mac.match(note.highlights[i].text()).hasMatch(), note.highlights[i].key);
            }
        }
        // A set ignores repeats, so every distinct key counts once. Eleven notes of three or four
        // highlights reach 40 with seven fours and four threes.
        QCOMPARE(keys.size(), 40);
        // Counting down from build 70, index 7 is the note of build 63, and index 1 its second
        // highlight.
        QVERIFY(ReleaseNote::catalog().at(7).highlightTexts().at(1).contains(u"Ctrl+1–Ctrl+9"_qs));
    }

    void parseBuildNumber_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QVariant marks text that must give no number, which keeps refusal apart from
        // a parsed zero.
        QTest::addColumn<QVariant>("build");
        QTest::newRow("plain") << u"70"_qs << QVariant(qint64(70));
        QTest::newRow("plus") << u"+70"_qs << QVariant(qint64(70));
        QTest::newRow("minus") << u"-3"_qs << QVariant(qint64(-3));
        // The lowest value has a magnitude one above the highest, so a parser that reads the
        // digits as a positive qint64 and then negates them would fail this row.
        QTest::newRow("lowest") << u"-9223372036854775808"_qs
                                << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("highest") << u"9223372036854775807"_qs
                                 << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("overflow") << u"9223372036854775808"_qs << QVariant();
        QTest::newRow("dotted") << u"0.4.9"_qs << QVariant();
        QTest::newRow("fraction") << u"1.2"_qs << QVariant();
        QTest::newRow("leading blank") << u" 70"_qs << QVariant();
        QTest::newRow("trailing blank") << u"70 "_qs << QVariant();
        QTest::newRow("empty") << u""_qs << QVariant();
        QTest::newRow("sign alone") << u"+"_qs << QVariant();
        QTest::newRow("two signs") << u"+-7"_qs << QVariant();
        // Unicode counts these characters as digits too, but a build number accepts ASCII digits
        // only.
        QTest::newRow("arabic-indic digits") << u"٧٠"_qs << QVariant();
    }
    void parseBuildNumber()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, build);
        const std::optional<qint64> parsed = WhatsNewController::parseBuildNumber(text);
        QCOMPARE(parsed.has_value(), build.isValid());
        if (parsed)
            QCOMPARE(*parsed, build.toLongLong());
    }

    // stored ("" = nothing stored), current, onboarded at launch →
    // notes shown, and what is stored after the sheet is acknowledged.
    void evaluate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QString>("storedAfter");
        using L = QList<qint64>;
        // Someone not yet onboarded sees no notes, although build 70 has one. The build is still
        // stored, so the next upgrade is measured from it.
        QTest::newRow("new user") << u""_qs << qint64(70) << false << L {} << u"70"_qs;
        // With no stored build to count from, an onboarded user gets the current build's own note,
        // not the whole catalogue.
        QTest::newRow("onboarded, nothing stored")
                << u""_qs << qint64(70) << true << L {70} << u"70"_qs;
        QTest::newRow("onboarded at 71, no note for 71")
                << u""_qs << qint64(71) << true << L {} << u"71"_qs;
        // The stored build is excluded and the current one included: 60 < build <= 70 gives ten
        // notes.
        QTest::newRow("stored 60 at 70") << u"60"_qs << qint64(70) << true
                                         << L {70, 69, 68, 67, 66, 65, 64, 63, 62, 61} << u"70"_qs;
        // What gets stored is the running build, 71, and not 70, the build of the newest note
        // shown.
        QTest::newRow("stored 68 at 71")
                << u"68"_qs << qint64(71) << true << L {70, 69} << u"71"_qs;
        QTest::newRow("stored 70 at 70") << u"70"_qs << qint64(70) << true << L {} << u"70"_qs;
        // The stored number never goes down here, so returning from 65 to 70 matches the row above
        // and shows nothing again.
        QTest::newRow("downgrade keeps 70") << u"70"_qs << qint64(65) << true << L {} << u"70"_qs;
        // Text that does not parse counts as nothing stored: the current note is shown and the bad
        // value is replaced.
        QTest::newRow("stored text not an integer")
                << u"sixty"_qs << qint64(70) << true << L {70} << u"70"_qs;
        QTest::newRow("stored with a blank")
                << u" 60"_qs << qint64(70) << true << L {70} << u"70"_qs;
    }
    void evaluate()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, current);
        QFETCH(bool, onboarded);
        QFETCH(QList<qint64>, shown);
        QFETCH(QString, storedAfter);
        auto defaults = freshDefaults();
        // An empty column leaves the key unset, which differs from storing an empty string.
        if (!stored.isEmpty())
            defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey), stored);
        auto c = controller(defaults.get(), current, onboarded);
        // The spy has to be in place before evaluate(), which emits the signal while it runs.
        QSignalSpy presented(c.get(), &WhatsNewController::isPresentedChanged);

        c->evaluate();
        QCOMPARE(builds(c->pending()), shown);
        QCOMPARE(c->isPresented(), !shown.isEmpty());
        QCOMPARE(presented.size(), shown.isEmpty() ? 0 : 1);
        QCOMPARE(c->mode(), WhatsNewController::Mode::Automatic);
        const QVariant before =
                defaults->value(QLatin1String(WhatsNewController::lastShownBuildKey));
        // Compared only while a sheet is up: showing notes must leave the stored value alone until
        // they are acknowledged.
        if (!shown.isEmpty())
            QCOMPARE(before, stored.isEmpty() ? QVariant() : QVariant(stored)); // not yet written

        // Hiding comes before acknowledging, the order in which a closing sheet reports to the
        // controller.
        c->setPresented(false);
        c->acknowledge();
        QCOMPARE(defaults->value(QLatin1String(WhatsNewController::lastShownBuildKey)).toString(),
                 storedAfter);
        // No build may stay outstanding afterwards, including in the rows that showed nothing.
        QVERIFY(!c->acknowledgedBuild());
    }

    void evaluateOncePerProcess()
    {
        auto defaults = freshDefaults();
        auto c = controller(defaults.get(), 70, true);
        c->evaluate();
        c->setPresented(false);
        c->acknowledge();
        // Going back to 60 would bring up ten notes if the second evaluate() did any work, so the
        // unchanged list shows that it does none.
        defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey), u"60"_qs);
        c->evaluate();
        QVERIFY(!c->isPresented());
        QCOMPARE(builds(c->pending()), QList<qint64> {70}); // kept after closing
    }

    // Without a current build there is nothing to compare or record, so even an onboarded user
    // sees no sheet and the key stays absent.
    void noCurrentBuild()
    {
        auto defaults = freshDefaults();
        auto c = controller(defaults.get(), std::nullopt, true);
        c->evaluate();
        QVERIFY(!c->isPresented());
        QVERIFY(!defaults->contains(QLatin1String(WhatsNewController::lastShownBuildKey)));
    }

    void acknowledgeWritesOnce()
    {
        auto defaults = freshDefaults();
        auto c = controller(defaults.get(), 71, true);
        defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey), u"68"_qs);
        c->acknowledge(); // nothing outstanding
        QCOMPARE(defaults->string(QLatin1String(WhatsNewController::lastShownBuildKey)), u"68"_qs);
        c->evaluate();
        c->acknowledge();
        QCOMPARE(defaults->string(QLatin1String(WhatsNewController::lastShownBuildKey)), u"71"_qs);
        // The older value is put back so that a second write would be visible; it must survive,
        // because the first acknowledge() used up the outstanding build.
        defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey), u"68"_qs);
        c->acknowledge();
        QCOMPARE(defaults->string(QLatin1String(WhatsNewController::lastShownBuildKey)), u"68"_qs);
    }

    void showAllWritesNothing()
    {
        auto defaults = freshDefaults();
        defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey), u"68"_qs);
        auto c = controller(defaults.get(), 70, true);
        // The model is fetched once and kept: the controller updates these same rows in place
        // through showAll() and evaluate().
        ReleaseNoteListModel *rows = c->pendingRows();
        // The tester checks the model's consistency whenever it signals a change and reports
        // problems as test failures.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        c->showAll();
        QCOMPARE(c->pending().size(), 11);
        // The sheet's rows: each note's build, version, date and highlights.
        QCOMPARE(rows->rowCount(), 11);
        const QModelIndex newest = rows->index(0);
        QCOMPARE(newest.data(ReleaseNoteListModel::BuildRole).toLongLong(), 70);
        QCOMPARE(newest.data(ReleaseNoteListModel::VersionRole).toString(),
                 c->pending().first().version);
        QCOMPARE(newest.data(ReleaseNoteListModel::DateRole).toDate(), c->pending().first().date);
        QCOMPARE(newest.data(ReleaseNoteListModel::HighlightsRole).toStringList(),
                 c->pending().first().highlightTexts());
        // Attached after showAll() has filled the rows, so the spies see only what the later
        // evaluation changes.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QCOMPARE(c->pending().first().build, 70);
        QCOMPARE(c->mode(), WhatsNewController::Mode::Manual);
        QVERIFY(c->isPresented());
        c->setPresented(false);
        c->acknowledge();
        QCOMPARE(defaults->string(QLatin1String(WhatsNewController::lastShownBuildKey)), u"68"_qs);
        // The evaluation has not run yet, so it still runs.
        c->evaluate();
        QCOMPARE(builds(c->pending()), (QList<qint64> {70, 69}));
        QCOMPARE(c->mode(), WhatsNewController::Mode::Automatic);
        // The two newest stay where they are; the older rows go.
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(1).data(ReleaseNoteListModel::BuildRole).toLongLong(), 69);
        QCOMPARE(resets.count(), 0);
        // Going from eleven rows to two may take one removal signal or several, so only their
        // presence is checked. Without a reset, a view can keep its delegates for the two
        // remaining notes.
        QVERIFY(!removed.isEmpty());
    }

    void showAllDuringAutomaticDropsAcknowledgement()
    {
        // Quitting with the sheet up, or opening the full list over it,
        // records nothing: the notes come back next launch.
        auto defaults = freshDefaults();
        auto c = controller(defaults.get(), 70, true);
        c->evaluate();
        // evaluate() marks the build as outstanding and acknowledge() would store it; the
        // showAll() that follows clears that mark.
        QVERIFY(c->acknowledgedBuild());
        c->showAll();
        c->setPresented(false);
        c->acknowledge();
        QVERIFY(!defaults->contains(QLatin1String(WhatsNewController::lastShownBuildKey)));
        // A second controller over the same defaults plays the next launch. It evaluates afresh,
        // since the once-only rule is kept by each controller and not shared between them.
        auto next = controller(defaults.get(), 70, true);
        next->evaluate();
        QCOMPARE(builds(next->pending()), QList<qint64> {70});
    }

    void stableOrderForEqualBuilds()
    {
        // Build 6 comes first, then the two notes of build 5 in catalogue order, a before c; an
        // unstable sort could swap them.
        const QList<ReleaseNote> catalog {
                {5, u"a"_qs, {}, {}}, {6, u"b"_qs, {}, {}}, {5, u"c"_qs, {}, {}}};
        const auto notes = WhatsNewController::pendingNotes(catalog, 4, 6);
        QStringList versions;
        for (const auto &note : notes)
            versions.append(note.version);
        QCOMPARE(versions, (QStringList {u"b"_qs, u"a"_qs, u"c"_qs}));
        // With no last build the function returns nothing, so the single note that evaluate()
        // shows in that case needs a choice made outside this call with std::nullopt.
        QVERIFY(WhatsNewController::pendingNotes(catalog, std::nullopt, 6).isEmpty());
    }

    void viewsReadNotes()
    {
        auto defaults = freshDefaults();
        auto c = controller(defaults.get(), 70, true);
        c->showAll();
        // The property named pending holds the list model that views bind to, while the C++ getter
        // pending() returns the plain list of notes.
        const auto *pending = c->property("pending").value<ReleaseNoteListModel *>();
        QVERIFY(pending);
        QCOMPARE(pending->rowCount(), 11);
        const QModelIndex first = pending->index(0);
        QCOMPARE(first.data(ReleaseNoteListModel::VersionRole).toString(), u"0.4.9"_qs);
        QCOMPARE(first.data(ReleaseNoteListModel::HighlightsRole).toStringList().size(), 3);
        // QML delegates reach the date by this role name, so changing it breaks them without a
        // compile error in C++.
        QCOMPARE(pending->roleNames().value(ReleaseNoteListModel::DateRole), "releaseDate");
    }
};

// These tests need no window or fonts, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestWhatsNew)
#include "tst_whats_new.moc"
