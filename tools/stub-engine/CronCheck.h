#pragma once

#include <QString>

// Whether the engine would take `expr` as a schedule's cron expression;
// when it would not and `error` is given, the engine's sentence for why.
bool stubCronAccepts(const QString &expr, QString *error);
