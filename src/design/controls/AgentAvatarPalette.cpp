/*
 * Turns an agent's name into one of a fixed set of colour pairs, and into the letter its avatar
 * shows. A name is trimmed, lower-cased and hashed to a position; a position given directly is
 * wrapped into range first, so both routes end in a valid lookup in the same list. The initial is
 * taken from the name untrimmed, apart from the hashing.
 */
#include "design/controls/AgentAvatarPalette.h"

#include <QTextBoundaryFinder>

namespace vantor::design {

namespace {

QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The tint repeats the first colour at low opacity, so it cannot drift from `top`.
AgentGradientPair makePair(double r1, double g1, double b1, double r2, double g2, double b2)
{
    return {rgb(r1, g1, b1), rgb(r2, g2, b2), rgb(r1, g1, b1, 0.08)};
}

// Unicode white space and line breaks, as the name is trimmed before hashing.
bool isWhiteSpaceOrNewline(char32_t c)
{
    return QChar::isSpace(c) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QString trimmedName(const QString &name)
{
    // Works on whole code points, so a character stored as a surrogate pair is tested as one.
    // White space within the name stays; a blank name gives an empty result.
    const auto units = name.toUcs4();
    qsizetype begin = 0;
    qsizetype end = units.size();
    while (begin < end && isWhiteSpaceOrNewline(units[begin]))
        ++begin;
    while (end > begin && isWhiteSpaceOrNewline(units[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(units.constData()) + begin,
                             end - begin);
}

} // namespace

const QList<AgentGradientPair> &AgentAvatarPalette::all()
{
    // Built once, at the first call; the reference stays valid for the rest of the run.
    static const QList<AgentGradientPair> pairs = {
            makePair(0.42, 0.46, 0.92, 0.24, 0.24, 0.70),
            makePair(0.26, 0.60, 0.95, 0.12, 0.38, 0.80),
            makePair(0.20, 0.68, 0.80, 0.10, 0.46, 0.62),
            makePair(0.16, 0.68, 0.60, 0.06, 0.48, 0.44),
            makePair(0.30, 0.68, 0.38, 0.16, 0.48, 0.24),
            makePair(0.52, 0.64, 0.24, 0.34, 0.46, 0.12),
            makePair(0.88, 0.62, 0.16, 0.68, 0.40, 0.06),
            makePair(0.86, 0.42, 0.18, 0.62, 0.24, 0.10),
            makePair(0.78, 0.30, 0.24, 0.58, 0.16, 0.22),
            makePair(0.60, 0.40, 0.90, 0.42, 0.22, 0.70),
            makePair(0.72, 0.38, 0.86, 0.52, 0.22, 0.66),
            makePair(0.40, 0.52, 0.72, 0.24, 0.34, 0.54),
    };
    return pairs;
}

int AgentAvatarPalette::stableIndex(const QString &name)
{
    // Locale-independent lower-casing: QString::toLower does not consult the locale.
    const QByteArray bytes = trimmedName(name).toLower().toUtf8();
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // Plain char may be signed: without the cast, bytes above 127 would be sign-extended and
        // the same name could hash differently on another platform.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    // An empty or blank name skips the loop and leaves the starting value, which lands on position
    // 5.
    return static_cast<int>(hash % count);
}

int AgentAvatarPalette::wrappedIndex(qint64 index)
{
    // The remainder keeps the sign of a negative number, hence the second step: -1 gives -1, then
    // 11, then 11, while 25 gives 1, then 13, then 1.
    return static_cast<int>(((index % count) + count) % count);
}

AgentGradientPair AgentAvatarPalette::pairAtIndex(qint64 index)
{
    return all().at(wrappedIndex(index));
}

QString firstUserCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Should the finder report no boundary, one code unit is taken, so a text that is not empty
    // never gives an empty result.
    return text.left(end > 0 ? end : 1);
}

QString avatarInitial(const QString &name)
{
    // Upper-casing can lengthen the text: "ß" becomes "SS".
    return firstUserCharacter(name).toUpper();
}

QVariantMap AgentAvatarPaletteQml::toMap(const AgentGradientPair &pair)
{
    return {{QStringLiteral("top"), pair.top},
            {QStringLiteral("bottom"), pair.bottom},
            {QStringLiteral("containerTint"), pair.containerTint}};
}

} // namespace vantor::design
