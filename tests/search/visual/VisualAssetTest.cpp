/*
 * Checks that a VisualAsset survives the way to JSON and back, and that reading is strict. One
 * fully filled record serves as the base: the tests write it, strip its optional parts, or spoil
 * one key at a time and expect fromJson to return nothing. The element types and the array reader
 * are also checked alone.
 */
#include "search/visual/VisualAsset.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Every field is set, and of the two text lines one has a time and one has none, so both forms of
// that optional go through each round trip.
VisualAsset photo()
{
    VisualAsset asset;
    asset.path = u"/home/a/Pictures/beach.jpg"_s;
    asset.mtime = 1700000000.25;
    asset.size = 5'000'000'000LL; // past 32 bits
    asset.width = 4000;
    asset.height = 3000;
    asset.created = 1625423400;
    asset.labels = {{u"beach"_s, 0.91}, {u"sky"_s, 0.5}};
    asset.text = {{u"Hello"_s, 0.1, 0.2, 0.3, 0.04, std::nullopt}, {u"World"_s, 0, 0, 1, 1, 12.5}};
    asset.colors = {{u"#3366CC"_s, 0.6, u"blue"_s}};
    asset.duration = 31.5;
    asset.labelTimes = {{u"beach"_s, 4.0}};
    asset.lowRes = true;
    return asset;
}

// Text that does not parse ends up as an empty object, not as an error.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(VisualAssetTest, ARecordReadsBackEqualThroughItsJsonText)
{
    const VisualAsset asset = photo();
    // Going through the text, and not just the object, also checks that numbers such as the size
    // past 32 bits are written and read without loss.
    const QByteArray text = QJsonDocument(asset.toJson()).toJson();
    EXPECT_EQ(VisualAsset::fromJson(QJsonDocument::fromJson(text).object()), asset);
}

TEST(VisualAssetTest, AbsentOptionalsAreLeftOutAndReadBackAbsent)
{
    VisualAsset asset = photo();
    asset.created.reset();
    asset.duration.reset();
    asset.labelTimes.clear();
    const QJsonObject json = asset.toJson();
    EXPECT_FALSE(json.contains(u"created"_s));
    EXPECT_FALSE(json.contains(u"duration"_s));
    EXPECT_FALSE(json[u"text"_s].toArray()[0].toObject().contains(u"time"_s));
    EXPECT_TRUE(json[u"text"_s].toArray()[1].toObject().contains(u"time"_s));
    // The full record has twelve keys, and only created and duration are gone. labelTimes is empty
    // but still written, as reading requires it.
    EXPECT_EQ(json.keys().size(), 10);
    EXPECT_EQ(VisualAsset::fromJson(json), asset);
}

TEST(VisualAssetTest, AMissingOrMistypedKeyMakesTheRecordUnreadable)
{
    const QJsonObject whole = photo().toJson();
    // These are the ten required keys; created and duration are missing from the list because a
    // record may lack them.
    for (const QString& key : {u"path"_s, u"mtime"_s, u"size"_s, u"width"_s, u"height"_s, u"labels"_s, u"text"_s,
                               u"colors"_s, u"labelTimes"_s, u"lowRes"_s}) {
        QJsonObject json = whole;
        json.remove(key);
        EXPECT_FALSE(VisualAsset::fromJson(json)) << "without " << key.toStdString();
    }
    // Numbers must fit their field: 2.5 is not whole and 3e10 is too large for a width. An
    // optional key may be absent, but with a wrong type, like created here, it spoils the record.
    // So does a fault deeper down, such as a swatch without a name.
    const struct {
        const char* key;
        QJsonValue value;
    } mistyped[] = {
        {"lowRes", 1},          {"width", 2.5},          {"width", 3e10},   {"size", u"12"_s},
        {"created", u"now"_s},  {"labels", QJsonObject()}, {"labelTimes", QJsonArray()},
        {"labelTimes", QJsonObject{{u"beach"_s, u"4"_s}}},
        {"colors", QJsonArray{QJsonObject{{u"hex"_s, u"#000000"_s}, {u"share"_s, 1}}}},
        {"text", QJsonArray{QJsonObject{{u"text"_s, u"a"_s}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, 1},
                                        {u"height"_s, 1}, {u"time"_s, u"soon"_s}}}},
    };
    for (const auto& row : mistyped) {
        // Each round starts from the whole record, so the one replaced value is the only reason to
        // refuse it.
        QJsonObject json = whole;
        json.insert(QLatin1StringView(row.key), row.value);
        EXPECT_FALSE(VisualAsset::fromJson(json)) << row.key;
    }
}

TEST(VisualAssetTest, ElementsReadFromPlainJsonText)
{
    EXPECT_EQ(VisualAsset::Label::fromJson(parsed(R"({"name":"dog","confidence":0.25})")),
              (VisualAsset::Label{u"dog"_s, 0.25}));
    EXPECT_EQ(VisualAsset::Swatch::fromJson(parsed(R"({"hex":"#FF0000","share":1,"name":"red"})")),
              (VisualAsset::Swatch{u"#FF0000"_s, 1, u"red"_s}));
    EXPECT_EQ(VisualAsset::TextBox::fromJson(parsed(R"({"text":"a","x":0,"y":0.5,"width":1,"height":0.1})")),
              (VisualAsset::TextBox{u"a"_s, 0, 0.5, 1, 0.1, std::nullopt}));
    // An empty array is a valid, empty list, which is not the same as no result.
    EXPECT_EQ(VisualAsset::fromJsonArray<VisualAsset::Label>(QJsonDocument::fromJson("[]").array()),
              QList<VisualAsset::Label>());
    EXPECT_FALSE(VisualAsset::fromJsonArray<VisualAsset::Label>(
        QJsonDocument::fromJson(R"([{"name":"dog","confidence":1}, 3])").array()))
        << "one element that is no record spoils the list";
}

} // namespace
} // namespace tarnwick
