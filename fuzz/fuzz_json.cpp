// The strict JSON reader itself: any input either fails with a typed error
// or parses into a document whose every value reads without a crash, and
// whose compact text parses back to the same text.
#include "FuzzInput.h"

#include "core/Json.h"

#include <exception>
#include <optional>

namespace {

void walk(const vantor::json::Value &value, int depth)
{
    using vantor::json::DecodeError;
    const auto attempt = [](auto &&read) {
        try {
            (void)read();
        } catch (const DecodeError &) {
            // Another type, or a number outside the asked range.
        }
    };
    attempt([&] { return value.toString(); });
    attempt([&] { return value.toBool(); });
    attempt([&] { return value.toInt64(); });
    attempt([&] { return value.toUInt64(); });
    attempt([&] { return value.toInt(); });
    attempt([&] { return value.toDouble(); });
    attempt([&] { return value.toDate(vantor::json::DateForm::InternetDate); });
    attempt([&] { return value.toDate(vantor::json::DateForm::ReferenceSeconds); });
    (void)value.typeName();
    (void)value.path();
    if (depth > 64)
        return;
    if (value.isArray()) {
        const vantor::json::Array array = value.toArray();
        for (const vantor::json::Value &element : array)
            walk(element, depth + 1);
        attempt([&] { return array.strings(); });
    } else if (value.isObject()) {
        const vantor::json::Reader object = value.toObject();
        for (const auto &member : object.members()) {
            // Named, not bound: clang 14 cannot capture structured bindings.
            const QString &key = member.first;
            walk(member.second, depth + 1);
            // Every key is found again, by either rule.
            if (!object.contains(key)
                || (!object.withKeyRule(vantor::json::KeyRule::FieldNames).contains(key)
                    && !key.contains(u'_')))
                __builtin_trap();
            attempt([&] { return object.string(key); });
            attempt([&] { return object.optUInt64(key); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<vantor::json::Value> value;
    try {
        value = vantor::json::parseValue(vantor::fuzz::bytes(data, size));
    } catch (const vantor::json::DecodeError &) {
        return 0; // not JSON: refused with a typed error, which is the contract
    }
    walk(*value, 0);
    const QByteArray text = value->rawJson();
    try {
        if (vantor::json::parseValue(text).rawJson() != text)
            __builtin_trap(); // the compact text does not read back as itself
    } catch (const vantor::json::DecodeError &) {
        __builtin_trap(); // what the reader wrote, it cannot read
    }
    (void)value->toQJson();
    return 0;
}
