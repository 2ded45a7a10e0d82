#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Text as the application receives it: UTF-8, invalid sequences replaced.
inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The split the answer targets share: a first byte from 0xC0 up makes the rest
// a refusal, its status from the next two bytes (0 to 1023) and its body after
// them; any other first byte picks an answer whose body is the rest.
template<typename Answer, typename Refusal>
void answerOrRefusal(const uint8_t *data, size_t size, Answer answer, Refusal refusal)
{
    if (size == 0)
        return;
    if (data[0] >= 0xC0) {
        if (size >= 3)
            refusal(((data[1] << 8) | data[2]) % 1024, bytes(data + 3, size - 3));
        return;
    }
    answer(data[0], bytes(data + 1, size - 1));
}

} // namespace vantor::fuzz
