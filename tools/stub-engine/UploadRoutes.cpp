/*
 * Serves a list of uploads page by page, lets it be deleted from or replaced, and answers the
 * files behind it with bytes generated on request. The list lives once in memory: uploads() fills
 * it on first use, uploadsMutex guards it, and each change is followed by keepUploads() so that
 * the next start finds it. List answers pass through served(), which works on copies, so the
 * stored addresses stay relative. A file request picks its generator by the ending of the name;
 * the list matters there only for a shared conversation, whose page is built from its session.
 */
#include "UploadRoutes.h"

#include "KeptFiles.h"
#include "SessionFiles.h"
#include "SharedPage.h"
#include "StubControl.h"
#include "StubRequest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace stub {

namespace {

using stubcontrol::htmlEscaped;

// Guards the list behind uploads(). It is not recursive, so keepUploads(), which runs with it
// held, must not lock it again.
std::mutex uploadsMutex;

// The files' addresses start with "/files/": they are served by this
// stand-in and answered with its own loopback address in front.
json upload(const std::string &id, const std::string &filename, const std::string &type, long size,
            const std::string &kind, const std::string &createdAt)
{
    json u {{"id", id},
            {"url", "/files/" + id + "/" + filename},
            {"filename", filename},
            {"content_type", type},
            {"size", size},
            {"created_at", createdAt}};
    // An upload without a kind has no such member at all, instead of an empty one.
    if (!kind.empty())
        u["kind"] = kind;
    return u;
}

const char *const kUploadsFile = "uploads.json";

// The text of a kept message: its content when that is text, else its text
// blocks joined.
std::string messageText(const json &message)
{
    const auto content = message.find("content");
    if (content == message.end())
        return {};
    if (content->is_string())
        return content->get<std::string>();
    std::string text;
    // The separator depends on what was gathered so far: blocks "a" and "b" give "a\nb", and empty
    // blocks at the start add no blank line. Blocks of another type are skipped.
    if (content->is_array())
        for (const json &block : *content)
            if (block.is_object() && textMember(block, "type") == "text")
                text += (text.empty() ? "" : "\n") + textMember(block, "text");
    return text;
}

// The page of a shared conversation: its title, then what the person and
// the agent said, as the published page holds it (SharedPage.h: no hidden
// instructions, no file paths, no secrets); empty when the conversation is
// no longer kept.
std::string sharedConversationPage(const std::string &sessionId)
{
    const json session = stub::sessionFileContent(stub::engineHome(), sessionId);
    // The empty result makes the file route fall back to its generic page.
    if (!session.is_object())
        return {};
    const std::string title =
            publishedMessageText(sessionId, "title", textMember(session, "title"), false);
    std::string page = "<!doctype html><html><head><meta charset=\"utf-8\"><title>"
            + htmlEscaped(title)
            + "</title></head><body style=\"font-family:sans-serif;margin:32px;max-width:720px\">"
              "<h1 id=\"published-title\">"
            + htmlEscaped(title) + "</h1>";
    const auto messages = session.find("messages");
    // A session without a message array still gives a page, with the title alone.
    if (messages != session.end() && messages->is_array())
        for (std::size_t at = 0; at < messages->size(); ++at) {
            const json &message = (*messages)[at];
            const std::string role = message.is_object() ? textMember(message, "role") : "";
            const std::string text = message.is_object() ? messageText(message) : "";
            if ((role != "user" && role != "assistant") || text.empty())
                continue;
            // The last argument is true only for the message stored at index 0. Skipped messages
            // count too: when a message with another role comes first, no shown message gets true.
            const std::string shown = publishedMessageText(sessionId, role, text, at == 0);
            // Publishing can leave nothing of a message that had text; without this check the page
            // would show a speaker with an empty paragraph.
            if (shown.empty())
                continue;
            // The role can go in unescaped, as the check above leaves only two fixed words; the
            // text itself must be escaped.
            page += "<p class=\"" + role + "\"><b>" + (role == "user" ? "You" : "Agent")
                    + "</b><br>" + htmlEscaped(shown) + "</p>";
        }
    return page + "</body></html>";
}

// The list as earlier runs left it; the sample list on a first start.
std::vector<json> &uploads()
{
    // The initialiser runs once, at the first call. Callers get a reference to the shared list, so
    // they hold uploadsMutex for as long as they use it or an iterator into it.
    static std::vector<json> list = [] {
        const json kept = readKeptDocument(kUploadsFile, json(),
                                           [](const json &value) { return value.is_array(); });
        // A kept empty array counts as a list: after everything was deleted, the next start shows
        // nothing and does not bring the samples back.
        if (kept.is_array()) {
            std::vector<json> out;
            // Deleting and forgetting find an item by its id, so one without an id is dropped
            // here.
            for (const json &item : kept)
                if (item.is_object() && !textMember(item, "id").empty())
                    out.push_back(item);
            return out;
        }
        // The kind and the "session_id" below are what the file route looks for before it builds a
        // conversation page.
        json share = upload("upl-share", "kickoff-notes.html", "text/html; charset=utf-8", 18350,
                            "session_share", "2026-01-06T11:20:00Z");
        share["metadata"] = {
                {"session_id", "s-kickoff"}, {"agent", "default"}, {"title", "Kickoff notes"}};
        json chart = upload("upl-chart", "revenue-chart.png", "image/png", 120433, "",
                            "2026-01-04T16:02:11Z");
        // The file route gives a file of this name the small 72 by 72 picture.
        chart["thumbnail_url"] = "/files/upl-chart/thumbnail.png";
        chart["metadata"] = {{"session_id", "s-revenue"}, {"agent", "Analyst"}};
        json table = upload("upl-table", "pipeline.csv", "text/csv", 5230, "other",
                            "2026-01-02T10:00:00Z");
        table["metadata"] = {{"agent", "Analyst"}};
        // The order here is the order of the answer, newest first; nothing sorts by "created_at"
        // later.
        return std::vector<json> {
                share,
                upload("upl-report", "quarterly-report.html", "text/html; charset=utf-8", 48211, "",
                       "2026-01-05T09:30:00.250Z"),
                chart,
                upload("upl-paper", "Research Notes.pdf", "application/pdf", 882190, "other",
                       "2026-01-03T08:15:42.5Z"),
                table,
        };
    }();
    return list;
}

// A path as a web address carries it: what is not a plain character or
// "/" percent-encoded.
std::string encodedPath(const std::string &path)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: a negative char would be undefined for isalnum and would
    // index outside the hex digits. "Research Notes.pdf" becomes "Research%20Notes.pdf", and each
    // byte of a UTF-8 character is encoded by itself.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// The answer's copy of an upload, its served addresses made absolute.
json served(json u, const std::string &base)
{
    for (const char *key : {"url", "thumbnail_url"}) {
        const std::string text = textMember(u, key);
        // Only addresses that begin with "/files/" are changed; a missing thumbnail or an address
        // that is already absolute stays as it is.
        if (text.rfind("/files/", 0) == 0)
            u[key] = base + encodedPath(text);
    }
    return u;
}

// Most significant byte first, as PNG stores its numbers: 480 (0x1E0) becomes 00 00 01 E0.
void appendBigEndian(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// The CRC-32 that PNG asks for, computed bit by bit without a table.
uint32_t crc32Of(const std::string &bytes)
{
    uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(std::string &png, const char *type, const std::string &data)
{
    // The length counts the data alone, while the checksum below covers the type and the data.
    appendBigEndian(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    appendBigEndian(png, crc32Of(body));
}

// A diagonal gradient picture as PNG, its pixels in stored (uncompressed)
// deflate blocks, so that no image library is needed.
std::string gradientPng(int width, int height)
{
    // Each row is one filter byte and three bytes per pixel, so 480 by 300 gives 300 * 1441 =
    // 432300 bytes.
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            // Integer steps that stay within a byte: at width 480 red runs from 40 to 199 and blue
            // from 200 down to 121, while green follows the row.
            raw.push_back(char(40 + 160 * x / width));
            raw.push_back(char(90 + 100 * y / height));
            raw.push_back(char(200 - 80 * x / width));
        }
    }
    // The zlib header; read as one number, its two bytes must be a multiple of 31, and 0x7801 is.
    std::string deflate {char(0x78), char(0x01)};
    // A stored block has a 16-bit length, so it holds at most 65535 bytes. The 432300 bytes of the
    // large picture take six full blocks and a last one of 39090.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // Only the last block carries the final flag; a decoder stops there and expects the
        // checksum next.
        deflate.push_back(at + n == raw.size() ? 1 : 0);
        // The length, then its complement, low byte first: 39090 (0x98B2) is written as B2 98 4D
        // 67. A decoder rejects the block if the two do not match.
        deflate.push_back(char(n & 0xff));
        deflate.push_back(char(n >> 8));
        deflate.push_back(char(~n & 0xff));
        deflate.push_back(char((~n >> 8) & 0xff));
        deflate.append(raw, at, n);
    }
    // Adler-32 over the uncompressed bytes, which closes the zlib stream. Unlike the block lengths
    // it is written high byte first.
    uint32_t a = 1, b = 0;
    for (const unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(deflate, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, uint32_t(width));
    appendBigEndian(header, uint32_t(height));
    // Eight bits per channel, colour type RGB, then the default compression and filter methods and
    // no interlacing. The braced list keeps the zero bytes, at which a string literal would end.
    header += std::string {char(8), char(2), char(0), char(0), char(0)};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", deflate);
    appendChunk(png, "IEND", "");
    return png;
}

// A one-page PDF that says which file it is.
std::string simplePdf(const std::string &title)
{
    // 72 points from the left and, on a page 792 points high, 72 from the top.
    const std::string text = "BT /F1 24 Tf 72 720 Td (" + title + ") Tj ET";
    std::vector<std::string> objects {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R >> >> >>",
            "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, as the cross-reference table must
        // point at its first byte. The first is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count is one more than the objects, for the free entry 0 that opens the table.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[24];
        // An entry must be exactly 20 bytes, hence the padding and the space before the line end;
        // with the closing null it fits the 24 bytes.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1)
            + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

bool endsWith(const std::string &text, const std::string &suffix)
{
    // The size is compared first, as the subtraction would wrap around for a text shorter than the
    // suffix.
    return text.size() >= suffix.size()
            && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The fallback also stands in for a value that is no number or is too large. Digits followed by
// other characters count up to there: "20abc" gives 20.
long long integerParam(const httplib::Request &req, const char *name, long long fallback)
{
    if (!req.has_param(name))
        return fallback;
    try {
        return std::stoll(req.get_param_value(name));
    } catch (...) {
        return fallback;
    }
}

} // namespace

// Under uploadsMutex: the list as it is now, for the next start.
bool keepUploads()
{
    return writeKeptDocument(kUploadsFile, json(uploads()));
}

// The first call to uploads() loads the kept list, so the item goes ahead of earlier runs' items
// too. One whose id is already listed is added beside the old one, and lookups by id then reach
// the newer.
void recordPublishedUpload(const json &item)
{
    std::lock_guard lock(uploadsMutex);
    uploads().insert(uploads().begin(), item);
    keepUploads();
}

void forgetPublishedUpload(const std::string &id)
{
    std::lock_guard lock(uploadsMutex);
    // Removes every item with this id, where the DELETE route takes out the first match only. An
    // unknown id changes nothing.
    std::erase_if(uploads(), [&](const json &u) { return textMember(u, "id") == id; });
    keepUploads();
}

// The handlers capture nothing: what they share is the list and its mutex. The control route is
// installed on a server of its own, apart from the API.
void installUploadRoutes(StubEngine &engine)
{
    engine.api().Get("/uploads", [](const httplib::Request &req, httplib::Response &res) {
        const long long limit = integerParam(req, "limit", 20);
        const long long offset = integerParam(req, "offset", 0);
        // A "limit" of 0 is refused here, while "limit=abc" has already become the default 20.
        if (limit < 1 || limit > 100 || offset < 0) {
            reply(res, 400, json {{"error", "limit must be 1..100 and offset at least 0"}});
            return;
        }
        const std::string kind = req.has_param("kind") ? req.get_param_value("kind") : "";
        std::lock_guard lock(uploadsMutex);
        // Filtered before paging, so that "total_count" covers the whole kind. With the samples,
        // kind "other" matches two, and an offset of 1 answers only pipeline.csv with a total of
        // 2. An offset past the end gives an empty page.
        std::vector<json> matching;
        for (const json &u : uploads())
            if (kind.empty() || textMember(u, "kind") == kind)
                matching.push_back(u);
        // Taken from the request, so the addresses lead back to the host and port the client
        // itself used.
        const std::string base = "http://" + req.get_header_value("Host");
        json page = json::array();
        for (long long i = offset; i < offset + limit && i < (long long)matching.size(); ++i)
            page.push_back(served(matching[size_t(i)], base));
        reply(res, 200, json {{"uploads", page}, {"total_count", matching.size()}});
    });
    engine.api().Delete(
            R"(/uploads/(.+))", [](const httplib::Request &req, httplib::Response &res) {
                const std::string id = rawSegments(req).back();
                std::lock_guard lock(uploadsMutex);
                const auto found =
                        std::find_if(uploads().begin(), uploads().end(),
                                     [&](const json &u) { return textMember(u, "id") == id; });
                if (found == uploads().end()) {
                    reply(res, 404, json {{"error", "upload not found"}});
                    return;
                }
                uploads().erase(found);
                keepUploads();
                // The seconds are only reported; nothing here waits for them.
                reply(res, 200,
                      json {{"deleted", true}, {"id", id}, {"cdn_eviction_seconds", 300}});
            });
    // The published files themselves, made up from the name: a page, a
    // picture, a PDF document or a line of text; "missing" as the id
    // answers 404 (a thumbnail that fails).
    engine.api().Get(
            R"(/files/([^/]+)/([^/]+))", [](const httplib::Request &req, httplib::Response &res) {
                // An id need not be listed: apart from the special ids, an unknown or deleted one
                // still gets a file made up from its name.
                const std::string id = req.matches[1];
                const std::string name = req.matches[2];
                if (id == "missing") {
                    res.status = 404;
                    res.set_content("not found", "text/plain");
                    return;
                }
                // "slow..." as the id trickles its bytes for about four
                // seconds: a transfer a test can leave mid-way.
                if (id.rfind("slow", 0) == 0) {
                    res.set_chunked_content_provider(
                            "application/octet-stream", [](size_t offset, httplib::DataSink &sink) {
                                // The offset counts the bytes sent so far: 20 chunks of 64 bytes,
                                // each after 200 ms, make the four seconds.
                                if (offset >= 20 * 64) {
                                    sink.done();
                                    return true;
                                }
                                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                const std::string chunk(64, 'x');
                                return sink.write(chunk.data(), chunk.size());
                            });
                    return;
                }
                std::string conversation;
                {
                    // The lock ends with this block and only the session id is copied out, so
                    // reading the session and building the page do not hold up the other routes.
                    std::lock_guard lock(uploadsMutex);
                    const auto found =
                            std::find_if(uploads().begin(), uploads().end(),
                                         [&](const json &u) { return textMember(u, "id") == id; });
                    if (found != uploads().end() && textMember(*found, "kind") == "session_share"
                        && found->contains("metadata") && (*found)["metadata"].is_object())
                        conversation = textMember((*found)["metadata"], "session_id");
                }
                // Built anew for each request, so the page follows the session as it is kept now.
                // When the session is gone, the generic page below answers.
                if (!conversation.empty() && endsWith(name, ".html")) {
                    if (std::string page = sharedConversationPage(conversation); !page.empty()) {
                        res.set_content(page, "text/html; charset=utf-8");
                        return;
                    }
                }
                if (endsWith(name, ".html") || endsWith(name, ".htm")) {
                    res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>"
                                            + htmlEscaped(name)
                                            + "</title></head><body style=\"font-family:sans-serif;"
                                              "margin:32px\"><h1 id=\"published-title\">"
                                            + htmlEscaped(name) + "</h1><p>Published by an agent ("
                                            + htmlEscaped(id) + ").</p></body></html>",
                                    "text/html; charset=utf-8");
                } else if (endsWith(name, ".png")) {
                    const bool small = name == "thumbnail.png";
                    res.set_content(gradientPng(small ? 72 : 480, small ? 72 : 300), "image/png");
                } else if (endsWith(name, ".pdf")) {
                    res.set_content(simplePdf(name), "application/pdf");
                } else {
                    // Any other ending, or none, gets the same two lines of CSV.
                    res.set_content("name,stage\nAcme,won\n", "text/csv");
                }
            });
    engine.control().Post("/control/uploads",
                          [](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              // With exceptions turned off, a body that is not JSON parses to a
                              // discarded value, which is no array either and is refused here.
                              if (!body.is_array()) {
                                  reply(res, 400, json {{"error", "expected an array"}});
                                  return;
                              }
                              std::lock_guard lock(uploadsMutex);
                              // The items are taken in the given order, which becomes the order of
                              // the answer. An empty array clears the list, also for the next
                              // start.
                              uploads().assign(body.begin(), body.end());
                              keepUploads();
                              reply(res, 200, json {{"ok", true}});
                          });
}

} // namespace stub
