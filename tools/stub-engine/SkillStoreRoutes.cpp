/*
 * Answers the HTTP routes through which new skills arrive: uploaded archives, an official
 * catalogue and a marketplace. The catalogues and the upload log are JSON held in memory by one
 * SkillStore, whose handlers run on several server threads and share a mutex. The three ways in
 * differ in how they find a skill and which refusals they give, but each ends by building a skill
 * object and handing it to putInstalledSkill(). Whether something is installed is asked of the
 * installed skills at each request and never stored here. The free functions before the class take
 * an uploaded archive apart.
 */
#include "SkillStoreRoutes.h"

#include "SkillRoutes.h"
#include "StubRequest.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>

namespace stub {

namespace {

// Works byte by byte, for comparing file endings and search words without regard to case.
std::string lowered(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can have for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of a "key: value" line of the text, or nothing.
std::optional<std::string> frontMatterLine(const std::string &text, const std::string &key)
{
    // The space after the colon is part of the match, so "name:x" is not found. A line "name: "
    // with nothing behind it gives an empty string, which differs from nothing: value_or() in
    // upload() then keeps the empty string.
    const std::string prefix = key + ": ";
    size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        // Only a match at the start of a line counts. In "display_name: x" the text "name: " is
        // found too, but the character before it is "_", so the search goes on behind it. The test
        // for 0 comes first, as there is no character before the first.
        if (at == 0 || text[at - 1] == '\n') {
            const size_t start = at + prefix.size();
            // Stopping at either character keeps the "\r" of a CRLF file out of the value. On a
            // last line without a line break the value runs to the end of the text.
            const size_t end = text.find_first_of("\r\n", start);
            return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        at += prefix.size();
    }
    return std::nullopt;
}

// The text of the archive's SKILL.md (the one nearest the top), or nothing
// when the bytes are no archive or hold none. People's archives are
// compressed, so the skill is read from the unpacked entry, never from the
// raw bytes.
std::optional<std::string> skillFileOf(const std::string &bytes)
{
    // The deleter frees the reader on every return below. The reader works on the caller's bytes,
    // so they must stay unchanged until then.
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(),
                                                                  &archive_read_free);
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_all(reader.get());
    // This is where bytes that are no zip may already be turned down; otherwise the first header
    // fails, the loop ends at once and the result is empty as well.
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::nullopt;
    std::optional<std::string> found;
    // The largest possible value, so the first SKILL.md found is taken at any depth.
    size_t foundDepth = std::string::npos;
    archive_entry *entry = nullptr;
    // Any result but ARCHIVE_OK ends the walk, the end of the archive included, and what was found
    // until then is the answer.
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        const char *raw = archive_entry_pathname(entry);
        // libarchive may give a null path, which std::string must not be built from. The empty
        // path then has an empty leaf and is skipped.
        const std::string path = raw ? raw : "";
        const size_t slash = path.rfind('/');
        const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
        // Depth is the number of slashes: "SKILL.md" has 0, "pdf/SKILL.md" 1, "pdf/old/SKILL.md"
        // 2.
        const auto depth = static_cast<size_t>(std::count(path.begin(), path.end(), '/'));
        // An entry must be strictly nearer the top to replace an earlier one, so of two at the
        // same depth the first in the archive stays. With "b/SKILL.md" before "SKILL.md", the
        // second wins because 0 is less than 1.
        if (leaf != "SKILL.md" || depth >= foundDepth) {
            archive_read_data_skip(reader.get());
            continue;
        }
        std::string text;
        char chunk[16384];
        la_ssize_t got = 0;
        // archive_read_data() returns the number of bytes unpacked, 0 at the end of the entry and
        // a negative value on failure, so the result has to be signed and is tested again after
        // the loop.
        while ((got = archive_read_data(reader.get(), chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<size_t>(got));
        // Damaged data gives up the whole archive, even when another SKILL.md was read before it.
        // The upload then goes by its file name.
        if (got < 0)
            return std::nullopt;
        found = std::move(text);
        foundDepth = depth;
    }
    return found;
}

// A SKILL.md split into its front matter (between the opening and closing
// "---" lines) and the instructions after it.
struct SkillFile
{
    // Keeps the line break of its last line. Empty when the text has no closed front matter.
    std::string frontMatter;
    // Without line breaks at its start or white space after its last word.
    std::string body;
};

// For "---\nname: a\n---\n\nHi\n" open is 4 and close is 11, the line break before the closing
// dashes. The front matter is the 8 characters "name: a\n", and the body, once trimmed, is "Hi".
SkillFile splitSkillFile(const std::string &text)
{
    const auto trimmed = [](std::string part) {
        // Only line breaks are cut at the front, so the indentation of the first line of text
        // survives. At the end spaces and tabs go as well.
        const size_t first = part.find_first_not_of("\r\n");
        if (first == std::string::npos)
            return std::string();
        const size_t last = part.find_last_not_of(" \t\r\n");
        return part.substr(first, last - first + 1);
    };
    // The dashes must be the very first line. After a blank line or any other text they are
    // ordinary content and the whole text is the body.
    if (text.rfind("---\n", 0) != 0 && text.rfind("---\r\n", 0) != 0)
        return {std::string(), trimmed(text)};
    const size_t open = text.find('\n') + 1;
    size_t close = open;
    // Starting one character early lets the line break of the opening line serve as the one before
    // the closing dashes, so the empty block "---\n---\n" is recognised: open is 4, close is 3,
    // and the front matter has length 0.
    while ((close = text.find("\n---", close - 1)) != std::string::npos) {
        const size_t after = close + 4;
        // The dashes must fill the line up to its end. A line "----" or "--- x" inside the block
        // does not close it, and the search continues behind it.
        if (after == text.size() || text[after] == '\n' || text[after] == '\r')
            break;
        close = after;
    }
    // A block that is never closed is no front matter: all of the text, the opening dashes
    // included, becomes the body.
    if (close == std::string::npos)
        return {std::string(), trimmed(text)};
    // The search starts behind the dashes, since close itself is a line break and would be found
    // first. If no line break follows, the closing line is the last one and the body is empty.
    const size_t end = text.find('\n', close + 4);
    return {text.substr(open, close + 1 - open),
            end == std::string::npos ? std::string() : trimmed(text.substr(end + 1))};
}

// True only when the parameter is there and made of digits and minus signs. On false "out" keeps
// its value, and list() answers a missing and a malformed number with the same 400.
bool optionalInteger(const httplib::Request &req, const char *name, long long &out)
{
    if (!req.has_param(name))
        return false;
    const std::string text = req.get_param_value(name);
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
        return false;
    out = std::stoll(text);
    return true;
}

// The handlers keep a plain "this", so the store must outlive the servers and stay at its address.
// m_mutex is not recursive, and some handlers ask the installed skills while holding it, so
// nothing called from there may come back for the same mutex.
class SkillStore
{
public:
    void install(StubEngine &engine)
    {
        auto &api = engine.api();
        api.Post("/skills/upload",
                 [this](const httplib::Request &req, httplib::Response &res) { upload(req, res); });
        api.Get("/skills/downloadable", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            json list = json::array();
            for (const json &skill : m_official) {
                json out = skill;
                // Worked out on a copy for each answer, so the flag follows installs and removals
                // without m_official being touched.
                out["installed"] = !installedSkill(textMember(skill, "name")).is_null();
                list.push_back(out);
            }
            reply(res, 200, json {{"skills", list}});
        });
        api.Post(R"(/skills/install/.+)",
                 [this](const httplib::Request &req, httplib::Response &res) {
                     installOfficial(req, res);
                 });
        api.Get("/skills/marketplace",
                [this](const httplib::Request &req, httplib::Response &res) { list(req, res); });
        api.Get(R"(/skills/marketplace/entry/.+)",
                [this](const httplib::Request &req, httplib::Response &res) { entry(req, res); });
        api.Post(R"(/skills/marketplace/install/.+)",
                 [this](const httplib::Request &req, httplib::Response &res) {
                     installListing(req, res);
                 });
        // Each key is optional and replaces its whole value; a key left out keeps what was there.
        // Tests can therefore seed one catalogue without resetting the other.
        engine.control().Post("/control/skills/store",
                              [this](const httplib::Request &req, httplib::Response &res) {
                                  const json body = jsonBody(req);
                                  if (!body.is_object()) {
                                      reply(res, 400, json {{"error", "expected an object"}});
                                      return;
                                  }
                                  // Held across all four assignments, so a listing being answered
                                  // sees either the old seeds or the new ones, not a mixture.
                                  std::lock_guard lock(m_mutex);
                                  if (body.contains("official") && body["official"].is_array())
                                      m_official = body["official"];
                                  if (body.contains("marketplace")
                                      && body["marketplace"].is_array())
                                      m_listings = body["marketplace"];
                                  // Anything but a string, null for one, takes the header away
                                  // again. The same goes for "size" below with anything but an
                                  // integer, after which the size asked for is answered again.
                                  if (body.contains("stale"))
                                      m_stale = body["stale"].is_string()
                                              ? std::optional(body["stale"].get<std::string>())
                                              : std::nullopt;
                                  if (body.contains("size"))
                                      m_answeredSize = body["size"].is_number_integer()
                                              ? std::optional(body["size"].get<long long>())
                                              : std::nullopt;
                                  reply(res, 200, json {{"ok", true}});
                              });
        engine.control().Get("/control/skills/uploads",
                             [this](const httplib::Request &, httplib::Response &res) {
                                 std::lock_guard lock(m_mutex);
                                 reply(res, 200, m_uploads);
                             });
    }

private:
    // The checks run from the form of the request to its content: 400 for the wrong shape, 422 for
    // a skill without a name, 409 for a clash. Nothing is installed unless all of them pass.
    void upload(const httplib::Request &req, httplib::Response &res)
    {
        const std::string type = req.get_header_value("Content-Type");
        // The type must begin exactly like this, and the one part must be called "file". A second
        // part is refused even when the first is right.
        if (type.rfind("multipart/form-data; boundary=", 0) != 0 || !req.has_file("file")
            || req.files.size() != 1) {
            reply(res, 400, json {{"error", "expected one multipart part \"file\""}});
            return;
        }
        const httplib::MultipartFormData file = req.get_file_value("file");
        if (file.content_type != "application/zip") {
            reply(res, 400, json {{"error", "the part must be application/zip"}});
            return;
        }
        // Only the exact text "true" forces; "1" or "True" count as not forced.
        const bool force = req.has_param("force") && req.get_param_value("force") == "true";
        {
            std::lock_guard lock(m_mutex);
            // Logged before the archive is opened, so uploads later answered with 409 or 422 are
            // listed too, while those refused above are not. The block ends the lock here, leaving
            // the unpacking below to run without it.
            m_uploads.push_back(json {{"filename", file.filename},
                                      {"content_type", file.content_type},
                                      {"size", file.content.size()},
                                      {"force", force}});
        }
        std::string name = file.filename;
        // The ending is compared in lower case but cut from the original: "Notes.ZIP" gives
        // "Notes". A file called just ".zip" has 4 characters, not more, and keeps its name.
        if (name.size() > 4 && lowered(name.substr(name.size() - 4)) == ".zip")
            name.resize(name.size() - 4);
        std::string description = "Uploaded skill";
        std::string prompt = "Uploaded from " + file.filename;
        // The skill is what its SKILL.md says: name and description from the
        // front matter, the prompt from the instructions below it.
        if (const std::optional<std::string> text = skillFileOf(file.content)) {
            const SkillFile skillFile = splitSkillFile(*text);
            // Without a "name:" line the file's base name stays. A missing description becomes
            // empty instead, so "Uploaded skill" is only seen when no SKILL.md could be read.
            name = frontMatterLine(skillFile.frontMatter, "name").value_or(name);
            description = frontMatterLine(skillFile.frontMatter, "description").value_or("");
            prompt = skillFile.body;
        }
        if (name.empty()) {
            reply(res, 422, json {{"error", "the archive names no skill"}});
            return;
        }
        // The clash goes by name alone, so a skill that came from the official catalogue or the
        // marketplace clashes as well. The answer carries both versions for the client to compare.
        const json existing = installedSkill(name);
        if (!existing.is_null() && !force) {
            reply(res, 409,
                  json {{"error", "skill already exists"},
                        {"existing_name", name},
                        {"existing_description", existing.value("description", "")},
                        {"existing_prompt", existing.value("prompt", "")},
                        {"new_description", description},
                        {"new_prompt", prompt}});
            return;
        }
        const json skill {{"name", name},
                          {"description", description},
                          {"prompt", prompt},
                          {"source", "user"},
                          {"install_source", "local"}};
        putInstalledSkill(skill);
        reply(res, 201, installedSummary(skill));
    }

    // Asks the catalogue first, so a name it does not have answers 404 even when a skill of that
    // name is installed from elsewhere.
    void installOfficial(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        // The pattern's ".+" also matches further slashes. "/skills/install/pdf" has 3 segments
        // and gives "pdf"; with more segments the name stays empty.
        const std::string name = segments.size() == 3 ? segments[2] : std::string();
        json found;
        {
            // Copied out under the lock, so the rest of the install needs none. The loop does not
            // stop at a match: of two entries with one name the last counts.
            std::lock_guard lock(m_mutex);
            for (const json &skill : m_official)
                if (textMember(skill, "name") == name)
                    found = skill;
        }
        if (found.is_null()) {
            reply(res, 404, json {{"error", "no official skill " + name}});
            return;
        }
        if (!installedSkill(name).is_null()) {
            reply(res, 409, json {{"error", "already installed"}});
            return;
        }
        const json skill {{"name", name},
                          {"description", found.value("description", "")},
                          {"prompt", "Official " + name},
                          {"source", "official"},
                          {"install_source", "official"}};
        putInstalledSkill(skill);
        reply(res, 200, installedSummary(skill));
    }

    // Turns a seeded entry into what clients may see in a list. It works on a copy, because
    // installListing() still needs the erased members from the seeded entry.
    json listing(const json &entry) const
    {
        json out = entry;
        out.erase("preview");
        out.erase("blocked");
        out.erase("required_secrets");
        out["installed"] = hasMarketplaceSkill(textMember(entry, "slug"));
        return out;
    }

    // Filters, sorts and then cuts out one page, in that order, so "total" counts every match and
    // not just the ones on the page.
    void list(const httplib::Request &req, httplib::Response &res)
    {
        long long page = 0;
        long long size = 0;
        if (!optionalInteger(req, "page", page) || !optionalInteger(req, "size", size)
            || !req.has_param("sort")) {
            reply(res, 400, json {{"error", "page, size and sort are required"}});
            return;
        }
        const std::string sort = req.get_param_value("sort");
        // Besides refusing unknown words, this makes sure that "sort" can be used below directly
        // as the name of the member to compare.
        if (sort != "downloads" && sort != "stars" && sort != "name") {
            reply(res, 400, json {{"error", "unknown sort " + sort}});
            return;
        }
        const std::string query = req.has_param("q") ? lowered(req.get_param_value("q")) : "";
        // Taken only after the parameters are checked, then held to the end, as the loops read
        // m_listings and the seeded size and header.
        std::lock_guard lock(m_mutex);
        std::vector<json> matching;
        for (const json &entry : m_listings) {
            // An empty query matches all listings, so "q=" acts as if it were left out.
            const bool matches = query.empty()
                    || lowered(textMember(entry, "slug")).find(query) != std::string::npos
                    || lowered(textMember(entry, "name")).find(query) != std::string::npos
                    || lowered(textMember(entry, "description")).find(query) != std::string::npos;
            if (matches)
                matching.push_back(entry);
        }
        // A count that is no number (a listing seeded wrong on purpose)
        // sorts as none: the listing is still answered, for the client to
        // read or leave out.
        const auto count = [&sort](const json &entry) {
            const auto found = entry.find(sort);
            return found != entry.end() && found->is_number_integer() ? found->get<long long>()
                                                                      : 0LL;
        };
        // Stable, so listings that compare equal keep their seeded order. By downloads the
        // built-in ones come as pdf-tools with 1234567, then weekly-report with 0, then
        // tone-shift, which has no count and also sorts as 0.
        std::stable_sort(matching.begin(), matching.end(),
                         [&sort, &count](const json &a, const json &b) {
                             // Names go up and counts go down. Names are compared byte by byte,
                             // which puts "Docx" before "csv".
                             if (sort == "name")
                                 return textMember(a, "name") < textMember(b, "name");
                             return count(a) > count(b);
                         });
        // A seeded size takes the place of the asked one throughout: for the offset, for the
        // length and in the answer.
        const long long answered = m_answeredSize.value_or(size);
        json skills = json::array();
        // Pages count from 1, and page 0 or less shows the first page. With 3 matches, page 2 and
        // size 2, first is 2; index 2 is listed, 3 ends the loop, and "total" is still 3. A size
        // of 0 or less lists nothing.
        const long long first = std::max(0LL, (page - 1) * answered);
        for (long long i = first;
             i < static_cast<long long>(matching.size()) && answered > 0 && i < first + answered;
             ++i)
            skills.push_back(listing(matching[static_cast<size_t>(i)]));
        if (m_stale)
            res.set_header("X-Cache-Stale", *m_stale);
        reply(res, 200,
              json {{"total", matching.size()},
                    {"page", page},
                    {"size", answered},
                    {"skills", skills}});
    }

    // The seeded listing of the request's last segment, or null.
    json findListing(const httplib::Request &req)
    {
        // Takes no lock itself; the caller must hold m_mutex. The result is a copy and stays valid
        // after the unlock. With a slug seeded twice the first entry counts.
        const std::vector<std::string> segments = rawSegments(req);
        if (segments.size() != 4)
            return json();
        for (const json &entry : m_listings)
            if (textMember(entry, "slug") == segments[3])
                return entry;
        return json();
    }

    void entry(const httplib::Request &req, httplib::Response &res)
    {
        std::lock_guard lock(m_mutex);
        const json found = findListing(req);
        if (found.is_null()) {
            reply(res, 404, json {{"error", "no such listing"}});
            return;
        }
        // listing() has removed the preview, so it is put back from the seeded entry, or made up
        // from the name: a listing called "tone-shift" without one gets "# tone-shift".
        json detail = listing(found);
        detail["preview"] = found.value("preview", "# " + textMember(found, "name"));
        reply(res, 200, detail);
    }

    // The refusals have an order: unknown, then blocked, then installed. A blocked listing answers
    // 403 even if its skill is already there.
    void installListing(const httplib::Request &req, httplib::Response &res)
    {
        std::unique_lock lock(m_mutex);
        const json found = findListing(req);
        // Released early, since "found" is a copy and the installed skills are asked without this
        // lock.
        lock.unlock();
        if (found.is_null()) {
            reply(res, 404, json {{"error", "no such listing"}});
            return;
        }
        if (found.value("blocked", false)) {
            reply(res, 403, json {{"error", "blocked by the security scan"}});
            return;
        }
        const std::string slug = textMember(found, "slug");
        // Goes by slug, unlike the official install, which goes by name.
        if (hasMarketplaceSkill(slug)) {
            reply(res, 409, json {{"error", "already installed"}});
            return;
        }
        // The preview becomes the prompt as it stands, front matter included; it is not split as
        // an uploaded SKILL.md is. The slug is stored along with it.
        json skill {{"name", textMember(found, "name")},
                    {"description", textMember(found, "description")},
                    {"prompt", found.value("preview", "")},
                    {"source", "marketplace"},
                    {"install_source", "marketplace"},
                    {"marketplace_slug", slug}};
        // What the skill asks the user to enter before it can work.
        if (found.contains("required_secrets") && found["required_secrets"].is_array()) {
            skill["required_secrets"] = found["required_secrets"];
            skill["configured_secrets"] = json::array();
        }
        putInstalledSkill(skill);
        reply(res, 200, installedSummary(skill));
    }

    // Guards all the members below.
    std::mutex m_mutex;
    json m_official = json::array({
            json {{"name", "pdf"}, {"description", "Read and fill PDF files"}},
            json {{"name", "Docx"}, {"description", "Write Word documents"}},
            json {{"name", "csv"}, {"description", "Clean up CSV tables"}},
    });
    // A small catalogue to browse when nothing seeds one: every field a
    // listing can carry, and one listing with neither scan nor counts.
    json m_listings = json::array({
            json {{"slug", "pdf-tools"},
                  {"name", "pdf-tools"},
                  {"description", "Merge, split and fill PDF forms"},
                  {"author", "docsmith"},
                  {"license", "MIT"},
                  {"homepage", "https://pondrix.example/skills/pdf-tools"},
                  {"download_url", "https://pondrix.example/dl/pdf-tools.zip"},
                  {"downloads", 1234567},
                  {"stars", 4821},
                  {"version", "2.3.1"},
                  {"security",
                   {{"virustotal", "clean"},
                    {"yarnbeck", "no findings"},
                    {"scanned_at", "2026-11-02T09:30:00Z"}}},
                  {"preview",
                   "---\nname: pdf-tools\ndescription: Merge, split and fill PDF "
                   "forms\n---\n\nWhen the user hands you a PDF, first list its "
                   "pages and form fields.\n"}},
            json {{"slug", "weekly-report"},
                  {"name", "weekly-report"},
                  {"description", "Turn a week of notes into a one-page report"},
                  {"author", "ops-team"},
                  {"license", "Apache-2.0"},
                  {"homepage", "https://pondrix.example/skills/weekly-report"},
                  {"downloads", 0},
                  {"stars", 0},
                  {"version", "0.4.0"},
                  {"security", {{"virustotal", "pending"}}},
                  {"required_secrets",
                   json::array({{{"key", "NOTES_API_KEY"},
                                 {"label", "Notes API key"},
                                 {"required", true}}})},
                  {"preview",
                   "# weekly-report\n\nCollect the week's notes, then write the "
                   "summary first."}},
            json {{"slug", "tone-shift"},
                  {"name", "tone-shift"},
                  {"description", "Rewrite copy in three tones"},
                  {"author", "copylab"}},
    });
    // The value of the X-Cache-Stale header; without a value the header is not sent.
    std::optional<std::string> m_stale;
    // Without a value the size from the request is used.
    std::optional<long long> m_answeredSize;
    // One entry for each well-formed upload, in order of arrival.
    json m_uploads = json::array();
};

} // namespace

// The store is created on the first call and shared by later ones, so a second engine in the same
// process would see the same catalogues and uploads.
void installSkillStoreRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    static auto *store = new SkillStore();
    store->install(engine);
}

} // namespace stub
