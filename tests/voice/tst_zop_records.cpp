// The voice control vocabulary (events, command bodies) and the voice
// configuration record with its capabilities and model catalogue.
#include "core/Json.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/ZopConfig.h"
#include "voice/call/ZopProtocol.h"

#include <QJsonDocument>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;

// The data tables keep each cell as a Qt meta type, and these two optionals are used as column
// types below.
Q_DECLARE_METATYPE(std::optional<vantor::voice::ZopEvent>)
Q_DECLARE_METATYPE(std::optional<vantor::voice::ZopStartCallContext>)

namespace {

// QJsonObject keeps its keys sorted, so the compact bytes depend on the content alone and not on
// the order of insertion. The expected texts in this file therefore list their keys
// alphabetically, for example cwd before foreground_hint.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Nothing is caught here. An error from the parser or from fromJson reaches the caller, which is
// what configDecoding waits for.
ZopConfig decode(const QByteArray &text)
{
    return ZopConfig::fromJson(json::parseObject(text));
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the rows
// for the slot of the same name, which then runs once per row.
class TestZopRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows separate two kinds of bad input. A wrong type, state or action rejects the whole
    // event, while a bad optional field only falls back to its default and the event survives.
    void eventParse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<ZopEvent>>("expected");
        using P = ZopVoicePhase;
        // A cell must have exactly the type of its column, so the missing event needs this typed
        // value; a bare std::nullopt would not match. The same goes for the std::optional wrapped
        // around each expected event.
        const auto none = std::optional<ZopEvent>();
        // With the optional fields absent, the level is empty rather than zero and both flags are
        // false.
        QTest::newRow("listening alone")
                << QByteArray(R"({"type":"voice_state","state":"listening"})")
                << std::optional(ZopEvent::voiceState(P::listening, std::nullopt, false, false));
        QTest::newRow("speaking with everything") << QByteArray(
                R"({"type":"voice_state","state":"speaking","level":0.42,"task_pending":true,"mic":"off"})")
                                                  << std::optional(ZopEvent::voiceState(
                                                             P::speaking, 0.42, true, true));
        QTest::newRow("idle") << QByteArray(R"({"type":"voice_state","state":"idle"})")
                              << std::optional(ZopEvent::voiceState(P::idle, {}, false, false));
        // State names are matched case-sensitively.
        QTest::newRow("state in other case")
                << QByteArray(R"({"type":"voice_state","state":"Listening"})") << none;
        // JSON has one number type, so the integer 1 is read as the level 1.0.
        QTest::newRow("integer level")
                << QByteArray(R"({"type":"voice_state","state":"thinking","level":1})")
                << std::optional(ZopEvent::voiceState(P::thinking, 1.0, false, false));
        // Text is not converted to a number: "0.5" leaves the level empty instead of giving 0.5.
        QTest::newRow("level as text")
                << QByteArray(R"({"type":"voice_state","state":"thinking","level":"0.5"})")
                << std::optional(ZopEvent::voiceState(P::thinking, {}, false, false));
        QTest::newRow("level null, pending not a bool") << QByteArray(
                R"({"type":"voice_state","state":"thinking","level":null,"task_pending":"yes"})")
                                                        << std::optional(ZopEvent::voiceState(
                                                                   P::thinking, {}, false, false));
        // Only the text "off" sets the microphone flag. Both "on" here and the boolean true in the
        // next row leave it false.
        QTest::newRow("mic on")
                << QByteArray(R"({"type":"voice_state","state":"listening","mic":"on"})")
                << std::optional(ZopEvent::voiceState(P::listening, {}, false, false));
        QTest::newRow("mic true")
                << QByteArray(R"({"type":"voice_state","state":"listening","mic":true})")
                << std::optional(ZopEvent::voiceState(P::listening, {}, false, false));
        // The state is required; a valid level does not make up for it.
        QTest::newRow("no state") << QByteArray(R"({"type":"voice_state","level":1})") << none;
        QTest::newRow("on call") << QByteArray(R"({"type":"call_state","state":"on_call"})")
                                 << std::optional(ZopEvent::callState(ZopCallPhase::onCall));
        // The wire spelling is on_call. The spelling onCall comes from toString(ZopCallState) and
        // is not accepted as input.
        QTest::newRow("onCall spelled like the app")
                << QByteArray(R"({"type":"call_state","state":"onCall"})") << none;
        // An unknown extra key such as x is ignored.
        QTest::newRow("ended") << QByteArray(R"({"type":"call_state","state":"ended","x":1})")
                               << std::optional(ZopEvent::callState(ZopCallPhase::ended));
        QTest::newRow("mic status ok") << QByteArray(R"({"type":"mic_status","state":"ok"})")
                                       << std::optional(ZopEvent::micStatus(ZopMicStatus::ok));
        QTest::newRow("mic status silent")
                << QByteArray(R"({"type":"mic_status","state":"silent"})")
                << std::optional(ZopEvent::micStatus(ZopMicStatus::silent));
        QTest::newRow("mic status keyed status")
                << QByteArray(R"({"type":"mic_status","status":"ok"})") << none;
        QTest::newRow("new conversation")
                << QByteArray(R"({"type":"control_app","action":"new_conversation"})")
                << std::optional(ZopEvent::controlApp(ZopControlAction::newConversation));
        QTest::newRow("open settings")
                << QByteArray(R"({"type":"control_app","action":"open_settings"})")
                << std::optional(ZopEvent::controlApp(ZopControlAction::openSettings));
        // An action outside the vocabulary gives no event at all, so a caller never receives a
        // substitute action.
        QTest::newRow("unknown action")
                << QByteArray(R"({"type":"control_app","action":"quit"})") << none;
        QTest::newRow("unknown type") << QByteArray(R"({"type":"hello","state":"ok"})") << none;
        QTest::newRow("type not text") << QByteArray(R"({"type":1,"state":"ok"})") << none;
        // The top level must be an object. The array is not unwrapped, although its single element
        // would be a valid event.
        QTest::newRow("array") << QByteArray(R"([{"type":"call_state","state":"ended"}])") << none;
        QTest::newRow("bare string") << QByteArray(R"("voice_state")") << none;
        // Broken text is an ordinary "no event" result. The test function has no catch, so an
        // exception from the parser would fail this row.
        QTest::newRow("malformed") << QByteArray(R"({"type":"call_state","state":)") << none;
        QTest::newRow("empty") << QByteArray() << none;
        // This is an ordinary literal because a raw string would keep \xff as four characters
        // instead of producing the single invalid byte.
        QTest::newRow("invalid utf-8") << QByteArray("{\"type\":\"\xff\"}") << none;
    }
    void eventParse()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<ZopEvent>, expected);
        // Both sides are optionals, so a wrongly rejected event and a wrongly accepted one fail in
        // the same comparison.
        QCOMPARE(ZopEvent::parse(text), expected);
    }

    void commandBodies_data()
    {
        // The command travels as an int, which needs no meta type of its own, and commandBodies
        // casts it back.
        QTest::addColumn<int>("command");
        QTest::addColumn<std::optional<ZopStartCallContext>>("context");
        QTest::addColumn<QByteArray>("body");
        const auto start = int(ZopCommand::startCall);
        QTest::newRow("start without context") << start << std::optional<ZopStartCallContext>()
                                               << QByteArray(R"({"command":"start_call"})");
        // An empty folder counts as no folder, so the cwd key is left out just as it is for a
        // missing one.
        QTest::newRow("start with empty cwd and no hint")
                << start << std::optional(ZopStartCallContext {QString(), std::nullopt})
                << QByteArray(R"({"command":"start_call"})");
        // A hint with no field set is dropped whole; the body does not carry an empty
        // foreground_hint object.
        QTest::newRow("hint with nothing in it")
                << start << std::optional(ZopStartCallContext {std::nullopt, ForegroundHint {}})
                << QByteArray(R"({"command":"start_call"})");
        QTest::newRow("hint with a pid only")
                << start
                << std::optional(ZopStartCallContext {std::nullopt, ForegroundHint {42, {}, {}}})
                << QByteArray(R"({"command":"start_call","foreground_hint":{"pid":42}})");
        // The initialiser order is pid, application name, bundle id. An empty application name is
        // still a present value and is written as "", unlike an empty cwd, which is omitted.
        QTest::newRow("folder and full hint, empty name kept")
                << start
                << std::optional(ZopStartCallContext {
                           u"/w"_qs, ForegroundHint {7, QString(), u"org.example"_qs}})
                << QByteArray(
                           R"({"command":"start_call","cwd":"/w","foreground_hint":{"app_name":"","bundle_id":"org.example","pid":7}})");
        // The folder /w does not reach the body, because only the start command makes use of the
        // context.
        QTest::newRow("end ignores a context")
                << int(ZopCommand::endCall)
                << std::optional(ZopStartCallContext {u"/w"_qs, std::nullopt})
                << QByteArray(R"({"command":"end_call"})");
        QTest::newRow("interrupt")
                << int(ZopCommand::interruptCall) << std::optional<ZopStartCallContext>()
                << QByteArray(R"({"command":"interrupt_call"})");
    }
    void commandBodies()
    {
        QFETCH(int, command);
        QFETCH(std::optional<ZopStartCallContext>, context);
        QFETCH(QByteArray, body);
        QCOMPARE(compact(commandBody(ZopCommand(command), context)), body);
    }

    void routesAndMic()
    {
        QCOMPARE(route(ZopCommand::startCall), u"/call/start"_qs);
        QCOMPARE(route(ZopCommand::endCall), u"/call/end"_qs);
        QCOMPARE(route(ZopCommand::interruptCall), u"/call/interrupt"_qs);
        // The argument says whether the microphone is off, so true produces "off" and false
        // produces "on".
        QCOMPARE(compact(micBody(true)), QByteArray(R"({"mic":"off"})"));
        QCOMPARE(compact(micBody(false)), QByteArray(R"({"mic":"on"})"));
        QCOMPARE(toString(ZopCallState::onCall), u"onCall"_qs);
    }

    void configEncoding()
    {
        // Unset fields are not written, so a default record is an empty object. A field explicitly
        // set to false is different from an unset one and does appear.
        QCOMPARE(compact(ZopConfig {}.toJson()), QByteArray("{}"));
        ZopConfig off;
        off.enabled = false;
        QCOMPARE(compact(off.toJson()), QByteArray(R"({"enabled":false})"));
        GlobalConfig global;
        global.zop = off;
        QCOMPARE(global.toJsonBytes(), QByteArray(R"({"zop":{"enabled":false}})"));

        // Every one of the sixteen keys, written out and read back.
        const QByteArray all =
                R"({"agent":"a","audio_processing":"auto","barge_in":true,"custom_persona":"p","enabled":true,"fast_effort":false,"language":"ja","mic_device":"m","model":"gpt-realtime-2.1","persona_source":"custom","provider":"qwen","qwen_model":"qm","qwen_voice":"qv","speaker_device":"s","trigger_key":"custom","voice":"v"})";
        // The text is already compact and sorted by key, which lets the round trip be compared
        // byte for byte.
        const ZopConfig full = decode(all);
        QCOMPARE(full.toJson().size(), 16);
        QCOMPARE(compact(full.toJson()), all);
        // The round trip alone would still pass if two text fields were swapped both in reading
        // and in writing. These checks tie three keys to their own fields.
        QCOMPARE(*full.triggerKey, u"custom"_qs);
        QCOMPARE(*full.speakerDevice, u"s"_qs);
        QCOMPARE(*full.customPersona, u"p"_qs);
    }

    void configDecoding()
    {
        // The unknown key later is skipped and a null voice is the same as an absent one, so only
        // two fields end up set.
        const ZopConfig some =
                decode(R"({"qwen_model":"x","barge_in":false,"later":[1],"voice":null})");
        ZopConfig expected;
        expected.qwenModel = u"x"_qs;
        expected.bargeIn = false;
        QCOMPARE(some, expected);
        // An unset barge-in means enabled; only a stored false turns it off.
        QVERIFY(!some.bargeInEnabled());
        QVERIFY(ZopConfig {}.bargeInEnabled());

        // A value of the wrong kind fails the whole record, and with it the
        // global configuration that holds it.
        for (const QByteArray &bad :
             {QByteArray(R"({"enabled":"yes"})"), QByteArray(R"({"trigger_key":1})"),
              QByteArray(R"({"fast_effort":"false"})")}) {
            // Only vantor::Error counts as the expected failure. An exception of another kind is
            // not caught here and fails the test.
            bool threw = false;
            try {
                decode(bad);
            } catch (const vantor::Error &) {
                threw = true;
            }
            QVERIFY2(threw, bad.constData());
            // Without this reset the second check would pass on the result of the first.
            threw = false;
            try {
                // The bad record is nested by hand, giving for example {"zop":{"enabled":"yes"}}.
                GlobalConfig::fromJson(json::parseObject(QByteArray("{\"zop\":" + bad + "}")));
            } catch (const vantor::Error &) {
                threw = true;
            }
            QVERIFY2(threw, bad.constData());
        }
        // A null record is treated as absent, not as a value of the wrong kind, so nothing is
        // thrown.
        QVERIFY(!GlobalConfig::fromJson(json::parseObject(R"({"zop":null})")).zop);
    }

    void routingPatch()
    {
        // These stand for the current values. The arguments of routingPatch come in pairs, the
        // chosen value first and the current one second, and no differing pair means no patch.
        const QString p = u"auto"_qs, m = u"m"_qs, v = u"v"_qs, qm = u"qm"_qs, qv = u"qv"_qs;
        QVERIFY(!ZopConfig::routingPatch(p, p, m, m, v, v, qm, qm, qv, qv));
        const auto qwenVoice = ZopConfig::routingPatch(p, p, m, m, v, v, qm, qm, u"other"_qs, qv);
        QVERIFY(qwenVoice);
        ZopConfig expected;
        // The provider goes into the patch even though it did not change; the other unchanged
        // fields stay unset.
        expected.provider = p;
        expected.qwenVoice = u"other"_qs;
        QCOMPARE(*qwenVoice, expected);
        const auto provider = ZopConfig::routingPatch(u"qwen"_qs, p, m, m, v, v, qm, qm, qv, qv);
        QVERIFY(provider);
        QCOMPARE(compact(provider->toJson()), QByteArray(R"({"provider":"qwen"})"));
        // Three of the four model and voice pairs differ. The Qwen voice is equal on both sides,
        // so qwen_voice is missing from the result.
        const auto all =
                ZopConfig::routingPatch(p, p, u"M"_qs, m, u"V"_qs, v, u"QM"_qs, qm, qv, qv);
        QCOMPARE(compact(all->toJson()),
                 QByteArray(R"({"model":"M","provider":"auto","qwen_model":"QM","voice":"V"})"));
    }

    void modelNormalisation()
    {
        using namespace ZopRealtimeModels;
        const QString mini = u"gpt-realtime-2.1-mini"_qs;
        QCOMPARE(normalizedOpenAIModel(mini, true), mini);
        // With the flag false the mini model becomes the full one, not an error or an empty value.
        QCOMPARE(normalizedOpenAIModel(mini, false), u"gpt-realtime-2.1"_qs);
        QCOMPARE(normalizedOpenAIModel(u"gpt-realtime-2.1"_qs, false), u"gpt-realtime-2.1"_qs);
        // An unknown or missing model gives the default whatever the flag says.
        for (const bool keepMini : {true, false}) {
            QCOMPARE(normalizedOpenAIModel(u"gpt-4o"_qs, keepMini), defaultOpenAIModel);
            QCOMPARE(normalizedOpenAIModel(std::nullopt, keepMini), defaultOpenAIModel);
        }
        QCOMPARE(normalizedQwenModel(u"qwen3.5-omni-plus-realtime"_qs),
                 u"qwen3.5-omni-plus-realtime"_qs);
        // Qwen names are compared case-sensitively, so this spelling is unknown and falls back to
        // the flash default, not to the plus model it resembles.
        QCOMPARE(normalizedQwenModel(u"Qwen3.5-Omni-Plus-Realtime"_qs), defaultQwenModel);
        QCOMPARE(normalizedQwenModel(std::nullopt), u"qwen3.5-omni-flash-realtime"_qs);
    }

    void capabilities()
    {
        // The argument is appended after the uptime value, so it must bring its own leading comma.
        // An empty argument leaves the capabilities key out altogether.
        const auto status = [](const char *capabilities) {
            const QByteArray text =
                    QByteArray(R"({"is_connected":true,"uptime":1)") + capabilities + "}";
            return std::optional(DaemonStatus::fromJson(json::parseObject(text)));
        };
        // No status at all counts as unsupported, the same answer as a missing or empty capability
        // list.
        QVERIFY(!ZopRealtimeProviderCapability::isSupported(std::nullopt));
        QVERIFY(!ZopFastProfileCapability::isSupported(status("")));
        QVERIFY(!ZopFastProfileCapability::isSupported(status(R"(,"capabilities":[])")));
        QVERIFY(!ZopFastProfileCapability::isSupported(
                status(R"(,"capabilities":["ZOP_FAST_PROFILE_V1"])")));
        QVERIFY(ZopFastProfileCapability::isSupported(
                status(R"(,"capabilities":["zop_fast_profile_v1"])")));
        // Each capability looks for its own name; having one does not imply the other.
        QVERIFY(!ZopRealtimeProviderCapability::isSupported(
                status(R"(,"capabilities":["zop_fast_profile_v1"])")));
        // The name is found behind an unknown entry, so neither position nor unfamiliar names
        // matter.
        QVERIFY(ZopRealtimeProviderCapability::isSupported(
                status(R"(,"capabilities":["x","zop_realtime_provider_v1"])")));
    }
};

// Nothing here needs a window, so a core application is enough. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestZopRecords)
#include "tst_zop_records.moc"
