/*
 * Decides which conversions go through LibreOffice and which package a user would need for them.
 * appRoutes takes the kind from the source and tests the target against it; libreOffice fills in
 * the route, and isInstalled looks its program up on disk.
 */
#include "media/documents/AppRoute.h"

#include "media/convert/MediaTools.h"
#include "platform/files/FileResources.h"

namespace tarnwick::DocumentConvert {

AppRoute libreOffice(Kind kind)
{
    static const struct {
        Kind kind;
        const char* package;
    } packages[] = {
        {Kind::presentation, "libreoffice-impress-nogui"},
        {Kind::spreadsheet, "libreoffice-calc-nogui"},
    };
    // The writer package serves every kind that the table above does not list.
    QString package = QStringLiteral("libreoffice-writer-nogui");
    for (const auto& each : packages) {
        if (each.kind == kind)
            package = QString::fromLatin1(each.package);
    }
    return {QStringLiteral("soffice"), QStringLiteral("LibreOffice"), package};
}

QList<AppRoute> appRoutes(const QUrl& source, Format target)
{
    const std::optional<Kind> sourceKind = kind(source);
    if (!sourceKind)
        return {};
    // Lower case, so that DATA.CSV is matched like data.csv below.
    const QString ext = pathExtension(source.fileName()).toLower();
    const AppRoute route = libreOffice(*sourceKind);
    switch (*sourceKind) {
    case Kind::presentation:
        if (target == Format::pptx || target == Format::pdf)
            return {route};
        return {};
    case Kind::spreadsheet:
        // Only the xlsx target depends on the extension: an ods source gets a route, a csv source
        // gets none. For pdf each spreadsheet gets the route.
        if (target == Format::xlsx)
            return QStringList{"xlsx", "xlsm", "csv", "tsv"}.contains(ext) ? QList<AppRoute>{} : QList{route};
        if (target == Format::pdf)
            return {route};
        return {};
    case Kind::pages:
        if (target == Format::pdf)
            return {route};
        return {};
    default:
        return {};
    }
}

bool isInstalled(const QString& bundleID)
{
    return MediaConvert::toolURL(bundleID).has_value();
}

} // namespace tarnwick::DocumentConvert
