#pragma once

// Observable properties of the chat session model and of the parts it owns.
// A property is a getter, a setter that announces only a real change, and an
// in-place update that always announces; its change signal is declared by
// hand in the owning class (moc must see it).

#include <utility>

namespace vantor {

// Stores `value` and emits `changed` of `owner` only when it differs.
template<typename Owner, typename T>
void assignObserved(Owner &owner, T &field, T value, void (Owner::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(owner.*changed)();
}

} // namespace vantor

// The property kept by `Owner` itself, announced by its own `nameChanged`.
#define VD_OBSERVED(Owner, Type, name, Name)                                                \
public:                                                                                     \
    const Type &name() const                                                                \
    {                                                                                       \
        return m_##name;                                                                    \
    }                                                                                       \
    void set##Name(Type value)                                                              \
    {                                                                                       \
        ::vantor::assignObserved(*this, m_##name, std::move(value), &Owner::name##Changed); \
    }                                                                                       \
    template<typename Change>                                                               \
    void update##Name(Change &&change)                                                      \
    {                                                                                       \
        change(m_##name);                                                                   \
        Q_EMIT name##Changed();                                                             \
    }                                                                                       \
                                                                                            \
private:                                                                                    \
    Type m_##name

// The property a part keeps, reached through its owner: the same getter,
// setter and update, forwarded to `part` (an expression naming the part).
// The owner re-emits the part's `nameChanged` as its own.
#define VD_FORWARDED(Type, name, Name, part)               \
public:                                                    \
    const Type &name() const                               \
    {                                                      \
        return (part).name();                              \
    }                                                      \
    void set##Name(Type value)                             \
    {                                                      \
        (part).set##Name(std::move(value));                \
    }                                                      \
    template<typename Change>                              \
    void update##Name(Change &&change)                     \
    {                                                      \
        (part).update##Name(std::forward<Change>(change)); \
    }                                                      \
                                                           \
private:                                                   \
    static_assert(true)
