/*
 * Exercises the checks that turn one file and one step into a report: which profile or brand guide
 * is used, and when safe zone items appear. The media files are made once and shared by the cases,
 * while profiles, settings and guides go into each case's own home. A case first writes what it
 * needs, then calls check(), which builds the step and runs the task to its result. No report at
 * all and a report without items are different answers, and the cases keep them apart.
 */
#include "agent/services/CheckService.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Preflight::Section;
using Preflight::Status;

// A zone on every profile that has one here: a tenth of the frame on each
// side, titles and logo checked.
constexpr char kZoned[] = R"({"id": "zoned", "name": "Zoned", "media": "any",
    "safeZone": {"name": "Test zone", "top": 0.1, "bottom": 0.1, "left": 0.1, "right": 0.1}})";
// The id and the name differ only in case, which lets a case tell a match by name from a match by
// id.
constexpr char kPlain[] = R"({"id": "plain", "name": "Plain", "media": "any"})";

// Real media made once: a picture, a one-second video, a sound, the video
// with its pictures' bytes zeroed (its container reads, no frame decodes)
// and a file of no kind. Each case has its own home, so its own settings,
// profiles folder and brand store; the two profiles above are written
// into it.
class CheckServiceTest : public test::TempHomeTest {
protected:
    // The folder is assigned before the first assertion: a failed ASSERT returns from here at
    // once, and the teardown still has to delete what was made.
    static void SetUpTestSuite()
    {
        media = new test::TempFolder;
        const test::TempFolder& f = *media;
        f.file(u"cover.png"_s, test::solidPicture(640, 360, Qt::darkCyan, "png"));
        // The pixel format is set because the test source yields RGB, which the encoder would
        // otherwise keep at full chroma resolution. 25 frames a second for one second make 25
        // frames, and -g 25 lets them share one key frame.
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"clip.mp4"_s,
                                         {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=1", "-c:v",
                                          "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"}));
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"tone.wav"_s, {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"}));
        ASSERT_TRUE(test::writeUndecodableCopy(f / u"clip.mp4"_s, f / u"broken.mp4"_s));
        f.file(u"notes.xyz"_s, "plain words");
    }
    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    CheckServiceTest()
    {
        write(PreflightProfile::folder(), u"zoned.json"_s, kZoned);
        write(PreflightProfile::folder(), u"plain.json"_s, kPlain);
    }

    // Comparing the byte count makes a short write fail the case here. A failed ASSERT leaves just
    // this function: the caller goes on, with the failure recorded.
    static void write(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A guide in the folder given, whose brand.json names `logo`.
    static void writeGuide(const QString& folder, const QString& id, const QString& name, const QString& logo = {})
    {
        BrandGuide guide(id, name);
        // The logo has to be named before toJson() runs below, and the picture is written beside
        // brand.json so that the name leads to a real file.
        if (!logo.isEmpty()) {
            guide.logoFiles = {logo};
            write(folder, logo, test::solidPicture(120, 60, Qt::red, "png"));
        }
        write(folder, u"brand.json"_s, guide.toJson());
    }

    static QUrl url(const QString& name) { return fileURL(*media / name); }

    // The call inside is qualified because this member would otherwise hide the free function.
    // Settings come from Defaults::standard(), so a case must set them before it calls.
    std::optional<Preflight::Report> check(const QString& name, Tool tool, const QString& against)
    {
        Step step(tool);
        step.against = against;
        return test::runTask(Agent::check(url(name), step, brands, Defaults::standard()));
    }

    static QList<Preflight::Item> safeZoneItems(const Preflight::Report& report)
    {
        return report.itemsIn(Section::safeZone);
    }

    // Parses the same text the fixture writes, so expectations follow a change of the zone.
    static PreflightProfile::SafeZone testZone()
    {
        return PreflightProfile::fromJson(kZoned).safeZone.value();
    }

    static inline test::TempFolder* media = nullptr;
    BrandStore brands;
};

PreflightProfile profile(const QString& name, const QString& mediaWord)
{
    PreflightProfile made;
    made.id = name;
    made.name = name;
    made.media = mediaWord;
    return made;
}

TEST_F(CheckServiceTest, WithoutANamedProfileTheFilesMediaDecidesThenAny)
{
    // Everything stands first to show that a profile for the file's own media beats one for any,
    // and two video profiles show that the earlier one wins. So clip.mp4 gets Broadcast, the third
    // entry, and tone.wav, with no audio profile here, gets Everything.
    const QList<PreflightProfile> all{profile(u"Everything"_s, u"any"_s), profile(u"Print"_s, u"image"_s),
                                      profile(u"Broadcast"_s, u"video"_s), profile(u"Socials"_s, u"video"_s)};
    const QList<PreflightProfile> noAny{profile(u"Print"_s, u"image"_s), profile(u"Broadcast"_s, u"video"_s)};
    const struct {
        const char* file;
        const QList<PreflightProfile>& among;
        std::optional<QString> chosen;
    } cases[] = {
        {"clip.mp4", all, u"Broadcast"_s},
        {"cover.png", all, u"Print"_s},
        {"tone.wav", all, u"Everything"_s},
        {"tone.wav", noAny, std::nullopt},
        {"notes.xyz", all, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PreflightProfile> chosen = fallbackProfile(url(QString::fromLatin1(c.file)), c.among);
        EXPECT_EQ(chosen ? std::optional(chosen->name) : std::nullopt, c.chosen) << c.file;
    }
}

// The name is matched with its case: "plain" is the id of a written profile but not its name, so
// it is treated like an empty name and the fallback decides. For notes.xyz there is no fallback
// either, hence no report.
TEST_F(CheckServiceTest, TheProfileIsTheOneNamedExactlyElseTheFallback)
{
    const struct {
        const char* file;
        QString against;
        std::optional<QString> profileName;
    } cases[] = {
        {"cover.png", u"Plain"_s, u"Plain"_s},
        {"cover.png", u"plain"_s, u"Print"_s},  // the first built-in for pictures
        {"cover.png", u""_s, u"Print"_s},
        {"notes.xyz", u"plain"_s, std::nullopt},
        {"notes.xyz", u""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Preflight::Report> report = check(QString::fromLatin1(c.file), Tool::preflight, c.against);
        EXPECT_EQ(report ? std::optional(report->profileName) : std::nullopt, c.profileName)
            << c.file << " against " << c.against.toStdString();
        if (report) {
            EXPECT_EQ(report->url, url(QString::fromLatin1(c.file)));
            EXPECT_EQ(report->kind, Preflight::Kind::image);
            EXPECT_FALSE(report->items.isEmpty()) << "the compliance engine's items";
        }
    }
}

// A video under a profile without a zone, and a sound under one with a
// zone: no scan runs.
TEST_F(CheckServiceTest, NoZoneInTheProfileOrASoundGetNoSafeZoneItems)
{
    const struct {
        const char* file;
        QString against;
        Preflight::Kind kind;
    } cases[] = {
        {"clip.mp4", u"Plain"_s, Preflight::Kind::video},
        {"tone.wav", u"Zoned"_s, Preflight::Kind::audio},
    };
    for (const auto& c : cases) {
        const std::optional<Preflight::Report> report = check(QString::fromLatin1(c.file), Tool::preflight, c.against);
        ASSERT_TRUE(report) << c.file;
        EXPECT_EQ(report->kind, c.kind) << c.file;
        // Confirms that the named profile was used, so the missing zone items can't come from a
        // fallback to another one.
        EXPECT_EQ(report->profileName, c.against) << c.file;
        EXPECT_FALSE(report->items.isEmpty()) << c.file << ": the compliance engine's items";
        EXPECT_TRUE(safeZoneItems(*report).isEmpty()) << c.file;
        EXPECT_FALSE(report->safeZone) << c.file;
    }
}

TEST_F(CheckServiceTest, AVideoWhoseFramesDoNotDecodeGetsOneWarningToReExport)
{
    const std::optional<Preflight::Report> report = check(u"broken.mp4"_s, Tool::preflight, u"Zoned"_s);
    ASSERT_TRUE(report);
    // The whole item is compared, texts included, so a change of wording in the check has to be
    // made here too.
    const Preflight::Item warning{Section::safeZone,
                                  u"SAFE_ZONE_TITLES"_s,
                                  u"Safe zone"_s,
                                  u"not checked — no frame could be read"_s,
                                  Status::warn,
                                  SafeZoneCheck::zoneDescription(testZone()),
                                  u"Re-export the file: the frames for the safe zone check can't be decoded."_s,
                                  QString()};
    EXPECT_EQ(safeZoneItems(*report), QList<Preflight::Item>{warning});
    EXPECT_EQ(report->items.back(), warning) << "after the compliance engine's items";
    EXPECT_FALSE(report->safeZone);
}

// The scan's logo item tells whether it was given a guide, and which.
TEST_F(CheckServiceTest, TheLogoGuideIsTheSettingsOnlyWhileItNamesAGuideOfTheStore)
{
    writeGuide(brands.root() + u"/northwind"_s, u"northwind"_s, u"Northwind"_s, u"logo.png"_s);
    // Beside the store, where "../x" would lead.
    writeGuide(QFileInfo(brands.root()).path() + u"/x"_s, u"x"_s, u"Outside"_s, u"logo.png"_s);
    // The guide in x is complete but lies outside the store. Were the setting joined to the root
    // as a path, "../x" would open it and the value would start with its name, Outside.
    const struct {
        std::optional<QString> setting;
        QString logoValue;  // how the logo item's value starts
    } cases[] = {
        {u"northwind"_s, u"logo of “Northwind”"_s},
        {u"deleted"_s, u"not checked — no brand guide chosen"_s},
        {u"../x"_s, u"not checked — no brand guide chosen"_s},
        {std::nullopt, u"not checked — no brand guide chosen"_s},
    };
    for (const auto& c : cases) {
        const QString name = c.setting.value_or(u"(none)"_s);
        // The setting is replaced on each round before the check reads it; a row without one
        // passes an invalid QVariant.
        Defaults::standard().set(QString::fromLatin1(kLogoGuideKey), c.setting ? QVariant(*c.setting) : QVariant());
        const std::optional<Preflight::Report> report = check(u"clip.mp4"_s, Tool::preflight, u"Zoned"_s);
        ASSERT_TRUE(report) << name.toStdString();
        EXPECT_TRUE(report->safeZone) << name.toStdString() << ": the scan's snapshot";
        const QList<Preflight::Item> zone = safeZoneItems(*report);
        const auto logo = std::ranges::find(zone, u"SAFE_ZONE_LOGO"_s, &Preflight::Item::code);
        ASSERT_NE(logo, zone.end()) << name.toStdString();
        EXPECT_TRUE(logo->value.startsWith(c.logoValue)) << name.toStdString() << ": " << logo->value.toStdString();
        // A titles item with another value shows that frames were read, so a missing logo check is
        // down to the setting and not to the video.
        EXPECT_TRUE(std::ranges::any_of(zone, [](const Preflight::Item& item) {
            return item.code == u"SAFE_ZONE_TITLES"_s && item.value != u"not checked — no frame could be read"_s;
        })) << name.toStdString();
    }
}

TEST_F(CheckServiceTest, OnlyASingleFolderNameOfTheStoreNamesALogoGuide)
{
    writeGuide(brands.root() + u"/northwind"_s, u"northwind"_s, u"Northwind"_s, u"logo.png"_s);
    writeGuide(QFileInfo(brands.root()).path() + u"/x"_s, u"x"_s, u"Outside"_s, u"logo.png"_s);
    EXPECT_EQ(logoGuide(brands, Defaults::standard()), std::nullopt) << "no setting";
    // Taken as paths, "northwind/" and the absolute path would lead to the real guide and "../x"
    // to the one outside. They are refused for not being a plain folder name, whereas "deleted" is
    // one but has no folder.
    for (const QString& id : {u"../x"_s, u"northwind/"_s, u"."_s, u""_s, brands.root() + u"/northwind"_s,
                              u"deleted"_s}) {
        Defaults::standard().set(QString::fromLatin1(kLogoGuideKey), id);
        EXPECT_EQ(logoGuide(brands, Defaults::standard()), std::nullopt) << id.toStdString();
    }
    // The same guide is found under its plain name, so the refusals above are due to the setting's
    // spelling.
    Defaults::standard().set(QString::fromLatin1(kLogoGuideKey), u"northwind"_s);
    const SafeZoneScan::Guide expected{u"Northwind"_s, {fileURL(brands.root() + u"/northwind/logo.png"_s)}};
    EXPECT_EQ(logoGuide(brands, Defaults::standard()), expected);
}

TEST_F(CheckServiceTest, ABrandStepIsCheckedAgainstTheGuideNamedExactly)
{
    writeGuide(brands.root() + u"/northwind"_s, u"northwind"_s, u"Northwind"_s);
    const std::optional<Preflight::Report> report = check(u"cover.png"_s, Tool::brandCheck, u"Northwind"_s);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->profileName, u"Northwind"_s);
    EXPECT_EQ(report->url, url(u"cover.png"_s));
    EXPECT_TRUE(report->items.isEmpty()) << "a guide of nothing but a name finds nothing";
    // This is the guide's id and folder, yet the step matches the name, case included. Without a
    // match there is no report, rather than one without items.
    EXPECT_EQ(check(u"cover.png"_s, Tool::brandCheck, u"northwind"_s), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
