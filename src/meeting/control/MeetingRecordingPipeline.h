#pragma once

#include "meeting/capture/AudioProcesses.h"
#include "meeting/control/MeetingController.h"

namespace vantor::platform {
class AudioDeviceService;
}

namespace vantor::meeting {

// Makes the exclusion source of one recording's system route.
using AudioExclusionSourceMaker = std::function<std::shared_ptr<AudioProcessExclusionSource>()>;

// The production pipeline of one recording: the meeting recorder over the
// paths, a microphone source on the default input of `audio` feeding its
// microphone sink (3.0 s of digital silence make a warning), a system-audio
// tap of `audio`'s default output feeding the system sink (leaving out the
// processes of the source `makeExclusionSource` makes, translated with the
// help of `processObserver`; either may be empty) and the capture engine
// over both, following `audio`'s default device changes. System capture is
// off while the user default "VantorMeetingDisableSystap" is set.
MeetingRecordingPipeline
makeProductionRecordingPipeline(const MeetingRecordingPaths &paths,
                                WritersAcknowledged onWritersAcked,
                                platform::AudioDeviceService &audio,
                                const AudioExclusionSourceMaker &makeExclusionSource = {},
                                std::shared_ptr<AudioProcessObserving> processObserver = {});

} // namespace vantor::meeting
