#include "design/theme/DesignTokens.h"

#include "platform/Appearance.h"
#include "platform/Log.h"

#include <QEasingCurve>
#include <QFile>
#include <QFontDatabase>

VANTOR_DEFINE_LOG(lcFonts, "fonts")

namespace vantor::design {

namespace VdFont {

namespace {
QFont systemFont(double size, QFont::Weight weight)
{
    QFont font; // the application's default font: the system font
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}
} // namespace

const QFont &vdTimestamp()
{
    static const QFont font = systemFont(12, QFont::Normal);
    return font;
}
const QFont &vdCaption()
{
    static const QFont font = systemFont(13, QFont::Normal);
    return font;
}
const QFont &vdBody()
{
    static const QFont font = systemFont(15, QFont::Normal);
    return font;
}
const QFont &vdLabel()
{
    static const QFont font = systemFont(12, QFont::Medium);
    return font;
}
const QFont &vdAgentName()
{
    static const QFont font = systemFont(14, QFont::Medium);
    return font;
}
const QFont &vdHeadline()
{
    static const QFont font = systemFont(17, QFont::Medium);
    return font;
}
QFont poppins(double size)
{
    return systemFont(size, QFont::Normal);
}
QFont poppinsMedium(double size)
{
    return systemFont(size, QFont::Medium);
}

} // namespace VdFont

QStringList PoppinsFont::faceFiles()
{
    return {u":/Vantor/Design/fonts/Poppins-Regular.woff2"_qs,
            u":/Vantor/Design/fonts/Poppins-Medium.woff2"_qs};
}

int PoppinsFont::registerIfNeeded()
{
    // Marked before the work so that a failure is not retried.
    static bool registered = false;
    if (registered)
        return 0;
    registered = true;
    return registerFaces(faceFiles());
}

int PoppinsFont::registerFaces(const QStringList &files)
{
    int count = 0;
    for (const QString &file : files) {
        if (!QFile::exists(file)) {
            qCWarning(lcFonts).noquote()
                    << platform::LogLine(u"fonts"_qs, u"face missing, using the system font"_qs)
                               .kv(u"file", file)
                               .text();
            continue;
        }
        if (QFontDatabase::addApplicationFont(file) < 0) {
            qCWarning(lcFonts).noquote()
                    << platform::LogLine(u"fonts"_qs,
                                         u"face not registered, using the system font"_qs)
                               .kv(u"file", file)
                               .text();
            continue;
        }
        ++count;
    }
    return count;
}

MotionTokens::MotionTokens(QObject *parent)
    : QObject(parent)
{
    connect(&platform::Appearance::shared(), &platform::Appearance::reduceMotionChanged, this,
            &MotionTokens::reduceMotionChanged);
}

int MotionTokens::easeOut() const
{
    return QEasingCurve::OutQuad;
}

int MotionTokens::easeInOut() const
{
    return QEasingCurve::InOutQuad;
}

bool MotionTokens::reduceMotion() const
{
    if (m_override >= 0)
        return m_override == 1;
    return platform::Appearance::shared().reduceMotion();
}

void MotionTokens::setReduceMotionOverride(int value)
{
    value = value == 0 || value == 1 ? value : -1;
    if (value == m_override)
        return;
    m_override = value;
    Q_EMIT reduceMotionChanged();
}

} // namespace vantor::design
