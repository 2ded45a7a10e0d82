// The meeting status texts: which key each job state, job error, route
// change and microphone warning reads as.

#include "MeetingKeyTranslator.h"
#include "meeting/control/MeetingStatusTexts.h"

#include <QTest>

using namespace vantor::meeting;
using State = MeetingJobState;
using Kind = MeetingJobErrorKind;

// Test columns travel through QMetaType, so the optional column types used by errorKind_data are
// declared here, at global scope and ahead of the class that uses them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<MeetingJobErrorKind>)

namespace {

// Gives each route the same uid, so the routes in these tests differ by name alone. The name may
// be absent (nullopt) or present but empty, and routeTexts uses both forms.
AudioCaptureRoute route(std::optional<QString> name)
{
    return AudioCaptureRoute {QStringLiteral("uid"), std::move(name)};
}

} // namespace

// Expected values are translation keys rather than readable sentences, with an inserted argument
// shown in parentheses, as in "meeting.recording.route.switching(Test Mic)". Rewording a
// translation therefore leaves these tests alone, while renaming a key breaks them.
class TestMeetingStatusTexts : public QObject
{
    Q_OBJECT

    vantor::test::MeetingKeyTranslator m_keys;

private Q_SLOTS:
    // The rows fix the precedence between job state and error text as well as the single matches.
    // Several rows share the text "NoCapturedSignal" and differ in state, so reordering the checks
    // in the tested function shows up here.
    void errorKind_data()
    {
        QTest::addColumn<MeetingJobState>("state");
        QTest::addColumn<std::optional<QString>>("lastError");
        QTest::addColumn<std::optional<MeetingJobErrorKind>>("kind");
        // Makes an optional that holds a value, even for blank text. The "absent" row needs a
        // separately built empty optional.
        const auto text = [](const char *value) { return std::optional<QString>(value); };
        const std::optional<Kind> none;
        QTest::newRow("absent") << State::sealingFailed << std::optional<QString>() << none;
        // Text made of whitespace alone counts as no error at all, not as a generic one.
        QTest::newRow("blanks and a line break") << State::sealingFailed << text("  \n ") << none;
        // The state alone would give the retryable kind, but the missing speech named in the text
        // has to win. The phrase sits inside a longer message and in mixed case.
        QTest::newRow("no speech before the retryable state")
                << State::retryableFailed << text("Upload said: No Spoken Audio found")
                << std::optional(Kind::noSpeech);
        QTest::newRow("retryable") << State::retryableFailed << text("NoCapturedSignal")
                                   << std::optional(Kind::retryable);
        // Same text as the row above. Outside the retryable state the text decides, so the kind
        // becomes silentRecording.
        QTest::newRow("silent recording") << State::sealingFailed << text("NoCapturedSignal")
                                          << std::optional(Kind::silentRecording);
        QTest::newRow("cancelling is clean-up before any text")
                << State::cancelling << text("NoCapturedSignal") << std::optional(Kind::cleanup);
        QTest::newRow("no captured audio")
                << State::sealingFailed << text("trackFailure(noCapturedAudio)")
                << std::optional(Kind::noCapturedAudio);
        QTest::newRow("route changed, spaced")
                << State::sealingFailed << text("The Route Changed twice")
                << std::optional(Kind::routeChanged);
        // A second, differently worded cause that shares the routeChanged kind.
        QTest::newRow("sample time regressed")
                << State::sealingFailed << text("SampleTimeRegressed")
                << std::optional(Kind::routeChanged);
        QTest::newRow("crash") << State::sealingFailed << text("App crashed while recording")
                               << std::optional(Kind::crashed);
        // Text that matches no known cause still yields a kind, so a job with a real error message
        // is never shown without one.
        QTest::newRow("anything else")
                << State::sealingFailed << text("disk full") << std::optional(Kind::generic);
    }
    void errorKind()
    {
        QFETCH(MeetingJobState, state);
        QFETCH(std::optional<QString>, lastError);
        QFETCH(std::optional<MeetingJobErrorKind>, kind);
        QCOMPARE(meetingJobErrorKind(state, lastError), kind);
        // The text function must agree with the kind function: no kind means no text, otherwise
        // the text is the key of that kind. The guard below keeps the empty optionals of the first
        // two rows from being dereferenced.
        const std::optional<QString> text = meetingJobErrorText(state, lastError);
        QCOMPARE(text.has_value(), kind.has_value());
        if (kind)
            QCOMPARE(*text, QString::fromLatin1(meetingJobErrorKey(*kind)));
    }

    void stateTexts()
    {
        QCOMPARE(meetingJobStateText(State::releasingCapture),
                 u"Settings.Meetings.Jobs.State.ReleasingCapture"_qs);
        QCOMPARE(meetingJobStateText(State::waitingForApproval),
                 u"Settings.Meetings.Jobs.State.WaitingForApproval"_qs);
        QCOMPARE(meetingJobStateText(State::retryableFailed),
                 u"Settings.Meetings.Jobs.State.RetryableFailed"_qs);
        QCOMPARE(meetingJobErrorKey(Kind::generic), "Settings.Meetings.Jobs.Error.Generic");
    }

    void routeTexts()
    {
        // System audio changed, but the second route has no name, so the name of the first route
        // is the fallback.
        const MeetingAudioRouteTransition systemWithoutName {
                route(QStringLiteral("Test Mic")), route(std::nullopt), {TrackSource::system}};
        QCOMPARE(meetingRouteDeviceName(systemWithoutName), u"Test Mic"_qs);
        const MeetingAudioRouteTransition systemNamed {route(QStringLiteral("Test Mic")),
                                                       route(QStringLiteral("Speakers")),
                                                       {TrackSource::system}};
        QCOMPARE(meetingRouteDeviceName(systemNamed), u"Speakers"_qs);
        // The system name counts only when system audio changed.
        const MeetingAudioRouteTransition micOnly {
                route(QString()), route(QStringLiteral("Speakers")), {TrackSource::mic}};
        // The first route's name is present but empty and is treated as missing here, which gives
        // the unknown device key. The warning texts below treat an empty name differently.
        QCOMPARE(meetingRouteDeviceName(micOnly), u"meeting.recording.route.unknown_device"_qs);

        QCOMPARE(meetingRouteActivityText(MeetingAudioRouteActivity::switching(systemWithoutName)),
                 u"meeting.recording.route.switching(Test Mic)"_qs);
        QCOMPARE(meetingRouteActivityText(MeetingAudioRouteActivity::continued(systemNamed)),
                 u"meeting.recording.route.continued(Speakers)"_qs);
        // Keeps the transition fixed at micOnly and varies just the degraded sources. Since
        // {system} must read as system although the transition lists the microphone, the text has
        // to follow the sources passed in, not those of the transition.
        const auto degraded = [&](QSet<TrackSource> sources) {
            return meetingRouteActivityText(
                    MeetingAudioRouteActivity::degraded(micOnly, std::move(sources)));
        };
        QCOMPARE(degraded({TrackSource::mic}), u"meeting.recording.route.degraded.microphone"_qs);
        QCOMPARE(degraded({TrackSource::system}), u"meeting.recording.route.degraded.system"_qs);
        QCOMPARE(degraded({TrackSource::mic, TrackSource::system}),
                 u"meeting.recording.route.degraded.both"_qs);
        // An empty set falls back to the text for both sources.
        QCOMPARE(degraded({}), u"meeting.recording.route.degraded.both"_qs);
    }

    void warningTexts()
    {
        QCOMPARE(meetingNoSignalWarningText(QStringLiteral("Test Mic")),
                 u"meeting.recording.warning.no_signal(Test Mic)"_qs);
        // Without a name, the placeholder is itself a translated key, inserted as the argument of
        // the outer one.
        QCOMPARE(
                meetingLowSignalWarningText(std::nullopt),
                u"meeting.recording.warning.low_signal(meeting.recording.warning.unknown_input)"_qs);
        // An empty name is a name.
        QCOMPARE(meetingNoSignalWarningText(QString()),
                 u"meeting.recording.warning.no_signal()"_qs);
    }
};

// Runs the tests under a QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMeetingStatusTexts)
#include "tst_meeting_status_texts.moc"
