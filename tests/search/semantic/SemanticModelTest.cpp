#include "search/semantic/SemanticModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace SemanticModel;

TEST(SemanticModelTest, TheModelKeyIsTheIdAnAtAndThePlainVersion)
{
    struct Case {
        QString id;
        qint64 version;
        QString key;
    };
    const Case cases[] = {
        {"id", 12, "id@12"},
        {"siglip2-base", 0, "siglip2-base@0"},
        {"x", -3, "x@-3"},
        {"x", 1234567, "x@1234567"},
        {"", 7, "@7"},
    };
    for (const Case& c : cases) {
        Manifest manifest;
        manifest.id = c.id;
        manifest.version = c.version;
        EXPECT_EQ(manifest.key(), c.key);
    }
}

TEST(SemanticModelTest, AFileRecordHoldsExactlyItsFourKeysAndItsWholeSize)
{
    const FileSpec file{"image.onnx", {"https://a.example/image.onnx", "https://b.example/image.onnx"},
                        "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", 5'000'000'123};
    const QJsonObject json = file.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"bytes", "name", "sha256", "urls"}));
    EXPECT_EQ(json["name"].toString(), file.name);
    EXPECT_EQ(json["urls"].toArray(), QJsonArray::fromStringList(file.urls));
    EXPECT_EQ(json["sha256"].toString(), file.sha256);

    const QByteArray written = QJsonDocument(json).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(written.contains("\"bytes\":5000000123")) << written.constData();
    const QJsonObject read = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(read["bytes"].toInteger(), 5'000'000'123);

    const FileSpec largest{"a", {}, "", std::numeric_limits<qint64>::max()};
    EXPECT_TRUE(QJsonDocument(largest.toJson()).toJson().contains("9223372036854775807"))
        << "never rounded through a double";
}

} // namespace
} // namespace tarnwick
