/*
 * Checks how the last target and its options are stored in Defaults and found again. remember()
 * writes the maps convert.lastTargets and convert.lastSettings under keys made of the group and
 * the normalized extension, such as images/jpg, and recall() looks a set of files up in them. Some
 * tests write the maps by hand instead, to start from entries that are malformed or outside the
 * allowed values.
 */
#include "media/convert/ConvertMemory.h"

#include "platform/store/Defaults.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using ConvertMemory::Settings;

// `base` with one field set.
template <typename T>
Settings with(Settings base, std::optional<T> Settings::*field, T value)
{
    // base is a copy, so calls can be nested to set several fields. T is deduced from the field
    // and from the value, so the two must agree exactly: 150.0 for dpi, but 16 for depth.
    base.*field = value;
    return base;
}

QList<QUrl> files(const QStringList& names)
{
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(QUrl::fromLocalFile(u"/pictures/"_s + name));
    return urls;
}

class ConvertMemoryTest : public test::TempFolderTest {
protected:
    Defaults defaults{temp / u"defaults.json"_s};
};

TEST_F(ConvertMemoryTest, VariantsOfAnExtensionShareOneKeyAndNamelessOnesAreLeftOut)
{
    // JPEG, jpg and jpe all become jpg, so three files write the one key images/jpg. README has no
    // extension and writes no key.
    ConvertMemory::remember(u"png"_s, u"images"_s, {}, files({u"a.JPEG"_s, u"b.jpg"_s, u"c.jpe"_s, u"README"_s}),
                            defaults);
    EXPECT_EQ(defaults.dictionary(u"convert.lastTargets"_s), (QVariantMap{{u"images/jpg"_s, u"png"_s}}));
    EXPECT_FALSE(defaults.contains(u"convert.lastSettings"_s)) << "nothing to remember of the options";

    struct Case {
        QString name;
        QString normalized;
    };
    // Variants fold to one fixed spelling, which may be the longer or the shorter: tif gives tiff,
    // but mpeg gives mpg. The dot that starts .profile belongs to the name, so its extension is
    // empty.
    const Case cases[] = {{u"a.TIF"_s, u"tiff"_s}, {u"a.htm"_s, u"html"_s}, {u"a.AIF"_s, u"aiff"_s},
                          {u"a.mpeg"_s, u"mpg"_s}, {u"a.sami"_s, u"smi"_s}, {u"a.yml"_s, u"yaml"_s},
                          {u"a.Mov"_s, u"mov"_s},  {u"noext"_s, u""_s},     {u".profile"_s, u""_s}};
    for (const Case& c : cases)
        EXPECT_EQ(ConvertMemory::normalizedExtension(files({c.name})[0]), c.normalized) << c.name.toStdString();
}

TEST_F(ConvertMemoryTest, NewSettingsMergeOverTheStoredOnes)
{
    const QList<QUrl> sources = files({u"a.pdf"_s});
    ConvertMemory::remember(u"png"_s, u"documents"_s, with(with({}, &Settings::quality, 0.6), &Settings::dpi, 150.0), sources, defaults);
    // Only quality is given here, so 0.8 replaces 0.6 while the dpi of 150 from the first call
    // stays.
    ConvertMemory::remember(u"jpeg"_s, u"documents"_s, with({}, &Settings::quality, 0.8), sources, defaults);
    const ConvertMemory::Recalled recalled = ConvertMemory::recall(u"documents"_s, sources, defaults);
    EXPECT_EQ(recalled.target, u"jpeg"_s);
    EXPECT_EQ(recalled.settings, with(with({}, &Settings::quality, 0.8), &Settings::dpi, 150.0));
    EXPECT_EQ(defaults.dictionary(u"convert.lastSettings"_s),
              (QVariantMap{{u"documents/pdf"_s, QVariantMap{{u"quality"_s, 0.8}, {u"dpi"_s, 150.0}}}}));

    // Empty options record the target and leave the options as they were.
    ConvertMemory::remember(u"tiff"_s, u"documents"_s, {}, sources, defaults);
    EXPECT_EQ(ConvertMemory::recall(u"documents"_s, sources, defaults).target, u"tiff"_s);
    EXPECT_EQ(ConvertMemory::recall(u"documents"_s, sources, defaults).settings,
              with(with({}, &Settings::quality, 0.8), &Settings::dpi, 150.0));
}

TEST_F(ConvertMemoryTest, StoredValuesOutsideTheirListReadAsEmpty)
{
    struct Case {
        const char* field;
        QVariant value;
        Settings read;
    };
    // A bad value reads as empty and is not moved to the nearest good one: quality 0.05 does not
    // become 0.1, which is itself accepted. Text is not converted to a number, and a whole number
    // may be stored as an integer or a double.
    const Case cases[] = {
        {"quality", 0.05, {}},
        {"quality", 1.5, {}},
        {"quality", 0.1, with({}, &Settings::quality, 0.1)},
        {"quality", u"0.5"_s, {}},
        {"bitrate", 128000.5, {}},
        {"bitrate", 192000.0, with({}, &Settings::bitrate, 192000)},
        {"depth", 8.0, {}},
        {"depth", 24, with({}, &Settings::depth, 24)},
        {"dpi", 96.0, {}},
        {"gifFPS", 11.0, {}},
        {"gifFPS", 24.0, with({}, &Settings::gifFPS, 24.0)},
        {"gifScale", 0.25, with({}, &Settings::gifScale, 0.25)},
        {"gifScale", 0.3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        EXPECT_EQ(Settings::fromDictionary({{QString::fromLatin1(c.field), c.value}}), c.read);
    }
    // A merge drops what no longer reads.
    defaults.set(u"convert.lastTargets"_s, QVariantMap{{u"audio/wav"_s, u"mp3"_s}});
    // The stored depth of 8 reads as empty and the new 16 takes its place, while the valid bitrate
    // is carried over.
    defaults.set(u"convert.lastSettings"_s,
                 QVariantMap{{u"audio/wav"_s, QVariantMap{{u"depth"_s, 8.0}, {u"bitrate"_s, 256000.0}}}});
    ConvertMemory::remember(u"flac"_s, u"audio"_s, with({}, &Settings::depth, 16), files({u"a.wav"_s}), defaults);
    EXPECT_EQ(defaults.dictionary(u"convert.lastSettings"_s),
              (QVariantMap{{u"audio/wav"_s, QVariantMap{{u"depth"_s, 16.0}, {u"bitrate"_s, 256000.0}}}}));
}

TEST_F(ConvertMemoryTest, RecallTriesTheMostCommonExtensionFirst)
{
    // mp4 occurs three times and mov twice, so video/mp4 is looked up first although a mov file
    // leads the list. While only video/mov is stored, the search goes on to that.
    const QList<QUrl> clips = files({u"1.mov"_s, u"2.mp4"_s, u"3.mp4"_s, u"4.mov"_s, u"5.mp4"_s});
    defaults.set(u"convert.lastTargets"_s, QVariantMap{{u"video/mov"_s, u"gif"_s}});
    EXPECT_EQ(ConvertMemory::recall(u"video"_s, clips, defaults).target, u"gif"_s) << "mp4 has no memory";
    defaults.set(u"convert.lastTargets"_s, QVariantMap{{u"video/mov"_s, u"gif"_s}, {u"video/mp4"_s, u"hevc"_s}});
    EXPECT_EQ(ConvertMemory::recall(u"video"_s, clips, defaults).target, u"hevc"_s);
    // Equal counts go by first appearance.
    EXPECT_EQ(ConvertMemory::recall(u"video"_s, files({u"a.mov"_s, u"b.mp4"_s}), defaults).target, u"gif"_s);
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, clips, defaults).target, std::nullopt) << "another group";
    EXPECT_EQ(ConvertMemory::recall(u"video"_s, files({u"noext"_s}), defaults).target, std::nullopt);
}

TEST_F(ConvertMemoryTest, AMalformedEntryIsDroppedAndTheOthersKept)
{
    defaults.set(u"convert.lastTargets"_s,
                 QVariantMap{{u"images/png"_s, u"jpeg"_s}, {u"images/bad"_s, 7}, {u"audio/wav"_s, u"mp3"_s}});
    // Neither bad settings entry can be used: one is no dictionary, and the other has text for its
    // only option.
    defaults.set(u"convert.lastSettings"_s,
                 QVariantMap{{u"images/png"_s, QVariantMap{{u"quality"_s, 0.7}}},
                             {u"images/bad"_s, u"not a dictionary"_s},
                             {u"audio/wav"_s, QVariantMap{{u"bitrate"_s, u"loud"_s}}}});
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, files({u"a.png"_s}), defaults).target, u"jpeg"_s);

    // The write saves just what could be read, so images/bad leaves both maps. audio/wav keeps its
    // target but loses its settings, since nothing is left once "loud" is dropped.
    ConvertMemory::remember(u"webp"_s, u"images"_s, with({}, &Settings::quality, 0.5), files({u"b.gif"_s}), defaults);
    EXPECT_EQ(defaults.dictionary(u"convert.lastTargets"_s),
              (QVariantMap{{u"images/png"_s, u"jpeg"_s}, {u"audio/wav"_s, u"mp3"_s}, {u"images/gif"_s, u"webp"_s}}));
    EXPECT_EQ(defaults.dictionary(u"convert.lastSettings"_s),
              (QVariantMap{{u"images/png"_s, QVariantMap{{u"quality"_s, 0.7}}},
                           {u"images/gif"_s, QVariantMap{{u"quality"_s, 0.5}}}}));
}

TEST_F(ConvertMemoryTest, TheCombinedPDFIsATargetLikeAnyOther)
{
    ConvertMemory::remember(u"combined-pdf"_s, u"images"_s, {}, files({u"a.png"_s, u"b.png"_s}), defaults);
    // c.png was not among the remembered files; it finds the target through the shared key
    // images/png.
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, files({u"c.png"_s}), defaults).target, u"combined-pdf"_s);
}

} // namespace
} // namespace tarnwick
