#pragma once

// A session's shares, in memory: POST "/sessions/<id>/share" with "async"
// false answers the finished link, with "async" true a task handle whose
// phase then moves on by itself (rendering, uploading, listing, completed;
// a session whose title contains "unshareable" fails); GET
// "/sessions/<id>/share/tasks/<task>" answers the task, GET
// "/sessions/<id>/shares" the session's shares, DELETE "/sessions/<id>/share"
// with "upload_id" retracts one. Only stored sessions can be shared: those
// the control port stored and the conversations held with the stand-in.

#include "StubEngine.h"

namespace stub {

void installShareRoutes(StubEngine &engine);

} // namespace stub
