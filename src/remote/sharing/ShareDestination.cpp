/*
 * Describes the storages a share can go to and keeps the list of those shown to the user. Both
 * list functions gather destinations in a set, which drops repeats, and then rebuild the order
 * from allCases. The texts, symbols, colours and backend names come from switches over the value,
 * so a new destination needs a case in each of them.
 */
#include "remote/sharing/ShareDestination.h"

#include "platform/text/Localization.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// A QSet has no order of its own, so allCases supplies it. A value missing from allCases would
// silently vanish from the result.
QList<ShareDestination> inDeclarationOrder(const QSet<ShareDestination>& destinations)
{
    QList<ShareDestination> ordered;
    for (const ShareDestination destination : ShareDestination::allCases)
        if (destinations.contains(destination))
            ordered.append(destination);
    return ordered;
}

} // namespace

// For example, the words "mega", "dropbox", "mega" and one unknown word give dropbox, then mega. A
// missing setting, an empty list and a list of unknown words all end in googleDrive alone.
QList<ShareDestination> ShareDestination::shownList(const std::optional<QStringList>& stored)
{
    QSet<ShareDestination> named;
    for (const QString& word : stored.value_or(QStringList()))
        if (const std::optional<ShareDestination> destination = fromRawValue(word))
            named.insert(*destination);
    if (named.isEmpty())
        return {googleDrive};
    return inDeclarationOrder(named);
}

QList<ShareDestination> ShareDestination::switched(const QList<ShareDestination>& shown,
                                                   ShareDestination destination, bool on)
{
    QSet<ShareDestination> set(shown.cbegin(), shown.cend());
    if (on)
        set.insert(destination);
    else
        set.remove(destination);
    // With only mega shown, switching mega off empties the set, so the old list is returned as it
    // was. Switching box on beside googleDrive and mega gives googleDrive, box, mega.
    if (set.isEmpty())
        return shown;
    return inDeclarationOrder(set);
}

QString ShareDestination::title() const
{
    switch (value_) {
    // Only this title goes through the translation; the others read the same in each language.
    case googleDrive: return localized(u"Google Drive · Transfers"_s);
    case reduvada: return u"Úschovna (uschovna.cz)"_s;
    case oneDrive: return u"OneDrive / SharePoint"_s;
    case dropbox: return u"Dropbox"_s;
    case s3: return u"S3-compatible"_s;
    case webdav: return u"WebDAV"_s;
    case box: return u"Box"_s;
    case pcloud: return u"pCloud"_s;
    case mega: return u"MEGA"_s;
    }
    return {};
}

// These names are also the keys of fromShortName, so they must stay distinct: of two equal names
// only the first in allCases could be found again. They are not translated, so the way back does
// not depend on the language.
QString ShareDestination::shortName() const
{
    switch (value_) {
    case googleDrive: return u"Drive"_s;
    case reduvada: return u"Úschovna"_s;
    case oneDrive: return u"OneDrive"_s;
    case dropbox: return u"Dropbox"_s;
    case s3: return u"S3"_s;
    case webdav: return u"WebDAV"_s;
    case box: return u"Box"_s;
    case pcloud: return u"pCloud"_s;
    case mega: return u"MEGA"_s;
    }
    return {};
}

std::optional<ShareDestination> ShareDestination::fromShortName(const QString& shortName)
{
    for (const ShareDestination destination : allCases)
        if (destination.shortName() == shortName)
            return destination;
    return std::nullopt;
}

// oneDrive and pcloud share a symbol, so it does not identify a destination by itself; their tints
// differ.
QString ShareDestination::symbolName() const
{
    switch (value_) {
    case googleDrive: return u"icloud.fill"_s;
    case reduvada: return u"shippingbox.fill"_s;
    case oneDrive: return u"cloud.fill"_s;
    case dropbox: return u"archivebox.fill"_s;
    case s3: return u"cylinder.fill"_s;
    case webdav: return u"server.rack"_s;
    case box: return u"cube.fill"_s;
    case pcloud: return u"cloud.fill"_s;
    case mega: return u"lock.icloud.fill"_s;
    }
    return {};
}

QColor ShareDestination::tint() const
{
    switch (value_) {
    case googleDrive: return QColor::fromRgbF(0.45f, 0.66f, 1.00f);
    case reduvada: return QColor::fromRgbF(1.00f, 0.72f, 0.33f);
    case oneDrive: return QColor::fromRgbF(0.38f, 0.80f, 0.96f);
    case dropbox: return QColor::fromRgbF(0.52f, 0.58f, 1.00f);
    case s3: return QColor::fromRgbF(1.00f, 0.84f, 0.38f);
    case webdav: return QColor::fromRgbF(0.62f, 0.86f, 0.56f);
    case box: return QColor::fromRgbF(0.55f, 0.74f, 1.00f);
    case pcloud: return QColor::fromRgbF(0.42f, 0.86f, 0.80f);
    case mega: return QColor::fromRgbF(1.00f, 0.50f, 0.50f);
    }
    // Reached only by a value outside the enum, and gives an invalid colour.
    return {};
}

// These words are rclone's own and can differ from the raw values in letter case, as "onedrive"
// does from "oneDrive", so the two cannot stand in for each other.
std::optional<QString> ShareDestination::rcloneType() const
{
    switch (value_) {
    case googleDrive:
    case reduvada: return std::nullopt;
    case oneDrive: return u"onedrive"_s;
    case dropbox: return u"dropbox"_s;
    case s3: return u"s3"_s;
    case webdav: return u"webdav"_s;
    case box: return u"box"_s;
    case pcloud: return u"pcloud"_s;
    case mega: return u"mega"_s;
    }
    return std::nullopt;
}

} // namespace tarnwick
