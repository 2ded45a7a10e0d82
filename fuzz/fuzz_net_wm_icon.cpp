// A window's _NET_WM_ICON as the quick bar's application list reads it: any
// bytes another X client set on its window. Input: the property's bytes.
//
// Checked: reading never fails; an image, when there is one, has sides of 1
// to 1024 pixels whose pixels all lay inside the input.
#include "FuzzInput.h"

#include "platform/NetWmIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray value = vantor::fuzz::bytes(data, size);
    const QImage image = vantor::platform::imageFromNetWmIcon(value, 64);
    if (image.isNull())
        return 0;
    if (image.width() < 1 || image.width() > 1024 || image.height() < 1 || image.height() > 1024)
        __builtin_trap();
    if (qint64(image.width()) * image.height() * 4 + 8 > value.size())
        __builtin_trap();
    return 0;
}
