// The projects' appearance maps as the settings file holds them (anyone may
// have edited it), and the colour texts inside them. Input: one map's text.
//
// Checked: reading never throws; a map read back from what it writes is the
// same map; a colour text that reads is a 24-bit value whose "#RRGGBB" form
// reads as the same value; the nearest theme colour is one of the seven.
#include "FuzzInput.h"

#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectThemeColor.h"

namespace {

void checkColor(const QString &text)
{
    const auto value = vantor::ProjectThemeColor::parseHex(text);
    const vantor::ProjectThemeColor nearest = vantor::ProjectThemeColor::nearest(text);
    if (!vantor::ProjectThemeColor::fromRawValue(nearest.rawValue()))
        __builtin_trap();
    if (!value)
        return;
    if (*value > 0xFFFFFF)
        __builtin_trap();
    if (vantor::ProjectThemeColor::parseHex(QString::asprintf("#%06X", *value)) != value)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vantor::fuzz::text(data, size);
    const QHash<QString, QString> map = vantor::ProjectAppearanceStore::parseMap(text);
    if (vantor::ProjectAppearanceStore::parseMap(vantor::ProjectAppearanceStore::mapText(map))
        != map)
        __builtin_trap();
    for (auto it = map.begin(); it != map.end(); ++it)
        checkColor(it.value());
    checkColor(text);
    return 0;
}
