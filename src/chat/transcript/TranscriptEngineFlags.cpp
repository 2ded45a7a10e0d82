/*
 * Adds the collection switch to the web engine's environment variable, leaving the other switches
 * in it alone.
 */
#include "chat/transcript/TranscriptEngineFlags.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace vantor::TranscriptEngineFlags {

QByteArray withCollector(const QByteArray &current)
{
    const QByteArray trimmed = current.trimmed();
    // Switches may be apart by any white space.
    for (const QByteArray &word : current.simplified().split(' ')) {
        // The "=" keeps a longer switch name that merely starts alike from counting as this one.
        if (word == "--js-flags" || word.startsWith("--js-flags="))
            return current;
    }
    QByteArray flag =
            "--js-flags=--expose-gc-as=" + QByteArray(collectorName.data(), collectorName.size());
    return trimmed.isEmpty() ? flag : trimmed + ' ' + flag;
}

void apply()
{
    // Running twice changes nothing: the second pass finds the switch of the first.
    qputenv(flagsVariable, withCollector(qgetenv(flagsVariable)));
}

} // namespace vantor::TranscriptEngineFlags
