/*
 * Describes the four Apple image formats to the user and reads an attach report, with no state
 * kept between calls. A Format supplies its title and file extension; convert uses the title only
 * to word the error it throws. mountPoints takes property-list text and checks the type at each
 * level on the way down, so a report of another shape ends in an empty list.
 */
#include "actions/diskimages/DiskImage.h"

#include "actions/archives/ArchiveError.h"
#include "platform/formats/PropertyList.h"
#include "platform/text/Localization.h"

#include <QVariantList>
#include <QVariantMap>

namespace tarnwick::DiskImage {

QString Format::title() const
{
    // There is no default case, so a fifth format needs its own case here: a value without one
    // would reach Q_UNREACHABLE, which is undefined behaviour.
    switch (value_) {
    case compressed:
        return localized(QStringLiteral("Compressed (read-only)"));
    case readWrite:
        return localized(QStringLiteral("Read-write"));
    case readOnly:
        return localized(QStringLiteral("Read-only"));
    case sparse:
        return localized(QStringLiteral("Sparse (grows as needed)"));
    }
    Q_UNREACHABLE();
}

QString Format::fileExtension() const
{
    return value_ == sparse ? QStringLiteral("sparseimage") : QStringLiteral("dmg");
}

QUrl convert(const QUrl&, Format format)
{
    throw Archive::ArchiveError::toolFailed(
        localized(QStringLiteral("Converting to “%1” disk images isn't supported on Linux.")).arg(format.title()));
}

QStringList mountPoints(const QString& plist)
{
    const std::optional<QVariant> root = PropertyList::read(plist.toUtf8());
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return {};
    // A missing key gives an invalid QVariant, which the type test below turns away like a wrong
    // type.
    const QVariant entities = root->toMap().value(QStringLiteral("system-entities"));
    if (entities.typeId() != QMetaType::QVariantList)
        return {};
    QStringList points;
    for (const QVariant& entity : entities.toList()) {
        // An array holding anything but dictionaries is not the tool's answer.
        if (entity.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariant point = entity.toMap().value(QStringLiteral("mount-point"));
        // An entity without a mount point is passed over and does not void the list: two
        // dictionaries, of which the second alone has "/Volumes/Disk", give that one path.
        if (point.typeId() == QMetaType::QString)
            points.append(point.toString());
    }
    return points;
}

} // namespace tarnwick::DiskImage
