/*
 * Builds small cpio archives in memory and checks what HipScene makes of them: the split into
 * members, the errors for damaged bytes, and the scene's variables, frame range, nodes and file
 * references. The archives come from the helpers at the top, so a case sets just the bytes it is
 * about. Reference statuses depend on files on disk, so the case that needs them creates them in a
 * temporary folder and passes that folder as the scene's own.
 */
#include "media/formats/FBXError.h"
#include "media/formats/HipScene.h"
#include "platform/files/NativePath.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Status = HipScene::Reference::Status;
using test::TempFolderTest;

// Pads on the left to a fixed width; a value with more digits than the width is not cut and would
// shift every field after it.
QByteArray octal(qint64 value, int width)
{
    return QByteArray::number(value, 8).rightJustified(width, '0');
}

// One portable ASCII cpio member.
QByteArray member(const QByteArray& name, const QByteArray& data, std::optional<qint64> nameSize = {})
{
    // The header is 76 bytes: magic 6, seven fields of 6 left at zero, time 11, name size 6, data
    // size 11. The name size counts the closing NUL, so "a" gives 000002, and nameSize overrides
    // it to build a header that lies. Data follows the NUL without padding.
    return "070707" + QByteArray(42, '0') + QByteArray(11, '0') + octal(nameSize.value_or(name.size() + 1), 6)
        + octal(data.size(), 11) + name + '\0' + data;
}

QByteArray trailer()
{
    return member("TRAILER!!!", {});
}

// Returns an empty string when nothing is thrown, so a comparison with an expected message also
// fails if the bytes were accepted.
std::string corruptDetail(const QByteArray& bytes)
{
    try {
        HipScene::fromBytes(bytes, "/");
    } catch (const FBXError& error) {
        return error.detail().toStdString();
    }
    return {};
}

TEST(HipSceneTest, ArchivesEndAtTheirTrailerTheirEndOrOtherBytes)
{
    const QByteArray two = member("a", "1") + member("b", "22");
    EXPECT_EQ(HipScene::readCpio(two).size(), 2u) << "no trailer";
    EXPECT_EQ(HipScene::readCpio(two + trailer() + member("c", "3")).size(), 2u);
    // The 106 bytes are more than a whole header, so it is the magic and not a lack of bytes that
    // ends the reading.
    EXPECT_EQ(HipScene::readCpio(two + "070708" + QByteArray(100, '0')).size(), 2u) << "bad magic";
    const auto members = HipScene::readCpio(two);
    EXPECT_EQ(members[1].name, "b");
    EXPECT_EQ(members[1].data, "22");
}

TEST(HipSceneTest, DamagedHeadersNameTheirOffset)
{
    const QByteArray first = member("a", "1");
    // A name size of 0 leaves no room even for the NUL. The first member takes 76 + 2 + 1 = 79
    // bytes, so the message must name 79, the start of the bad header.
    EXPECT_EQ(corruptDetail(first + member("b", "2", 0)), "cpio entry at " + std::to_string(first.size()));
    QByteArray longer = member("a", "12345");
    // The header still promises five bytes of data and three are left.
    longer.chop(2);
    EXPECT_EQ(corruptDetail(longer), "cpio entry at 0");
    QByteArray negative = member("a", "1");
    // The data size starts at 6 + 42 + 11 + 6 = 65. The replacement is also 11 characters long, so
    // nothing else moves.
    negative.replace(65, 11, "-0000000001");
    EXPECT_EQ(corruptDetail(negative), "cpio entry at 0");
    // The text is 78 characters, long enough for a header, so it is turned down for its content
    // and not its length.
    EXPECT_EQ(corruptDetail("not an archive at all, no: not at all, not at all, not at all, not at all, ok?"),
              "not a Houdini scene");
    EXPECT_EQ(corruptDetail(trailer()), "not a Houdini scene");
}

TEST(HipSceneTest, VariablesStartAndNodes)
{
    // Variables count with and without "set -g". The reversed "frange 10 5" must not replace 1 to
    // 240, and obj/empty has no type line, so it becomes no node. The nodes come out ordered by
    // path, not in archive order.
    const QByteArray bytes =
        member(".variables", "set -g HIP = '/Users/me/shot'\nset -g _HIP_SAVEVERSION = '20.0.547'\n"
                             "a=b=c\nno equals here\n_HIP_SAVEPLATFORM = 'linux'\nHIPFILE = '/Users/me/shot/s.hip'\n")
        + member(".start", "frange 1 240\nfps 24\nfrange 10 5\n")
        + member("obj/geo1.init", "type = geo\nmatchesdef = 0\n") + member("obj/geo1/file1.init", "type = file\n")
        + member("out/mantra1.init", "type = ifd\n") + member("mat/rs.init", "type = redshift::Material\n")
        + member("obj/light.init", "type = rslight\n") + member("obj/empty.init", "nothing\n") + trailer();
    const HipScene scene = HipScene::fromBytes(bytes, "/");
    EXPECT_EQ(scene.version, "20.0.547");
    EXPECT_EQ(scene.platform, "linux");
    EXPECT_EQ(scene.savedPath, "/Users/me/shot/s.hip");
    EXPECT_FALSE(scene.savedAt);
    EXPECT_EQ(scene.frameRange, (std::optional<std::pair<double, double>>{{1, 240}}));
    EXPECT_EQ(scene.fps, 24);
    EXPECT_EQ(scene.nodes, (std::vector<HipScene::Node>{{"mat/rs", "redshift::Material"},
                                                        {"obj/geo1", "geo"},
                                                        {"obj/geo1/file1", "file"},
                                                        {"obj/light", "rslight"},
                                                        {"out/mantra1", "ifd"}}));
    // Objects are the nodes directly under obj, which leaves out obj/geo1/file1.
    EXPECT_EQ(scene.objects(), (std::vector<HipScene::Node>{{"obj/geo1", "geo"}, {"obj/light", "rslight"}}));
    EXPECT_EQ(scene.renderers(), (QStringList{"Redshift", "Mantra"}));
}

class HipSceneFilesTest : public TempFolderTest {};

TEST_F(HipSceneFilesTest, ReferencesWithTheirStatus)
{
    temp.file("tex/wood.png", "png");
    temp.file("render/beauty.0001.exr", "exr");
    temp.file("geo/rock/rock.bgeo.sc", "sc");
    // $F4 has to match the 0001 on disk, and $OS stands for the node's own name, rock. $JOB is not
    // resolved, so its file counts as elsewhere. A bare wood.png is no reference, and
    // /nowhere/a.exr, named by two nodes, is kept once, under the first.
    const QByteArray parms =
        "file [ 0 locks=0 ]\t( \"$HIP/tex/wood.png\" )\n"
        "tex2 ( \"$JOB/tex/wood.png\" ) other ( /nowhere/a.exr )\n"
        "pic ( \"${HIP}/render/beauty.$F4.exr\" ) miss ( $HIP/render/other.$F.exr )\n"
        "geo ( $HIP/geo/$OS/$OS.bgeo.sc ) plain ( wood.png )\n";
    const QByteArray bytes = member("obj/rock.parm", parms) + member("obj/second.parm", "again ( /nowhere/a.exr )")
        + member("obj/rock.init", "type = geo\n") + trailer();
    const HipScene scene = HipScene::fromBytes(bytes, nativePath(temp.path()));
    // The order here is not the scene's. The entries differ from each other, so equal sizes and
    // finding each one prove the two lists the same.
    const std::vector<HipScene::Reference> expected{
        {"${HIP}/render/beauty.$F4.exr", "obj/rock", Status::found},
        {"$HIP/geo/$OS/$OS.bgeo.sc", "obj/rock", Status::found},
        {"$HIP/render/other.$F.exr", "obj/rock", Status::missing},
        {"$HIP/tex/wood.png", "obj/rock", Status::found},
        {"$JOB/tex/wood.png", "obj/rock", Status::elsewhere},
        {"/nowhere/a.exr", "obj/rock", Status::missing},
    };
    ASSERT_EQ(scene.references.size(), expected.size());
    for (const HipScene::Reference& reference : expected)
        EXPECT_NE(std::find(scene.references.begin(), scene.references.end(), reference), scene.references.end())
            << reference.raw.toStdString();
}

TEST(HipSceneTest, ReferencesSortLikeFileNames)
{
    // Compared character by character, /b10.exr would come before /b9.exr; the digits must compare
    // as numbers.
    const QByteArray bytes = member("n.parm", "( /b10.exr ) ( /b9.exr ) ( /a.exr )");
    const HipScene scene = HipScene::fromBytes(bytes, "/");
    std::vector<QString> raws;
    for (const HipScene::Reference& reference : scene.references)
        raws.push_back(reference.raw);
    EXPECT_EQ(raws, (std::vector<QString>{"/a.exr", "/b9.exr", "/b10.exr"}));
}

TEST(HipSceneTest, OverlongRunsAreNoPathsAndThePathsAfterThemCount)
{
    // A run of path characters longer than any path a scene names is not
    // searched (the pattern would backtrack over every start in it).
    const QByteArray overlong = "/" + QByteArray(400, 'a') + ".exr";
    // The 405-character path has the form of a reference, so its length alone keeps it out.
    const QByteArray bytes = member("n.parm", QByteArray(200000, 'a') + " ( " + overlong + " ) ( /tex/a.png )");
    const HipScene scene = HipScene::fromBytes(bytes, "/");
    ASSERT_EQ(scene.references.size(), 1u);
    EXPECT_EQ(scene.references[0].raw, "/tex/a.png");
}

} // namespace
} // namespace tarnwick
