// How the relay's stream messages become run events, apart from the
// connection: the fuzz targets compile this without the stream client.

#include "cloud/client/RemoteEventStream.h"

#include <cmath>
#include <limits>

namespace vantor {

std::optional<quint64>
RemoteEventStreamClient::firstUnsignedValue(const RemoteJSONValue::Object &object,
                                            std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const auto it = object.constFind(key.toString());
        if (it == object.cend())
            continue;
        if (const auto number = it->numberValue()) {
            const double truncated = std::trunc(*number);
            // 2^64 is exact as a double; NaN fails both tests.
            if (*number >= 0 && truncated < 18446744073709551616.0)
                return quint64(truncated);
            continue;
        }
        if (const auto text = it->stringValue()) {
            QStringView digits = *text;
            bool negative = false;
            if (digits.startsWith(u'+')) {
                digits = digits.mid(1);
            } else if (digits.startsWith(u'-')) {
                digits = digits.mid(1);
                negative = true;
            }
            if (digits.isEmpty())
                return std::nullopt;
            quint64 value = 0;
            for (const QChar c : digits) {
                if (c < u'0' || c > u'9')
                    return std::nullopt;
                const quint64 digit = quint64(c.unicode() - u'0');
                if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
                    return std::nullopt;
                value = value * 10 + digit;
            }
            if (negative && value != 0)
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

RemoteRunEvent RemoteEventStreamClient::parseRunEvent(const RemoteSSEMessage &message,
                                                      const std::optional<QString> &hostID)
{
    const QByteArray data = message.data.toUtf8();
    try {
        return RemoteRunEvent::fromJson(json::parseObject(data));
    } catch (const json::DecodeError &) {
        // Not a run event as it stands: built below from whatever JSON it is.
    }
    const RemoteJSONValue value = RemoteJSONValue::parse(data);
    static const RemoteJSONValue::Object none;
    const RemoteJSONValue::Object &members = value.objectMembers() ? *value.objectMembers() : none;
    const auto text = [&members](QStringView key) -> std::optional<QString> {
        const auto it = members.constFind(key.toString());
        if (it == members.cend())
            return std::nullopt;
        const auto s = it->stringValue();
        return s && !s->isEmpty() ? s : std::nullopt;
    };
    const auto first = [&text](QStringView a, QStringView b) {
        return text(a) ? text(a) : text(b);
    };

    RemoteRunEvent event;
    event.type = text(u"type").value_or(text(u"event").value_or(message.event));
    event.hostId = first(u"host_id", u"hostId").value_or(hostID.value_or(QString()));
    const auto payload = members.constFind(QStringLiteral("payload"));
    event.payload = payload != members.cend() ? *payload : value;
    event.id = text(u"id") ? text(u"id") : message.id;
    event.runId = first(u"run_id", u"runId");
    event.eventId = firstUnsignedValue(members, {u"event_id", u"eventId"});
    event.sessionId = first(u"session_id", u"sessionId");
    event.requestId = first(u"request_id", u"requestId");
    return event;
}

} // namespace vantor
