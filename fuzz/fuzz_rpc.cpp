// The desktop RPC channel as the engine drives it: the bytes off the socket
// cut into length-prefixed frames, each frame's body read as a frame, and
// each request answered by the real dispatcher (over a calendar that echoes
// what it was asked). Input: one byte choosing the form, then either the raw
// socket bytes (even) or one frame body that the harness frames itself (odd).
//
// Checked: the codec fails only with its typed error; a frame that reads
// writes and reads back as itself; the dispatcher never throws, answers with
// the request's id, pairs ok with a result and a failure with a
// non-retriable error, and its answer goes out as a frame that reads back
// as itself.
#include "FuzzInput.h"
#include "FuzzTask.h"

#include "engine/rpc/DadezizRPCMethodDispatcher.h"
#include "engine/rpc/LengthPrefixedCodec.h"
#include "engine/rpc/RPCProtocol.h"
#include "platform/Clock.h"

#include <QCoreApplication>

#include <memory>

namespace {

using namespace vantor;

// A calendar that answers every call at once, with what it was given in
// the answer, so that what the dispatcher read from the request also goes
// through the answer's encoding.
class EchoCalendar : public CalendarProviding
{
public:
    QCoro::Task<QList<CalendarSource>> listSources() override
    {
        co_return QList<CalendarSource> {
                {u"default"_qs, u"Calendar"_qs, u"local"_qs, u"#3478F6"_qs, true, true}};
    }
    QCoro::Task<CalendarEventList> listEvents(QDateTime start, QDateTime end,
                                              std::optional<QStringList> calendarIDs,
                                              std::optional<QString> query, qint64 limit) override
    {
        CalendarEvent event;
        event.id = QString::number(limit);
        event.calendarID = calendarIDs.value_or(QStringList()).join(u',');
        event.title = query.value_or(QString());
        event.start = json::formatInternetDate(start);
        event.end = json::formatInternetDate(end);
        co_return CalendarEventList {{event}, limit < 1};
    }
    QCoro::Task<CalendarEvent> getEvent(QString identifier) override
    {
        if (identifier.isEmpty())
            throw CalendarRPCError::notFound(identifier);
        CalendarEvent event;
        event.id = identifier;
        co_return event;
    }
    QCoro::Task<CalendarPermissionStatus> checkPermission() override
    {
        co_return CalendarPermissionStatus::granted;
    }
    QCoro::Task<CalendarPermissionStatus> requestPermission(qint64) override
    {
        co_return CalendarPermissionStatus::granted;
    }
    QCoro::Task<WriteEventResult> createEvent(CalendarEventDraft draft) override
    {
        co_return WriteEventResult {draft.title + draft.start + draft.end, false,
                                    !draft.attendees.isEmpty()};
    }
    QCoro::Task<WriteEventResult> updateEvent(QString identifier, EventScope, EventPatch patch,
                                              bool clearRecurrence) override
    {
        co_return WriteEventResult {identifier + patch.title.value_or(QString()), clearRecurrence,
                                    std::nullopt};
    }
    QCoro::Task<DeleteEventResult> deleteEvent(QString identifier, EventScope) override
    {
        if (identifier.isEmpty())
            throw CalendarRPCError::notFound(identifier);
        co_return DeleteEventResult {true, false};
    }
    CalendarChangeStream &changeEvents() override { return m_changes; }

private:
    CalendarChangeStream m_changes;
};

struct Harness
{
    EchoCalendar calendar;
    platform::ManualClock clock;
    DadezizRPCMethodDispatcher dispatcher {
            calendar, {u"Linux"_qs, u"Debian GNU/Linux 12"_qs, u"1.0.0"_qs}, clock};
};

Harness *harness = nullptr;

// The socket's bytes, handed out as the transport hands them: exactly the
// bytes asked for, or what is left when the stream ends early.
struct Stream
{
    QByteArray bytes;
    qsizetype at = 0;

    bool atEnd() const { return at >= bytes.size(); }
};

QCoro::Task<QByteArray> readExactly(Stream *stream, qint64 n)
{
    const qsizetype take = qsizetype(qMin<qint64>(n, stream->bytes.size() - stream->at));
    QByteArray chunk = stream->bytes.mid(stream->at, take);
    stream->at += take;
    co_return chunk;
}

void expectRoundTrip(const Frame &frame)
{
    QByteArray encoded;
    try {
        encoded = frame.encode();
    } catch (const JSONEncodeError &) {
        // A number the reader took that JSON cannot hold again.
        __builtin_trap();
    }
    try {
        if (Frame::decode(encoded) != frame || Frame::decode(encoded).encode() != encoded)
            __builtin_trap(); // what was written reads as another frame
    } catch (const json::DecodeError &) {
        __builtin_trap(); // what was written does not read
    }
}

void answer(const RPCRequest &request)
{
    fuzz::TaskOutcome<RPCResult> outcome = fuzz::finish(harness->dispatcher.dispatch(request));
    if (outcome.error)
        __builtin_trap(); // the dispatcher answers every failure; it never throws
    const RPCResult &result = *outcome.value;
    if (result.requestID != request.requestID || result.ok != result.result.has_value()
        || result.ok == result.error.has_value() || (result.error && result.error->retriable)
        || (result.error && result.error->code.isEmpty()))
        __builtin_trap();
    expectRoundTrip(Frame {result});
}

void handle(const QByteArray &body)
{
    std::optional<Frame> frame;
    try {
        frame = Frame::decode(body);
    } catch (const json::DecodeError &) {
        return; // the service ends the link with the reader's message
    }
    expectRoundTrip(*frame);
    if (frame->type() == Frame::Type::rpcRequest)
        answer(std::get<RPCRequest>(frame->payload));
}

// Reads frames until the stream ends or a frame fails, as the service's
// loop does.
void readStream(Stream &stream)
{
    const LengthPrefixedCodec::ReadExactly read = [&stream](qint64 n) {
        return readExactly(&stream, n);
    };
    while (!stream.atEnd()) {
        fuzz::TaskOutcome<QByteArray> outcome = fuzz::finish(LengthPrefixedCodec::decode(read));
        if (outcome.error) {
            try {
                std::rethrow_exception(outcome.error);
            } catch (const CodecError &) {
                return; // an oversized, empty or cut-off frame ends the link
            }
        }
        if (outcome.value->isEmpty() || outcome.value->size() > LengthPrefixedCodec::maxFrameBytes)
            __builtin_trap();
        handle(*outcome.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    harness = new Harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Stream stream;
    if (data[0] % 2 == 0) {
        stream.bytes = vantor::fuzz::bytes(data + 1, size - 1);
    } else {
        const QByteArray body = vantor::fuzz::bytes(data + 1, size - 1);
        if (body.isEmpty())
            return 0;
        stream.bytes = LengthPrefixedCodec::encode(body);
        if (stream.bytes.size() != body.size() + LengthPrefixedCodec::headerBytes
            || LengthPrefixedCodec::bodyLength(QByteArrayView(stream.bytes).first(4))
                    != body.size())
            __builtin_trap();
    }
    readStream(stream);
    return 0;
}
