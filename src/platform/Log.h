#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>

// Declares / defines a logging category "run.morvane.quillmar.<component>".
#define VANTOR_DECLARE_LOG(name) Q_DECLARE_LOGGING_CATEGORY(name)
#define VANTOR_DEFINE_LOG(name, component) \
    Q_LOGGING_CATEGORY(name, "run.morvane.quillmar." component, QtInfoMsg)

namespace vantor::platform {

// Builds a log line the way the application writes them:
// "component: message key=value key=value".
class LogLine
{
public:
    LogLine(QString component, QString message)
        : m_text(std::move(component) + QStringLiteral(": ") + std::move(message))
    {
    }

    LogLine &kv(QStringView key, QStringView value)
    {
        m_text += u' ' + key.toString() + u'=' + value.toString();
        return *this;
    }
    LogLine &kv(QStringView key, qint64 value) { return kv(key, QString::number(value)); }
    // Only a real bool: a string literal must not decay to a pointer and
    // then to bool.
    template<typename B>
    requires std::same_as<B, bool> LogLine &kv(QStringView key, B value)
    {
        return kv(key, value ? QStringView(u"true") : QStringView(u"false"));
    }

    const QString &text() const { return m_text; }
    operator QString() const { return m_text; }

private:
    QString m_text;
};

// A value that may be absent, as a log line shows it: "<nil>" when absent.
inline QString orNil(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("<nil>");
}

} // namespace vantor::platform
