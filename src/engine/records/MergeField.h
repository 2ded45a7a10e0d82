#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantor {

// One member of a JSON merge patch (RFC 7396): left out (the stored value
// stays), an explicit null (the stored value is removed), or a value. Reads
// like std::optional: a null holds no value. Records read from the engine
// never hold a null: a JSON null reads as absent.
template<typename T>
class MergeField
{
public:
    MergeField() = default;
    MergeField(std::nullopt_t) { }
    MergeField(const T &value)
        : m_value(value)
    {
    }
    MergeField(T &&value)
        : m_value(std::move(value))
    {
    }
    MergeField(std::optional<T> value)
        : m_value(std::move(value))
    {
    }
    template<typename U>
    requires(
            std::is_constructible_v<
                    T,
                    U &&> && !std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, MergeField> && !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>)
            MergeField(U &&value)
        : m_value(T(std::forward<U>(value)))
    {
    }

    // The member written as null.
    static MergeField null()
    {
        MergeField field;
        field.m_null = true;
        return field;
    }

    bool isNull() const { return m_null; }
    bool isAbsent() const { return !m_null && !m_value; }
    bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return m_value.has_value(); }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    const T &value() const { return m_value.value(); }
    template<typename U>
    T value_or(U &&fallback) const
    {
        return m_value.value_or(std::forward<U>(fallback));
    }
    const std::optional<T> &optional() const { return m_value; }
    operator std::optional<T>() const { return m_value; }

    bool operator==(const MergeField &) const = default;
    friend bool operator==(const MergeField &field, const T &value)
    {
        return field.m_value && *field.m_value == value;
    }

private:
    std::optional<T> m_value;
    bool m_null = false;
};

} // namespace vantor
