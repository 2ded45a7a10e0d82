#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <cstdint>

namespace vantor::design {

// The colours of one agent's avatar.
struct AgentGradientPair
{
    QColor top;
    QColor bottom;
    // `top` at opacity 0.08, for the pale container behind an agent's glyph.
    QColor containerTint;
    friend bool operator==(const AgentGradientPair &, const AgentGradientPair &) = default;
};

// Twelve fixed colour pairs for agent avatars, and the rule that gives every
// agent name the same pair on every machine and after a rename that only
// changes letter case or surrounding white space. The order is stored in
// settings as positions: never reorder it.
class AgentAvatarPalette
{
public:
    AgentAvatarPalette() = delete;

    static constexpr int count = 12;
    static const QList<AgentGradientPair> &all();

    // FNV-1a (64 bit) of the trimmed, lower-cased name's UTF-8 bytes, modulo 12.
    static int stableIndex(const QString &name);
    static int indexForSeed(const QString &seed) { return stableIndex(seed); }
    static AgentGradientPair pairForSeed(const QString &seed)
    {
        return all().at(stableIndex(seed));
    }
    // Any position, negative ones included, wrapped into the palette.
    static AgentGradientPair pairAtIndex(qint64 index);
    static int wrappedIndex(qint64 index);
};

// The first user-perceived character of `text` as given (an emoji or an
// accented letter stays whole); empty for an empty text.
QString firstUserCharacter(const QString &text);

// The initial an avatar shows for a name: its first user-perceived character
// as given (not trimmed), upper-cased; empty for an empty name.
QString avatarInitial(const QString &name);

// The palette and the avatar initial for QML.
class AgentAvatarPaletteQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentAvatarPalette)
    QML_SINGLETON
    Q_PROPERTY(int count READ count CONSTANT)

public:
    using QObject::QObject;
    int count() const { return AgentAvatarPalette::count; }
    Q_INVOKABLE int stableIndex(const QString &name) const
    {
        return AgentAvatarPalette::stableIndex(name);
    }
    Q_INVOKABLE int indexForSeed(const QString &seed) const
    {
        return AgentAvatarPalette::indexForSeed(seed);
    }
    // { "top", "bottom", "containerTint" }.
    Q_INVOKABLE QVariantMap pairForSeed(const QString &seed) const
    {
        return toMap(AgentAvatarPalette::pairForSeed(seed));
    }
    Q_INVOKABLE QVariantMap pairAtIndex(double index) const
    {
        return toMap(AgentAvatarPalette::pairAtIndex(static_cast<qint64>(index)));
    }
    Q_INVOKABLE QString initial(const QString &name) const { return avatarInitial(name); }

private:
    static QVariantMap toMap(const AgentGradientPair &pair);
};

} // namespace vantor::design
