// An installed application's desktop entry as the browser lookup reads it:
// any file another program left in an applications folder. Input: the
// file's bytes.
//
// Checked: reading never throws; no value holds a line break; the first
// word of the Exec line is never longer than the line and holds no blank
// unless the line quoted it.
#include "FuzzInput.h"

#include "platform/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const vantor::platform::DesktopEntry entry =
            vantor::platform::parseDesktopEntry(vantor::fuzz::bytes(data, size));
    for (const QString *value : {&entry.name, &entry.exec, &entry.tryExec})
        if (value->contains(u'\n'))
            __builtin_trap();
    const QString word = vantor::platform::desktopExecFirstWord(entry.exec);
    if (word.size() > entry.exec.size())
        __builtin_trap();
    if (!entry.exec.contains(u'"') && word.contains(u' '))
        __builtin_trap();
    return 0;
}
