#include "design/theme/DesignTokens.h"

#include "design/theme/FontFace.h"
#include "platform/Appearance.h"
#include "platform/Log.h"

#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>

VANTOR_DEFINE_LOG(lcFonts, "fonts")

namespace vantor::design {

namespace VdFont {

namespace {
QFont systemFont(double size, QFont::Weight weight)
{
    // The application's font, once the shipped faces have made it theirs.
    PoppinsFont::registerIfNeeded();
    QFont font;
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
    return {u":/Vantor/Design/fonts/Poppins-Regular.woff"_qs,
            u":/Vantor/Design/fonts/Poppins-Medium.woff"_qs};
}

namespace {

// The faces registered, once in the process, from whichever thread comes
// first; a second caller waits for the first.
int registeredFaceCount()
{
    static std::once_flag once;
    static int count = 0;
    std::call_once(once, [] { count = PoppinsFont::registerFaces(PoppinsFont::faceFiles()); });
    return count;
}

bool haveApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void PoppinsFont::registerFacesAhead()
{
    if (haveApplication())
        registeredFaceCount();
}

int PoppinsFont::registerIfNeeded()
{
    // The font database needs the application object; without it nothing is
    // marked, so the first call that has one registers.
    if (!haveApplication())
        return 0;
    // Marked before the work so that a failure is not retried.
    static bool registered = false;
    if (registered)
        return 0;
    registered = true;
    const int count = registeredFaceCount();
    if (QFontDatabase::families().contains(family)) {
        // Everything that draws in the application's font (the type scale,
        // views that name no family, the controls) draws in the shipped
        // faces, as the transcript page does.
        QFont font = QGuiApplication::font();
        font.setFamily(family.toString());
        QGuiApplication::setFont(font);
    }
    return count;
}

int PoppinsFont::registerFaces(const QStringList &files)
{
    int count = 0;
    for (const QString &file : files) {
        QFile in(file);
        if (!in.exists()) {
            qCWarning(lcFonts).noquote()
                    << platform::LogLine(u"fonts"_qs, u"face missing, using the system font"_qs)
                               .kv(u"file", file)
                               .text();
            continue;
        }
        // The faces ship as families of their own ("Poppins Medium"): each
        // is registered as a weight of the one family, its style taken from
        // the file's name ("Poppins-Medium").
        const QString base = QFileInfo(file).completeBaseName();
        const QString style = base.contains(u'-') ? base.section(u'-', -1) : u"Regular"_qs;
        std::optional<QByteArray> face;
        if (in.open(QIODevice::ReadOnly)) {
            if (const auto sfnt = fontface::sfntData(in.readAll()))
                face = fontface::withNames(*sfnt, {family.toString(), style});
        }
        int id = -1;
        if (face) {
            id = QFontDatabase::addApplicationFontFromData(*face);
        } else {
            qCWarning(lcFonts).noquote()
                    << platform::LogLine(u"fonts"_qs,
                                         u"face unreadable, registering it as it is"_qs)
                               .kv(u"file", file)
                               .text();
            id = QFontDatabase::addApplicationFont(file);
        }
        if (id < 0) {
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
