/*
 * Feeds glTF files and bare documents, many of them broken, to the reader and checks either the
 * numbers that come out or the exact sentence of the LoadError. Two routes are used: whole files
 * written to the temporary folder and loaded, for containers, URIs and folder rules, and Document
 * objects built in memory, for accessors, whose bounds can then be tried without a scene. The
 * model builder hands out indices as accessors and views are appended, so a document is made from
 * it only once its binary data is complete.
 */
#include "media/formats/GLTFDocument.h"

#include "GLTFFixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace tarnwick::GLTF::test {
namespace {

using tarnwick::test::TempFolderTest;

QByteArray jsonText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A document over `model`'s binary chunk, as a GLB file gives it.
Document documentOf(Model& model)
{
    QJsonObject json = model.json;
    // The buffer length is taken from the bytes gathered so far, so views have to be appended
    // before this call; one added later would be missing from the document.
    json["buffers"] = QJsonArray{QJsonObject{{"byteLength", int(model.bin.size())}}};
    return Document(json, model.bin, std::nullopt);
}

// Gives the sentence of the LoadError that the work throws, or nothing when it succeeds, for tests
// that call a Document without loading a file.
QString documentFailure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const LoadError& error) {
        return error.message();
    }
    return {};
}

class GLTFDocumentTest : public TempFolderTest {};

TEST_F(GLTFDocumentTest, ContainersAndVersionsRefusedWithTheirSentences)
{
    // No geometry in spite of the name: an empty model gives a GLB of the JSON chunk alone. Its
    // first 16 bytes are the 12-byte header and half of the 8-byte chunk header.
    const QByteArray triangle = Model().glb();
    QByteArray pastEnd = Model::glbOf(jsonText({{"asset", QJsonObject{}}}), {});
    // Offset 12 follows the file header. The file is 32 bytes long (12 + 8 + 12 of JSON), so a
    // chunk of 4096 bytes runs past its end.
    qToLittleEndian<quint32>(4096, pastEnd.data() + 12);  // the JSON chunk's length
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;
        QString sentence;
    };
    // A missing asset is refused here, while an asset without a version is not. The compression
    // extensions are refused on extensionsRequired alone, with no mesh in the file. In A*AA the
    // star is outside the base64 alphabet; Qt's default decoding would skip it silently, so the
    // reader has to decode strictly to give this sentence.
    const std::vector<Case> cases{
        {"GLB version 1", Model::glbOf(jsonText({{"asset", QJsonObject{}}}), {}, 1), "a.glb",
         "glTF 1 is not supported in the preview"},
        {"asset 1.0", jsonText({{"asset", QJsonObject{{"version", "1.0"}}}}), "a.gltf",
         "glTF 1.0 is not supported in the preview"},
        {"no asset", jsonText({{"scenes", QJsonArray{}}}), "a.gltf", "Not a glTF file"},
        {"empty object", "{}", "a.gltf", "Not a glTF file"},
        {"not JSON", "solid cube\nfacet normal 0 0 1\n", "a.gltf", "Not a glTF file"},
        {"GLB without JSON chunk", Model::glbOf("", {}).left(12) + Model::chunk(0x004E4942, "abcd", 0), "a.glb",
         "glTF file is damaged (no JSON chunk)"},
        {"JSON chunk that does not parse", Model::glbOf("{\"asset\":", {}), "a.glb",
         "glTF file is damaged (no JSON chunk)"},
        {"GLB shorter than a chunk", triangle.left(16), "a.glb", "glTF file is damaged (no JSON chunk)"},
        {"chunk past the end", pastEnd, "a.glb", "glTF file is damaged (chunk length)"},
        {"Draco required", jsonText({{"asset", QJsonObject{}}, {"extensionsRequired", QJsonArray{"KHR_draco_mesh_compression"}}}),
         "a.gltf", "Draco mesh compression is not supported in the preview"},
        {"meshopt required", jsonText({{"asset", QJsonObject{}}, {"extensionsRequired", QJsonArray{"EXT_meshopt_compression"}}}),
         "a.gltf", "Meshopt compression is not supported in the preview"},
        {"data URI without base64",
         jsonText({{"asset", QJsonObject{}}, {"buffers", QJsonArray{QJsonObject{{"uri", "data:application/octet-stream,AAAA"}}}}}),
         "a.gltf", "glTF file is damaged (embedded data)"},
        {"data URI that is not base64",
         jsonText({{"asset", QJsonObject{}}, {"buffers", QJsonArray{QJsonObject{{"uri", "data:;base64,A*AA"}}}}}),
         "a.gltf", "glTF file is damaged (embedded data)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(temp, c.bytes, c.name), c.sentence) << c.what;
}

TEST_F(GLTFDocumentTest, MissingVersionIsTwoAndDeclaredLengthStopsTheScan)
{
    Model model;
    model.json.remove("asset");
    // An asset object without a version counts as glTF 2; without the object the file would be
    // refused.
    model.json["asset"] = QJsonObject{};
    model.append("nodes", {{"mesh", model.mesh(model.triangle())}});
    EXPECT_EQ(failure(temp, model.glb()), QString());

    // Garbage after the declared end is never looked at.
    QByteArray bytes = model.glb();
    // Taken before the garbage is added and written at offset 8, where the GLB header keeps the
    // total length. The garbage reads as a chunk header of length 0x7FFFFFFF, so a scan going by
    // the size of the file would fail on the chunk length.
    const quint32 declared = quint32(bytes.size());
    bytes += QByteArray("\xFF\xFF\xFF\x7F" "JSON", 8);
    qToLittleEndian<quint32>(declared, bytes.data() + 8);
    EXPECT_EQ(geometriesOf(loadBytes(temp, bytes)).size(), 1u);
}

TEST_F(GLTFDocumentTest, TwoBinChunksGiveTheFirstAndBufferOneNeedsData)
{
    const QByteArray first = floatBytes({1, 2, 3});
    const QByteArray second = floatBytes({7, 8, 9});
    // The accessor gives no componentType, and its 12 bytes are read as three floats.
    QJsonObject json{{"asset", QJsonObject{}},
                     {"buffers", QJsonArray{QJsonObject{{"byteLength", 12}}}},
                     {"bufferViews", QJsonArray{QJsonObject{{"buffer", 0}, {"byteLength", 12}}}},
                     {"accessors", QJsonArray{QJsonObject{{"bufferView", 0}, {"count", 1}, {"type", "VEC3"}}}}};
    const QByteArray glb = Model::glbOf(jsonText(json), {first, second});
    const Container container = parseContainer(glb);
    Document document(container.json, container.binary, std::nullopt);
    EXPECT_EQ(document.floats(0).values, (std::vector<float>{1, 2, 3}));

    // Buffer 1 has no uri, and the second BIN chunk does not serve it. No buffer view refers to
    // it, yet the load as a whole fails.
    json["buffers"] = QJsonArray{QJsonObject{{"byteLength", 12}}, QJsonObject{{"byteLength", 12}}};
    EXPECT_EQ(failure(temp, Model::glbOf(jsonText(json), {first, second})),
              "glTF file is damaged (buffer 1 has no data)");
}

// A .gltf whose one buffer is the file `uri`, with a triangle in it.
QByteArray externalTriangle(const QString& uri)
{
    Model model;
    const int positions = model.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    model.append("nodes", {{"mesh", model.mesh({{"attributes", QJsonObject{{"POSITION", positions}}}})}});
    // 36 bytes are the nine floats of the triangle. Only the JSON is returned, so the model's own
    // binary data is dropped and the positions have to come from the uri.
    model.json["buffers"] = QJsonArray{QJsonObject{{"uri", uri}, {"byteLength", 36}}};
    return jsonText(model.json);
}

TEST_F(GLTFDocumentTest, ExternalBuffersAreReadOnlyFromInsideTheFolder)
{
    const QByteArray triangle = floatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
    temp.file("shared/mesh.bin", triangle);
    temp.file("models/my mesh.bin", triangle);
    temp.file("models/parts/inner.bin", triangle);
    // Both links sit inside models, where the document is. One leads out to shared, the other to
    // parts, so the test tells a link that leaves the folder from one that stays.
    ASSERT_EQ(::symlink("../shared/mesh.bin", QFile::encodeName(temp / "models/escape.bin").constData()), 0);
    ASSERT_EQ(::symlink("parts/inner.bin", QFile::encodeName(temp / "models/inside.bin").constData()), 0);
    const QString outside = temp / "shared/mesh.bin";

    struct Case {
        QString uri;
        QString sentence;  // empty: loads
    };
    // The uri is percent-decoded before the folder rule is applied: %20 finds the file with a
    // space, and %2E%2E is caught as .. and appears decoded in the sentence. A file outside gets
    // the same sentence as one that does not exist, although shared/mesh.bin is there and holds a
    // good triangle.
    const std::vector<Case> cases{
        {"my%20mesh.bin", {}},
        {"parts/inner.bin", {}},
        {"inside.bin", {}},
        {"../shared/mesh.bin", "glTF refers to a missing file: ../shared/mesh.bin"},
        {"parts/../../shared/mesh.bin", "glTF refers to a missing file: parts/../../shared/mesh.bin"},
        {"escape.bin", "glTF refers to a missing file: escape.bin"},
        {outside, "glTF refers to a missing file: " + outside},
        {"%2E%2E/shared/mesh.bin", "glTF refers to a missing file: ../shared/mesh.bin"},
        {"nothing.bin", "glTF refers to a missing file: nothing.bin"},
        {"parts", "glTF refers to a missing file: parts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(temp, externalTriangle(c.uri), "models/model.gltf"), c.sentence) << c.uri.toStdString();
}

TEST_F(GLTFDocumentTest, EmbeddedBuffersDecode)
{
    const QByteArray triangle = floatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const QString uri = "data:application/octet-stream;base64," + QString::fromLatin1(triangle.toBase64());
    const SceneGraph scene = loadBytes(temp, externalTriangle(uri), "model.gltf");
    ASSERT_EQ(geometriesOf(scene).size(), 1u);
    EXPECT_EQ(geometriesOf(scene)[0]->positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
}

TEST_F(GLTFDocumentTest, AccessorsConvertNormalisedIntegersAndStrides)
{
    Model model;
    // The byte strings need their explicit length, since a plain literal would end at its first
    // zero byte.
    const int colours = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\x00\xFF\x33\x80", 4))}, {"componentType", 5121},
                      {"normalized", true}, {"count", 1}, {"type", "VEC4"}});
    const int normals = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\x80\x7F\x00\xC1", 4))}, {"componentType", 5120},
                      {"normalized", true}, {"count", 4}, {"type", "SCALAR"}});
    const int plainShorts = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\xFF\xFF\x02\x00", 4))}, {"componentType", 5123},
                      {"count", 2}});
    // Stride 0 means tightly packed; stride 8 skips every other float.
    const QByteArray four = floatBytes({1, 2, 3, 4});
    const int packed = model.append("accessors", {{"bufferView", model.view(four, 0)}, {"count", 4}});
    const int strided = model.append("accessors", {{"bufferView", model.view(four, 8)}, {"count", 2}});
    const int empty = model.append("accessors", {{"bufferView", model.view(four)}, {"count", 0}, {"type", "VEC3"}});
    const int zeros = model.append("accessors", {{"count", 2}, {"type", "VEC3"}});
    Document document = documentOf(model);

    const Document::Floats rgba = document.floats(colours);
    EXPECT_EQ(rgba.componentCount, 4);
    EXPECT_EQ(rgba.values, (std::vector<float>{0, 1, 0x33 / 255.0f, 0x80 / 255.0f}));
    // Signed bytes are divided by 127 and held at -1: 0x80 is -128, which would give -1.008, 0x7F
    // gives 1 and 0xC1 is -63.
    EXPECT_EQ(document.floats(normals).values, (std::vector<float>{-1, 1, 0, -63 / 127.0f}));
    // Not normalised, so FF FF stays 65535; the missing type counts as SCALAR.
    EXPECT_EQ(document.floats(plainShorts).values, (std::vector<float>{65535, 2}));
    EXPECT_EQ(document.floats(packed).values, (std::vector<float>{1, 2, 3, 4}));
    // The elements start at bytes 0 and 8 of the 16, which are the first and third float.
    EXPECT_EQ(document.floats(strided).values, (std::vector<float>{1, 3}));
    EXPECT_TRUE(document.floats(empty).values.empty());
    EXPECT_EQ(document.floats(zeros).values, std::vector<float>(6, 0));
}

TEST_F(GLTFDocumentTest, IndicesOfEachWidth)
{
    Model model;
    const int bytes = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\x01\x02\xFF", 3))}, {"componentType", 5121}, {"count", 3}});
    const int shorts = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\x01\x00\xFF\xFF", 4))}, {"componentType", 5123}, {"count", 2}});
    const int words = model.indices({7, 0xFFFFFFFF});
    Document document = documentOf(model);
    // Bytes and shorts are unsigned: FF is 255 and FF FF is 65535, not -1. The largest 32-bit
    // value is passed on as it is.
    EXPECT_EQ(document.indices(bytes), (std::vector<std::uint32_t>{1, 2, 255}));
    EXPECT_EQ(document.indices(shorts), (std::vector<std::uint32_t>{1, 65535}));
    EXPECT_EQ(document.indices(words), (std::vector<std::uint32_t>{7, 0xFFFFFFFF}));
}

TEST_F(GLTFDocumentTest, HostileAccessorsAreRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* what;
        QJsonObject accessor;
        QJsonObject view;  // over the 16-byte buffer
        bool asIndices;
        QString detail;
    };
    // Room for exactly four floats or four 32-bit indices, the measure for the cases below: a VEC4
    // at offset 1 needs 17 bytes, three VEC2 need 24, five indices need 20.
    const QJsonObject plainView{{"buffer", 0}, {"byteLength", 16}};
    // The sentences separate two refusals: a count that is negative or too large names only the
    // accessor, while a sound count whose bytes do not fit says it is out of its buffer. 4.0e18
    // fits a signed 64-bit integer, but times the 64 bytes of a MAT4 it does not, so a size
    // multiplied out without a check could wrap round and look small.
    const std::vector<Case> cases{
        {"one byte out", {{"bufferView", 0}, {"count", 1}, {"type", "VEC4"}, {"byteOffset", 1}}, plainView, false,
         "accessor 0 is out of its buffer"},
        {"last element past the end", {{"bufferView", 0}, {"count", 3}, {"type", "VEC2"}}, plainView, false,
         "accessor 0 is out of its buffer"},
        {"huge count without a view", {{"count", 2000000000}, {"type", "VEC3"}}, {}, false, "accessor 0"},
        {"huge index count without a view", {{"count", 2000000000.0 * 200}}, {}, true, "accessor 0"},
        {"negative count", {{"count", -1}, {"type", "VEC3"}}, {}, false, "accessor 0"},
        {"negative index count", {{"bufferView", 0}, {"count", -5}}, plainView, true, "accessor 0"},
        {"count whose bytes overflow", {{"bufferView", 0}, {"count", 4.0e18}, {"type", "MAT4"}}, plainView, false,
         "accessor 0"},
        {"stride that overflows", {{"bufferView", 0}, {"count", 3}},
         {{"buffer", 0}, {"byteStride", 4.0e18}}, false, "accessor 0 is out of its buffer"},
        {"offset that overflows", {{"bufferView", 0}, {"count", 1}, {"byteOffset", 4.0e18}},
         {{"buffer", 0}, {"byteOffset", 4.0e18}}, false, "accessor 0 is out of its buffer"},
        {"negative offset", {{"bufferView", 0}, {"count", 1}, {"byteOffset", -4}}, plainView, false,
         "accessor 0 is out of its buffer"},
        {"indices out", {{"bufferView", 0}, {"count", 5}, {"componentType", 5125}}, plainView, true,
         "indices 0 are out of their buffer"},
        {"view out of range", {{"bufferView", 3}, {"count", 1}}, plainView, false, "bufferView 3"},
        {"buffer out of range", {{"bufferView", 0}, {"count", 1}}, {{"buffer", 2}}, false, "buffer 2"},
        {"negative buffer", {{"bufferView", 0}, {"count", 1}}, {{"buffer", -1}}, false, "buffer -1"},
    };
    for (const Case& c : cases) {
        QJsonObject json{{"asset", QJsonObject{}},
                         {"buffers", QJsonArray{QJsonObject{{"byteLength", 16}}}},
                         {"accessors", QJsonArray{c.accessor}}};
        if (!c.view.isEmpty())
            json["bufferViews"] = QJsonArray{c.view};
        Document document(json, QByteArray(16, '\x01'), std::nullopt);
        const QString sentence = documentFailure([&] {
            if (c.asIndices)
                document.indices(0);
            else
                document.floats(0);
        });
        EXPECT_EQ(sentence, "glTF file is damaged (" + c.detail + ")") << c.what;
    }
    // No accessor list at all: an index past the end and a negative one are both refused by
    // number.
    Document document({{"asset", QJsonObject{}}}, std::nullopt, std::nullopt);
    EXPECT_EQ(documentFailure([&] { document.floats(4); }), "glTF file is damaged (accessor 4)");
    EXPECT_EQ(documentFailure([&] { document.indices(-1); }), "glTF file is damaged (accessor -1)");
}

TEST_F(GLTFDocumentTest, FloatsOfOneLoadStayUnderTheBudget)
{
    // One element more than the budget holds is refused before its zeros
    // are made; a small accessor beside it still reads.
    const double elements = double(kMostAccessorBytes / 4 / 3 + 1);
    QJsonArray accessors{QJsonObject{{"count", elements}, {"type", "VEC3"}}, QJsonObject{{"count", 2}}};
    Document document({{"asset", QJsonObject{}}, {"accessors", accessors}}, std::nullopt, std::nullopt);
    EXPECT_EQ(documentFailure([&] { document.floats(0); }), "glTF file is damaged (accessor 0)");
    EXPECT_EQ(document.floats(1).values, std::vector<float>(2, 0));
}

TEST(GLTFDocumentHelpers, ComponentCountsAndExtensions)
{
    // A type that is not known counts as one component, and the match is case-sensitive: vec3
    // gives 1, not 3.
    const std::vector<std::pair<QString, int>> cases{{"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4},
                                                     {"MAT3", 9}, {"MAT4", 16}, {"SCALAR", 1}, {"vec3", 1}};
    for (const auto& [type, count] : cases)
        EXPECT_EQ(componentCount(type), count) << type.toStdString();
    EXPECT_EQ(extensions(), (QSet<QString>{"gltf", "glb"}));
}

} // namespace
} // namespace tarnwick::GLTF::test

namespace tarnwick::GLTF::test {
namespace {

// A JSON text too large to parse is refused before the parser sees it.
// The file is sparse: its zeros are never read.
TEST_F(GLTFDocumentTest, OversizedJSONIsRefusedUnparsed)
{
    const qint64 length = kMostJSONBytes + 4;
    QByteArray head = Model::glbOf("", {}).left(12);
    QByteArray chunkHeader(8, '\0');
    qToLittleEndian<quint32>(quint32(length), chunkHeader.data());
    qToLittleEndian<quint32>(0x4E4F534A, chunkHeader.data() + 4);
    // The declared total is the size the file gets below, 12 + 8 + length, so the lengths of the
    // GLB agree with each other and the limit on the JSON is what refuses it.
    qToLittleEndian<quint32>(quint32(12 + 8 + length), head.data() + 8);
    for (const QString& name : {QStringLiteral("big.glb"), QStringLiteral("big.gltf")}) {
        QFile file(temp / name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (name.endsWith("glb"))
            file.write(head + chunkHeader);
        else
            file.write("{\"asset\":{}}");
        // For the .gltf the whole file is the JSON text, so its size alone is over the limit. The
        // added zeros are not JSON either; the sentence shows that the size was checked first.
        ASSERT_TRUE(file.resize(12 + 8 + length));
        file.close();
        try {
            loadScene(fileURL(temp / name));
            // Without this line a load that succeeds would leave the test green.
            ADD_FAILURE() << name.toStdString() << " loaded";
        } catch (const LoadError& error) {
            EXPECT_EQ(error.message(), "glTF file is damaged (JSON too large)") << name.toStdString();
        }
    }
}

} // namespace
} // namespace tarnwick::GLTF::test
