/*
 * Answers whether episodic memory can be offered, by asking the capability gate, and supplies the
 * translated texts shown around it; it keeps no state.
 */
#include "app/settings/EpisodicMemoryAvailability.h"

#include "platform/Paths.h"

#include <QDir>

namespace vantor::app::EpisodicMemoryAvailability {

bool isAvailable(const CapabilityProbe &probe)
{
    return CapabilityGate::status(Capability::episodicMemory, probe).isAvailable();
}

QString unavailableDetail()
{
    return qtTrId("Episodic Memory requires Apple Silicon.");
}

QString turnedOffNotice()
{
    return qtTrId("Episodic Memory turned off — Apple Silicon only");
}

QString storageNote()
{
    return storageNote(platform::Paths::appDataDir(), platform::Paths::homeDir());
}

QString storageNote(const QString &dataDir, const QString &homeDir)
{
    QString folder = QDir::cleanPath(dataDir);
    const QString home = QDir::cleanPath(homeDir);
    // The slash after home keeps a sibling folder from matching: with home /home/me, /home/me/data
    // becomes ~/data, but /home/media stays whole. A home of / is not shortened.
    if (!home.isEmpty() && home != u"/" && (folder == home || folder.startsWith(home + u'/')))
        folder = u'~' + folder.mid(home.size());
    return qtTrId("Stored at ~/Library/Application Support/run.morvane.quillmar/. Disable anytime "
                  "in Settings.")
            .arg(folder + u'/');
}

} // namespace vantor::app::EpisodicMemoryAvailability
