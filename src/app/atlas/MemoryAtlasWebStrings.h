#pragma once

#include <QList>
#include <QString>

namespace vantor::MemoryAtlasWebStrings {

struct Entry
{
    const char *pageKey;
    const char *textId;
};

// The atlas page's whole vocabulary: its own key, and the text id whose
// translation it shows.
const QList<Entry> &table();

// "window.QZT_STRINGS = {...};" in the current language; an id without a
// translation gives the id itself. "window.QZT_STRINGS = {};" should writing fail.
QString stringsScript();

} // namespace vantor::MemoryAtlasWebStrings
