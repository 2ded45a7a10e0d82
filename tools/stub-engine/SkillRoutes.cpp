/*
 * Keeps skills, a list of disabled names and per-skill secrets in memory, and writes changes
 * through to kept files so that a later run can load them. One object, made once when the routes
 * are installed, reads those files in its constructor and then registers handlers that point back
 * to it. Handlers and the free functions at the end reach the same maps, so both go through one
 * mutex. Removing a skill reaches further: it also rewrites the agent files stored beside the
 * skills.
 */
#include "SkillRoutes.h"
#include "KeptFiles.h"
#include "StubRequest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace stub {

namespace {

namespace fs = std::filesystem;

const char *const kFolder = "skills";
const char *const kDisabled = "skills-disabled.json";
const char *const kSecrets = "skill-secrets.json";

// The name is both the map key and the name of the kept record, so a value without one can't be
// kept or loaded.
bool isSkill(const json &skill)
{
    return skill.is_object() && !textMember(skill, "name").empty();
}

// A secret as the engine keeps it in the keyring: "go-keyring-base64:" and
// the value's bytes in Base64.
std::string keyringValue(const std::string &value)
{
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // closing NUL. For 5 bytes that is 4 * ((5 + 2) / 3) + 1 = 9: eight characters and the NUL,
    // which the resize to the returned length of 8 cuts off again.
    std::string out(4 * ((value.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                       reinterpret_cast<const unsigned char *>(value.data()),
                                       int(value.size()));
    out.resize(size_t(std::max(0, length)));
    return "go-keyring-base64:" + out;
}

// The mutex isn't recursive. The public methods other than install, the route lambdas for listing
// and seeding, and the private handlers disabled and skill take it themselves; the other private
// helpers are called with it held and must not lock again.
class Skills
{
public:
    explicit Skills(fs::path agents)
        : m_agents(std::move(agents))
    {
        // What earlier runs kept: the skills, the default agent's disabled
        // list and the secrets (their values are never answered).
        for (json &skill : readKeptRecords(kFolder, isSkill)) {
            // Taken before the next line moves the record into the map and leaves it empty.
            const std::string name = textMember(skill, "name");
            m_skills[name] = std::move(skill);
        }
        // The kept documents are checked member by member: an entry of the wrong type is dropped
        // and the rest still load.
        const json disabled = readKeptDocument(kDisabled, json::array(),
                                               [](const json &value) { return value.is_array(); });
        for (const json &name : disabled)
            if (name.is_string())
                m_disabled.insert(name.get<std::string>());
        const json secrets = readKeptDocument(kSecrets, json::object(),
                                              [](const json &value) { return value.is_object(); });
        for (const auto &[skill, values] : secrets.items())
            if (values.is_object())
                for (const auto &[key, value] : values.items())
                    if (value.is_string())
                        m_secrets[skill][key] = value.get<std::string>();
    }

    void install(StubEngine &engine)
    {
        auto &api = engine.api();
        api.Get("/skills", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            json list = json::array();
            for (const auto &[name, skill] : m_skills)
                list.push_back(summary(skill));
            reply(res, 200, json {{"skills", list}});
        });
        api.Post("/skills/disabled", [this](const httplib::Request &req, httplib::Response &res) {
            disabled(req, res, true);
        });
        // Registered ahead of the patterns below because the server takes the first handler that
        // matches: "/skills/.+" also fits "/skills/disabled", and DELETE would then look for a
        // skill called "disabled".
        api.Delete("/skills/disabled", [this](const httplib::Request &req, httplib::Response &res) {
            disabled(req, res, false);
        });
        // One handler serves the three methods; it tells them apart by req.method and the number
        // of path segments.
        const auto one = [this](const httplib::Request &req, httplib::Response &res) {
            skill(req, res);
        };
        api.Get(R"(/skills/.+)", one);
        api.Put(R"(/skills/.+)", one);
        api.Delete(R"(/skills/.+)", one);
        engine.control().Post("/control/skills",
                              [this](const httplib::Request &req, httplib::Response &res) {
                                  const json body = jsonBody(req);
                                  if (!body.is_object() || !body.contains("skills")
                                      || !body["skills"].is_array()) {
                                      reply(res, 400, json {{"error", "expected {skills: [...]}"}});
                                      return;
                                  }
                                  std::lock_guard lock(m_mutex);
                                  if (body.value("replace", false)) {
                                      // Kept records go first, while the map still has their
                                      // names. The disabled list and the secrets are not part of a
                                      // replacement and stay as they are.
                                      for (const auto &[name, skill] : m_skills)
                                          removeKeptRecord(kFolder, name);
                                      m_skills.clear();
                                  }
                                  for (const auto &skill : body["skills"]) {
                                      m_skills[textMember(skill, "name")] = skill;
                                      keepSkill(skill);
                                  }
                                  reply(res, 200, json {{"ok", true}});
                              });
    }

    // Hands out a copy made under the lock, so the caller holds nothing that a later request could
    // change; an unknown name gives a null value.
    json find(const std::string &name)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_skills.find(name);
        return found == m_skills.end() ? json() : found->second;
    }

    // An existing skill of the same name is replaced whole, not merged.
    void put(const json &skill)
    {
        std::lock_guard lock(m_mutex);
        m_skills[textMember(skill, "name")] = skill;
        keepSkill(skill);
    }

    bool hasSlug(const std::string &slug)
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[name, skill] : m_skills)
            if (textMember(skill, "marketplace_slug") == slug)
                return true;
        return false;
    }

    // Takes the lock for the sake of the disabled list, which summary reads; the skill passed in
    // need not be stored here.
    json summaryOf(const json &skill)
    {
        std::lock_guard lock(m_mutex);
        return summary(skill);
    }

private:
    static bool keepSkill(const json &skill)
    {
        return isSkill(skill) && writeKeptRecord(kFolder, textMember(skill, "name"), skill);
    }

    // The set becomes a sorted JSON array, the form the constructor reads back.
    bool keepDisabled() const { return writeKeptDocument(kDisabled, json(m_disabled)); }

    bool keepSecrets() const
    {
        // A skill's member appears only once it has a value to write, so a skill whose secrets
        // were all removed leaves no empty object in the file.
        json kept = json::object();
        for (const auto &[skill, values] : m_secrets)
            for (const auto &[key, value] : values)
                kept[skill][key] = value;
        return writeKeptDocument(kSecrets, kept);
    }

    json summary(const json &skill) const
    {
        json out = skill;
        out.erase("prompt");
        out.erase("conflict");
        // Worked out for each answer from the disabled list, overriding a member of that name in
        // the stored skill.
        out["default_agent_disabled"] = m_disabled.count(textMember(skill, "name")) > 0;
        return out;
    }

    // Adding a name twice or removing one that isn't listed changes nothing and still answers 204.
    // The name isn't checked against the installed skills, so the list can hold one that has no
    // skill.
    void disabled(const httplib::Request &req, httplib::Response &res, bool add)
    {
        const json body = jsonBody(req);
        const std::string name = textMember(body, "skill");
        if (name.empty() || body.size() != 1) {
            reply(res, 400, json {{"error", "expected {skill}"}});
            return;
        }
        std::lock_guard lock(m_mutex);
        if (add)
            m_disabled.insert(name);
        else
            m_disabled.erase(name);
        if (!keepDisabled()) {
            reply(res, 500, json {{"error", "cannot store the disabled skills"}});
            return;
        }
        res.status = 204;
    }

    // The agents whose stored skills include `name`, by name.
    json usage(const std::string &name) const
    {
        // A set gives the names sorted and names an agent once even if its list holds the skill
        // twice.
        std::set<std::string> users;
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(m_agents, error)) {
            std::ifstream in(entry.path());
            const json agent = json::parse(in, nullptr, false);
            for (const auto &skill : agent.value("skills", json::array()))
                if (textMember(skill, "name") == name)
                    users.insert(textMember(agent, "name"));
        }
        return json(std::vector<std::string>(users.begin(), users.end()));
    }

    // A removed skill leaves every agent that had it, as the uninstall
    // warning tells: their lists and counts no longer hold it.
    void detach(const std::string &name) const
    {
        // With the error code form, a folder that doesn't exist yet yields no entries instead of
        // throwing.
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(m_agents, error)) {
            std::ifstream in(entry.path());
            // Parsing without exceptions turns an unreadable file into a discarded value, which
            // the object check below then passes over.
            json agent = json::parse(in, nullptr, false);
            // Closed first because the same path is written further down.
            in.close();
            if (!agent.is_object() || !agent.contains("skills") || !agent["skills"].is_array())
                continue;
            json &skills = agent["skills"];
            const auto before = skills.size();
            skills.erase(
                    std::remove_if(skills.begin(), skills.end(),
                                   [&](const json &s) { return textMember(s, "name") == name; }),
                    skills.end());
            // Agents that never had the skill keep their file untouched.
            if (skills.size() == before)
                continue;
            // The count is stored apart from the list, so it has to follow: three skills with one
            // removed gives 2.
            agent["skill_count"] = skills.size();
            writeJsonAtomically(entry.path(), agent);
        }
    }

    void skill(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        // Held to the end of the request, because found and stored below point into the map and
        // must not be invalidated by another worker thread.
        std::lock_guard lock(m_mutex);
        // The first segment is "skills" itself, so "/skills/notes/usage" splits into three, with
        // the name at index 1 and the action at index 2.
        auto found = segments.size() >= 2 ? m_skills.find(segments[1]) : m_skills.end();
        if (found == m_skills.end() && segments.size() == 2 && req.method == "PUT") {
            // Writing a skill of a new name creates it, as the user's own.
            json created {{"name", segments[1]}, {"source", "user"}, {"install_source", "local"}};
            // Filled in outside the map and added only after a 200, so a rejected body leaves no
            // half-made skill behind.
            update(req, res, created);
            if (res.status == 200) {
                m_skills[segments[1]] = created;
                keepSkill(created);
            }
            return;
        }
        if (found == m_skills.end()) {
            reply(res, 404, json {{"error", "skill not found"}, {"code", "skill_not_found"}});
            return;
        }
        json &stored = found->second;
        if (segments.size() == 3 && segments[2] == "usage" && req.method == "GET") {
            reply(res, 200, json {{"skill", segments[1]}, {"agents", usage(segments[1])}});
            return;
        }
        // Comes before the check for exactly two segments, since secrets use paths of three or
        // four.
        if (segments.size() >= 3 && segments[2] == "secrets")
            return secrets(req, res, segments, stored);
        if (segments.size() != 2)
            return unknownRoute(res);
        if (req.method == "GET") {
            json detail = stored;
            // Unlike the listing form, the detail keeps the prompt; only the seeded conflict flag
            // is hidden.
            detail.erase("conflict");
            reply(res, 200, detail);
        } else if (req.method == "DELETE") {
            if (!req.has_param("confirm") || req.get_param_value("confirm") != "true") {
                reply(res, 400, json {{"error", "confirm=true is required"}});
                return;
            }
            // The map entry is erased last because found->first, the key inside it, names the
            // skill in each step before.
            removeKeptRecord(kFolder, found->first);
            m_secrets.erase(found->first);
            keepSecrets();
            if (m_disabled.erase(found->first) > 0)
                keepDisabled();
            detach(found->first);
            m_skills.erase(found);
            res.status = 204;
        } else {
            update(req, res, stored);
            if (res.status == 200)
                keepSkill(stored);
        }
    }

    // Changes only the record it is given and reports through res.status; the caller writes it to
    // disk after a 200. The body must hold exactly the two text members, so an extra one is
    // refused too.
    static void update(const httplib::Request &req, httplib::Response &res, json &stored)
    {
        const json body = jsonBody(req);
        if (!body.is_object() || body.size() != 2 || !body.contains("description")
            || !body["description"].is_string() || !body.contains("prompt")
            || !body["prompt"].is_string()) {
            reply(res, 400, json {{"error", "expected {description, prompt}"}});
            return;
        }
        const bool force = req.has_param("force") && req.get_param_value("force") == "true";
        // The refusal returns both versions and changes nothing. A forced write leaves the flag in
        // place, so the next write without force is answered 409 again.
        if (stored.value("conflict", false) && !force) {
            reply(res, 409,
                  json {{"existing_name", stored["name"]},
                        {"existing_description", stored.value("description", "")},
                        {"existing_prompt", stored.value("prompt", "")},
                        {"new_description", body["description"]},
                        {"new_prompt", body["prompt"]}});
            return;
        }
        stored["description"] = body["description"];
        stored["prompt"] = body["prompt"];
        reply(res, 200, json {{"ok", true}});
    }

    void secrets(const httplib::Request &req, httplib::Response &res,
                 const std::vector<std::string> &segments, json &stored)
    {
        // Creates an empty entry for a skill without secrets, which never reaches the file because
        // keepSecrets skips empty ones.
        auto &values = m_secrets[segments[1]];
        if (segments.size() == 3 && req.method == "PUT") {
            const json body = jsonBody(req);
            if (!body.is_object()) {
                reply(res, 400, json {{"error", "expected a JSON object"}});
                return;
            }
            for (const auto &[key, value] : body.items()) {
                if (!value.is_string()) {
                    reply(res, 400, json {{"error", "secret values are strings"}});
                    return;
                }
                values[key] = keyringValue(value.get<std::string>());
            }
        } else if (segments.size() == 3 && req.method == "DELETE") {
            values.clear();
        } else if (segments.size() == 4 && req.method == "DELETE") {
            // A key that isn't there ends the request before anything is written, whereas clearing
            // all secrets succeeds even when there are none.
            if (values.erase(segments[3]) == 0) {
                reply(res, 404, json {{"error", "secret not found"}});
                return;
            }
        } else {
            return unknownRoute(res);
        }
        // Rebuilt from the map after each change rather than edited, so it can't drift from the
        // secrets. It carries key names only, in sorted order: storing "b" and then "a" gives
        // ["a", "b"].
        json configured = json::array();
        for (const auto &[key, value] : values)
            configured.push_back(key);
        stored["configured_secrets"] = configured;
        if (!keepSecrets() || !keepSkill(stored)) {
            reply(res, 500, json {{"error", "cannot store the secrets"}});
            return;
        }
        res.status = 204;
    }

    // Folder of the agent files, which usage reads and detach rewrites.
    fs::path m_agents;
    std::mutex m_mutex;
    // Keyed by skill name; the ordered map makes the listing come out sorted by name.
    std::map<std::string, json> m_skills;
    std::set<std::string> m_disabled;
    // Secret values, as the keyring holds them, are kept only to count
    // them; they are never answered.
    std::map<std::string, std::map<std::string, std::string>> m_secrets;
};

// Null until installSkillRoutes has run. The four functions below it use the pointer without a
// check, so they may be called only after that.
Skills *theSkills = nullptr;

} // namespace

void installSkillRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    theSkills = new Skills(engine.options().dataDir / "agents");
    theSkills->install(engine);
}

json installedSkill(const std::string &name)
{
    return theSkills->find(name);
}

void putInstalledSkill(const json &skill)
{
    theSkills->put(skill);
}

bool hasMarketplaceSkill(const std::string &slug)
{
    return theSkills->hasSlug(slug);
}

json installedSummary(const json &skill)
{
    return theSkills->summaryOf(skill);
}

} // namespace stub
