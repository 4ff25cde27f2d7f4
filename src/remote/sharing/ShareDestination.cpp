#include "remote/sharing/ShareDestination.h"

#include "platform/text/Localization.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

QList<ShareDestination> inDeclarationOrder(const QSet<ShareDestination>& destinations)
{
    QList<ShareDestination> ordered;
    for (const ShareDestination destination : ShareDestination::allCases)
        if (destinations.contains(destination))
            ordered.append(destination);
    return ordered;
}

} // namespace

QList<ShareDestination> ShareDestination::shownList(const std::optional<QStringList>& stored)
{
    QSet<ShareDestination> named;
    for (const QString& word : stored.value_or(QStringList()))
        if (const std::optional<ShareDestination> destination = fromRawValue(word))
            named.insert(*destination);
    if (named.isEmpty())
        return {googleDrive, reduvada};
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
    if (set.isEmpty())
        return shown;
    return inDeclarationOrder(set);
}

QString ShareDestination::title() const
{
    switch (value_) {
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
