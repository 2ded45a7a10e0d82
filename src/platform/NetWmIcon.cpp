#include "platform/NetWmIcon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vantor::platform {

QImage imageFromNetWmIcon(const QByteArray &value, int preferredSize)
{
    const qsizetype count = value.size() / 4;
    const auto *items = reinterpret_cast<const uchar *>(value.constData());
    const auto item = [items](qsizetype index) {
        quint32 v = 0;
        std::memcpy(&v, items + index * 4, 4);
        return v;
    };
    qsizetype bestAt = -1;
    quint32 bestWidth = 0;
    quint32 bestHeight = 0;
    qint64 bestDistance = 0;
    for (qsizetype at = 0; at + 2 <= count;) {
        const quint32 width = item(at);
        const quint32 height = item(at + 1);
        // Icons larger than 1024 pixels a side are not icons; a zero side
        // or pixels past the end mean the value is damaged.
        if (width == 0 || height == 0 || width > 1024 || height > 1024)
            break;
        const qint64 pixels = qint64(width) * height;
        if (pixels > count - at - 2)
            break;
        const qint64 side = std::max(width, height);
        const qint64 distance = std::abs(side - preferredSize);
        if (bestAt < 0 || distance < bestDistance
            || (distance == bestDistance && side > std::max(bestWidth, bestHeight))) {
            bestAt = at;
            bestWidth = width;
            bestHeight = height;
            bestDistance = distance;
        }
        at += 2 + pixels;
    }
    if (bestAt < 0)
        return {};
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (quint32 y = 0; y < bestHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (quint32 x = 0; x < bestWidth; ++x)
            line[x] = item(bestAt + 2 + qsizetype(y) * bestWidth + x);
    }
    return image;
}

} // namespace vantor::platform
