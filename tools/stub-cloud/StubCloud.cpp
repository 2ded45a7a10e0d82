#include "StubCloud.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <random>
#include <thread>

namespace stubcloud {

namespace {

std::mt19937_64 &generator()
{
    thread_local std::mt19937_64 engine {std::random_device {}()};
    return engine;
}

} // namespace

std::string randomToken(size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 2);
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += alphabet[pick(generator())];
    return out;
}

std::string newUuid()
{
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            out += '-';
        int value = nibble(generator());
        if (i == 12)
            value = 4; // version 4
        if (i == 16)
            value = 8 | (value & 3); // the RFC 4122 variant
        out += hex[value];
    }
    return out;
}

std::string nowIso(bool fraction, long long offsetSeconds)
{
    using namespace std::chrono;
    const auto now = system_clock::now() + seconds(offsetSeconds);
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y-%m-%dT%H:%M:%S", &utc);
    std::string out = buffer;
    if (fraction) {
        const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        char part[8];
        std::snprintf(part, sizeof(part), ".%03lld", static_cast<long long>(millis));
        out += part;
    }
    return out + "Z";
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

StubCloud::StubCloud(Options options)
    : m_options(std::move(options))
    , m_api(std::make_unique<httplib::SSLServer>(m_options.certFile.c_str(),
                                                 m_options.keyFile.c_str()))
    , m_routes(*this)
{
    // Enough workers for many requests held at once (delays, parallel tests).
    m_api->new_task_queue = [] { return new httplib::ThreadPool(64); };
    installRecording();
    installAccountRoutes(*this);
    installCatalogueRoutes(*this);
    installUploadRoutes(*this);
    installTranscriptionRoutes(*this);
    installRemoteRoutes(*this);
    installChannelRoutes(*this);
    installBillingRoutes(*this);
    installFallbackRoutes();
    installControlRoutes();

    agents = {
            json {{"id", "agent-writer"},
                  {"name", "Writer"},
                  {"role", "Drafts and edits text"},
                  {"isEnabled", true},
                  {"connectedApps", json::array({"docs"})}},
            json {{"id", "agent-researcher"},
                  {"name", "Researcher"},
                  {"role", "Finds and sums up sources"},
                  {"avatarURL", "https://static.example.test/researcher.png"},
                  {"isEnabled", false},
                  {"connectedApps", json::array()}},
    };
}

std::string StubCloud::origin() const
{
    return "https://127.0.0.1:" + std::to_string(m_port);
}

void StubCloud::installRecording()
{
    m_api->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        m_log.record(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A body a route read as it streamed in was attached by the route.
    m_api->set_post_routing_handler(
            [this](const httplib::Request &req, httplib::Response &) { m_log.finish(req.body); });
}

bool StubCloud::answerScripted(const httplib::Request &req, httplib::Response &res)
{
    std::optional<stubcontrol::ScriptRule> rule;
    {
        std::unique_lock lock(m_mutex);
        // A held request waits for its release (or its time limit, then 504)
        // before anything else, a scripted answer included.
        for (const Hold &hold : m_holds) {
            if (hold.released || hold.method != req.method || hold.path != req.path)
                continue;
            const std::string name = hold.name;
            const bool released = m_holdReleased.wait_for(
                    lock, std::chrono::milliseconds(hold.timeoutMs), [this, &name] {
                        for (const Hold &h : m_holds)
                            if (h.name == name)
                                return h.released;
                        return true;
                    });
            if (!released) {
                reply(res, 504, json {{"error", "hold timeout"}});
                return true;
            }
            break;
        }
        for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
            if (it->method != req.method || it->path != req.path)
                continue;
            rule = *it;
            if (it->remaining > 0 && --it->remaining == 0)
                m_rules.erase(it);
            break;
        }
        if (rule && !rule->gate.empty()) {
            const std::string gate = rule->gate;
            const int count = rule->gateCount;
            ++m_gateArrivals[gate];
            m_gateOpened.notify_all();
            if (!m_gateOpened.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return m_gateArrivals[gate] >= count; })) {
                reply(res, 504, json {{"error", "gate timeout"}});
                return true;
            }
        }
    }
    if (!rule)
        return false;
    if (rule->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(rule->delayMs));
    if (!rule->status)
        return false;
    rule->apply(res);
    return true;
}

// Paths no route serves still take scripted answers; otherwise 404.
void StubCloud::installFallbackRoutes()
{
    const auto notFound = [](const httplib::Request &, httplib::Response &res) {
        reply(res, 404, json {{"error", "not_found"}, {"message", "No such route"}});
    };
    m_routes.Get(".*", notFound);
    m_routes.Post(".*", notFound);
    m_routes.Patch(".*", notFound);
    m_routes.Delete(".*", notFound);
    m_routes.Put(".*",
                 [notFound](const httplib::Request &req, httplib::Response &res,
                            const httplib::ContentReader &content) {
                     content([](const char *, size_t) { return true; });
                     notFound(req, res);
                 });
}

Routes::Routes(StubCloud &cloud)
    : m_cloud(cloud)
{
}

httplib::Server::Handler Routes::scripted(httplib::Server::Handler handler)
{
    return [this, handler](const httplib::Request &req, httplib::Response &res) {
        // The log recorded the request as it arrived, before its body was
        // read: the body is kept before the route runs, so that the request
        // is never listed whole without it.
        if (!req.body.empty())
            m_cloud.recordBody(req.body);
        if (!m_cloud.answerScripted(req, res))
            handler(req, res);
    };
}

void Routes::Get(const std::string &pattern, httplib::Server::Handler handler)
{
    m_cloud.m_api->Get(pattern, scripted(std::move(handler)));
}

void Routes::Post(const std::string &pattern, httplib::Server::Handler handler)
{
    m_cloud.m_api->Post(pattern, scripted(std::move(handler)));
}

void Routes::Patch(const std::string &pattern, httplib::Server::Handler handler)
{
    m_cloud.m_api->Patch(pattern, scripted(std::move(handler)));
}

void Routes::Delete(const std::string &pattern, httplib::Server::Handler handler)
{
    m_cloud.m_api->Delete(pattern, scripted(std::move(handler)));
}

void Routes::Put(const std::string &pattern, httplib::Server::HandlerWithContentReader handler)
{
    m_cloud.m_api->Put(pattern,
                       [this, handler](const httplib::Request &req, httplib::Response &res,
                                       const httplib::ContentReader &content) {
                           if (!m_cloud.answerScripted(req, res))
                               handler(req, res, content);
                       });
}

void StubCloud::recordBody(const std::string &body)
{
    m_log.attachBody(body);
}

void StubCloud::recordStreamedBody(long long bytes)
{
    m_log.attachStreamedBytes(bytes);
}

Account *StubCloud::authorised(const httplib::Request &req)
{
    std::string token;
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) == 0)
        token = authorization.substr(7);
    const std::string apiKey = req.get_header_value("X-API-Key");
    for (const auto &account : accounts) {
        if (!token.empty() && (token == account->apiKey || token == account->accessToken))
            return account.get();
        if (!apiKey.empty() && apiKey == account->apiKey)
            return account.get();
    }
    return nullptr;
}

Account *StubCloud::requireAccount(const httplib::Request &req, httplib::Response &res)
{
    Account *account = authorised(req);
    if (!account)
        reply(res, 401, json {{"error", "unauthorized"}, {"message", "Invalid credentials"}});
    return account;
}

Account &StubCloud::addAccount(Account account)
{
    if (account.userId.empty())
        account.userId = newUuid();
    if (account.tenantId.empty())
        account.tenantId = newUuid();
    if (account.apiKey.empty())
        account.apiKey = "mk_" + randomToken(32);
    if (account.accessToken.empty())
        account.accessToken = "at_" + randomToken(32);
    accounts.push_back(std::make_unique<Account>(std::move(account)));
    return *accounts.back();
}

Account *StubCloud::accountByEmail(const std::string &email)
{
    for (const auto &account : accounts)
        if (account->email == email)
            return account.get();
    return nullptr;
}

void StubCloud::installControlRoutes()
{
    m_log.installControlRoutes(m_control);
    // See stubcontrol::ScriptRule.
    m_control.Post("/control/fail", [this](const httplib::Request &req, httplib::Response &res) {
        const auto rule = stubcontrol::ScriptRule::parse(req.body);
        if (!rule) {
            reply(res, 400, json {{"error", "expected {method, path, status, body}"}});
            return;
        }
        std::lock_guard lock(m_mutex);
        m_rules.push_back(*rule);
        reply(res, 200, json {{"ok", true}});
    });
    // {"name","method","path","timeout_ms"}: requests of that method and path
    // get no answer until POST /control/release {"name"} (or the time limit).
    m_control.Post("/control/hold", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("path")
            || !body.contains("name")) {
            reply(res, 400, json {{"error", "expected {name, method, path}"}});
            return;
        }
        Hold hold;
        hold.name = body.value("name", "");
        hold.method = body.value("method", "GET");
        hold.path = body.value("path", "");
        hold.timeoutMs = body.value("timeout_ms", 30000);
        std::lock_guard lock(m_mutex);
        m_holds.push_back(hold);
        reply(res, 200, json {{"ok", true}});
    });
    m_control.Post("/control/release", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        const std::string name =
                body.is_object() && body.contains("name") && body["name"].is_string()
                ? body["name"].get<std::string>()
                : std::string();
        std::lock_guard lock(m_mutex);
        bool found = false;
        for (Hold &hold : m_holds) {
            if (hold.name == name) {
                hold.released = true;
                found = true;
            }
        }
        m_holdReleased.notify_all();
        reply(res, found ? 200 : 404, json {{"ok", found}});
    });
    m_control.Delete("/control/fail", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        m_rules.clear();
        // Held requests go on: a forgotten hold holds nothing.
        m_holds.clear();
        m_holdReleased.notify_all();
        reply(res, 200, json {{"ok", true}});
    });
    // {"email","password","username","name","tier","profile":{...}} -> the
    // account's "api_key", "access_token" and "user_id".
    m_control.Post(
            "/control/accounts", [this](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                if (body.is_discarded() || !body.is_object() || !body.contains("email")) {
                    reply(res, 400, json {{"error", "expected {email, password}"}});
                    return;
                }
                Account account;
                account.email = body.value("email", "");
                account.password = body.value("password", "");
                account.username =
                        body.value("username", account.email.substr(0, account.email.find('@')));
                account.name = body.value("name", "");
                account.tier = body.value("tier", "free");
                if (body.contains("profile") && body["profile"].is_object())
                    account.profile = body["profile"];
                std::lock_guard lock(m_mutex);
                const Account &added = addAccount(std::move(account));
                reply(res, 200,
                      json {{"api_key", added.apiKey},
                            {"access_token", added.accessToken},
                            {"user_id", added.userId}});
            });
    // One agent object, listed after the built-in ones.
    m_control.Post("/control/agents", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            reply(res, 400, json {{"error", "expected an agent object"}});
            return;
        }
        std::lock_guard lock(m_mutex);
        agents.push_back(body);
        reply(res, 200, json {{"ok", true}});
    });
    // {"checksum_in_query","omit_upload_url","extra_upload_headers":{...},
    // "states":[...],"utterances":[...],"error":"...","storage_status":N}: how the next
    // transcription jobs offer their upload and what their reads answer.
    m_control.Post("/control/transcription-options",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       const json body = json::parse(req.body, nullptr, false);
                       if (body.is_discarded() || !body.is_object()) {
                           reply(res, 400, json {{"error", "expected an object"}});
                           return;
                       }
                       std::lock_guard lock(m_mutex);
                       transcriptionOptions.checksumInQuery =
                               body.value("checksum_in_query", false);
                       transcriptionOptions.omitUploadUrl = body.value("omit_upload_url", false);
                       transcriptionOptions.extraUploadHeaders =
                               body.value("extra_upload_headers", json::object());
                       transcriptionOptions.states =
                               body.value("states", std::vector<std::string> {});
                       transcriptionOptions.utterances = body.value("utterances", json());
                       transcriptionOptions.error = body.value("error", std::string());
                       transcriptionOptions.storageStatus = body.value("storage_status", 0);
                       reply(res, 200, json {{"ok", true}});
                   });
    // The transcription jobs held: [{"id","client_job_id","state","uploaded"}].
    m_control.Get("/control/transcriptions",
                  [this](const httplib::Request &, httplib::Response &res) {
                      std::lock_guard lock(m_mutex);
                      json out = json::array();
                      for (const auto &[key, job] : jobs)
                          out.push_back({{"id", key},
                                         {"client_job_id", job.clientJobId},
                                         {"state", job.state},
                                         {"uploaded", job.uploaded}});
                      reply(res, 200, out);
                  });
    // What the storage route accepted: [{"id","bytes","checksum"}].
    m_control.Get("/control/storage", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        json out = json::array();
        for (const auto &object : stored)
            out.push_back(
                    {{"id", object.id}, {"bytes", object.bytes}, {"checksum", object.checksum}});
        reply(res, 200, out);
    });
}

bool StubCloud::bind()
{
    if (!m_api->is_valid()) {
        std::cerr << "morvane-stub: the certificate or key cannot be used\n";
        return false;
    }
    if (m_options.port == 0)
        m_port = m_api->bind_to_any_port("127.0.0.1");
    else
        m_port = m_api->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
    if (m_port <= 0)
        return false;
    if (m_options.controlPort == 0)
        m_controlPort = m_control.bind_to_any_port("127.0.0.1");
    else
        m_controlPort = m_control.bind_to_port("127.0.0.1", m_options.controlPort)
                ? m_options.controlPort
                : -1;
    return m_controlPort > 0;
}

void StubCloud::run()
{
    std::thread controlThread([this] { m_control.listen_after_bind(); });
    std::cout << "morvane-stub: listening port=" << m_port << " control_port=" << m_controlPort
              << std::endl;
    m_api->listen_after_bind();
    m_control.stop();
    controlThread.join();
}

void StubCloud::stop()
{
    m_api->stop();
    m_control.stop();
    stubcontrol::leaveShortly();
}

} // namespace stubcloud
