#pragma once

// Small helpers the stand-in's servers and routes share: the servers' socket
// set-up, the raw path of a request split into percent-decoded segments, JSON
// bodies and the engine's time stamps.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace stub {

// A server's sockets as the stand-in's servers all want them: the address
// reusable but the port not shared, and each answer sent as it is written.
void prepareServer(httplib::Server &server);

std::string percentDecode(const std::string &text);

// The raw path of the request split into decoded segments: an id carrying
// "/" (sent as %2F) stays one segment.
std::vector<std::string> rawSegments(const httplib::Request &req);

// The body as JSON; a discarded value when it does not parse.
nlohmann::json jsonBody(const httplib::Request &req);

// A string member, or the empty text.
std::string textMember(const nlohmann::json &object, const char *key);

// The file name under which an id is stored: its bytes in hexadecimal plus
// ".json", so no id can leave its folder.
std::string hexFileName(const std::string &id);

// The text without blanks (spaces, tabs, line breaks) at either end.
std::string trimmed(const std::string &text);

// The engine's answer for a path or method it has no route for: 404 with its
// plain-text "404 page not found", which clients read as an engine that
// lacks the route, not as a failure of one.
void unknownRoute(httplib::Response &res);

// The current time as the engine writes it: "2026-01-02T03:04:05.678Z".
std::string isoNow();

} // namespace stub
