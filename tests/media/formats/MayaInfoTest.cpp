/*
 * Builds Maya binary scenes in memory and checks what MayaInfo reads out of them. Three builders
 * nest: chunk frames data, group wraps a type and its contents in a chunk, and groups repeats a
 * group that holds one small data chunk. Whole scenes then go through summary, while other tests
 * hand text or bytes straight to the static search functions. The tests on files put real ones in
 * a temporary folder first, because a reference's status depends on what is on disk.
 */
#include "media/formats/MayaInfo.h"
#include "platform/files/NativePath.h"

#include "support/TempFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Status = HipScene::Reference::Status;
using test::TempFolderTest;

// Binary scene chunks: a tag, a big-endian size (8 bytes after 4 unread
// ones in a wide file), the data, and zeros up to a multiple of `padding`.
QByteArray chunk(const QByteArray& tag, const QByteArray& data, bool wide, int padding = 4)
{
    // The size field counts the data alone, not the header or the padding. Five data bytes in a
    // wide file give size 5, a length of 16 + 5 = 21 bytes, and three zeros up to 24.
    QByteArray bytes = tag;
    if (wide) {
        bytes += QByteArray(4, '\0');
        QByteArray size(8, '\0');
        qToBigEndian<quint64>(quint64(data.size()), size.data());
        bytes += size;
    } else {
        QByteArray size(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), size.data());
        bytes += size;
    }
    bytes += data;
    while (bytes.size() % padding)
        bytes += '\0';
    return bytes;
}

QByteArray group(const QByteArray& type, const QByteArray& inside, bool wide)
{
    // The four bytes of the type belong to the group's data, so the size written is that of the
    // contents plus 4.
    return chunk(wide ? "FOR8" : "FOR4", type + inside, wide);
}

QByteArray groups(const QByteArray& type, int count, bool wide)
{
    QByteArray bytes;
    for (int made = 0; made < count; ++made)
        bytes += group(type, chunk("DATA", "xyzw", wide), wide);
    return bytes;
}

MayaInfo summary(const QByteArray& bytes, const QUrl& folder = {})
{
    const std::optional<MayaInfo> info = MayaInfo::fromBinary(bytes, folder);
    // A refused scene is recorded as a failure here, and the empty MayaInfo returned instead lets
    // the caller's checks run without reading an empty optional.
    EXPECT_TRUE(info);
    return info.value_or(MayaInfo{});
}

TEST(MayaInfoTest, TooShortOrOtherBytesAreNoScene)
{
    // Sixteen bytes are refused and the seventeen of the last check are accepted, which pins the
    // shortest length. There the group claims size 0, so the summary is present but empty.
    EXPECT_FALSE(MayaInfo::fromBinary("FOR4" + QByteArray(12, '\0'), {}));
    EXPECT_FALSE(MayaInfo::fromBinary("FORM" + QByteArray(20, '\0'), {}));
    EXPECT_EQ(summary("FOR4" + QByteArray(13, '\0')), MayaInfo{});
}

TEST(MayaInfoTest, GroupsAreCountedInBothWidths)
{
    for (const bool wide : {false, true}) {
        // The literal is split after \x01 because the hex escape would otherwise take in the
        // digits of 2024. The expected version has neither that byte nor the newline.
        const QByteArray inside = chunk("VERS", "\x01" "2024\n", wide) + groups("DMSH", 2, wide) + groups("XFRM", 3, wide)
            + group("LCTR", groups("JONT", 1, wide), wide);
        const MayaInfo info = summary(group("Maya", inside, wide));
        EXPECT_EQ(info.version, "2024") << wide;
        EXPECT_EQ(info.meshes, 2) << wide;
        EXPECT_EQ(info.transforms, 3) << wide;
        EXPECT_EQ(info.locators, 1) << wide;
        EXPECT_EQ(info.joints, 1) << wide << " inside another group";
    }
}

TEST(MayaInfoTest, WideChunksMayEndOnAMultipleOfEight)
{
    // The group's type ends at 20; a chunk of 5 bytes there ends at 41. At
    // 44 stand zeros, so the next chunk is looked for at 48.
    QByteArray padded = chunk("PAD ", "12345", true);
    // The chunk takes 24 bytes, so four more zeros make 28, and 20 + 28 = 48 is where the mesh
    // group begins.
    padded += QByteArray(28 - padded.size(), '\0');
    const MayaInfo info = summary(group("Maya", padded + groups("DMSH", 1, true), true));
    EXPECT_EQ(info.meshes, 1);
}

TEST(MayaInfoTest, FourCamerasOfEveryScene)
{
    // Four cameras are taken off the count, which stops at zero: 5 gives 1, while 4 and 3 both
    // give 0.
    for (const auto& [made, counted] : {std::pair{5, 1}, std::pair{3, 0}, std::pair{4, 0}})
        EXPECT_EQ(summary(group("Maya", groups("DCAM", made, true), true)).cameras, counted) << made;
}

TEST(MayaInfoTest, DamagedChunkEndsOnlyItsGroup)
{
    // Inside the first group a chunk claims more than the group holds; the
    // group after it is still counted, as is what came before.
    QByteArray damaged = groups("DMSH", 1, false) + "DATA" + QByteArray("\x7f\xff\xff\xff", 4) + "tail";
    const QByteArray bytes = group("Maya", group("HEAD", damaged, false) + groups("XFRM", 1, false), false);
    const MayaInfo info = summary(bytes);
    EXPECT_EQ(info.meshes, 1);
    EXPECT_EQ(info.transforms, 1);
    // A tag byte above 127 and a wide size with its top bit set end theirs.
    QByteArray high = group("Maya", groups("DMSH", 1, true) + "F\xc0R8" + QByteArray(12, '\0'), true);
    EXPECT_EQ(summary(high).meshes, 1);
    // The low part of the size, 0x10, matches the 16 bytes that follow, so the top bit alone
    // spoils it. The length 8 is passed because the literal holds zero bytes.
    QByteArray top = "FOR8" + QByteArray(4, '\0') + QByteArray("\x80\0\0\0\0\0\0\x10", 8) + "Maya" + QByteArray(12, '\0');
    EXPECT_EQ(summary(top), MayaInfo{});
}

TEST(MayaInfoTest, NestingBeyondTheCapEndsThatLevel)
{
    // The mesh is wrapped first and so ends up innermost. The transform group stands beside the
    // outermost level and must survive the cut.
    QByteArray bytes = groups("DMSH", 1, false);
    for (int level = 0; level < 1000; ++level)
        bytes = group("NEST", bytes, false);
    const MayaInfo info = summary(bytes + groups("XFRM", 1, false));
    EXPECT_EQ(info.meshes, 0) << "the mesh lies below the cap";
    EXPECT_EQ(info.transforms, 1);
}

TEST(MayaInfoTest, RenderersInTheirOwnOrder)
{
    // Octane leads in the text but Arnold in the result, and mtoa named twice gives one entry.
    // Case matters: redshift4maya in small letters finds nothing.
    EXPECT_EQ(MayaInfo::renderersIn(u"requires Octane; requires mtoa; requires mtoa"), (QStringList{"Arnold", "Octane"}));
    EXPECT_TRUE(MayaInfo::renderersIn(u"requires redshift4maya").isEmpty());
    EXPECT_EQ(MayaInfo::renderersIn(u"Redshift4maya vrayformaya RenderMan_for_Maya"),
              (QStringList{"Redshift", "V-Ray", "RenderMan"}));
}

TEST(MayaInfoTest, FrameRangeOfThePlaybackOptions)
{
    using Range = std::optional<std::pair<double, double>>;
    // The command need not open the text, and -ast is passed over. Both ends are needed in rising
    // order, so 10 to 5 gives no range, nor does a missing -min.
    EXPECT_EQ(MayaInfo::frameRangeIn("x\nplaybackOptions -min 1 -max 120 -ast 1"), (Range{{1, 120}}));
    EXPECT_EQ(MayaInfo::frameRangeIn("playbackOptions -min -5.5 -max 2"), (Range{{-5.5, 2}}));
    EXPECT_EQ(MayaInfo::frameRangeIn("playbackOptions -min 10 -max 5"), Range{});
    EXPECT_EQ(MayaInfo::frameRangeIn("playbackOptions -min 1..2 -max 5"), Range{}) << "1..2 reads as no number";
    EXPECT_EQ(MayaInfo::frameRangeIn("playbackOptions -max 5"), Range{});
}

class MayaInfoFilesTest : public TempFolderTest {};

TEST_F(MayaInfoFilesTest, ReferencesWithTheirStatusSortedOnce)
{
    temp.file("sourceimages/wood.png", "png");
    temp.file("cache/sim.bgeo.sc", "sc");
    const QString absolute = temp / "sourceimages/wood.png";
    // Six of the sixteen texts must drop out: the padded repeat of the first, the .gz name, the
    // command line, the name without an extension, the one without a folder and the path of 404
    // characters.
    const QStringList texts{
        "sourceimages/wood.png",
        "  sourceimages/wood.png\u00a0",
        "C:/projects/tex/stone.tif",
        "C:\\projects\\tex\\stone.tif",
        "//server/share/a.exr",
        "\\\\server\\share\\b.exr",
        absolute,
        "/nowhere/at/all.abc",
        "cache/sim.bgeo.sc",
        "cache/sim.bgeo.gz",
        "render -r file.exr /tmp/x.exr",
        "no/extension",
        "plain.png",
        "textures/tile10.png",
        "textures/tile9.png",
        "/" + QString(399, u'a') + ".png",
    };
    const QUrl folder = fileURL(temp.path());
    const std::vector<HipScene::Reference> found = MayaInfo::referencedFiles(texts, folder);
    std::vector<std::pair<QString, Status>> seen;
    for (const HipScene::Reference& reference : found) {
        EXPECT_TRUE(reference.node.isEmpty());
        seen.emplace_back(reference.raw, reference.status);
    }
    // Paths with a drive letter or a server name count as elsewhere, not missing, and keep their
    // slashes as written.
    const std::vector<std::pair<QString, Status>> expected{
        {"/nowhere/at/all.abc", Status::missing},
        {absolute, Status::found},
        {"\\\\server\\share\\b.exr", Status::elsewhere},
        {"//server/share/a.exr", Status::elsewhere},
        {"C:\\projects\\tex\\stone.tif", Status::elsewhere},
        {"C:/projects/tex/stone.tif", Status::elsewhere},
        {"cache/sim.bgeo.sc", Status::found},
        {"sourceimages/wood.png", Status::found},
        {"textures/tile9.png", Status::missing},
        {"textures/tile10.png", Status::missing},
    };
    ASSERT_EQ(seen.size(), expected.size());
    // The order of the punctuation-led paths is the collator's; the
    // rest is checked in order.
    for (const auto& entry : expected)
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry), seen.end()) << entry.first.toStdString();
    const auto at = [&](const QString& raw) {
        return std::find_if(seen.begin(), seen.end(), [&](const auto& each) { return each.first == raw; }) - seen.begin();
    };
    // Compared by characters, tile10 would come before tile9, since 1 sorts before 9.
    EXPECT_LT(at("textures/tile9.png"), at("textures/tile10.png")) << "digit runs by value";
    EXPECT_LT(at("cache/sim.bgeo.sc"), at("sourceimages/wood.png"));
}

TEST_F(MayaInfoFilesTest, BinarySummaryReadsItsStrings)
{
    temp.file("tex/wood.png", "png");
    // The strings are divided by zero bytes, so the length comes from sizeof; a search for the
    // terminator would stop after the first requires line.
    static const char kHeader[] = "requires -nodeType \"aiOptions\" \"mtoa\" \"5.0\";\0"
                                  "requires \"Octane\" \"2023\";\0playbackOptions -min 1 -max 120\0tex/wood.png\0ab";
    const QByteArray bytes = group("Maya", chunk("HEAD", QByteArray(kHeader, sizeof kHeader), false), false);
    const MayaInfo info = summary(bytes, fileURL(temp.path()));
    EXPECT_EQ(info.renderers, (QStringList{"Arnold", "Octane"}));
    EXPECT_EQ(info.frameRange, (std::optional<std::pair<double, double>>{{1, 120}}));
    ASSERT_EQ(info.files.size(), 1u);
    EXPECT_EQ(info.files[0], (HipScene::Reference{"tex/wood.png", {}, Status::found}));
    EXPECT_FALSE(info.units);
    EXPECT_TRUE(info.references.isEmpty());
}

TEST(MayaInfoTest, PrintableRunsOfFourBytesOrMore)
{
    // Length is counted in bytes: caf and 0xC3 make four, and the lone 0xC3 decodes to the
    // replacement character. The runs ab, x and xyz are too short.
    EXPECT_EQ(MayaInfo::printableRuns(QByteArray("ab\0abcd\x7f" "caf\xc3\xa9x\x01xyz", 18), 4),
              (QStringList{"abcd", QString::fromUtf8("caf\xef\xbf\xbd")}))
        << "0xA9 ends a run, so 0xC3 stands alone";
}

} // namespace
} // namespace tarnwick
