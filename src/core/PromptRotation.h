#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace vantor::PromptRotationPicker {

// Picks up to `count` ids at random from `pool` (pairs of an id and a chip),
// leaving out `excluded` ids and never taking two ids of the same chip. The
// generator (a uniform random bit generator, e.g. QRandomGenerator) is the
// only source of randomness and is advanced.
template<typename Chip, typename Generator>
QStringList pick(qsizetype count, const QList<QPair<QString, Chip>> &pool,
                 const QSet<QString> &excluded, Generator &generator)
{
    QStringList result;
    if (count < 1)
        return result;
    std::vector<QPair<QString, Chip>> eligible;
    for (const auto &pair : pool) {
        if (!excluded.contains(pair.first))
            eligible.push_back(pair);
    }
    // Fisher-Yates with unbiased draws: every order is equally likely.
    for (std::size_t i = eligible.size(); i > 1; --i) {
        std::uniform_int_distribution<std::size_t> draw(0, i - 1);
        std::swap(eligible[i - 1], eligible[draw(generator)]);
    }
    QSet<Chip> taken;
    for (const auto &[id, chip] : eligible) {
        if (taken.contains(chip))
            continue;
        taken.insert(chip);
        result.append(id);
        if (result.size() >= count)
            break;
    }
    return result;
}

} // namespace vantor::PromptRotationPicker
