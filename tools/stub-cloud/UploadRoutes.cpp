// Avatar images uploaded as a multipart form.

#include "StubCloud.h"

namespace stubcloud {

void installUploadRoutes(StubCloud &cloud)
{
    cloud.api().Post("/api/v1/uploads",
                     [&cloud](const httplib::Request &req, httplib::Response &res) {
                         std::lock_guard lock(cloud.mutex());
                         if (!cloud.requireAccount(req, res))
                             return;
                         // Exactly the three parts, the file named "avatar", and the same type
                         // on the file part and in the "content_type" field.
                         const bool valid = req.is_multipart_form_data() && req.files.size() == 3
                                 && req.has_file("file") && req.has_file("kind")
                                 && req.has_file("content_type");
                         if (!valid) {
                             reply(res, 400,
                                   json {{"error", "invalid_request"},
                                         {"message", "expected file, kind and content_type"}});
                             return;
                         }
                         const auto file = req.get_file_value("file");
                         const auto kind = req.get_file_value("kind");
                         const auto type = req.get_file_value("content_type");
                         if (file.filename != "avatar" || kind.content != "agent_avatar"
                             || type.content != file.content_type || !kind.filename.empty()
                             || !type.filename.empty()) {
                             reply(res, 400,
                                   json {{"error", "invalid_request"},
                                         {"message", "unexpected form parts"}});
                             return;
                         }
                         const std::string id = lower(newUuid());
                         reply(res, 201,
                               json {{"url", cloud.origin() + "/uploads/" + id + "/avatar"},
                                     {"id", id},
                                     {"size", file.content.size()},
                                     {"content_type", file.content_type}});
                     });
}

} // namespace stubcloud
