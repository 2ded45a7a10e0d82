// The stand-in engine is the engine of everyone who runs the application
// without one: the kinds its activities hold are the kinds an engine sends,
// field by field, and the Computer Use panel and the preview name each in
// their own words. A kind no engine sends is refused where a test scripts an
// activity, instead of reaching the screen as a raw wire text.
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <array>
#include <memory>

using namespace vantor;
using P = ComputerUseStatusItemPresentation;

namespace {

// What an engine sends in each enumerated field of an activity.
const QList<std::pair<QString, QStringList>> kEngineKinds {
        {u"source_kind"_qs,
         {u"dadeziz"_qs, u"slack"_qs, u"wechat"_qs, u"mobile"_qs, u"background"_qs}},
        {u"lease_state"_qs,
         {u"requesting_approval"_qs, u"active"_qs, u"paused"_qs, u"stopping"_qs, u"terminal"_qs}},
        {u"action_phase"_qs,
         {u"idle"_qs, u"observing"_qs, u"moving"_qs, u"acting"_qs, u"input_committed"_qs,
          u"verifying"_qs, u"waiting_for_user"_qs}},
        {u"action_result"_qs,
         {u"verified"_qs, u"completed_unverified"_qs, u"failed"_qs, u"cancelled"_qs,
          u"user_interference"_qs}},
        {u"execution_path"_qs, {u"accessibility"_qs, u"synthetic_coordinate"_qs}},
        {u"execution_lane"_qs,
         {u"foreground"_qs, u"background_semantic"_qs, u"background_keyboard"_qs}},
        {u"action_kind"_qs,
         {u"observe_app"_qs, u"focus_app"_qs, u"launch_app"_qs, u"click"_qs, u"press"_qs,
          u"secondary_action"_qs, u"move"_qs, u"drag"_qs, u"select_text"_qs, u"set_value"_qs,
          u"type_text"_qs, u"press_key"_qs, u"hotkey"_qs, u"scroll"_qs, u"wait_for_condition"_qs,
          u"capture"_qs, u"zoom_or_crop"_qs}},
};

QJsonObject activity(const QString &key = {}, const QString &value = {})
{
    QJsonObject a {{u"lease_id"_qs, u"lease-k"_qs},
                   {u"session_id"_qs, u"session-k"_qs},
                   {u"lease_state"_qs, u"active"_qs},
                   {u"action_phase"_qs, u"acting"_qs},
                   {u"action_kind"_qs, u"click"_qs},
                   {u"source_kind"_qs, u"slack"_qs},
                   {u"execution_lane"_qs, u"foreground"_qs},
                   {u"target_bundle_id"_qs, u"com.example.mail"_qs},
                   {u"target_app_name"_qs, u"Mail"_qs},
                   {u"ts"_qs, u"2025-06-15T12:00:00Z"_qs}};
    // Only an empty key means no replacement. An empty value is still written, as an empty string,
    // which the "empty phase" row depends on.
    if (!key.isEmpty())
        a.insert(key, value);
    return a;
}

} // namespace

// One stub process and one client serve all the rows, so what a row scripts would still be there
// for the next if cleanup() did not delete it.
class TestComputerUseStandInKinds : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;
    std::unique_ptr<DaemonClient> m_client;
    // Raised before each post, so the first one carries 1. It is not reset when cleanup() deletes
    // the scripted state, so revisions keep rising over the whole run.
    quint64 m_revision = 0;

    // Posts the activity as the coordinator's state and returns the parsed reply. A reply that is
    // not a JSON object becomes an empty one: "ok" is then undefined and "error" empty, so both
    // kinds of row fail on it.
    QJsonObject script(const QJsonObject &a)
    {
        // The cast is needed because QJsonValue has no constructor for quint64 and the call would
        // be ambiguous. emit is false, and the rows ask for the activity themselves rather than
        // wait for an event.
        const QJsonObject body {
                {u"revision"_qs, qint64(++m_revision)}, {u"emit"_qs, false}, {u"activity"_qs, a}};
        return QJsonDocument::fromJson(
                       m_stub.controlCall("POST", u"/control/computer-use/coordinator"_qs,
                                          QJsonDocument(body).toJson(QJsonDocument::Compact)))
                .object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the stub starts and the client is made, so the variable is in the environment
        // by the time either could read it.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        QVERIFY(m_stub.start());
        // The port is asked for only after start() has succeeded. If that check fails, QTest runs
        // none of the test functions, so none meets a null client.
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }
    // QTest calls this after every data row. eachKindInWords() and otherKindsRefused() use the
    // same lease id, so a lease-k left behind would look like an accepted refusal.
    void cleanup() { m_stub.controlCall("DELETE", u"/control/computer-use"_qs); }

    // The stand-in's list, field by field and in order, is the engine's.
    void kindsAreTheEnginesKinds()
    {
        const QJsonObject kinds =
                QJsonDocument::fromJson(
                        m_stub.controlCall("GET", u"/control/computer-use/kinds"_qs))
                        .object();
        QCOMPARE(kinds.size(), kEngineKinds.size());
        for (const auto &[key, values] : kEngineKinds) {
            QStringList listed;
            for (const QJsonValue &value : kinds.value(key).toArray())
                listed << value.toString();
            QCOMPARE(listed, values);
        }
    }

    // Each kind of the source, action and lane fields, sent by the stand-in
    // and read back through the engine's route, is named in words.
    void eachKindInWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("words");
        // Field, wire text, the words the panel and the preview show.
        const QList<std::array<QString, 3>> rows {
                {u"source_kind"_qs, u"dadeziz"_qs, u"Dadeziz"_qs},
                {u"source_kind"_qs, u"slack"_qs, u"Slack"_qs},
                {u"source_kind"_qs, u"wechat"_qs, u"WeChat"_qs},
                {u"source_kind"_qs, u"mobile"_qs, u"Mobile"_qs},
                {u"source_kind"_qs, u"background"_qs, u"Background"_qs},
                {u"action_kind"_qs, u"observe_app"_qs, u"Observe"_qs},
                {u"action_kind"_qs, u"focus_app"_qs, u"Focus app"_qs},
                {u"action_kind"_qs, u"launch_app"_qs, u"Launch app"_qs},
                {u"action_kind"_qs, u"click"_qs, u"Click"_qs},
                {u"action_kind"_qs, u"press"_qs, u"Press"_qs},
                {u"action_kind"_qs, u"secondary_action"_qs, u"Secondary click"_qs},
                {u"action_kind"_qs, u"move"_qs, u"Move pointer"_qs},
                {u"action_kind"_qs, u"drag"_qs, u"Drag"_qs},
                {u"action_kind"_qs, u"select_text"_qs, u"Select text"_qs},
                {u"action_kind"_qs, u"set_value"_qs, u"Set value"_qs},
                {u"action_kind"_qs, u"type_text"_qs, u"Type text"_qs},
                {u"action_kind"_qs, u"press_key"_qs, u"Press key"_qs},
                {u"action_kind"_qs, u"hotkey"_qs, u"Keyboard shortcut"_qs},
                {u"action_kind"_qs, u"scroll"_qs, u"Scroll"_qs},
                {u"action_kind"_qs, u"wait_for_condition"_qs, u"Wait"_qs},
                {u"action_kind"_qs, u"capture"_qs, u"Capture"_qs},
                {u"action_kind"_qs, u"zoom_or_crop"_qs, u"Inspect image"_qs},
                {u"execution_lane"_qs, u"foreground"_qs, u"Foreground"_qs},
                {u"execution_lane"_qs, u"background_semantic"_qs, u"Background"_qs},
                {u"execution_lane"_qs, u"background_keyboard"_qs, u"Background"_qs},
        };
        // The row name joins field and value, as in "action_kind click", so a failure tells which
        // field the wire text was sent in.
        for (const auto &[key, value, words] : rows)
            QTest::addRow("%s %s", qPrintable(key), qPrintable(value)) << key << value << words;
    }
    // Scripts one kind, fetches it with the client, turns it into the presentation and compares
    // the single text that belongs to the replaced field.
    void eachKindInWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, words);
        QCOMPARE(script(activity(key, value)).value(u"ok"_qs), QJsonValue(true));
        const ComputerUseActivitySnapshot snapshot =
                test::wait(m_client->computerUseActivity(QDateTime::currentDateTimeUtc()));
        QVERIFY(snapshot.active);
        // make() returns an optional, so it is checked before it is read below.
        const std::optional<P> shown =
                P::make(ComputerUseActivityPresentation::active(*snapshot.active));
        QVERIFY(shown);
        // Any key other than the first two is compared with the mode, which is right for
        // execution_lane. Rows for another field need a branch of their own here.
        const QString said = key == u"source_kind" ? shown->source
                : key == u"action_kind"            ? shown->action
                                                   : shown->mode;
        QCOMPARE(said, words);
        // Holds whatever the table says: a wire text copied into the words column, such as
        // type_text, would pass the comparison above and fail here.
        QVERIFY(!said.contains(u'_'));
    }

    // What reached the screen as raw texts, and near misses of the engine's
    // spelling: refused, with the field and the texts an engine sends.
    void otherKindsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("open_app") << u"action_kind"_qs << u"open_app"_qs;
        QTest::newRow("screenshot") << u"action_kind"_qs << u"screenshot"_qs;
        QTest::newRow("Click") << u"action_kind"_qs << u"Click"_qs;
        QTest::newRow("telegram") << u"source_kind"_qs << u"telegram"_qs;
        QTest::newRow("Slack") << u"source_kind"_qs << u"Slack"_qs;
        // A valid source_kind but not a valid execution_lane, so the row fails if texts are
        // checked against all fields together and not against their own.
        QTest::newRow("background lane") << u"execution_lane"_qs << u"background"_qs;
        QTest::newRow("running") << u"lease_state"_qs << u"running"_qs;
        // An empty text must be refused as a value, not taken for an absent field. The error then
        // has to contain a pair of quotes with nothing between them.
        QTest::newRow("empty phase") << u"action_phase"_qs << QString();
    }
    void otherKindsRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString error = script(activity(key, value)).value(u"error"_qs).toString();
        // For open_app the message must hold both action_kind and "open_app" in its quotes. The
        // whole message is printed when either is absent.
        QVERIFY2(error.contains(key) && error.contains(u"\"%1\""_qs.arg(value)), qPrintable(error));
        // Nothing became current: the engine's route still has no activity.
        const ComputerUseActivitySnapshot snapshot =
                test::wait(m_client->computerUseActivity(QDateTime::currentDateTimeUtc()));
        QVERIFY(!snapshot.active || snapshot.active->leaseId != u"lease-k");
    }
};

// Only a core application is created: the presentations are compared as text and nothing is drawn,
// so the test needs no display.
QTEST_GUILESS_MAIN(TestComputerUseStandInKinds)
#include "tst_computer_use_stand_in_kinds.moc"
