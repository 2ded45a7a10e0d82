// What the main window says about the engine, for each supervisor state and
// failure: the words, the lists and whether Retry is offered.
#include "app/shell/AppSetup.h"
#include "app/shell/EngineStatus.h"

#include <QCoreApplication>
#include <QTest>

using namespace vantor;
using Text = app::EngineStatus::Text;
using Kind = EngineStartFailure::Kind;

// Tests the mapping from a supervisor state and a start failure to the words and flags the main
// window shows. The data function lists the situations with the expected text, filled by hand or
// through a small builder for the failure rows; the test function then runs once per row and
// compares the result field by field. The rows carry the project's own types in QVariant columns,
// which is why these are declared as meta-types first. Port 7533 runs through the failures, the
// call and the expected sentences, so a change to it must be made in all three.
Q_DECLARE_METATYPE(vantor::app::EngineStatus::Text)
Q_DECLARE_METATYPE(vantor::DaemonManager::State)
Q_DECLARE_METATYPE(vantor::EngineStartFailure)

namespace {

// Sets the port for whichever kind is asked for; a row that needs more, such as a program name or
// an exit status, fills it in on its own copy.
EngineStartFailure failure(Kind kind)
{
    EngineStartFailure f;
    f.kind = kind;
    f.port = 7533;
    return f;
}

// Expects Retry together with the failure flag, so the rows built here all say that a failed start
// can be retried. The busy flag and the notes keep their defaults.
Text failed(QString title, QString detail, QStringList details = {})
{
    Text t;
    t.failed = true;
    t.canRetry = true;
    t.title = std::move(title);
    t.detail = std::move(detail);
    t.details = std::move(details);
    return t;
}

} // namespace

class TestEngineStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows compare English words, so the language is given here and not left to the
    // surroundings.
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void describe_data()
    {
        QTest::addColumn<DaemonManager::State>("state");
        QTest::addColumn<EngineStartFailure>("failure");
        QTest::addColumn<Text>("expected");
        using State = DaemonManager::State;
        // Shared by the three port rows: only the title tells who holds the port, the advice is
        // the same.
        const QString held = u"The engine cannot start while another program holds its port. Quit "
                             u"that program or set VANTOR_ENGINE_PORT to another port; Vantor "
                             u"Dadeziz checks again every few seconds."_qs;

        Text starting;
        starting.busy = true;
        starting.title = u"Welcome to Vantor"_qs;
        starting.detail = u"Starting engine…"_qs;
        // A state not yet known reads the same as a starting engine, so the window shows no third
        // text before the first report.
        QTest::newRow("unknown") << State::unknown() << EngineStartFailure() << starting;
        QTest::newRow("starting") << State::starting() << EngineStartFailure() << starting;

        Text running;
        running.title = u"Welcome to Vantor"_qs;
        running.detail = u"Engine running on port 7533"_qs;
        QTest::newRow("running") << State::running(true) << EngineStartFailure() << running;

        // The places searched are expected as notes under their own title, not as details, which
        // carry the engine's error lines in the rows below.
        EngineStartFailure notFound = failure(Kind::notFound);
        notFound.searched = {u"/usr/local/bin/orlo"_qs, u"orlo on the PATH"_qs};
        Text missing =
                failed(u"Engine not found"_qs, u"Update Vantor Dadeziz to reinstall the engine"_qs);
        missing.notesTitle = u"Looked for the engine in:"_qs;
        missing.notes = notFound.searched;
        QTest::newRow("not found") << State::notInstalled() << notFound << missing;

        QTest::newRow("another user's program")
                << State::failed(u"Port 7533 is in use by another user's program"_qs)
                << failure(Kind::portHeldByOtherUser)
                << failed(u"Port 7533 is in use by another user's program"_qs, held);
        EngineStartFailure program = failure(Kind::portHeldByProgram);
        program.program = u"python3"_qs;
        QTest::newRow("a program of this user")
                << State::failed(u"Port 7533 is in use by python3"_qs) << program
                << failed(u"Port 7533 is in use by python3"_qs, held);
        QTest::newRow("a program that cannot be seen")
                << State::failed(u"Port 7533 is in use by another program"_qs)
                << failure(Kind::portHeldByProgram)
                << failed(u"Port 7533 is in use by another program"_qs, held);

        // The state's message is "Engine not responding" here, yet another title is expected: for
        // this kind the failure decides the words.
        EngineStartFailure exited = failure(Kind::exitedAtStart);
        exited.exitStatus = 70;
        exited.errorLines = {u"config: bad key"_qs, u"giving up"_qs};
        QTest::newRow("exited at start")
                << State::failed(u"Engine not responding"_qs) << exited
                << failed(u"The engine stopped right after it started"_qs,
                          u"It exited with status 70."_qs, exited.errorLines);
        // An exit status of -1 marks an end by signal; the error lines stay as they were.
        EngineStartFailure killed = exited;
        killed.exitStatus = -1;
        QTest::newRow("ended by a signal")
                << State::failed(u"Engine not responding"_qs) << killed
                << failed(u"The engine stopped right after it started"_qs,
                          u"It was ended by a signal."_qs, exited.errorLines);
        QTest::newRow("silent") << State::failed(u"Engine not responding"_qs)
                                << failure(Kind::notResponding)
                                << failed(u"Engine not responding"_qs,
                                          u"The engine started but did not answer."_qs);
        // Here the state's own message is kept as the title.
        EngineStartFailure limit = failure(Kind::restartLimit);
        limit.errorLines = {u"panic"_qs};
        QTest::newRow("restart limit")
                << State::failed(u"Engine crashed 5 times, stopped restarting"_qs) << limit
                << failed(u"Engine crashed 5 times, stopped restarting"_qs,
                          u"Retry starts it again."_qs, {u"panic"_qs});
        QTest::newRow("refused by the system")
                << State::failed(u"Failed to start: Permission denied"_qs)
                << failure(Kind::failedToStart)
                << failed(u"Failed to start: Permission denied"_qs, QString());
    }

    void describe()
    {
        QFETCH(DaemonManager::State, state);
        QFETCH(EngineStartFailure, failure);
        QFETCH(Text, expected);
        const Text text = app::EngineStatus::describe(state, failure, 7533);
        QCOMPARE(text.title, expected.title);
        QCOMPARE(text.detail, expected.detail);
        QCOMPARE(text.notesTitle, expected.notesTitle);
        QCOMPARE(text.notes, expected.notes);
        QCOMPARE(text.details, expected.details);
        QCOMPARE(text.busy, expected.busy);
        QCOMPARE(text.failed, expected.failed);
        QCOMPARE(text.canRetry, expected.canRetry);
    }
};

// A main of its own, because the identity is set before the application object is constructed.
int main(int argc, char **argv)
{
    vantor::app::setApplicationIdentity();
    QCoreApplication app(argc, argv);
    TestEngineStatus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_engine_status.moc"
