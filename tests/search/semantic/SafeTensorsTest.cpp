// The weights file reader over real files: what it widens, and the damaged
// or hostile files it refuses before anything is allocated from them.
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "search/semantic/SafeTensors.h"
#include "search/semantic/SemanticModel.h"
#include "support/TempFolder.h"
#include "support/TinySigLip.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace tarnwick {
namespace {

using test::TinySigLip;
using Failure = SemanticModel::Failure;

// GoogleTest makes a new fixture for each test, so the folder is empty and the file counter is
// zero at the start of each one.
class SafeTensorsTest : public testing::Test {
protected:
    // Writes `content` byte for byte, so that a test can also store broken files. The local QFile
    // closes, and thereby flushes, as the method returns, so the reader finds the whole content.
    // Using a name twice replaces the earlier file.
    QUrl write(const QByteArray& content, const QString& name = "weights.safetensors")
    {
        const QString path = temp.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return fileURL(path);
    }

    // A file with the given header, as JSON, and `data` after it.
    QUrl withHeader(const QJsonObject& header, const QByteArray& data)
    {
        // Each file gets a number as its name: the table of damaged files writes all its entries
        // before the first is read, and under one shared name only the last content would be left.
        ++files;
        const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
        char length[8];
        // The format opens with the header's size as eight little-endian bytes, written in that
        // order whatever the host's own order is.
        qToLittleEndian(quint64(json.size()), length);
        // The explicit size of 8 matters: a header of 60 bytes has the length bytes 3C and seven
        // zeros, and a zero-terminated reading would stop after the first.
        return write(QByteArray(length, 8) + json + data, QString::number(files) + ".safetensors");
    }

    int files = 0;

    test::TempFolder temp;
};

TEST_F(SafeTensorsTest, EveryElementTypeIsWidenedToTheSameFloats)
{
    // Values every type holds exactly.
    const TinySigLip::Tensors tensors{{"a", {{2, 3}, {0, 1, -2, 0.5f, 1024, -0.15625f}}}, {"b", {{1}, {3}}}};
    // BF16 keeps the fewest fraction bits, seven. -0.15625 is -1.25 × 2^-3 and needs two of them,
    // and 1024 is 2^10, well inside F16's range, so the comparisons below can be exact.
    for (const TinySigLip::DType dtype : {TinySigLip::DType::F32, TinySigLip::DType::F16, TinySigLip::DType::BF16}) {
        const SafeTensors file(write(TinySigLip::safetensors(tensors, {{"patch_size", "16"}}, dtype)));
        EXPECT_EQ(file.count(), 2);
        EXPECT_EQ(file.metadata().value("patch_size"), "16");
        const std::array<qint64, 2> shape{2, 3};
        EXPECT_EQ(file.floats("a", shape), tensors.at("a").values) << int(dtype);
        std::array<float, 3> row{};
        // Row 1 of the 2 × 3 tensor starts at element 3, so the caller's buffer gets elements 3 to
        // 5.
        file.row("a", 1, row);
        EXPECT_EQ(row, (std::array<float, 3>{0.5f, 1024, -0.15625f})) << int(dtype);
        EXPECT_EQ(file.fileName(), "weights.safetensors");
    }
}

TEST_F(SafeTensorsTest, EveryTensorOfAModelReadsBackAsDrawn)
{
    for (const TinySigLip::DType dtype : {TinySigLip::DType::F32, TinySigLip::DType::F16, TinySigLip::DType::BF16}) {
        const TinySigLip model(TinySigLip::Shape{}, dtype);
        // The model is drawn anew for each type. Exact equality holds only while its values are
        // ones that type can store.
        const SafeTensors file(write(model.imageFile()));
        for (const auto& [name, tensor] : model.vision)
            EXPECT_EQ(file.floats(name, tensor.shape), tensor.values) << name.toStdString() << " " << int(dtype);
    }
}

TEST_F(SafeTensorsTest, AskingForAnotherShapeOrAMissingTensorOrRowIsBadShape)
{
    const SafeTensors file(write(TinySigLip::safetensors({{"a", {{2, 3}, std::vector<float>(6, 1)}}}, {},
                                                         TinySigLip::DType::F32)));
    // Both shapes have six elements like the stored 2 × 3, so a reader that compared only element
    // counts would answer them.
    const std::array<qint64, 2> transposed{3, 2};
    const std::array<qint64, 1> flat{6};
    std::array<float, 3> row{};
    std::array<float, 2> shortRow{};
    // The row requests are one past the last row, one before the first, and a buffer of two floats
    // for a row of three.
    const std::function<void()> asks[] = {
        [&] { file.floats("a", transposed); },
        [&] { file.floats("a", flat); },
        [&] { file.floats("b", flat); },
        [&] { file.row("a", 2, row); },
        [&] { file.row("a", -1, row); },
        [&] { file.row("a", 0, shortRow); },
    };
    for (const auto& ask : asks) {
        try {
            ask();
            // Records the failure without leaving the loop, so the remaining requests are still
            // tried.
            ADD_FAILURE() << "answered";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape);
            EXPECT_TRUE(failure.message().startsWith("weights.safetensors does not hold the model as expected: ")) << failure.message().toStdString();
        }
    }
}

TEST_F(SafeTensorsTest, DamagedFilesAreRefusedWithTheirReason)
{
    // The offsets count from the first byte after the header, and the end is exclusive: eight F32
    // values are 0 to 32.
    const auto tensor = [](const char* dtype, QJsonArray shape, qint64 begin, qint64 end) {
        return QJsonObject{{"dtype", dtype}, {"shape", shape}, {"data_offsets", QJsonArray{begin, end}}};
    };
    const QByteArray eightFloats(32, '\0');
    struct Case {
        const char* what;
        QUrl file;
        const char* reason;
    };
    char huge[8];
    // 2^62 is still positive as a signed 64-bit number, so a sign check alone would let it
    // through.
    qToLittleEndian(quint64(1) << 62, huge);
    // Each entry breaks one rule against 32 bytes of data. 0 to 36 ends four bytes late and does
    // not match the shape either, so the bounds have to be checked first to give this reason. {3,
    // 3} needs 36 bytes and gets 32. 2^40 × 2^40 is 2^80, which wraps to 0 in 64 bits. {4} of I64
    // fills the 32 bytes exactly, so only its type can be refused.
    const Case cases[] = {
        {"shorter than the length", write("abc", "a"), "shorter than its header length"},
        {"a header length past the end", write(QByteArray(huge, 8) + "{}", "b"), "past the end of the file"},
        {"a header that is no JSON", write(QByteArray("\x02\0\0\0\0\0\0\0{x", 10), "c"), "no JSON object"},
        {"an offset past the end", withHeader({{"w", tensor("F32", {8}, 0, 36)}}, eightFloats), "lies past the end"},
        {"a range before its start", withHeader({{"w", tensor("F32", {0}, 8, 4)}}, eightFloats), "lies past the end"},
        {"a range shorter than the shape", withHeader({{"w", tensor("F32", {3, 3}, 0, 32)}}, eightFloats),
         "does not hold its shape"},
        {"a shape whose product overflows", withHeader({{"w", tensor("F16", {1LL << 40, 1LL << 40}, 0, 32)}}, eightFloats),
         "larger than the file"},
        {"a negative dimension", withHeader({{"w", tensor("F32", {-8}, 0, 32)}}, eightFloats), "no size"},
        {"another element type", withHeader({{"w", tensor("I64", {4}, 0, 32)}}, eightFloats), "element type “I64”"},
        {"metadata that is no text", withHeader({{"__metadata__", QJsonObject{{"heads", 2}}}}, {}), "is no text"},
    };
    for (const Case& c : cases) {
        try {
            // Construction alone has to throw. No tensor is asked for, so a check put off until
            // the first read would fail here.
            SafeTensors file(c.file);
            ADD_FAILURE() << c.what << ": read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << c.what;
            EXPECT_TRUE(failure.message().contains(c.reason)) << c.what << ": " << failure.message().toStdString();
        }
    }
}

TEST_F(SafeTensorsTest, AFileThatIsNotThereOrNoRegularFileCannotBeOpened)
{
    EXPECT_THROW(SafeTensors(fileURL(temp.path() + "/missing.safetensors")), PosixError);
    // A POSIX open() for reading succeeds on a folder, so the error has to come from a check
    // beyond that call.
    EXPECT_THROW(SafeTensors(fileURL(temp.path())), PosixError) << "a folder";
}

} // namespace
} // namespace tarnwick
