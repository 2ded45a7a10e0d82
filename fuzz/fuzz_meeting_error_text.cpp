// The log-safe text of an error: the texts come from the cloud's and the
// engine's answers (error bodies, links with signatures) and go into the log
// and a job's lastError. Input: the error text as UTF-8.
//
// Checked: see MeetingErrorTextCheck.h (the unit tests run its seeds
// through the same checks).
#include "FuzzInput.h"
#include "MeetingErrorTextCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!vantor::fuzz::meetingErrorTextHolds(vantor::fuzz::text(data, size)))
        std::abort();
    return 0;
}
