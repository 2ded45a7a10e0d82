#pragma once

#include "chat/inspector/ResourceFileKinds.h"

#include <QString>
#include <QStringList>

namespace vantor {

namespace platform {
class Defaults;
}

// Where the preview pages take their libraries from. The libraries are
// pinned copies compiled into the application and served from its own
// origins (DeliverablePreviewSchemeHandler); only the static-content origin,
// allowed for images, is a setting.
struct PreviewOrigins
{
    // Serves npm packages at "/npm/<name>@<version>/...".
    QString scriptOrigin;
    // Serves ES modules; `presentationModulePath` is the renderer's module.
    QString moduleOrigin;
    QString presentationModulePath;
    // The four origins the policy allows, in their order.
    QStringList policyOrigins;
    QString staticContentOrigin;

    // The application's own library origins.
    static const QString libraryScheme;
    static const QString scriptOriginConstant;
    static const QString moduleOriginConstant;
    static const QString styleOriginConstant;
    static const QString fontOriginConstant;
    static const QString presentationModulePathConstant;
    // The setting that names the static-content origin, and its default.
    static const QString staticContentOriginKey;
    static const QString defaultStaticContentOrigin;

    // The application's origins, with the static-content origin from `defaults`.
    static PreviewOrigins standard(platform::Defaults &defaults);
    static PreviewOrigins standard();
};

namespace DeliverablePreviewPages {

// "&", '"', "<", ">" and "'" as entities, ampersands first.
QString htmlEscaped(const QString &text);

QString textPreviewPage(const QString &text);
QString markdownPreviewPage(const QString &text, const PreviewOrigins &origins);
QString presentationPreviewPage(const QString &base64, const PreviewOrigins &origins);
// `document` renders a word-processing file; every other kind a workbook.
QString officePreviewPage(const QString &base64, DeliverablePreviewKind kind,
                          const PreviewOrigins &origins);
// The page inside a sandboxed frame (scripts only, a unique origin) under
// the preview policy. `title` (the file's name) names the page and its
// frame, which is what a screen reader says on coming into them.
QString sandboxedPreviewPage(const QString &page, const QString &title,
                             const PreviewOrigins &origins);
QString previewContentSecurityPolicy(const PreviewOrigins &origins);
// One of the pages above as the dark appearance shows it: dark form
// controls and canvas, light text. The engine's own colour-scheme query does
// not follow the application, so the page is told in its style.
QString inDarkAppearance(const QString &page);

} // namespace DeliverablePreviewPages

} // namespace vantor
