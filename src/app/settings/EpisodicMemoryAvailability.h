#pragma once

#include "core/Capabilities.h"

#include <QString>

namespace vantor::app::EpisodicMemoryAvailability {

// Episodic memory is offered where a memory-engine helper build exists for
// the processor; asked afresh each time, never cached.
bool isAvailable(const CapabilityProbe &probe = CapabilityProbe::system());

// The detail line of the disabled switch on a processor without a helper build.
QString unavailableDetail();
// The toast after memory was turned off in the engine on such a processor.
QString turnedOffNotice();
// The first-run sheet's storage line, naming the data folder with "~" for
// the home folder.
QString storageNote();
QString storageNote(const QString &dataDir, const QString &homeDir);

} // namespace vantor::app::EpisodicMemoryAvailability
