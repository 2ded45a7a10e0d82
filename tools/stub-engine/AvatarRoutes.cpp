/*
 * Draws one-colour PNG pictures in memory and registers two routes that use them. A GET under
 * "/test/avatars/" turns a number into a picture, and a control POST writes agent files whose
 * avatar addresses lead back to that GET. The picture is built from the inside out: raw scanlines,
 * then a zlib stream around them, then PNG chunks with their checksums. No picture is stored, so
 * the number in the address alone decides the answer.
 */
#include "AvatarRoutes.h"

#include "KeptFiles.h"
#include "StubRequest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <regex>

namespace stub {

namespace {

namespace fs = std::filesystem;

// The CRC-32 that PNG puts after each chunk, in its reflected form: bits are taken lowest first,
// and the register starts as all ones and is inverted at the end.
uint32_t crc32(const std::string &bytes)
{
    // Built once, on the first call; initialising a function-local static is thread-safe, so
    // concurrent requests can share it.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the highest byte first, the order PNG and the zlib checksum need: 48 becomes 00 00 00
// 30.
void putU32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

// The length counts the data alone, while the CRC covers type and data, hence the joined body.
// `type` must have at least four characters.
void chunk(std::string &png, const char *type, const std::string &data)
{
    putU32(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putU32(png, crc32(body));
}

} // namespace

std::string avatarPng(int n)
{
    constexpr uint32_t side = 48;
    // Each channel stays within 40 to 239 for n from 0 to 999. Picture 5 gets 335 % 200 + 40 = 175
    // red, 95 green and 185 blue.
    const uint8_t r = uint8_t(40 + (n * 67) % 200);
    const uint8_t g = uint8_t(40 + (n * 131) % 200);
    const uint8_t b = uint8_t(40 + (n * 29) % 200);
    // Raw scanlines (filter byte 0, then RGB), in one stored deflate block.
    std::string raw;
    for (uint32_t y = 0; y < side; ++y) {
        raw.push_back('\0');
        for (uint32_t x = 0; x < side; ++x) {
            raw.push_back(char(r));
            raw.push_back(char(g));
            raw.push_back(char(b));
        }
    }
    // Adler-32 over the uncompressed bytes, which ends the zlib stream: `a` starts at 1, and `s`
    // sums its running values and becomes the high half.
    uint32_t a = 1, s = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        s = (s + a) % 65521;
    }
    std::string zlib = "\x78\x01";
    zlib.push_back('\x01'); // final stored block
    // 48 rows of 1 + 48 * 3 bytes make 6960, or 0x1B30. A stored block holds at most 65535 bytes,
    // so a much larger side would need several blocks. Length and complement go low byte first: 30
    // 1B CF E4.
    const uint16_t len = uint16_t(raw.size());
    zlib.push_back(char(len & 0xFF));
    zlib.push_back(char(len >> 8));
    zlib.push_back(char(~len & 0xFF));
    zlib.push_back(char((uint16_t(~len) >> 8) & 0xFF));
    zlib += raw;
    putU32(zlib, (s << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putU32(header, side);
    putU32(header, side);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", std::string());
    return png;
}

void installAvatarRoutes(StubEngine &engine)
{
    engine.api().Get(R"(/test/avatars/([^/]+)\.png)",
                     [](const httplib::Request &req, httplib::Response &res) {
                         const std::string name = req.matches[1];
                         // At most three digits keeps std::stoi in range. "missing" fails here
                         // too, which gives such agents their 404.
                         if (!std::regex_match(name, std::regex("[0-9]{1,3}"))) {
                             reply(res, 404, json {{"error", "no such picture"}});
                             return;
                         }
                         res.status = 200;
                         res.set_content(avatarPng(std::stoi(name)), "image/png");
                     });
    engine.control().Post(
            "/control/avatar-agents",
            [&engine](const httplib::Request &req, httplib::Response &res) {
                const json body = jsonBody(req);
                if (!body.is_object() || !body.contains("count")
                    || !body["count"].is_number_integer() || body["count"].get<int>() < 0
                    || body["count"].get<int>() > 999) {
                    reply(res, 400, json {{"error", "expected {count: 0...999, missing: [...]}"}});
                    return;
                }
                // Entries that are not integers are skipped, and an index outside the count
                // matches no agent.
                std::vector<int> missing;
                if (body.contains("missing") && body["missing"].is_array()) {
                    for (const json &i : body["missing"]) {
                        if (i.is_number_integer())
                            missing.push_back(i.get<int>());
                    }
                }
                const fs::path agents = engine.options().dataDir / "agents";
                fs::create_directories(agents);
                const std::string base =
                        "http://127.0.0.1:" + std::to_string(engine.port()) + "/test/avatars/";
                const int count = body["count"].get<int>();
                // Files from an earlier call with a larger count stay, since nothing here deletes
                // them.
                for (int i = 0; i < count; ++i) {
                    char name[32];
                    // The name is padded but the address is not: agent 7 is "avatar-agent-007"
                    // with picture "7.png".
                    std::snprintf(name, sizeof name, "avatar-agent-%03d", i);
                    const bool gone = std::find(missing.begin(), missing.end(), i) != missing.end();
                    const json agent {
                            {"name", name},
                            {"display_name", "Avatar agent " + std::to_string(i)},
                            {"avatar", base + (gone ? "missing" : std::to_string(i)) + ".png"},
                            {"builtin", false},
                            {"override", false},
                            {"has_memory", false},
                            {"has_config", false},
                            {"command_count", 0},
                            {"skill_count", 0}};
                    writeJsonAtomically(agents / hexFileName(name), agent);
                }
                reply(res, 200, json {{"ok", true}, {"count", count}});
            });
}

} // namespace stub
