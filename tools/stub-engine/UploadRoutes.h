#pragma once

// What agents published, in memory, newest first (the files themselves are
// served on GET "/files/<id>/<name>", their addresses answered absolute): GET "/uploads" with
// "limit" (1..100, default 20), "offset" and an optional "kind" answers one
// page with the "total_count" of the kind; DELETE "/uploads/<id>" removes one
// and answers its "cdn_eviction_seconds". A few files are there from the
// start; shared sessions join as kind "session_share" and leave when their
// share is retracted. The control port's POST "/control/uploads" replaces the
// whole list with the given array. A file whose id starts with "slow" takes
// about four seconds to arrive. Scripted failures (401, 404, 503 ...) come
// from "/control/fail" like on every route.

#include "StubEngine.h"

namespace stub {

void installUploadRoutes(StubEngine &engine);

// A file to list first (a shared session's page).
void recordPublishedUpload(const json &upload);
void forgetPublishedUpload(const std::string &id);

} // namespace stub
