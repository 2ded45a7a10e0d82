/*
 * Runs the Skills page's view model against a stub engine and checks the requests it sends, the
 * state it keeps and the texts it shows. One stub process and one client serve the whole run;
 * before each test or data row the stub is reset and seeded with three skills, and tests that need
 * a model build their own. Requests can be held, released or made to fail at the stub, which lets
 * a test look at the model while work is still under way. Loads, saves and uninstalls are
 * coroutines to wait on, while uploads and overwrites run as background tasks whose end is seen
 * through the uploadTaskEnded signal.
 */
#include "app/shell/AppSetup.h"
#include "app/skills/SkillsViewModel.h"
#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/ZipBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

// Needed because installedCategory_data uses this enum as a test column.
Q_DECLARE_METATYPE(vantor::app::InstalledSkillCategory)

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A skill record as the stub is seeded with it. Description and prompt derive from the name, so
// "notes" gives "About notes" and "Do notes", which later checks rely on. With conflict set, an
// unforced save under that name is answered with a name clash.
QJsonObject skill(const QString &name, bool conflict = false)
{
    QJsonObject out {{u"name"_qs, name},
                     {u"description"_qs, QString(u"About "_qs + name)},
                     {u"prompt"_qs, QString(u"Do "_qs + name)},
                     {u"source"_qs, u"user"_qs},
                     {u"install_source"_qs, u"local"_qs}};
    if (conflict)
        out.insert(u"conflict", true);
    return out;
}

// Keeps the order of the list, since the sorting checks depend on it.
QStringList namesOf(const QList<SkillSummary> &skills)
{
    QStringList out;
    for (const SkillSummary &s : skills)
        out.append(s.name);
    return out;
}

// A summary with only a name and, if wanted, an install source. The sort test also uses the source
// as a tag to tell two equal names apart.
SkillSummary summaryNamed(const QString &name, std::optional<QString> source = {})
{
    SkillSummary s;
    s.name = name;
    s.installSource = std::move(source);
    return s;
}

} // namespace

class TestSkillsViewModel : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Shared with the models the tests build. It can only be created once the stub runs, because
    // the port comes from there. Being declared after the stub, it is destroyed before it.
    std::shared_ptr<DaemonClient> m_client;
    // Holds the archives for the whole run and deletes them at the end. The tests share it, so
    // archives that must differ need different names.
    QTemporaryDir m_files;

    // Replaces the stub's whole skill list instead of adding to it. The control call is not
    // counted among requests(), which uninstall relies on when it expects none right after
    // seeding.
    void seed(const QJsonArray &skills)
    {
        m_stub.controlCall("POST", u"/control/skills"_qs,
                           compact({{u"replace"_qs, true}, {u"skills"_qs, skills}}));
    }

    // Writes an archive and returns it as a file URL, the form startUpload takes. The file is
    // closed when the function returns, so the bytes are written out before the caller uses the
    // URL.
    QUrl writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        // QVERIFY returns without a value and so cannot be used in a function that returns one;
        // qFatal ends the run instead.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // A file of exactly `size` bytes, holes mostly.
    QUrl sizedFile(const QString &name, qint64 size)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
            qFatal("cannot size %s", qPrintable(path));
        return QUrl::fromLocalFile(path);
    }

    // Counts the uploads that have reached the stub since its last reset, including those it is
    // still holding.
    int uploadRequests() { return m_stub.requests(u"/skills/upload"_qs).size(); }

    static void waitForUploadEnd(SkillsViewModel &model, QSignalSpy &ended, int count = 1)
    {
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= count, 20000);
        QVERIFY(!model.hasUploadTask() || ended.size() > count);
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_files.isValid());
        // The stub has to be running before its port is read for the client. If a check fails in
        // this slot, Qt Test runs none of the tests.
        QVERIFY(m_stub.start());
        m_client = std::make_shared<DaemonClient>(m_stub.port());
    }

    void init()
    {
        // Resetting first lets each test count its requests from zero; seeding afterwards gives it
        // a known list.
        m_stub.reset();
        // The names are deliberately out of order, and two differ only in case, so a list that was
        // not sorted would be noticed.
        seed({skill(u"b"_qs), skill(u"B"_qs), skill(u"a"_qs)});
    }

    // ---- Pure helpers.

    void messageWithDetail_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << u"engine said no"_qs << u"M\n\nengine said no"_qs;
        QTest::newRow("trailing newline") << u"bad zip\n"_qs << u"M\n\nbad zip"_qs;
        // A detail that is blank once trimmed adds nothing, not even the empty line that would
        // separate it.
        QTest::newRow("blanks only") << u"  \n\t "_qs << u"M"_qs;
        QTest::newRow("empty") << QString() << u"M"_qs;
    }

    void messageWithDetail()
    {
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        QCOMPARE(SkillsViewModel::messageWithDetail(u"M"_qs, detail), shown);
    }

    void installedCategory_data()
    {
        QTest::addColumn<QString>("source"); // "-" for none
        QTest::addColumn<InstalledSkillCategory>("category");
        QTest::newRow("marketplace")
                << u"marketplace"_qs << InstalledSkillCategory::marketplaceManaged;
        // The source is compared exactly, so a capital letter is enough to make it an unknown
        // value, and that counts as local.
        QTest::newRow("Marketplace")
                << u"Marketplace"_qs << InstalledSkillCategory::localUserCreated;
        QTest::newRow("bundled") << u"bundled"_qs << InstalledSkillCategory::bundled;
        QTest::newRow("local") << u"local"_qs << InstalledSkillCategory::localUserCreated;
        QTest::newRow("none") << u"-"_qs << InstalledSkillCategory::localUserCreated;
    }

    void installedCategory()
    {
        QFETCH(QString, source);
        QFETCH(InstalledSkillCategory, category);
        // A text column cannot express an absent value, so the dash is turned into nullopt here
        // and never reaches the function as text.
        QCOMPARE(SkillsViewModel::installedCategory(summaryNamed(
                         u"x"_qs, source == u"-" ? std::nullopt : std::optional(source))),
                 category);
    }

    void sortByCodePoint()
    {
        // Upper case before lower case; the NFC form decides; a character
        // beyond the basic plane after every one inside it.
        const QString composed = u"\u00e9"_qs;
        // Two code points, "e" and a combining acute accent, which NFC joins into the single one
        // above. The two names are therefore equal for sorting although their strings differ.
        const QString decomposed = u"e\u0301"_qs;
        // In UTF-16 this is a surrogate pair starting with 0xD83D, which is below 0xFFE0.
        // Comparing code units would put it before U+FFE0; comparing code points puts it after.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        const QList<SkillSummary> sorted = SkillsViewModel::sortedByName(
                {summaryNamed(u"b"_qs), summaryNamed(emoji), summaryNamed(u"\uffe0"_qs),
                 summaryNamed(decomposed, u"first"_qs), summaryNamed(u"B"_qs),
                 summaryNamed(composed, u"second"_qs), summaryNamed(u"a"_qs)});
        // By code point the order is 0x42, 0x61, 0x62, 0xE9 twice, 0xFFE0, 0x1F600.
        QCOMPARE(namesOf(sorted),
                 (QStringList {u"B"_qs, u"a"_qs, u"b"_qs, decomposed, composed, u"\uffe0"_qs,
                               emoji}));
        // Equal after normalisation: the engine's order stays.
        QCOMPARE(sorted[3].installSource, u"first"_qs);
    }

    void identities()
    {
        const PendingUninstall one {u"x"_qs, {u"a"_qs}};
        const PendingUninstall other {u"x"_qs, {}};
        // Two pending uninstalls of the same skill share an id even when their lists differ, while
        // equality compares the lists too.
        QCOMPARE(one.id(), other.id());
        QVERIFY(!(one == other));
        // The arguments are the installed skill's name, description and prompt, then the new
        // description and the new prompt.
        const SkillAlreadyExistsError clash(u"n"_qs, u"d"_qs, u"p"_qs, u"nd"_qs, u"np"_qs);
        const auto upload = SkillUploadConflict::from(
                SkillUploadConflict::Upload {QUrl::fromLocalFile(u"/a.zip"_qs)}, clash);
        QCOMPARE(upload,
                 SkillUploadConflict::from(
                         SkillUploadConflict::Upload {QUrl::fromLocalFile(u"/a.zip"_qs)}, clash));
        // The clash is the same in both, so the source alone makes the two conflicts differ.
        QVERIFY(!(upload
                  == SkillUploadConflict::from(
                          SkillUploadConflict::ManualCreate {u"n"_qs, u"d"_qs, u"p"_qs}, clash)));
    }

    // The comparison chat names the installed skill and the new one as the
    // user gave it: the upload's path, or the description and prompt typed in,
    // not the engine's copies of them.
    void comparePromptTakesTheSourcesTexts()
    {
        // All five texts differ, so a check can tell which of them found its way into the prompt.
        const SkillAlreadyExistsError clash(u"installed"_qs, u"old d"_qs, u"old p"_qs,
                                            u"engine d"_qs, u"engine p"_qs);
        const QString upload =
                SkillUploadConflict::from(
                        SkillUploadConflict::Upload {QUrl::fromLocalFile(u"/tmp/new skill.zip"_qs)},
                        clash)
                        .comparePrompt();
        QVERIFY(upload.contains(u"\"installed\""));
        // The space shows that the prompt holds the plain path and not the percent-encoded URL.
        QVERIFY(upload.contains(u"/tmp/new skill.zip"));
        const QString typed = SkillUploadConflict::from(
                                      SkillUploadConflict::ManualCreate {
                                              u"typed-name"_qs, u"typed d"_qs, u"typed p"_qs},
                                      clash)
                                      .comparePrompt();
        QVERIFY(typed.indexOf(u"\"installed\"") < typed.indexOf(u"typed d"));
        QVERIFY(typed.indexOf(u"typed d") < typed.indexOf(u"typed p"));
        // The message names the text that should not be there, which a failure inside a loop would
        // not otherwise tell.
        for (const QString &absent : {u"typed-name"_qs, u"engine d"_qs, u"old p"_qs})
            QVERIFY2(!typed.contains(absent), qPrintable(absent));
    }

    // ---- Load.

    void loadSortsAndGuards()
    {
        SkillsViewModel model(m_client);
        // Holding the answer keeps the first load under way while the second is called. The first
        // argument is the label that release() takes later.
        m_stub.hold(u"list"_qs, u"GET"_qs, u"/skills"_qs);
        // A QCoro task starts running when it is called and goes on until it first has to wait, so
        // isLoading can be checked on the very next line.
        QCoro::Task<> first = model.load();
        QVERIFY(model.isLoading());
        QCoro::Task<> second = model.load(); // returns at once
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills"_qs).size(), 1, 20000);
        m_stub.release(u"list"_qs);
        // A QCoro task can only be moved, not copied, so it is handed over to wait.
        wait(std::move(first));
        wait(std::move(second));
        // Counted again once both tasks have finished: the second load did not send a request
        // later on either.
        QCOMPARE(m_stub.requests(u"/skills"_qs).size(), 1);
        // The stub was seeded with b, B, a; by code point the capital comes first.
        QCOMPARE(namesOf(model.installedSkills()), (QStringList {u"B"_qs, u"a"_qs, u"b"_qs}));
        QVERIFY(!model.isLoading());
        QVERIFY(!model.error());
    }

    void loadFailures()
    {
        SkillsViewModel model(m_client);
        // Fills the list first, so that the failed load below can be seen to empty it.
        wait(model.load());
        QCOMPARE(model.installedSkills().size(), 3);
        m_stub.failNext(u"GET"_qs, u"/skills"_qs, 500, "{\"error\":\"disk on fire\"}");
        wait(model.load());
        // The text is built in layers: the model's own prefix, then the client's "Daemon error
        // (500): ", then the error field of the engine's answer.
        QCOMPARE(model.error(), u"Failed to load skills: Daemon error (500): disk on fire"_qs);
        QVERIFY(model.installedSkills().isEmpty());
        QVERIFY(!model.isLoading());
        // The toast reads the engine's status, not the text's wording.
        const design::PresentedError failed = model.errorPresentation(*model.error());
        QCOMPARE(failed.classKey, u"http.daemon.500"_qs);
        QCOMPARE(failed.title, u"Engine unavailable"_qs);
        // The title is chosen from the failure's class, while the full error text is kept
        // alongside it.
        QCOMPARE(failed.originalText, *model.error());

        // The engine down: the same, with the transport's description.
        SkillsViewModel down(std::make_shared<DaemonClient>(vantor::test::closedPort()));
        // Puts an old entry in by hand, since this model cannot load one, to show that a refused
        // connection empties the list as well.
        down.setInstalledSkills({summaryNamed(u"old"_qs)});
        wait(down.load());
        QVERIFY(down.error()->startsWith(u"Failed to load skills: "_qs));
        QVERIFY(down.installedSkills().isEmpty());
        QVERIFY(!down.isLoading());
        // Whatever words the transport used, the toast says the engine is
        // not running; a text set afterwards is read on its own.
        const design::PresentedError refused = down.errorPresentation(*down.error());
        QCOMPARE(refused.classKey, u"daemon.not-running"_qs);
        QCOMPARE(refused.title, u"Engine isn't running — starting it now…"_qs);
        QCOMPARE(refused.originalText, *down.error());
        // Setting a text by hand drops the link to the earlier failure, so the class has to come
        // from the words alone, and these match none.
        down.setError(u"Something else"_qs);
        QCOMPARE(down.errorPresentation(u"Something else"_qs).classKey, u"unknown"_qs);
    }

    // In Japanese the whole failure reads in Japanese: the model's own
    // words, the engine client's words for a refused connection, and the
    // toast's words chosen from the failure's class.
    void engineDownReadsInThePersonsLanguage()
    {
        QCoreApplication &application = *QCoreApplication::instance();
        // Lists the translators that are direct children of the application, which is where
        // installTranslations puts the ones it adds.
        const auto ownTranslators = [&application] {
            return application.findChildren<QTranslator *>(Qt::FindDirectChildrenOnly);
        };
        // Taken before Japanese is installed, so that only the new translators are removed below
        // and the English ones stay for the tests that follow.
        const QList<QTranslator *> before = ownTranslators();
        vantor::app::installTranslations(application, {u"ja-JP"_qs});
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        SkillsViewModel down(std::make_shared<DaemonClient>(vantor::test::closedPort()));
        wait(down.load());
        // Both results are copied while Japanese is active. value_or matters because a missing
        // error must still get as far as the clean-up and only then fail as a comparison.
        const QString error = down.error().value_or(QString());
        const design::PresentedError presented = down.errorPresentation(error);
        // Back to English before anything can fail.
        for (QTranslator *translator : ownTranslators()) {
            if (!before.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                // Removing a translator only detaches it from the application, which would still
                // own it as a child, so it is deleted too.
                delete translator;
            }
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The part before the colon is the model's and the part after it the client's, so both
        // must have been translated.
        QCOMPARE(error, u"スキルを読み込めませんでした: 接続が拒否されました"_qs);
        QCOMPARE(presented.title, u"エンジンが起動していません。起動中…"_qs);
        QCOMPARE(presented.originalText, error);
    }

    // ---- Uninstall.

    void uninstall()
    {
        // The two names differ only in case; uninstalling one must leave the other alone.
        seed({skill(u"Foo"_qs), skill(u"foo"_qs)});
        SkillsViewModel model(m_client);
        // With nothing pending the call returns false without asking the engine anything.
        QVERIFY(!wait(model.confirmUninstall()));
        QCOMPARE(m_stub.requests().size(), 0);

        wait(model.load());
        wait(model.requestUninstall(u"Foo"_qs));
        // requestUninstall removes nothing yet. It asks for the skill's usage and keeps the result
        // for confirmation; the list is empty because no agent uses this skill.
        QCOMPARE(model.pendingUninstall(), (PendingUninstall {u"Foo"_qs, {}}));
        QSignalSpy uninstalling(&model, &SkillsViewModel::uninstallingSkillChanged);
        QVERIFY(wait(model.confirmUninstall()));
        QCOMPARE(uninstalling.size(), 2); // set, then cleared after the reload
        QVERIFY(!model.pendingUninstall());
        QCOMPARE(namesOf(model.installedSkills()), QStringList {u"foo"_qs});
        QCOMPARE(m_stub.lastRequest(u"/skills/Foo"_qs)[u"query"_qs].toString(), u"confirm=true"_qs);

        // A usage check that fails leaves the pending uninstall alone.
        model.setPendingUninstall(PendingUninstall {u"foo"_qs, {u"agent-1"_qs}});
        m_stub.failNext(u"GET"_qs, u"/skills/foo/usage"_qs, 500, "{\"error\":\"x\"}");
        wait(model.requestUninstall(u"foo"_qs));
        // The text is fixed: the engine's own "x" does not appear in it.
        QCOMPARE(model.error(), u"Couldn't check skill usage — try again"_qs);
        QCOMPARE(model.pendingUninstall(), (PendingUninstall {u"foo"_qs, {u"agent-1"_qs}}));

        // A refused delete keeps the list.
        m_stub.failNext(u"DELETE"_qs, u"/skills/foo"_qs, 500, "{\"error\":\"locked\"}");
        // The pending uninstall set above is still there, so this call does reach the engine,
        // which then refuses.
        QVERIFY(!wait(model.confirmUninstall()));
        QCOMPARE(model.error(), u"Uninstall failed: Daemon error (500): locked"_qs);
        QCOMPARE(namesOf(model.installedSkills()), QStringList {u"foo"_qs});
        // The busy mark is cleared after a failure too, not just after a successful reload.
        QVERIFY(!model.uninstallingSkill());
    }

    // ---- Save and secrets.

    void saveOutcomes_data()
    {
        QTest::addColumn<int>("status"); // 0: the stand-in answers
        QTest::addColumn<QByteArray>("body");
        // The outcome's kind travels as an int, so the enum needs no meta-type declaration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("saved") << 0 << QByteArray() << int(SkillSaveOutcome::Kind::saved)
                               << QString();
        // The engine's text is blank once trimmed, so only the model's message is left. The next
        // row shows the same status with a detail worth adding.
        QTest::newRow("422 with blanks")
                << 422 << QByteArray("{\"error\":\"  \\n\"}") << int(SkillSaveOutcome::Kind::failed)
                << qtTrId("Skills.Save.Error.MalformedExisting");
        QTest::newRow("422 with text") << 422 << QByteArray("{\"error\":\"bad front matter\\n\"}")
                                       << int(SkillSaveOutcome::Kind::failed)
                                       << QString(qtTrId("Skills.Save.Error.MalformedExisting")
                                                  + u"\n\nbad front matter"_qs);
        // For this status the engine's own words are dropped and only the fixed message is shown.
        QTest::newRow("403") << 403 << QByteArray("{\"error\":\"built in\"}")
                             << int(SkillSaveOutcome::Kind::failed)
                             << qtTrId("Skills.Save.Error.Builtin");
        // Only the engine's "boom" goes into the format, without the "Daemon error (500): " that a
        // failed load puts before it.
        QTest::newRow("500") << 500 << QByteArray("{\"error\":\"boom\"}")
                             << int(SkillSaveOutcome::Kind::failed)
                             << qtTrId("Skills.Save.Error.Failed").arg(u"boom"_qs);
        // An answer that carries a validation code is shown in the engine's own words, with
        // nothing added.
        QTest::newRow("validation")
                << 400 << QByteArray("{\"error\":\"too long\",\"code\":\"display_name_too_long\"}")
                << int(SkillSaveOutcome::Kind::failed) << u"too long"_qs;
    }

    void saveOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, error);
        SkillsViewModel model(m_client);
        // An old error is set beforehand so that the "saved" row proves that a successful save
        // clears it.
        model.setError(u"old"_qs);
        if (status)
            m_stub.failNext(u"PUT"_qs, u"/skills/a"_qs, status, body);
        const SkillSaveOutcome outcome = wait(model.save(u"a"_qs, u"New"_qs, u"Prompt"_qs, false));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.errorText, error);
        QCOMPARE(model.error().value_or(QString()), error);
        if (!status) {
            QCOMPARE(model.saveMessage(), qtTrId("Skills.Save.SavedFormat").arg(u"a"_qs));
            QCOMPARE(model.installedSkills().size(), 3); // reloaded
        } else {
            QVERIFY(!model.saveMessage());
        }
    }

    void saveClashAndOverwrite()
    {
        // The conflict flag makes the unforced save below clash instead of succeeding.
        seed({skill(u"notes"_qs, true)});
        SkillsViewModel model(m_client);
        const SkillSaveOutcome outcome =
                wait(model.save(u"notes"_qs, u"Mine"_qs, u"My prompt"_qs, false));
        QCOMPARE(outcome.kind, SkillSaveOutcome::Kind::nameClash);
        // A clash is a question for the user and not a failure, so it is kept as a pending
        // conflict and no error is set.
        QVERIFY(!model.error());
        // Copied out, because overwriting clears the model's pending conflict.
        const SkillUploadConflict conflict = *model.pendingUploadConflict();
        QCOMPARE(conflict.source,
                 SkillUploadConflict::Source(SkillUploadConflict::ManualCreate {
                         u"notes"_qs, u"Mine"_qs, u"My prompt"_qs}));
        // The existing prompt is the engine's, "Do notes" as seeded, while the new one is what was
        // typed in.
        QCOMPARE(conflict.existingPrompt, u"Do notes"_qs);
        QCOMPARE(conflict.newPrompt, u"My prompt"_qs);

        // Overwriting saves with force and never shows the upload notice.
        QSignalSpy uploading(&model, &SkillsViewModel::isUploadingChanged);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        // Returns before the save is done: the pending conflict is gone at once, and the result
        // arrives with uploadTaskEnded.
        model.overwritePendingConflict();
        QVERIFY(!model.pendingUploadConflict());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(uploading.size(), 0);
        QCOMPARE(m_stub.lastRequest(u"/skills/notes"_qs)[u"query"_qs].toString(), u"force=true"_qs);
        QCOMPARE(model.saveMessage(), qtTrId("Skills.Save.SavedFormat").arg(u"notes"_qs));
        // With nothing pending it does nothing.
        const int before = m_stub.requests().size();
        model.overwritePendingConflict();
        // Gives any task that might have been queued the chance to run; without this the count
        // below could pass too early.
        test::runQueuedWork();
        QCOMPARE(m_stub.requests().size(), before);
    }

    void secrets()
    {
        SkillsViewModel model(m_client);
        QVERIFY(wait(model.saveSecrets(u"a"_qs, {{u"K"_qs, u"v"_qs}})));
        QCOMPARE(model.saveMessage(), qtTrId("Skills.Secrets.SavedFormat").arg(u"a"_qs));
        // This model never loaded a list itself, so the three entries show that saving secrets
        // reloads it.
        QCOMPARE(model.installedSkills().size(), 3);
        model.setError(u"kept"_qs);
        m_stub.failNext(u"PUT"_qs, u"/skills/a/secrets"_qs, 500, "{\"error\":\"vault\"}");
        QVERIFY(!wait(model.saveSecrets(u"a"_qs, {{u"K"_qs, u"v"_qs}})));
        // The format takes the skill's name and then the client's full text. Unlike in a failed
        // save, the status is part of it.
        QCOMPARE(model.error(),
                 qtTrId("Skills.Secrets.SaveFailedFormat")
                         .arg(u"a"_qs, u"Daemon error (500): vault"_qs));
    }

    // ---- Upload.

    void uploadListedThenClashThenOverwrite()
    {
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        const QUrl zip = writeFile(u"notes.zip"_qs,
                                   test::skillZip(u"weekly-notes"_qs, u"Notes every week"_qs));
        // This only queues the task, so the upload notice appears once the event loop has run.
        model.startUpload(zip);
        QVERIFY(!model.isUploading()); // not before the task runs
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        // Named by the engine's answer, not by the file.
        QCOMPARE(model.saveMessage(),
                 qtTrId("Skills.Upload.InstalledFormat").arg(u"weekly-notes"_qs));
        QVERIFY(namesOf(model.installedSkills()).contains(u"weekly-notes"_qs));
        QVERIFY(!model.isUploading());
        QVERIFY(!model.uploadingFileName());
        QVERIFY(!model.hasUploadTask());

        // The file name differs but the skill name inside the archive is the same, and it is the
        // latter that causes the clash.
        const QUrl again =
                writeFile(u"notes-2.zip"_qs, test::skillZip(u"weekly-notes"_qs, u"Newer notes"_qs));
        model.startUpload(again);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.error());
        QVERIFY(model.pendingUploadConflict());
        QCOMPARE(model.pendingUploadConflict()->source,
                 SkillUploadConflict::Source(SkillUploadConflict::Upload {again}));
        // The description comes from the second archive, so the conflict describes the skill being
        // uploaded.
        QCOMPARE(model.pendingUploadConflict()->newDescription, u"Newer notes"_qs);

        // Sends the archive remembered in the conflict again, this time with force.
        model.overwritePendingConflict();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 3, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/upload"_qs)[u"query"_qs].toString(),
                 u"force=true"_qs);
        // The list is reloaded after the overwrite, so the entry must now carry the second
        // archive's description.
        const auto found =
                std::find_if(model.installedSkills().cbegin(), model.installedSkills().cend(),
                             [](const SkillSummary &s) { return s.name == u"weekly-notes"; });
        QCOMPARE(found->description, u"Newer notes"_qs);
    }

    void uploadSizeLimit()
    {
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        QSignalSpy uploading(&model, &SkillsViewModel::isUploadingChanged);
        // One byte over the limit is refused before anything is sent, so neither a request nor the
        // upload notice appears.
        model.startUpload(sizedFile(u"big.zip"_qs, SkillsViewModel::maxUploadBytes + 1));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(model.error(), qtTrId("Skills.Upload.Error.TooLarge"));
        QCOMPARE(uploading.size(), 0);
        QCOMPARE(uploadRequests(), 0);

        // Exactly at the limit it is sent (the stand-in names it by the file).
        model.setError(std::nullopt);
        model.startUpload(sizedFile(u"limit.zip"_qs, SkillsViewModel::maxUploadBytes));
        // The wait is longer than elsewhere because a body of the full permitted size is
        // transferred.
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 2, 30000);
        QVERIFY2(!model.error(), qPrintable(model.errorText()));
        QCOMPARE(uploadRequests(), 1);
        QCOMPARE(model.saveMessage(), qtTrId("Skills.Upload.InstalledFormat").arg(u"limit"_qs));
        // These files are large, so they are removed now and not left until the directory goes at
        // the end of the run.
        QFile::remove(m_files.filePath(u"big.zip"_qs));
        QFile::remove(m_files.filePath(u"limit.zip"_qs));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("422 with trailing newline")
                << 422 << QByteArray("{\"error\":\"no SKILL.md\\n\"}")
                << QString(qtTrId("Skills.Upload.Error.InvalidFormat") + u"\n\nno SKILL.md"_qs);
        QTest::newRow("422 empty") << 422 << QByteArray("{\"error\":\"\"}")
                                   << qtTrId("Skills.Upload.Error.InvalidFormat");
        // The same text as for a file that the model itself finds too large.
        QTest::newRow("413") << 413 << QByteArray("{\"error\":\"big\"}")
                             << qtTrId("Skills.Upload.Error.TooLarge");
        QTest::newRow("403") << 403 << QByteArray("{\"error\":\"builtin\"}")
                             << qtTrId("Skills.Upload.Error.Builtin");
        QTest::newRow("500") << 500 << QByteArray("{\"error\":\"boom\"}")
                             << QString(qtTrId("Skills.Upload.Error.Failed") + u"\n\nboom"_qs);
        // Without new_prompt the answer cannot be read as a clash, so it ends as an ordinary
        // failure. The column holds just the start of the text.
        QTest::newRow("409 without new_prompt")
                << 409
                << QByteArray("{\"existing_name\":\"n\",\"existing_description\":\"d\","
                              "\"existing_prompt\":\"p\",\"new_description\":\"d\"}")
                << QString(qtTrId("Skills.Upload.Error.Failed") + u"\n\n"_qs);
    }

    void uploadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        m_stub.failNext(u"POST"_qs, u"/skills/upload"_qs, status, body);
        // Each row writes f.zip anew. The archive itself is well formed, so the outcome depends on
        // the stub's answer alone.
        model.startUpload(writeFile(u"f.zip"_qs, test::skillZip(u"f"_qs, u"d"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        if (status == 409) // the decoding error's own words follow
            QVERIFY2(model.error()->startsWith(error) && model.error()->size() > error.size(),
                     qPrintable(model.errorText()));
        else
            QCOMPARE(model.error(), error);
        // None of these answers may leave a conflict behind, not even the 409.
        QVERIFY(!model.pendingUploadConflict());
        QVERIFY(!model.isUploading());
    }

    void unreadableFile()
    {
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        // The file was never created, so the task fails while reading it and does not get as far
        // as sending a request.
        model.startUpload(QUrl::fromLocalFile(m_files.filePath(u"missing.zip"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        // Only the start is compared, since the detail after it describes the file error and its
        // wording may vary.
        QVERIFY(model.error()->startsWith(qtTrId("Skills.Upload.Error.Failed") + u"\n\n"_qs));
        QCOMPARE(uploadRequests(), 0);
        QVERIFY(!model.isUploading());
    }

    void secondUploadReplacesFirst()
    {
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        QSignalSpy uploading(&model, &SkillsViewModel::isUploadingChanged);
        // The hold applies to both uploads, so neither can finish before the release below.
        m_stub.hold(u"up"_qs, u"POST"_qs, u"/skills/upload"_qs);
        model.startUpload(writeFile(u"one.zip"_qs, test::skillZip(u"one"_qs, u"d"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 1, 20000);
        QVERIFY(model.isUploading());
        QCOMPARE(model.uploadingFileName(), u"one.zip"_qs);

        model.startUpload(writeFile(u"two.zip"_qs, test::skillZip(u"two"_qs, u"d"_qs)));
        // The first ends silently; the notice stays and names the second.
        QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 2, 20000);
        QCOMPARE(model.uploadingFileName(), u"two.zip"_qs);
        QVERIFY(model.isUploading());
        // The replaced task ends while the engine is still holding its request, so it does not
        // wait for an answer.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QVERIFY(model.isUploading());
        // One change in all, from hidden to shown: the first task's end must not clear a notice
        // that now belongs to the second.
        QCOMPARE(uploading.size(), 1); // never dropped in between
        m_stub.release(u"up"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.error());
        QCOMPARE(model.saveMessage(), qtTrId("Skills.Upload.InstalledFormat").arg(u"two"_qs));
        QVERIFY(!model.isUploading());
        QVERIFY(!model.uploadingFileName());
        // (The engine may still have installed the first archive: the
        // transfer was dropped, but the request had reached it.)
    }

    // Cancelled while the engine holds the request, which it then carries
    // out: a skill it added is removed again; one it replaced (a forced
    // upload) is read back as the engine holds it; one another upload
    // started since may clash with is left to it. Nothing is reported.
    void cancelWhileSending_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("startedAnew");
        QTest::newRow("added") << false << false;
        QTest::newRow("replaced") << true << false;
        QTest::newRow("another upload since") << false << true;
    }
    void cancelWhileSending()
    {
        QFETCH(bool, force);
        QFETCH(bool, startedAnew);
        // The skill already exists in this case, so the forced upload replaces it. Removing it
        // afterwards would lose a skill the user had before.
        if (force)
            seed({skill(u"cancelled"_qs, true)});
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        m_stub.hold(u"up"_qs, u"POST"_qs, u"/skills/upload"_qs);
        model.startUpload(writeFile(u"c.zip"_qs, test::skillZip(u"cancelled"_qs, u"d"_qs)), force);
        QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 1, 20000);
        model.cancelUpload();
        // Cleared at once, before the task has even noticed.
        QVERIFY(!model.isUploading());
        QVERIFY(!model.uploadingFileName());
        QVERIFY(!model.hasUploadTask());
        if (startedAnew) {
            // This upload brings a different skill, but the model still leaves the cancelled one
            // in place as soon as a newer upload has been started.
            model.startUpload(writeFile(u"o.zip"_qs, test::skillZip(u"other"_qs, u"d"_qs)));
            QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 2, 20000);
        }
        // Created only now, so that it counts loads that follow the release.
        QSignalSpy loads(&model, &SkillsViewModel::isLoadingChanged);
        m_stub.release(u"up"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), startedAnew ? 2 : 1, 20000);
        const QJsonArray removals = m_stub.requests(u"/skills/cancelled"_qs);
        // One request to the skill's own path is the removal; it is expected only for a skill that
        // was newly added with no other upload started since.
        QCOMPARE(removals.size(), force || startedAnew ? 0 : 1);
        QStringList held;
        // Asks the engine directly, so that the check does not depend on the model's own list
        // being up to date.
        for (const SkillSummary &each : wait(m_client->listSkills()))
            held.append(each.name);
        QCOMPARE(held.contains(u"cancelled"_qs), force || startedAnew);
        // What the engine holds now is what the list shows.
        if (force) {
            // The reload may finish after uploadTaskEnded. Two changes mean that loading has
            // started and stopped again.
            QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 2 && !model.isLoading(), 20000);
            QVERIFY(std::any_of(
                    model.installedSkills().cbegin(), model.installedSkills().cend(),
                    [](const SkillSummary &each) { return each.name == u"cancelled"; }));
        }
        QVERIFY(!model.error());
        // The newer upload may report its own success, so the message is checked only when there
        // was none.
        if (!startedAnew)
            QVERIFY(!model.saveMessage());
    }

    void manualOverwriteTakesTheUploadSlot()
    {
        // A forced save that replaces a running upload clears its notice.
        seed({skill(u"notes"_qs, true)});
        SkillsViewModel model(m_client);
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        // An unforced save that clashes is used here to get a pending conflict without any upload.
        wait(model.save(u"notes"_qs, u"Mine"_qs, u"Mine"_qs, false));
        QVERIFY(model.pendingUploadConflict());
        m_stub.hold(u"up"_qs, u"POST"_qs, u"/skills/upload"_qs);
        // Starting an upload leaves the pending conflict in place, which is why it can still be
        // overwritten below.
        model.startUpload(writeFile(u"u.zip"_qs, test::skillZip(u"u"_qs, u"d"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 1, 20000);
        QVERIFY(model.isUploading());
        model.overwritePendingConflict();
        // The notice is cleared within the call itself, before the forced save has run.
        QVERIFY(!model.isUploading());
        QVERIFY(!model.uploadingFileName());
        // One end belongs to the replaced upload and one to the save. The save is a PUT to another
        // path, so the hold on uploads does not stop it.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QVERIFY(!model.isUploading());
        QCOMPARE(model.saveMessage(), qtTrId("Skills.Save.SavedFormat").arg(u"notes"_qs));
        m_stub.release(u"up"_qs);
    }

    void discardedWhileTasksRun()
    {
        m_stub.hold(u"up"_qs, u"POST"_qs, u"/skills/upload"_qs);
        m_stub.hold(u"list"_qs, u"GET"_qs, u"/skills"_qs);
        // Held by pointer so that the model can be destroyed while its upload and its load are
        // both waiting for answers.
        auto model = std::make_unique<SkillsViewModel>(m_client);
        model->startUpload(writeFile(u"d.zip"_qs, test::skillZip(u"gone"_qs, u"d"_qs)));
        QCoro::Task<> loading = model->load();
        QTRY_COMPARE_WITH_TIMEOUT(uploadRequests(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills"_qs).size(), 1, 20000);
        // Both tasks are suspended at this point. When their answers arrive they must finish
        // without touching the destroyed model.
        model.reset();
        m_stub.release(u"list"_qs);
        // The load must still run to its end although its model is gone; otherwise this wait would
        // not return.
        wait(std::move(loading));
        m_stub.release(u"up"_qs);
        // The test holds no task for the upload that it could wait on, so it lets the event loop
        // run briefly for the answer to come in.
        QTest::qWait(50);
        // An upload started for a model that is gone before its task runs
        // sends nothing.
        auto brief = std::make_unique<SkillsViewModel>(m_client);
        brief->startUpload(writeFile(u"e.zip"_qs, test::skillZip(u"never"_qs, u"d"_qs)));
        brief.reset();
        // Runs the queued task after the model has gone, so a request it sent would show up in the
        // count.
        test::runQueuedWork();
        // The one request is that of the first model; the second archive was never sent.
        QCOMPARE(uploadRequests(), 1);
    }
};

// The tests need an event loop for their tasks and network traffic but no GUI, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSkillsViewModel)
#include "tst_skills_view_model.moc"
