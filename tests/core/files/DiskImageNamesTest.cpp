/*
 * Checks which names count as disk images, using one table of names and expected answers: the last
 * extension decides, whatever its case, and it needs a stem before it.
 */
#include "core/files/DiskImageNames.h"

#include <QString>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using DiskImageNames::isDiskImageName;

TEST(DiskImageNamesTest, ADiskImageIsKnownByItsExtensionInAnyCase)
{
    const struct {
        QString name;
        bool image;
    } cases[] = {
        {QStringLiteral("disk.DMG"), true},
        {QStringLiteral("install.iso"), true},
        {QStringLiteral("Backup.SparseBundle"), true},
        {QStringLiteral("old.Toast"), true},
        {QString::fromUtf8("\u00dcbersicht.IMG"), true},
        {QString::fromUtf8("x.\u0130MG"), false}, // a dotted capital I lower-cases to two characters
        {QStringLiteral("disk.iso.txt"), false},
        {QStringLiteral(".iso"), false},
        {QStringLiteral("iso"), false},
        {QStringLiteral("image."), false},
        {QString(300, u'n') + QStringLiteral(".Cdr"), true},
    };
    // The message keeps the last 20 characters, enough to show the extension of the 300-character
    // name.
    for (const auto& item : cases)
        EXPECT_EQ(isDiskImageName(item.name), item.image) << item.name.right(20).toStdString();
}

} // namespace
} // namespace tarnwick::test
