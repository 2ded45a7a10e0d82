/*
 * Derives a digest from a JSON target by writing it in one canonical byte form, hashing that with
 * SHA-256 and spelling the result in hex. A table of members fixes which values are written, in
 * what order and in which form, and the object writer walks it recursively. Each byte written
 * feeds the hash, so a change in escaping, number format or order changes digests. Malformed
 * targets surface as JSON exceptions, which the control route turns into a 400.
 */
#include "RiskRoutes.h"

#include "StubEngine.h"

#include <httplib.h>
#include <openssl/sha.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace stub {

namespace {

using nlohmann::json;

// 35 printable characters and a zero byte; the engine's own tag.
constexpr char kDomainTag[] = "vantor.orlo.consequential-risk.tdv1";
// Stops the build when an edit changes the tag's length; a change that keeps the length goes
// unnoticed.
static_assert(sizeof(kDomainTag) == 36);

// One JSON string literal: the short escapes, "&", "<", ">", U+2028,
// U+2029 and other controls as \u with lower-case hex, the rest as UTF-8.
void appendString(std::string &out, const std::string &text)
{
    out += '"';
    // Goes by index because the U+2028 case consumes three bytes at once.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned on purpose: where char is signed, bytes from 0x80 up would be negative, pass
        // the "below 0x20" test and never equal 0xE2.
        const auto c = static_cast<unsigned char>(text[i]);
        char escape[8];
        // In these cases "continue" moves on to the next byte of the loop, while the default's
        // "break" falls through to the tests after the switch.
        switch (c) {
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '&':
        case '<':
        case '>':
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            continue;
        default:
            break;
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
            && (static_cast<unsigned char>(text[i + 2]) == 0xA8
                || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Together with the loop's own increment this passes all three bytes.
            i += 2;
            continue;
        }
        if (c < 0x20) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            continue;
        }
        out += static_cast<char>(c);
    }
    out += '"';
}

// ECMAScript's Number-to-String over the shortest round-trip digits, with
// "-0" for negative zero.
void appendNumber(std::string &out, double value)
{
    // Negative zero also equals 0, so the sign bit has to be asked for separately.
    if (value == 0) {
        out += std::signbit(value) ? "-0" : "0";
        return;
    }
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char buffer[64];
    const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    // Relies on a finite value, as infinities and NaN are written without an exponent.
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    // The value is 0.digits times ten to the n, so n is where the decimal point falls. For 1234.5
    // the digits are 12345, k is 5 and n is 4.
    const int n = std::stoi(scientific.substr(e + 1)) + 1;
    const int k = static_cast<int>(digits.size());
    if (k <= n && n <= 21) {
        // Whole numbers, filled up with zeros: 1200 has digits 12 and n 4, so two zeros follow.
        out += digits + std::string(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12345 with n 4 gives 1234.5.
        out += digits.substr(0, static_cast<std::size_t>(n)) + "."
                + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.00012 has digits 12 and n -3, so three zeros follow the point. The
        // smallest power of ten written this way is 0.000001.
        out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        // Very large or small values: 1.5e-7 has digits 15 and n -6, giving "1.5e-7". The exponent
        // is not padded, and a single digit gets no point.
        out += digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
}

// A member list in the given order: strings, integers and doubles by their
// canonical forms, nested objects recursively, null as null.
struct Member
{
    const char *name;
    enum Kind { String, Integer, Number, Object } kind;
    // Read only for the Object kind, as the nested object's own list.
    std::vector<Member> members = {};
};

// The order comes from the list, not from the JSON object. Members of the object that are not
// listed are ignored, and no whitespace is written.
void appendObject(std::string &out, const json &object, const std::vector<Member> &members)
{
    out += '{';
    bool first = true;
    for (const Member &m : members) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += m.name;
        out += "\":";
        // Throws when a listed member is missing, so an incomplete target gets no digest.
        const json &value = object.at(m.name);
        switch (m.kind) {
        case Member::String:
            appendString(out, value.get<std::string>());
            break;
        case Member::Integer:
            out += value.dump();
            break;
        case Member::Number:
            appendNumber(out, value.get<double>());
            break;
        case Member::Object:
            // Only object members may be null; a null where a string or number is due makes get()
            // throw.
            if (value.is_null())
                out += "null";
            else
                appendObject(out, value, m.members);
            break;
        }
    }
    out += '}';
}

const std::vector<Member> &targetMembers()
{
    // The lists build on each other and are copied into the next, so point and pixel must come
    // before authority, and authority before target. They are built on the first call and only
    // read afterwards.
    static const std::vector<Member> point = {{"x", Member::Number}, {"y", Member::Number}};
    static const std::vector<Member> pixel = {{"x", Member::Integer}, {"y", Member::Integer}};
    static const std::vector<Member> authority = {
            {"element_path", Member::String},
            {"frame_id", Member::String},
            {"frame_expires_at", Member::String},
            {"final_image_sha256", Member::String},
            {"topology_ref",
             Member::Object,
             {{"topology_id", Member::String}, {"generation", Member::Integer}}},
            {"helper_boot_id", Member::String},
            {"display_id", Member::Integer},
            {"source_pixel", Member::Object, pixel},
            {"quartz_point", Member::Object, point}};
    // This order is the byte order that gets hashed: moving, renaming or adding an entry changes
    // the digest of every target.
    static const std::vector<Member> target = {{"bundle_id", Member::String},
                                               {"app_name", Member::String},
                                               {"pid", Member::Integer},
                                               {"window_id", Member::Integer},
                                               {"state_id", Member::String},
                                               {"action_kind", Member::String},
                                               {"execution_path", Member::String},
                                               {"element_ref", Member::String},
                                               {"role", Member::String},
                                               {"fingerprint", Member::String},
                                               {"coordinate_authority", Member::Object, authority}};
    return target;
}

} // namespace

std::string riskTargetDigest(const json &target)
{
    // The explicit size brings in the tag's closing zero byte; built from the pointer alone, the
    // string would stop before it.
    std::string input(kDomainTag, sizeof kDomainTag);
    appendObject(input, target, targetMembers());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(input.data()), input.size(), digest);
    std::string out = "tdv1_";
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char byte : digest) {
        // High half first, so 0xAF becomes "af". With the five-character prefix, the 32 bytes make
        // a text of 69 characters.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

void installRiskRoutes(StubEngine &engine)
{
    engine.control().Post(
            "/control/risk/target-digest", [](const httplib::Request &req, httplib::Response &res) {
                // Covers both parsing and digesting: broken JSON, a missing member and a wrong
                // type all end in the 400 with the library's message.
                try {
                    const json target = json::parse(req.body);
                    res.set_content(json {{"target_digest", riskTargetDigest(target)}}.dump(),
                                    "application/json");
                } catch (const json::exception &error) {
                    res.status = 400;
                    res.set_content(json {{"error", error.what()}}.dump(), "application/json");
                }
            });
}

} // namespace stub
