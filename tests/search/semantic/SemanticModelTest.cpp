/*
 * Pins down the model descriptions that semantic search relies on: how a file record and a
 * manifest turn into JSON and back, what the two catalogue entries contain, and which sentence
 * each failure shows. The JSON tests go from a strict round trip to damaged copies of a catalogue
 * entry, where one missing key or wrong type must make the whole manifest unreadable. The expected
 * values are written out as literals, so changing a figure or a sentence in the catalogue means
 * changing it here too.
 */
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace SemanticModel;

// The version is printed as a plain number with no grouping, so 1234567 gives "x@1234567". A
// negative version keeps its sign, and an empty id still gives a key, "@7", rather than an error.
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
    // The size is above 4294967295, the largest unsigned 32-bit number, so a record that squeezed
    // it through 32 bits would fail the checks below.
    const FileSpec file{"image.onnx", {"https://a.example/image.onnx", "https://b.example/image.onnx"},
                        "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", 5'000'000'123};
    const QJsonObject json = file.toJson();
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order in which toJson adds them. A fifth key would fail the comparison too.
    EXPECT_EQ(json.keys(), (QStringList{"bytes", "name", "sha256", "urls"}));
    EXPECT_EQ(json["name"].toString(), file.name);
    EXPECT_EQ(json["urls"].toArray(), QJsonArray::fromStringList(file.urls));
    EXPECT_EQ(json["sha256"].toString(), file.sha256);

    // The check goes through real text because that is where a large number could turn into
    // exponent form. The digits must appear as 5000000123, and reading them back must give the
    // same integer.
    const QByteArray written = QJsonDocument(json).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(written.contains("\"bytes\":5000000123")) << written.constData();
    const QJsonObject read = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(read["bytes"].toInteger(), 5'000'000'123);

    // The largest qint64 has no exact double: the nearest one is 9223372036854775808, one higher.
    // Finding the digits ending in 807 therefore shows that the value stayed an integer all the
    // way into the text.
    const FileSpec largest{"a", {}, "", std::numeric_limits<qint64>::max()};
    EXPECT_TRUE(QJsonDocument(largest.toJson()).toJson().contains("9223372036854775807"))
        << "never rounded through a double";
}

TEST(SemanticModelTest, TheCatalogueHoldsBaseThenSo400mWithTheirFigures)
{
    // This is an ASSERT because the next two lines index the list; with fewer entries they would
    // read past its end. The order matters as well: base comes first, So400m second.
    ASSERT_EQ(catalog().size(), 2);
    EXPECT_EQ(catalog()[0], base());
    EXPECT_EQ(catalog()[1], so400m());

    EXPECT_EQ(base().id, QString::fromLatin1(kBaseImageModel));
    EXPECT_EQ(base().id, "siglip2-base-patch16-256");
    EXPECT_EQ(base().key(), "siglip2-base-patch16-256@1");
    EXPECT_EQ(base().title, "SigLIP 2 B/16 · 256");
    EXPECT_EQ(base().downloadBytes(), 355753843);
    // Comparing tuples checks several figures in one statement: embedding size, picture side,
    // context length and the minimum macOS version, in that order.
    EXPECT_EQ(std::tuple(base().embeddingDim, base().imageSize, base().contextLength, base().minimumOS),
              std::tuple(768, 256, 64, 15));
    // The scale and bias are compared exactly, without a tolerance, so they must be the same
    // double as the literal here.
    EXPECT_EQ(base().logitScale, 117.0);
    EXPECT_EQ(base().logitBias, -12.9);

    EXPECT_EQ(so400m().id, QString::fromLatin1(kLargeImageModel));
    EXPECT_EQ(so400m().title, "SigLIP 2 So400m/16 · 384");
    EXPECT_EQ(so400m().downloadBytes(), 1030116621);
    EXPECT_EQ(std::tuple(so400m().embeddingDim, so400m().imageSize, so400m().contextLength), std::tuple(1152, 384, 64));
    EXPECT_EQ(so400m().logitScale, 103.5);
    EXPECT_EQ(so400m().logitBias, -10.4);

    for (const Manifest& model : catalog()) {
        EXPECT_EQ(model.license, "Apache 2.0 (Google)");
        EXPECT_EQ(model.imageEncoder.name, "ImageEncoder.safetensors.zip");
        EXPECT_EQ(model.textEncoder.name, "TextEncoder.safetensors.zip");
        EXPECT_EQ(model.tokenizer.name, "tokenizer.zip");
        // Pointers keep the loop from copying each record. An empty address list is a valid state
        // of a catalogue entry, so code that walks the list has to cope with having nothing to
        // try.
        for (const FileSpec* file : {&model.imageEncoder, &model.textEncoder, &model.tokenizer})
            EXPECT_TRUE(file->urls.isEmpty()) << "nothing of ours is published for download yet";
    }
}

TEST(SemanticModelTest, AManifestReadsBackWhatItWroteAndIgnoresOtherKeys)
{
    // Starts from a catalogue entry and fills in what the catalogue leaves empty, an address,
    // along with a 64-character checksum and a size beyond 32 bits, so that the round trip carries
    // real content in those fields.
    Manifest manifest = so400m();
    manifest.imageEncoder.urls = {"https://a.example/x.zip"};
    manifest.imageEncoder.sha256 = QString(64, u'a');
    manifest.tokenizer.bytes = 5'000'000'123;
    // Writing to bytes and parsing again, instead of handing over the object directly, also covers
    // what the JSON text does to the large size and to the fractional scale and bias.
    QJsonObject json = QJsonDocument::fromJson(QJsonDocument(manifest.toJson()).toJson(QJsonDocument::Compact)).object();
    // The count catches a key added to or dropped from toJson. A new field needs this number
    // raised, and it must be read back as well or the equality below fails.
    EXPECT_EQ(json.size(), 13);
    EXPECT_EQ(Manifest::fromJson(json), manifest);
    // An unknown key is ignored rather than refused, so a manifest with additional keys still
    // loads, and the result equals the one read without it.
    json["comment"] = "written by a later installer";
    EXPECT_EQ(Manifest::fromJson(json), manifest);
}

TEST(SemanticModelTest, AManifestLackingAKeyOrHoldingAWrongTypeIsUnreadable)
{
    const QJsonObject whole = base().toJson();
    // The loop takes its keys from the written object itself, so a field added to toJson is
    // automatically tested as required. No key has a default: removing any one of them makes the
    // manifest unreadable.
    for (const QString& key : whole.keys()) {
        QJsonObject json = whole;
        json.remove(key);
        EXPECT_FALSE(Manifest::fromJson(json)) << "without " << key.toStdString();
    }
    struct Case {
        const char* what;
        QString key;
        QJsonValue value;
    };
    // These three are copies of a sound tokenizer record, each with a single defect, so a refusal
    // can only come from that defect. They show that an error inside a nested record makes the
    // whole manifest unreadable.
    QJsonObject tokenizerWithoutSize = base().tokenizer.toJson();
    tokenizerWithoutSize.remove("bytes");
    QJsonObject fractionalSize = base().tokenizer.toJson();
    fractionalSize["bytes"] = 10.5;
    QJsonObject urlNumber = base().tokenizer.toJson();
    urlNumber["urls"] = QJsonArray{"https://a.example", 3};
    const Case cases[] = {
        {"a version in quotes", "version", "1"},
        {"a fractional version", "version", 1.5},
        {"a number for the title", "title", 3},
        {"a text for the scale", "logitScale", "117"},
        {"a file record without its size", "tokenizer", tokenizerWithoutSize},
        {"a fractional size", "tokenizer", fractionalSize},
        {"a number among the addresses", "tokenizer", urlNumber},
        {"a text for a file record", "imageEncoder", "ImageEncoder.safetensors.zip"},
    };
    for (const Case& c : cases) {
        QJsonObject json = whole;
        // Assigning to an existing key replaces its value, so each case differs from the sound
        // manifest in one field. Types are not converted: the text "117" is not accepted as the
        // number 117, and version 1.5 is not rounded.
        json[c.key] = c.value;
        EXPECT_FALSE(Manifest::fromJson(json)) << c.what;
    }
}

TEST(SemanticModelTest, EachFailureSaysItsSentence)
{
    // Inside this struct, Failure::Case is the enumeration of failure kinds, while the plain name
    // Case is the table row. Kind and sentence are checked separately because callers can branch
    // on the kind while people read the sentence.
    struct Case {
        Failure failure;
        Failure::Case kind;
        QString message;
    };
    const Case cases[] = {
        {Failure::unsupportedOS(15), Failure::Case::unsupportedOS, "Semantic search needs macOS 15 or later."},
        {Failure::checksum("tokenizer.zip"), Failure::Case::checksum,
         "tokenizer.zip does not match its published checksum; the download was discarded."},
        {Failure::unzip("x.zip"), Failure::Case::unzip, "Could not unpack x.zip."},
        {Failure::download("TextEncoder.safetensors.zip", 404), Failure::Case::download,
         "Could not download TextEncoder.safetensors.zip (HTTP 404)."},
        {Failure::notInstalled(), Failure::Case::notInstalled,
         "The SigLIP 2 model is not installed — Settings ▸ Tools ▸ Semantic search."},
        {Failure::noInput(), Failure::Case::noInput, "The model has no usable input."},
        {Failure::noOutput(), Failure::Case::noOutput, "The model returned no embedding."},
        {Failure::badShape(), Failure::Case::badShape, "The model's text input is not a fixed token sequence."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.failure.kind(), c.kind);
        EXPECT_EQ(c.failure.message(), c.message);
    }
}

} // namespace
} // namespace tarnwick
