#pragma once

#include "design/feedback/ToastManager.h"

#include <QStringList>

namespace vantor::test {

// The messages of the toasts a manager shows now, oldest first.
inline QStringList toastTexts(const design::ToastManager &toasts)
{
    QStringList texts;
    for (const design::ToastItem &item : toasts.items())
        texts.append(item.message);
    return texts;
}

} // namespace vantor::test
