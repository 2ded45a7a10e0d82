/*
 * Reads what arrives over HTTP (paths, JSON bodies, text) and forms file names, time stamps and
 * the 404 answer. The helpers keep no state between calls, so routes running on different threads
 * can share them. Input that does not fit gives empty text, a discarded JSON value or unchanged
 * characters instead of an exception.
 */
#include "StubRequest.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace stub {

void prepareServer(httplib::Server &server)
{
    // SO_REUSEADDR alone: the library's default adds SO_REUSEPORT where it
    // exists, which would let two copies (or another program) share the
    // port and split the requests between them.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes),
                   sizeof(yes));
    });
    // An answer goes out as soon as it is written: without it, the second
    // request on a kept-alive connection waited about 40 ms for the head's
    // acknowledgement (Nagle against the client's delayed ACK).
    server.set_tcp_nodelay(true);
}

namespace {

// The digit's value from 0 to 15, in either case, or -1 for any other character, which tells
// percentDecode that there is no escape here.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentDecode(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the sign; otherwise the "%" is copied as it stands,
        // so "50%" and "%zz" come out unchanged. "%2F" gives 2 * 16 + 15 = 47, the code of "/".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0
            && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> rawSegments(const httplib::Request &req)
{
    std::string raw = req.target.empty() ? req.path : req.target;
    raw = raw.substr(0, raw.find('?'));
    std::vector<std::string> out;
    std::string current;
    std::istringstream stream(raw);
    // Splitting comes before decoding: "/a%2Fb//c" gives "a/b" and "c", the empty piece between
    // the slashes being dropped.
    while (std::getline(stream, current, '/')) {
        if (!current.empty())
            out.push_back(percentDecode(current));
    }
    return out;
}

nlohmann::json jsonBody(const httplib::Request &req)
{
    // The last argument turns parse exceptions off, so callers must check the result before using
    // it; textMember takes a discarded value as having no members.
    return nlohmann::json::parse(req.body, nullptr, false);
}

std::string textMember(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string hexFileName(const std::string &id)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would index outside the digits. "a/b" becomes
    // "612f62.json".
    for (unsigned char c : id) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + ".json";
}

std::string trimmed(const std::string &text)
{
    const char *blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void unknownRoute(httplib::Response &res)
{
    res.status = 404;
    res.set_content("404 page not found\n", "text/plain; charset=utf-8");
}

std::string isoNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
            % 1000;
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  int(millis));
    return text;
}

} // namespace stub
