/*
 * Tests how session scopes are parsed, how pending and real session ids are paired, and how
 * SessionHistory turns an id and an optional agent name into a file below the engine's home. The
 * scope and registry tests work in memory. The store tests mostly read prepared directory trees,
 * and those that need to write build a temporary home of their own. Running through the store
 * tests is one rule: an id or agent name is checked before it becomes part of a path, and the kind
 * of error tells which check failed.
 */
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/history/SessionScope.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vantor;

namespace {

// The build has to define the macro as a string literal, because QStringLiteral accepts nothing
// else.
const QString fixtures = QStringLiteral(VANTOR_HISTORY_FIXTURES);

// Does not check that the tree exists; the "missing home" row of resolveScope_data relies on that.
QString scopeTree(const QString &name)
{
    return fixtures + QStringLiteral("/scope/") + name;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY returns from this helper, not from the test that called it, so the test
    // would go on without the file. On success the QFile destructor closes the file, so the bytes
    // are written out by the time the helper returns.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// QTest feeds each slot from the slot of the same name ending in _data, if there is one. Tests
// build their own registry or history, so none relies on an earlier one.
class TestSessionHistory : public QObject
{
    Q_OBJECT

private slots:
    // Scope
    void scopeParse_data();
    void scopeParse();
    void scopeEqualityIsCaseSensitive();
    void resolutionErrorTexts_data();
    void resolutionErrorTexts();

    // Identity registry
    void bindRefusesEmptyAndRebinding();
    void lookupsAfterBinding();
    void unbindReal();
    void describe();

    // Store: paths, scope resolution, fingerprints
    void validSessionIDs_data();
    void validSessionIDs();
    void sessionFilePath();
    void unsafeNamesNeverBecomePaths_data();
    void unsafeNamesNeverBecomePaths();
    void linkOutOfTheHomeIsRefused();
    void resolveScope_data();
    void resolveScope();
    void resolveScopeRejectsBadIDsBeforeTouchingDisk();
    void fingerprint();
    void fingerprintOfMissingFileFails();
};

void TestSessionHistory::scopeParse_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    const int named = int(SessionScope::Case::named);
    const int def = int(SessionScope::Case::default_);
    const int unknown = int(SessionScope::Case::unknown);
    // No text at all means the scope is unknown, while a text that is empty or blank means the
    // default scope. The two must stay apart.
    QTest::newRow("absent") << std::optional<QString>() << unknown << QString();
    QTest::newRow("empty") << std::optional<QString>(u""_qs) << def << QString();
    QTest::newRow("blanks") << std::optional<QString>(u"   "_qs) << def << QString();
    QTest::newRow("default any case")
            << std::optional<QString>(u" Default\n"_qs) << def << QString();
    QTest::newRow("trimmed name") << std::optional<QString>(u"  Research "_qs) << named
                                  << u"Research"_qs;
    // "default" is matched without regard to case, but against the whole trimmed text, so a name
    // that merely begins with it remains a name and keeps its case.
    QTest::newRow("default-like name")
            << std::optional<QString>(u"DEFAULT-2"_qs) << named << u"DEFAULT-2"_qs;
}

void TestSessionHistory::scopeParse()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(int, kind);
    QFETCH(QString, name);
    const SessionScope scope = SessionScope::parse(text);
    QCOMPARE(int(scope.kind()), kind);
    QCOMPARE(scope.agentName(), name);
}

void TestSessionHistory::scopeEqualityIsCaseSensitive()
{
    QVERIFY(!(SessionScope::named(u"A"_qs) == SessionScope::named(u"a"_qs)));
    QVERIFY(SessionScope::named(u"A"_qs) == SessionScope::named(u"A"_qs));
    QVERIFY(SessionScope::defaultScope() == SessionScope::parse(u"default"_qs));
    // Both have an empty agent name, as scopeParse shows, so equality has to look at the kind as
    // well.
    QVERIFY(!(SessionScope::defaultScope() == SessionScope::unknown()));
    // Four entries with one repeated leave three. This needs a hash that agrees with the equality
    // tested above.
    QSet<SessionScope> set {SessionScope::named(u"A"_qs), SessionScope::named(u"a"_qs),
                            SessionScope::named(u"A"_qs), SessionScope::defaultScope()};
    QCOMPARE(set.size(), 3);
}

void TestSessionHistory::resolutionErrorTexts_data()
{
    using Case = SessionScopeResolutionError::Case;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("not found") << int(Case::notFound) << u"abc"_qs
                               << u"Could not find session abc in any agent scope."_qs;
    QTest::newRow("ambiguous") << int(Case::ambiguous) << u"abc"_qs
                               << u"Session abc exists in more than one agent scope."_qs;
    QTest::newRow("invalid") << int(Case::invalidSessionID) << u"../x"_qs
                             << u"Invalid session ID: ../x"_qs;
}

void TestSessionHistory::resolutionErrorTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(QString, text);
    const SessionScopeResolutionError error(SessionScopeResolutionError::Case(kind), id);
    QCOMPARE(error.message(), text);
    QCOMPARE(QString::fromUtf8(error.what()), text);
    // Two errors are equal when kind and id match; the check below changes the id alone and must
    // find them different.
    QVERIFY(error == SessionScopeResolutionError(SessionScopeResolutionError::Case(kind), id));
    QVERIFY(!(error
              == SessionScopeResolutionError(SessionScopeResolutionError::Case(kind), id + u'x')));
}

void TestSessionHistory::bindRefusesEmptyAndRebinding()
{
    SessionIdentityRegistry registry;
    QSignalSpy versions(&registry, &SessionIdentityRegistry::versionChanged);
    QVERIFY(!registry.bind({}, u"r1"_qs));
    QVERIFY(!registry.bind(u"p1"_qs, {}));
    QCOMPARE(registry.version(), 0);
    QVERIFY(registry.bind(u"p1"_qs, u"r1"_qs));
    QCOMPARE(registry.version(), 1);
    // Pairs are one to one and fixed once made. Repeating the same pair, giving p1 another real id
    // or giving r1 another pending id are all refused, and a refusal changes neither the version
    // nor the maps and sends no signal.
    QVERIFY(!registry.bind(u"p1"_qs, u"r1"_qs));
    QVERIFY(!registry.bind(u"p1"_qs, u"r2"_qs));
    QVERIFY(!registry.bind(u"p2"_qs, u"r1"_qs));
    QCOMPARE(registry.version(), 1);
    QCOMPARE(versions.count(), 1);
    QCOMPARE(registry.pendingToReal().size(), 1);
    QCOMPARE(registry.realToPending().size(), 1);
}

void TestSessionHistory::lookupsAfterBinding()
{
    SessionIdentityRegistry registry;
    registry.bind(u"p1"_qs, u"r1"_qs);
    QCOMPARE(registry.resolvedID(u"p1"_qs), u"r1"_qs);
    // resolvedID and pendingKey hand back their argument when no pair applies, so callers can pass
    // either sort of id. realID and pendingID return nullopt in that case.
    QCOMPARE(registry.resolvedID(u"r1"_qs), u"r1"_qs);
    QCOMPARE(registry.resolvedID(u"x"_qs), u"x"_qs);
    QCOMPARE(registry.resolvedID({}), QString());
    QCOMPARE(registry.pendingKey(u"r1"_qs), u"p1"_qs);
    QCOMPARE(registry.pendingKey(u"x"_qs), u"x"_qs);
    QCOMPARE(registry.realID(u"p1"_qs), std::optional<QString>(u"r1"_qs));
    QCOMPARE(registry.realID(u"x"_qs), std::nullopt);
    QCOMPARE(registry.realID({}), std::nullopt);
    QCOMPARE(registry.pendingID(u"r1"_qs), std::optional<QString>(u"p1"_qs));
    QCOMPARE(registry.pendingID({}), std::nullopt);
    // An empty id gives nullopt here, where resolvedID gives an empty string.
    QCOMPARE(registry.resolvedIDIfPresent({}), std::nullopt);
    QCOMPARE(registry.resolvedIDIfPresent(u"p1"_qs), std::optional<QString>(u"r1"_qs));
    // Agrees with comparing the resolved ids: p1 and r1 both resolve to r1, while x resolves to
    // itself.
    QVERIFY(registry.isSameSession(u"p1"_qs, u"r1"_qs));
    QVERIFY(registry.isSameSession(u"r1"_qs, u"p1"_qs));
    QVERIFY(registry.isSameSession(u"x"_qs, u"x"_qs));
    QVERIFY(!registry.isSameSession(u"p1"_qs, u"x"_qs));
}

void TestSessionHistory::unbindReal()
{
    SessionIdentityRegistry registry;
    registry.bind(u"p1"_qs, u"r1"_qs);
    registry.unbindReal(u"nope"_qs);
    QCOMPARE(registry.version(), 1);
    registry.unbindReal(u"r1"_qs);
    // Removing a pair counts as a change, so the version goes up to 2 and not back to 0. The
    // unknown id before it left the version at 1.
    QCOMPARE(registry.version(), 2);
    QVERIFY(registry.pendingToReal().isEmpty());
    QVERIFY(registry.realToPending().isEmpty());
    QCOMPARE(registry.resolvedID(u"p1"_qs), u"p1"_qs);
    // Both ids are free again.
    QVERIFY(registry.bind(u"p1"_qs, u"r2"_qs));
}

void TestSessionHistory::describe()
{
    SessionIdentityRegistry registry;
    registry.bind(u"local-1234567890"_qs, u"abc"_qs);
    // Ids longer than eight characters are cut to eight plus an ellipsis, so "local-1234567890"
    // shows as "local-12…". The arrow points right from pending to real and left when the real id
    // was asked about.
    QCOMPARE(registry.describe(u"local-1234567890"_qs),
             QString(u"pending=local-12" + QString(QChar(0x2026)) + QChar(0x2192) + u"real=abc"));
    QCOMPARE(registry.describe(u"abc"_qs),
             QString(u"real=abc" + QString(QChar(0x2190)) + u"pending=local-12" + QChar(0x2026)));
    // Exactly eight characters, so nothing is cut and no ellipsis is added.
    QCOMPARE(registry.describe(u"12345678"_qs), u"unbound=12345678"_qs);
    QCOMPARE(registry.describe({}), u"<empty>"_qs);
}

void TestSessionHistory::validSessionIDs_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << u"."_qs << false;
    QTest::newRow("dot dot") << u".."_qs << false;
    QTest::newRow("slash") << u"a/b"_qs << false;
    QTest::newRow("backslash") << u"a\\b"_qs << false;
    // A system call takes the path as a C string and would stop at the NUL, so the name checked
    // and the file opened could differ.
    QTest::newRow("nul") << QString(u"a" + QString(QChar(0)) + u"b") << false;
    // Dots are refused only where they make up the whole name "." or ".."; elsewhere they are
    // ordinary characters.
    QTest::newRow("dots in front") << u"..a"_qs << true;
    QTest::newRow("dot inside") << u"a.b"_qs << true;
    QTest::newRow("uuid") << u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs << true;
}

void TestSessionHistory::validSessionIDs()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(SessionHistory::isValidSessionID(id), valid);
}

void TestSessionHistory::sessionFilePath()
{
    // The test never creates this home: the paths are worked out from the names alone.
    const SessionHistory history(u"/home/u/.morvane"_qs);
    QCOMPARE(history.sessionFilePath(u"s1"_qs, std::nullopt),
             u"/home/u/.morvane/sessions/s1.json"_qs);
    // An empty agent name means the default folder, the same as no agent, and must not produce
    // "agents//sessions".
    QCOMPARE(history.sessionFilePath(u"s1"_qs, u""_qs), u"/home/u/.morvane/sessions/s1.json"_qs);
    QCOMPARE(history.sessionFilePath(u"s1"_qs, u"research"_qs),
             u"/home/u/.morvane/agents/research/sessions/s1.json"_qs);
    QCOMPARE(history.sessionFileURL(u"s1"_qs, std::nullopt),
             QUrl(u"file:///home/u/.morvane/sessions/s1.json"_qs));
    // The default home is the engine's, inside the user's home.
    QCOMPARE(SessionHistory().engineHome(), QDir::homePath() + u"/.morvane");
}

void TestSessionHistory::unsafeNamesNeverBecomePaths_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<std::optional<QString>>("agent");
    QTest::addColumn<int>("kind");
    const int badID = int(SessionPathError::Case::invalidSessionID);
    const int badAgent = int(SessionPathError::Case::invalidAgentName);
    QTest::newRow("id climbs out") << u"../../etc/passwd"_qs << std::optional<QString>() << badID;
    // The agent name is valid here, so the error must blame the id. In the agent rows it is the
    // other way round, with "s1" as a valid id.
    QTest::newRow("id dot dot") << u".."_qs << std::optional<QString>(u"research"_qs) << badID;
    QTest::newRow("empty id") << QString() << std::optional<QString>() << badID;
    QTest::newRow("agent climbs out")
            << u"s1"_qs << std::optional<QString>(u"../.."_qs) << badAgent;
    QTest::newRow("agent dot dot") << u"s1"_qs << std::optional<QString>(u".."_qs) << badAgent;
    QTest::newRow("agent dot") << u"s1"_qs << std::optional<QString>(u"."_qs) << badAgent;
    QTest::newRow("agent backslash") << u"s1"_qs << std::optional<QString>(u"a\\b"_qs) << badAgent;
    QTest::newRow("agent nul") << u"s1"_qs
                               << std::optional<QString>(QString(u"a" + QString(QChar(0))))
                               << badAgent;
}

void TestSessionHistory::unsafeNamesNeverBecomePaths()
{
    QFETCH(QString, id);
    QFETCH(std::optional<QString>, agent);
    QFETCH(int, kind);
    const SessionHistory history(scopeTree(u"default-only"_qs));
    // A failing check inside the lambda returns from the lambda only, so the remaining calls are
    // still tried.
    const auto expectKind = [&](const std::function<void()> &call) {
        try {
            call();
            QFAIL("expected a SessionPathError");
        } catch (const SessionPathError &error) {
            QCOMPARE(int(error.kind()), kind);
        }
    };
    expectKind([&] { history.sessionFilePath(id, agent); });
    expectKind([&] { history.fingerprint(id, agent); });
    expectKind([&] { history.loadMessagesBlocking(id, agent, {}); });
    // loadDeliverables answers an unsafe name with an empty result, where the three calls above
    // throw.
    QVERIFY(history.loadDeliverables(id, agent).isEmpty());
}

void TestSessionHistory::linkOutOfTheHomeIsRefused()
{
    QTemporaryDir home;
    QTemporaryDir outside;
    writeFile(outside.filePath(u"secret.json"_qs), "{}");
    // The sessions folder must exist before a link can be placed in it. The agents folder must
    // not, because its name is used for a link to the outside directory below.
    QDir().mkpath(home.filePath(u"sessions"_qs));
    QVERIFY(QFile::link(outside.filePath(u"secret.json"_qs),
                        home.filePath(u"sessions/s1.json"_qs)));
    QVERIFY(QFile::link(outside.path(), home.filePath(u"agents"_qs)));
    const SessionHistory history(home.path());
    // "s1" passes the name check, so the refusal has to come from where the link leads, even
    // though the target exists and can be read.
    QVERIFY_THROWS_EXCEPTION(SessionPathError, history.fingerprint(u"s1"_qs, std::nullopt));
    QVERIFY_THROWS_EXCEPTION(SessionPathError,
                             history.loadMessagesBlocking(u"s1"_qs, std::nullopt, {}));
    // Neither counts as a place the session lives.
    QVERIFY_THROWS_EXCEPTION(SessionScopeResolutionError, history.resolveScope(u"s1"_qs));
}

void TestSessionHistory::resolveScope_data()
{
    QTest::addColumn<QString>("tree");
    // The expected result as a text: "default", "agent:" and the name, "ambiguous" or "notFound".
    // resolveScope turns the returned value or the error into the same form.
    QTest::addColumn<QString>("outcome");
    QTest::newRow("default folder") << u"default-only"_qs << u"default"_qs;
    QTest::newRow("agent folder") << u"agent-only"_qs << u"agent:research"_qs;
    QTest::newRow("both") << u"both"_qs << u"ambiguous"_qs;
    QTest::newRow("two agents") << u"two-agents"_qs << u"ambiguous"_qs;
    QTest::newRow("builtin is no agent") << u"builtin-only"_qs << u"notFound"_qs;
    QTest::newRow("hidden entries skipped") << u"hidden-only"_qs << u"notFound"_qs;
    QTest::newRow("no agents folder") << u"no-agents"_qs << u"notFound"_qs;
    // A home that does not exist counts as a session not found and is not reported as a file
    // error.
    QTest::newRow("missing home") << u"does-not-exist"_qs << u"notFound"_qs;
    QTest::newRow("folder named like the file") << u"file-is-folder"_qs << u"notFound"_qs;
    QTest::newRow("folder beside default") << u"default-beside-folder"_qs << u"default"_qs;
}

void TestSessionHistory::resolveScope()
{
    QFETCH(QString, tree);
    QFETCH(QString, outcome);
    const SessionHistory history(scopeTree(tree));
    QString got;
    try {
        const std::optional<QString> agent = history.resolveScope(u"s1"_qs);
        // An empty optional means that the session lives in the default folder, not that the
        // search failed; failures arrive as exceptions.
        got = agent ? QString(u"agent:" + *agent) : u"default"_qs;
    } catch (const SessionScopeResolutionError &error) {
        QCOMPARE(error.sessionID(), u"s1"_qs);
        got = error.kind() == SessionScopeResolutionError::Case::ambiguous    ? u"ambiguous"_qs
                : error.kind() == SessionScopeResolutionError::Case::notFound ? u"notFound"_qs
                                                                              : u"invalid"_qs;
    }
    QCOMPARE(got, outcome);
}

void TestSessionHistory::resolveScopeRejectsBadIDsBeforeTouchingDisk()
{
    // A home that cannot be listed would fail differently; the id check comes first.
    const SessionHistory history(u"/proc/self/fd/does-not-exist"_qs);
    for (const QString &id : {u"a/b"_qs, u"a\\b"_qs, u"."_qs, u".."_qs, QString()}) {
        try {
            history.resolveScope(id);
            QFAIL("expected invalidSessionID");
        } catch (const SessionScopeResolutionError &error) {
            QCOMPARE(error.kind(), SessionScopeResolutionError::Case::invalidSessionID);
            // For the empty id the message simply ends after the colon and the space.
            QCOMPARE(error.message(), QString(u"Invalid session ID: " + id));
        }
    }
}

void TestSessionHistory::fingerprint()
{
    QTemporaryDir home;
    const QString path = home.filePath(u"agents/research/sessions/s1.json"_qs);
    writeFile(path, "{}");
    const SessionHistory history(home.path());
    const SessionFileFingerprint first = history.fingerprint(u"s1"_qs, u"research"_qs);
    // The two bytes are the "{}" written above.
    QCOMPARE(first.byteCount, 2);
    QCOMPARE(history.fingerprint(u"s1"_qs, u"research"_qs), first);
    // One more byte at once: the size tells even when the time did not move.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(" ");
    // QFile buffers its writes, so without the close the added byte might not be on disk when the
    // second fingerprint is taken.
    file.close();
    const SessionFileFingerprint second = history.fingerprint(u"s1"_qs, u"research"_qs);
    QCOMPARE(second.byteCount, 3);
    QVERIFY(!(second == first));
}

void TestSessionHistory::fingerprintOfMissingFileFails()
{
    const SessionHistory history(scopeTree(u"default-only"_qs));
    // The id is well formed and its folder can be worked out, so the failure is a SessionFileError
    // about the file and not a SessionPathError about the name.
    QVERIFY_THROWS_EXCEPTION(SessionFileError, history.fingerprint(u"nope"_qs, std::nullopt));
    QVERIFY_THROWS_EXCEPTION(SessionFileError,
                             history.loadMessagesBlocking(u"nope"_qs, std::nullopt, {}));
}

// Runs the tests under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSessionHistory)
#include "tst_session_history.moc"
