#include "platform/Defaults.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QSettings>

namespace vantor::platform {

namespace {

Defaults *standardInstance = nullptr;

// The shared store lives until the process ends and is never destroyed, so
// QSettings' own deferred write may never run: a value set just before the
// application quits would be lost. Write it out when the application goes.
void syncStandardDefaults()
{
    if (standardInstance)
        standardInstance->sync();
}

} // namespace

Defaults &Defaults::standard()
{
    static Defaults *instance = [] {
        standardInstance = new Defaults(Paths::appConfigDir() + QStringLiteral("/defaults.ini"));
        qAddPostRoutine(syncStandardDefaults);
        return standardInstance;
    }();
    return *instance;
}

Defaults::Defaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Defaults::~Defaults() = default;

QString Defaults::filePath() const
{
    return m_settings->fileName();
}

QString Defaults::escapeKey(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString Defaults::unescapeKey(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).mid(i + 1, 2);
            if (code == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
            if (code.compare(u"2F", Qt::CaseInsensitive) == 0) {
                out += u'/';
                i += 2;
                continue;
            }
            if (code.compare(u"5C", Qt::CaseInsensitive) == 0) {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

bool Defaults::contains(const QString &key) const
{
    return m_settings->contains(escapeKey(key));
}

QVariant Defaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(escapeKey(key), fallback);
}

std::optional<QString> Defaults::string(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

bool Defaults::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    // The INI format reads booleans back as the texts "true" and "false".
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == u"true")
            return true;
        if (s == u"false")
            return false;
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        return ok ? n != 0 : fallback;
    }
    return v.toBool();
}

qint64 Defaults::integer(const QString &key, qint64 fallback) const
{
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    return ok ? n : fallback;
}

double Defaults::number(const QString &key, double fallback) const
{
    bool ok = false;
    const double n = value(key).toDouble(&ok);
    return ok ? n : fallback;
}

void Defaults::setValue(const QString &key, const QVariant &newValue)
{
    const QString stored = escapeKey(key);
    if (m_settings->contains(stored) && m_settings->value(stored) == newValue)
        return;
    m_settings->setValue(stored, newValue);
    Q_EMIT changed(key);
}

void Defaults::remove(const QString &key)
{
    const QString stored = escapeKey(key);
    if (!m_settings->contains(stored))
        return;
    m_settings->remove(stored);
    Q_EMIT changed(key);
}

QStringList Defaults::keys() const
{
    QStringList out;
    const QStringList stored = m_settings->allKeys();
    out.reserve(stored.size());
    for (const QString &k : stored)
        out.append(unescapeKey(k));
    return out;
}

void Defaults::sync()
{
    m_settings->sync();
}

} // namespace vantor::platform
