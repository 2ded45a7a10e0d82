// The calendar records of the desktop RPC channel, read from a request's
// parameters the way the dispatcher reads them, and the mapping of a
// recurrence rule and alarms into the calendar store and back. Input: one
// byte choosing the record, then the JSON text of its object.
//
// Checked: reading fails only with a typed error; a record that reads
// writes and reads back as itself; a rule or alarm list the store accepts
// maps back to the wire and into the store again unchanged.
#include "FuzzInput.h"

#include "calendar/mapping/CalendarMappers.h"
#include "engine/records/JSONValue.h"
#include "engine/rpc/CalendarRecords.h"

#include <QJsonDocument>

namespace {

using namespace vantor;
using namespace vantor::calendar;

// Read as DadezizRPCMethodDispatcher reads parameters: the JSON text as a
// free-form value first, then the value as the record.
template<typename T>
std::optional<T> read(const QByteArray &text)
{
    try {
        return JSONValue::parse(text).template toRecord<T>();
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

template<typename T>
void expectRoundTrip(const T &record)
{
    const QByteArray written = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    std::optional<T> again;
    try {
        again = T::fromJson(json::parseObject(written));
    } catch (const json::DecodeError &) {
        __builtin_trap(); // what the record wrote, it cannot read
    }
    if (!(*again == record))
        __builtin_trap(); // it reads as another record
    if (JSONValue::fromRecord(record).template toRecord<T>() != record)
        __builtin_trap(); // the dispatcher's answer form differs
}

template<typename T>
std::optional<T> check(const QByteArray &text)
{
    std::optional<T> record = read<T>(text);
    if (record)
        expectRoundTrip(*record);
    return record;
}

// A wire rule into the store, out to the wire and into the store again.
void checkRule(const RecurrenceRule &rule)
{
    StoreRecurrenceRule store;
    try {
        store = StoreWrites::applyRecurrenceRule(rule);
    } catch (const CalendarRPCError &) {
        return; // refused with the field named
    }
    const RecurrenceRule wire = CalendarMappers::recurrenceRule(store);
    expectRoundTrip(wire);
    try {
        if (!(StoreWrites::applyRecurrenceRule(wire) == store))
            __builtin_trap(); // the store's rule changed on its way through the wire
    } catch (const CalendarRPCError &) {
        __builtin_trap(); // a rule the store holds is refused when it comes back
    }
}

// Alarms into the store and back: those before the start come back as
// they were, those after it are left out (the wire cannot say "after").
void checkAlarms(const QList<Alarm> &alarms)
{
    QList<StoreAlarm> store;
    try {
        store = StoreWrites::storeAlarms(alarms);
    } catch (const CalendarRPCError &) {
        return;
    }
    QList<Alarm> before;
    for (const Alarm &alarm : alarms) {
        if (alarm.minutesBefore >= 0)
            before << alarm;
    }
    if (CalendarMappers::alarms(store) != before)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray text = vantor::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 11) {
    case 0:
        check<CalendarSource>(text);
        break;
    case 1:
        check<Attendee>(text);
        break;
    case 2:
        if (const auto rule = check<RecurrenceRule>(text))
            checkRule(*rule);
        break;
    case 3:
        check<Alarm>(text);
        break;
    case 4:
        if (const auto event = check<CalendarEvent>(text)) {
            if (event->recurrenceRule)
                checkRule(*event->recurrenceRule);
            checkAlarms(event->alarms.value_or(QList<Alarm>()));
        }
        break;
    case 5:
        check<CalendarEventList>(text);
        break;
    case 6:
        check<AttendeeDraft>(text);
        break;
    case 7:
        if (const auto draft = check<CalendarEventDraft>(text)) {
            if (draft->recurrenceRule)
                checkRule(*draft->recurrenceRule);
            checkAlarms(draft->alarms);
        }
        break;
    case 8:
        if (const auto patch = check<EventPatch>(text)) {
            if (patch->recurrenceRule)
                checkRule(*patch->recurrenceRule);
            checkAlarms(patch->alarms.value_or(QList<Alarm>()));
        }
        break;
    case 9:
        check<WriteEventResult>(text);
        break;
    default:
        check<DeleteEventResult>(text);
    }
    return 0;
}
