/*
 * Checks disk image formats, the refusal to convert, and the reading of mount points from the
 * attach tool's output. Formats are compared with fixed codes in both directions, and conversion
 * is tried on a file in a temporary folder. The property lists go through plistutil before they
 * are parsed, so the parser meets the XML that program writes and not the fixture's own text. The
 * last test therefore needs plistutil on the search path.
 */
#include "actions/diskimages/DiskImage.h"

#include "actions/archives/ArchiveError.h"
#include "support/FolderTree.h"
#include "support/PlistFixtures.h"
#include "support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Format = DiskImage::Format;

// The XML the disk-image tool prints, as plistutil writes it out of a
// binary property list made from `xml`.
QString toolOutput(const TempFolder& temp, const QByteArray& xml)
{
    // Each call writes the same file name, so the file has to be gone again before the next list
    // is made.
    const QString binary = temp.file(".attach.plist", binaryPlist(temp, xml));
    QProcess process;
    process.start("plistutil", {"-i", binary, "-f", "xml"});
    EXPECT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0);
    // The process has ended and QProcess holds its output, so the input can be removed before the
    // output is read.
    QFile::remove(binary);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Wraps keys and values in one dict, the shape of a single element in the system-entities array.
QByteArray entity(const QByteArray& content)
{
    return "<dict>" + content + "</dict>";
}

} // namespace

TEST(DiskImageTest, FormatsAreNamedByTheirExactCodes)
{
    const struct {
        Format format;
        const char* code;
        const char* title;
        const char* extension;
    } cases[] = {
        {Format::compressed, "UDZO", "Compressed (read-only)", "dmg"},
        {Format::readWrite, "UDRW", "Read-write", "dmg"},
        {Format::readOnly, "UDRO", "Read-only", "dmg"},
        {Format::sparse, "UDSP", "Sparse (grows as needed)", "sparseimage"},
    };
    for (const auto& step : cases) {
        EXPECT_EQ(step.format.rawValue(), step.code);
        EXPECT_EQ(Format::fromRawValue(QString(step.code)), step.format);
        EXPECT_EQ(step.format.title(), step.title);
        EXPECT_EQ(step.format.fileExtension(), step.extension);
    }
    // The lookup is exact: lower case, a trailing space, an extension and a title each give no
    // format.
    for (const char* text : {"udsp", "UDZO ", "", "dmg", "Compressed (read-only)"})
        EXPECT_EQ(Format::fromRawValue(QString(text)), std::nullopt) << text;
}

TEST(DiskImageTest, ConvertingRefusesClearlyAndWritesNothing)
{
    const TempFolder temp;
    const QString image = temp.file("Photos.dmg", "image");
    for (const Format format : Format::allCases) {
        try {
            DiskImage::convert(QUrl::fromLocalFile(image), format);
            // Reached only when convert returns normally; without it, a conversion that did
            // nothing would pass.
            ADD_FAILURE() << "converted to " << format.rawValue().toStdString();
        } catch (const Archive::ArchiveError& error) {
            EXPECT_EQ(error.kind(), Archive::ArchiveError::Kind::toolFailed);
            EXPECT_EQ(error.message(),
                      QString("Converting to “%1” disk images isn't supported on Linux.").arg(format.title()));
        }
    }
    // The source is still the sole file and keeps its bytes, so a refusal leaves no partial target
    // behind.
    EXPECT_EQ(tree(temp.path()), QStringList{"Photos.dmg=image"});
}

TEST(DiskImageTest, MountPointsAreTheEntitiesThatHaveOne)
{
    const TempFolder temp;
    const QByteArray three = xmlPlist({{"system-entities",
                                        "<array>" + entity("<key>content-hint</key><string>GUID_partition_scheme</string>")
                                            + entity("<key>dev-entry</key><string>/dev/disk4s1</string>")
                                            + entity("<key>mount-point</key><string>/Volumes/Photos Backup</string>")
                                            + "</array>"}});
    EXPECT_EQ(DiskImage::mountPoints(toolOutput(temp, three)), QStringList{"/Volumes/Photos Backup"});

    // A mount point that is not a string drops only its own entity: the integer 7 is passed over,
    // and A and B stay in their order.
    const QByteArray two = xmlPlist({{"system-entities",
                                      "<array>" + entity("<key>mount-point</key><string>/Volumes/A</string>")
                                          + entity("<key>mount-point</key><integer>7</integer>")
                                          + entity("<key>mount-point</key><string>/Volumes/B</string>") + "</array>"}});
    EXPECT_EQ(DiskImage::mountPoints(toolOutput(temp, two)), (QStringList{"/Volumes/A", "/Volumes/B"}));

    // A wrong shape higher up empties the whole result. In the last case a stray string among the
    // entities loses even the valid /Volumes/A beside it, unlike the integer value above.
    const QString empty[] = {
        "hdiutil: attach failed - no mountable file systems",
        "",
        // The root is an array.
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>mount-point</key>"
        "<string>/Volumes/A</string></dict></array></plist>",
        toolOutput(temp, xmlPlist({{"other", "<array/>"}})),
        toolOutput(temp, xmlPlist({{"system-entities", "<string>/Volumes/A</string>"}})),
        toolOutput(temp, xmlPlist({{"system-entities", "<array>" + entity("<key>mount-point</key><string>/Volumes/A</string>")
                                                           + "<string>stray</string></array>"}})),
    };
    for (const QString& output : empty)
        EXPECT_TRUE(DiskImage::mountPoints(output).isEmpty()) << output.toStdString();
}
