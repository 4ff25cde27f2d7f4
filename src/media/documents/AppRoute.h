#pragma once

#include "media/documents/DocumentConvert.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick::DocumentConvert {

// One way of exporting through an office program. Here every route is
// LibreOffice headless; the table of which source and target have a route
// stays, so callers still learn beforehand that a conversion needs one.
struct AppRoute {
    // The program looked for among the tool folders.
    QString bundleID;
    // The name shown in messages.
    QString name;
    // The Debian package that brings the program for this kind of document.
    QString package;

    bool operator==(const AppRoute&) const = default;
};

// The routes for the source and target, in order of preference: none for a
// spreadsheet source that the table converter reads itself (xlsx, xlsm,
// csv, tsv) asked for xlsx, nor for text sources. Quick; any thread.
QList<AppRoute> appRoutes(const QUrl& source, Format target);

// Whether the route's program is found in the tool folders. Reads the disk.
bool isInstalled(const QString& bundleID);

// The LibreOffice route for documents of `kind`.
AppRoute libreOffice(Kind kind);

} // namespace tarnwick::DocumentConvert
