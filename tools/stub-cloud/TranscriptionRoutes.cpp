// Meeting transcription jobs and the storage route their audio is PUT to. The
// storage route answers like an object store: XML error bodies, the checksum
// in the header "x-amz-checksum-sha256" or in the signed query, never both.

#include "StubCloud.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace stubcloud {

namespace {

bool isHex64(const std::string &text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string base64(const unsigned char *data, size_t length)
{
    std::string out(4 * ((length + 2) / 3), '\0');
    const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()), data, int(length));
    out.resize(size_t(written));
    return out;
}

// The base64 of the digest whose hexadecimal text is `hex`.
std::string hexDigestToBase64(const std::string &hex)
{
    unsigned char bytes[32];
    for (size_t i = 0; i < 32; ++i)
        bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return base64(bytes, sizeof(bytes));
}

std::string percentEncode(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void storageError(httplib::Response &res, int status, const std::string &code,
                  const std::string &message)
{
    res.status = status;
    res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + code
                            + "</Code><Message>" + message + "</Message></Error>",
                    "application/xml");
}

json jobAnswer(const TranscriptionJob &job)
{
    json answer {{"id", job.id},
                 {"state", job.state},
                 {"created_at", job.createdAt},
                 {"updated_at", job.updatedAt},
                 {"expires_at", job.expiresAt}};
    if (job.state == "retryable_failed" && !job.error.empty())
        answer["error"] = job.error;
    if (job.state == "completed" && !job.utterances.is_null()) {
        answer["utterances"] = job.utterances;
    } else if (job.state == "completed") {
        answer["speech_model"] = "universal";
        answer["language_code"] = "en";
        answer["language_confidence"] = 0.97;
        answer["utterances"] = json::array({{{"channel", "1"},
                                             {"speaker", "A"},
                                             {"start", 0},
                                             {"end", 1800},
                                             {"text", "Welcome, everyone."},
                                             {"confidence", 0.93},
                                             {"words",
                                              json::array({{{"text", "Welcome,"},
                                                            {"start", 0},
                                                            {"end", 700},
                                                            {"confidence", 0.95}},
                                                           {{"text", "everyone."},
                                                            {"start", 800},
                                                            {"end", 1800},
                                                            {"confidence", 0.91}}})}},
                                            {{"channel", "2"},
                                             {"speaker", "B"},
                                             {"start", 2000},
                                             {"end", 3500},
                                             {"text", "Thanks."},
                                             {"confidence", 0.9}}});
    }
    return answer;
}

// The job a request path names, by its lower-case id, for the request's
// account; 401 or 404 (and null) otherwise. Call with the lock held.
TranscriptionJob *requestedJob(StubCloud &cloud, const httplib::Request &req,
                               httplib::Response &res)
{
    if (!cloud.requireAccount(req, res))
        return nullptr;
    const std::string id = req.matches[1];
    const auto it = cloud.jobs.find(id);
    if (it == cloud.jobs.end() || id != lower(id)) {
        reply(res, 404, json {{"error", "not_found"}, {"message", "No such transcription"}});
        return nullptr;
    }
    return &it->second;
}

} // namespace

void installTranscriptionRoutes(StubCloud &cloud)
{
    auto &api = cloud.api();
    api.Post("/api/v1/meeting/transcriptions",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 const bool valid = !body.is_discarded() && body.is_object() && body.size() == 6
                         && body.value("client_job_id", json()).is_string()
                         && body.value("filename", json()).is_string()
                         && body.value("content_type", json()).is_string()
                         && body.value("expected_bytes", json()).is_number_integer()
                         && body["expected_bytes"].get<long long>() > 0
                         && body.value("sha256", json()).is_string()
                         && isHex64(body["sha256"].get<std::string>())
                         && body.value("keyterms", json()).is_array();
                 if (!valid) {
                     reply(res, 422,
                           json {{"error", "invalid_request"},
                                 {"message", "malformed transcription request"}});
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 if (!cloud.requireAccount(req, res))
                     return;
                 // One job per client job id and recording: a repeated creation
                 // answers the job the cloud already holds (a new upload address while the
                 // audio has not arrived).
                 const std::string clientJobId = body["client_job_id"];
                 const std::string checksum = hexDigestToBase64(body["sha256"].get<std::string>());
                 const long long bytes = body["expected_bytes"].get<long long>();
                 for (auto &[key, held] : cloud.jobs) {
                     if (held.clientJobId != clientJobId || held.checksum != checksum
                         || held.expectedBytes != bytes)
                         continue;
                     json again {{"id", held.id},
                                 {"state", held.state},
                                 {"expires_at", held.expiresAt}};
                     if (!held.uploaded && !cloud.transcriptionOptions.omitUploadUrl) {
                         again["upload_url"] = cloud.origin() + "/storage/" + key
                                 + "?X-Amz-Signature=" + held.signature;
                         again["upload_headers"] = json {{"x-amz-checksum-sha256", held.checksum},
                                                         {"Content-Type", held.contentType}};
                         again["upload_expires_at"] = nowIso(false, 900);
                     }
                     reply(res, 200, again);
                     return;
                 }
                 TranscriptionJob job;
                 job.id = newUuid();
                 job.clientJobId = body["client_job_id"];
                 job.contentType = body["content_type"];
                 job.expectedBytes = body["expected_bytes"];
                 job.checksum = hexDigestToBase64(body["sha256"].get<std::string>());
                 job.signature = randomToken(40);
                 job.createdAt = nowIso(true);
                 job.updatedAt = job.createdAt;
                 job.expiresAt = nowIso(true, 86400);

                 const TranscriptionOptions &options = cloud.transcriptionOptions;
                 job.script.assign(options.states.begin(), options.states.end());
                 job.utterances = options.utterances;
                 job.error = options.error;
                 json answer {{"id", job.id}, {"state", job.state}, {"expires_at", job.expiresAt}};
                 if (!options.omitUploadUrl) {
                     std::string url = cloud.origin() + "/storage/" + lower(job.id)
                             + "?X-Amz-Signature=" + job.signature;
                     if (options.checksumInQuery)
                         url += "&X-Amz-Checksum-Sha256=" + percentEncode(job.checksum);
                     json headers {{"x-amz-checksum-sha256", job.checksum},
                                   {"Content-Type", job.contentType}};
                     for (const auto &[name, value] : options.extraUploadHeaders.items())
                         headers[name] = value;
                     answer["upload_url"] = url;
                     answer["upload_headers"] = headers;
                     answer["upload_expires_at"] = nowIso(false, 900);
                 }
                 cloud.jobs[lower(job.id)] = job;
                 reply(res, 201, answer);
             });

    api.Post(R"(/api/v1/meeting/transcriptions/([^/]+)/confirm)",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 std::lock_guard lock(cloud.mutex());
                 TranscriptionJob *job = requestedJob(cloud, req, res);
                 if (!job)
                     return;
                 if (!job->uploaded) {
                     reply(res, 409,
                           json {{"error", "upload_incomplete"},
                                 {"message", "The audio has not arrived"}});
                     return;
                 }
                 job->state = "processing";
                 job->updatedAt = nowIso(false);
                 reply(res, 200, jobAnswer(*job));
             });

    // A processing job has its transcript by the next read.
    api.Get(R"(/api/v1/meeting/transcriptions/([^/]+))",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                TranscriptionJob *job = requestedJob(cloud, req, res);
                if (!job)
                    return;
                if (!job->script.empty() && job->uploaded) {
                    job->state = job->script.front();
                    if (job->script.size() > 1)
                        job->script.pop_front();
                    job->updatedAt = nowIso(true);
                } else if (job->state == "processing") {
                    job->state = "completed";
                    job->updatedAt = nowIso(true);
                }
                reply(res, 200, jobAnswer(*job));
            });

    api.Delete(R"(/api/v1/meeting/transcriptions/([^/]+))",
               [&cloud](const httplib::Request &req, httplib::Response &res) {
                   std::lock_guard lock(cloud.mutex());
                   if (requestedJob(cloud, req, res)) {
                       cloud.jobs.erase(req.matches[1]);
                       res.status = 204;
                   }
               });

    // The presigned PUT: the signature in the query, the exact length, and the
    // checksum of the bytes that arrived. The body is hashed as it streams in.
    api.Put(R"(/storage/([^/]+))",
            [&cloud](const httplib::Request &req, httplib::Response &res,
                     const httplib::ContentReader &content) {
                TranscriptionJob job;
                {
                    std::lock_guard lock(cloud.mutex());
                    if (cloud.transcriptionOptions.storageStatus != 0) {
                        storageError(res, cloud.transcriptionOptions.storageStatus, "AccessDenied",
                                     "Access Denied");
                        return;
                    }
                    const auto it = cloud.jobs.find(req.matches[1]);
                    if (it == cloud.jobs.end()) {
                        storageError(res, 404, "NoSuchKey", "The specified key does not exist.");
                        return;
                    }
                    job = it->second;
                }
                if (req.get_param_value("X-Amz-Signature") != job.signature) {
                    storageError(res, 403, "AccessDenied", "Request signature does not match.");
                    return;
                }
                const std::string inQuery = req.get_param_value("X-Amz-Checksum-Sha256");
                const std::string inHeader = req.get_header_value("x-amz-checksum-sha256");
                if (!inQuery.empty() && !inHeader.empty()) {
                    storageError(res, 400, "InvalidRequest", "The checksum is given twice.");
                    return;
                }
                const std::string declared = inQuery.empty() ? inHeader : inQuery;
                if (declared.empty()) {
                    storageError(res, 400, "InvalidRequest", "x-amz-checksum-sha256 is required.");
                    return;
                }
                const std::string length = req.get_header_value("Content-Length");
                if (length != std::to_string(job.expectedBytes)) {
                    storageError(res, 400, "IncompleteBody", "Content-Length does not match.");
                    return;
                }

                std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> digest(EVP_MD_CTX_new(),
                                                                           EVP_MD_CTX_free);
                EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr);
                long long received = 0;
                content([&](const char *data, size_t size) {
                    EVP_DigestUpdate(digest.get(), data, size);
                    received += static_cast<long long>(size);
                    return true;
                });
                cloud.recordStreamedBody(received);
                unsigned char sum[SHA256_DIGEST_LENGTH];
                unsigned int sumLength = 0;
                EVP_DigestFinal_ex(digest.get(), sum, &sumLength);
                const std::string actual = base64(sum, sumLength);
                if (received != job.expectedBytes) {
                    storageError(res, 400, "IncompleteBody",
                                 "The body is shorter than Content-Length.");
                    return;
                }
                if (actual != declared || actual != job.checksum) {
                    storageError(res, 400, "BadDigest",
                                 "The SHA256 you specified did not match the calculated checksum.");
                    return;
                }
                std::lock_guard lock(cloud.mutex());
                const auto it = cloud.jobs.find(req.matches[1]);
                if (it != cloud.jobs.end()) {
                    it->second.uploaded = true;
                    cloud.stored.push_back({it->first, received, actual});
                }
                res.status = 200;
            });
}

} // namespace stubcloud
