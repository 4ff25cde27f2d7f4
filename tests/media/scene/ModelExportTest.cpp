/*
 * Converts small OBJ and FBX models with ModelConvert::convert and checks the files it writes.
 * Mesh formats are loaded again and compared by triangles and bounds, while USD output is read as
 * text or unpacked as an archive. Failing conversions go through failure(), which returns the
 * message, and the folder is then listed to show that nothing was left behind. The UsdaTextTest
 * cases skip files and call usdaText on scenes built in memory.
 */
#include "media/scene/ModelExport.h"

#include "media/scene/SceneLoader.h"
#include "media/scene/UsdaText.h"
#include "platform/Error.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::TempFolderTest;

// OBJ counts vertices from 1. The four corners span 0 to 1 along X, which the bounds check relies
// on.
const QByteArray kTetrahedronOBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                   "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

// A text FBX of one quad (two triangles) in a model moved 5 along X.
const QByteArray kMovedQuadFBX = "Objects:  {\n"
                                 "Geometry: 10, \"Geometry::\", \"Mesh\" {\n"
                                 "\tVertices: *12 {\n\t\ta: 0,0,0,1,0,0,1,1,0,0,1,0\n\t}\n"
                                 "\tPolygonVertexIndex: *4 {\n\t\ta: 0,1,2,-4\n\t}\n"
                                 "}\n"
                                 "Model: 1, \"Model::Quad\", \"Mesh\" {\n"
                                 "\tProperties70:  {\n"
                                 "\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\",5,0,0\n"
                                 "\t}\n"
                                 "}\n"
                                 "}\n"
                                 "Connections:  {\n\tC: \"OO\",10,1\n}\n";

// Hidden and system entries are listed too, so a leftover temporary file shows up even if its name
// starts with a dot. Sorting by name lets the tests compare whole lists.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that can't be opened reads as empty, which then fails the caller's check of the content.
QByteArray contentOf(const QUrl& file)
{
    QFile read(localPath(file));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

class ModelExportTest : public TempFolderTest {
protected:
    // Expects the conversion to fail. If it succeeds, the test is marked as failed and the empty
    // string returned matches none of the expected messages.
    std::string failure(const QUrl& source, ModelConvert::Format format)
    {
        try {
            const QUrl made = ModelConvert::convert(source, format, fileURL(temp.path()));
            ADD_FAILURE() << "wrote " << made.fileName().toStdString();
        } catch (const Error& error) {
            return error.message().toStdString();
        }
        return {};
    }
};

TEST_F(ModelExportTest, MeshFormatsReadBackWithTheirTrianglesInWorldSpace)
{
    const QUrl tetra = fileURL(temp.file(u"tetra.obj"_s, kTetrahedronOBJ));
    const QUrl quad = fileURL(temp.file(u"quad.fbx"_s, kMovedQuadFBX));
    struct Case {
        QUrl source;
        ModelConvert::Format format;
        QString written;
        qint64 triangles;
        float leastX;
    };
    const Case cases[] = {
        {tetra, ModelConvert::Format::stl, u"tetra.stl"_s, 4, 0},
        {tetra, ModelConvert::Format::ply, u"tetra.ply"_s, 4, 0},
        // The model's move is carried into the positions: these formats keep
        // no transforms.
        {quad, ModelConvert::Format::obj, u"quad.obj"_s, 2, 5},
        {quad, ModelConvert::Format::stl, u"quad.stl"_s, 2, 5},
        {quad, ModelConvert::Format::ply, u"quad.ply"_s, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const QUrl made = ModelConvert::convert(c.source, c.format, fileURL(temp.path()));
        EXPECT_EQ(made, fileURL(temp / c.written));
        const SceneGraph back = loadScene(made);
        EXPECT_EQ(sceneCounts(back).triangles, c.triangles);
        const std::optional<SceneBounds> bounds = sceneBounds(back);
        ASSERT_TRUE(bounds);
        EXPECT_NEAR(bounds->minimum.x(), c.leastX, 1e-5);
        // Both models are one unit wide, so the largest x is the least plus 1: 0 to 1 for the
        // tetrahedron, 5 to 6 for the moved quad.
        EXPECT_NEAR(bounds->maximum.x(), c.leastX + 1, 1e-5);
    }
    // Two sources and five outputs.
    EXPECT_EQ(entriesOf(temp.path()).size(), 7) << "no temporary file stays beside the outputs";
}

TEST_F(ModelExportTest, TakenNamesGetTheCopyRuleAndStayAsTheyWere)
{
    const QUrl source = fileURL(temp.file(u"model.fbx"_s, kMovedQuadFBX));
    // Takes the plain output name with content that is no model, so that overwriting it would be
    // noticed.
    temp.file(u"model.obj"_s, "earlier");
    const QUrl first = ModelConvert::convert(source, ModelConvert::Format::obj, fileURL(temp.path()));
    const QUrl second = ModelConvert::convert(source, ModelConvert::Format::obj, fileURL(temp.path()));
    EXPECT_EQ(first, fileURL(temp / u"model (copy).obj"_s));
    // The second run finds both model.obj and the first copy taken, so the number starts at 2.
    EXPECT_EQ(second, fileURL(temp / u"model (copy 2).obj"_s));
    EXPECT_EQ(contentOf(fileURL(temp / u"model.obj"_s)), "earlier");
    EXPECT_EQ(sceneCounts(loadScene(second)).triangles, 2);
}

TEST_F(ModelExportTest, AnUpperCaseFBXGoesThroughTheLoader)
{
    const QUrl source = fileURL(temp.file(u"Scene.FBX"_s, kMovedQuadFBX));
    const QString folder = temp.folder(u"out"_s);
    const QUrl made = ModelConvert::convert(source, ModelConvert::Format::obj, fileURL(folder));
    // The base name keeps its case, and the new extension replaces the upper-case one. The output
    // goes to the folder given, not beside the source.
    EXPECT_EQ(made, fileURL(folder + u"/Scene.obj"_s));
    EXPECT_EQ(sceneCounts(loadScene(made)).triangles, 2);
}

TEST_F(ModelExportTest, FormatsWithoutAWriterFailAfterLoadingAndWriteNothing)
{
    const QUrl tree = fileURL(temp.file(u"Tree.fbx"_s, kMovedQuadFBX));
    EXPECT_EQ(failure(tree, ModelConvert::Format::abc), "Tree.fbx: Tarnwick couldn't write Alembic from this model.");
    EXPECT_EQ(failure(tree, ModelConvert::Format::usdc), "Tree.fbx: Tarnwick couldn't write USDC from this model.");
    // Loaded first: a damaged source tells its own problem, not the format's.
    const QUrl broken = fileURL(temp.file(u"Broken.fbx"_s, "Objects:  {\nGeometry: 1, \"Geometry::\", \"Mesh\" {\n}\n}\n"));
    EXPECT_EQ(failure(broken, ModelConvert::Format::abc), "FBX file has no meshes");
    // Only the two sources remain.
    EXPECT_EQ(entriesOf(temp.path()), (QStringList{u"Broken.fbx"_s, u"Tree.fbx"_s}));
}

TEST_F(ModelExportTest, SourcesTheLoaderRefusesFailWithItsMessage)
{
    // Vertices without a face make no triangle, so the file counts as having no meshes. The
    // message is the same one that the FBX source without vertices gets.
    const QUrl empty = fileURL(temp.file(u"points.obj"_s, "v 0 0 0\nv 1 0 0\n"));
    const QUrl usdz = fileURL(temp.file(u"toy.usdz"_s, "PK\x03\x04"));
    EXPECT_EQ(failure(empty, ModelConvert::Format::stl), "FBX file has no meshes");
    // Source and target are the same format here. The source is still loaded first and refused, so
    // it isn't simply copied.
    EXPECT_EQ(failure(usdz, ModelConvert::Format::usdz), "USDZ files can't be read in the preview");
    EXPECT_EQ(entriesOf(temp.path()), (QStringList{u"points.obj"_s, u"toy.usdz"_s}));
}

// Refuses every write into the test's folder.
class RefusedWrites : public FileSystemFaults {
public:
    explicit RefusedWrites(QString folder) : folder_(std::move(folder)) {}
    // Returns the error number that the file call should fail with, or 0 to let it go on.
    int error(Call call, const QString& path) override
    {
        // Only writes fail; other calls pass, so the output may already have been started when the
        // error comes. That makes the folder check in the test below worth having.
        return call == Call::write && path.startsWith(folder_) ? EIO : 0;
    }

private:
    QString folder_;
};

TEST_F(ModelExportTest, AFailedWriteLeavesNothingUnderTheOutputName)
{
    const QUrl source = fileURL(temp.file(u"model.obj"_s, kTetrahedronOBJ));
    for (const ModelConvert::Format format : {ModelConvert::Format::stl, ModelConvert::Format::usda}) {
        SCOPED_TRACE(format.rawValue().toStdString());
        // It is handed to nobody and works by existing, so it must be alive while the conversion
        // runs. A new one is made for each format.
        const RefusedWrites refused(temp.path());
        EXPECT_EQ(failure(source, format),
                  "model.obj: Tarnwick couldn't write " + format.title().toStdString() + " from this model.");
        EXPECT_EQ(entriesOf(temp.path()), QStringList{u"model.obj"_s});
    }
}

TEST_F(ModelExportTest, UsdzIsOneStoredLayerAlignedFor64ByteReads)
{
    const QUrl source = fileURL(temp.file(u"tetra.obj"_s, kTetrahedronOBJ));
    const QUrl made = ModelConvert::convert(source, ModelConvert::Format::usdz, fileURL(temp.path()));
    EXPECT_EQ(made.fileName(), u"tetra.usdz"_s);
    const QByteArray package = contentOf(made);

    // The reader works on the bytes of package, which therefore has to outlive it.
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    ASSERT_EQ(archive_read_open_memory(reader, package.constData(), size_t(package.size())), ARCHIVE_OK);
    QStringList names;
    QByteArray layer;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        names.append(QString::fromUtf8(archive_entry_pathname(entry)));
        // The layer is overwritten by each entry, so it holds the last one; the check of the names
        // below makes sure there was just one.
        layer.resize(qsizetype(archive_entry_size(entry)));
        EXPECT_EQ(archive_read_data(reader, layer.data(), size_t(layer.size())), layer.size());
    }
    archive_read_free(reader);

    EXPECT_EQ(names, QStringList{u"scene.usda"_s});
    ASSERT_TRUE(layer.startsWith("#usda 1.0\n"));
    // One 3 for each of the tetrahedron's four triangles.
    EXPECT_TRUE(layer.contains("int[] faceVertexCounts = [3, 3, 3, 3]"));
    // Stored as it is, starting at a multiple of 64 bytes.
    const qsizetype at = package.indexOf(layer);
    // The unpacked bytes are found inside the package only if they were stored without
    // compression; otherwise indexOf gives −1. The position can't be 0 either, because the
    // archive's header for the entry comes first.
    ASSERT_GT(at, 0);
    EXPECT_EQ(at % 64, 0);
    EXPECT_EQ(package.indexOf("#usda", at + 1), -1) << "the layer is there once";
}

TEST_F(ModelExportTest, UsdaKeepsTheTreeWithTransformsNormalsAndVisibility)
{
    const QUrl source = fileURL(temp.file(u"quad.fbx"_s, kMovedQuadFBX));
    const QUrl made = ModelConvert::convert(source, ModelConvert::Format::usda, fileURL(temp.path()));
    const QByteArray text = contentOf(made);
    EXPECT_TRUE(text.startsWith("#usda 1.0\n(\n    defaultPrim = \"Root\""));
    // A colon isn't allowed in an identifier, so each of the two becomes an underscore.
    EXPECT_TRUE(text.contains("def Xform \"Model__Quad\""));
    // USD's rows are the translation's last: the move along X stands there.
    EXPECT_TRUE(text.contains("matrix4d xformOp:transform = ( (1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (5, 0, 0, 1) )"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("int[] faceVertexCounts = [3, 3]"));
    // The points stay where the model has them, from 0 to 1, because the matrix above carries the
    // move. Adding the 5 here as well would apply it twice.
    EXPECT_TRUE(text.contains("point3f[] points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]"));
    // The source gives no normals. These follow from the corner order of the flat quad, one for
    // each of its four points.
    EXPECT_TRUE(text.contains("normal3f[] normals = [(0, 0, 1), (0, 0, 1), (0, 0, 1), (0, 0, 1)]"));
}

TEST(UsdaTextTest, NamesBecomeUniqueIdentifiersAndShapesAndHiddenNodesAreMarked)
{
    SceneGraph scene;
    const auto triangle = meshGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    SceneNode a;
    a.name = u"leg 1"_s;
    a.geometry = triangle;
    SceneNode b = a;  // the same name again
    b.hidden = true;
    SceneNode digit;
    digit.name = u"3d"_s;
    SceneNode marker;
    // The name alone marks a node as a shape of the preview; its geometry is the same triangle as
    // that of the other nodes.
    marker.name = kMarkerShapeName;
    marker.geometry = triangle;
    digit.children.push_back(marker);
    scene.root.children = {a, b, digit};

    const QByteArray text = usdaText(scene);
    EXPECT_TRUE(text.contains("def Xform \"leg_1\""));
    // The second "leg 1" would get the same identifier as its sibling, so a number is added. Being
    // hidden doesn't drop it from the file, it is written as invisible.
    EXPECT_TRUE(text.contains("def Xform \"leg_1_2\"\n    {\n        token visibility = \"invisible\""))
        << text.toStdString();
    EXPECT_TRUE(text.contains("def Xform \"_3d\""));
    // Three nodes carry the triangle, and only the two legs are written as meshes.
    EXPECT_EQ(text.count("def Mesh"), 2) << "the marker's sphere is the preview's, not the model's";
    EXPECT_EQ(text.count('{'), text.count('}'));
}

TEST(UsdaTextTest, ADeepChainIsWrittenWithoutGrowingItsIndent)
{
    SceneGraph scene;
    SceneNode* at = &scene.root;
    // Goes down one level at a time. The pointer stays good because each list of children gets a
    // single element and isn't touched again.
    for (int depth = 0; depth < 20'000; ++depth)
        at = &at->children.emplace_back();
    at->geometry = meshGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const QByteArray text = usdaText(scene);
    // The 20,000 nodes of the chain and the root prim around them.
    EXPECT_EQ(text.count("def Xform"), 20'001);
    EXPECT_EQ(text.count('{'), text.count('}'));
    // The limit leaves about 500 bytes for each node, plenty for a fixed indent.
    EXPECT_LT(text.size(), 10'000'000) << "a growing indent would pass two gigabytes";
}

} // namespace
} // namespace tarnwick
