/*
 * Runs the complete check of one file on small real media and looks at three things: the report,
 * the progress it gives and whether the safe zone scan was called. A check measures and judges the
 * file first, then scans its frames if the profile has a zone and there are frames to scan, and
 * adds the scan's items at the end. The tests replace the scan step with one that counts its calls
 * and then does the real work, and that can run a hook first. This lets them stop a check at an
 * exact point.
 */
#include "checks/preflight/PreflightFileCheck.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "core/jobs/CancelFlag.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"


#include <gtest/gtest.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightFileCheck {
namespace {

using Preflight::Section;
using Preflight::Status;

// Each margin is a tenth of the picture's side. Apart from id and name, the zone is the only
// difference from the plain profile, so it accounts for any difference in the scan and the
// progress.
constexpr char kZoned[] = R"({"id": "zoned", "name": "Zoned", "media": "any",
    "safeZone": {"name": "Test zone", "top": 0.1, "bottom": 0.1, "left": 0.1, "right": 0.1}})";
constexpr char kPlain[] = R"({"id": "plain", "name": "Plain", "media": "any"})";

// The fractions one check reports, from whichever thread, and how often
// it scanned.
struct Watched {
    // Guards the list and the counter while a check runs. The tests read both without it, but only
    // after `checkNow` has returned.
    std::mutex lock;
    QList<double> fractions;
    int scans = 0;

    // The callback keeps a pointer to this object, which therefore has to outlive the check.
    Progress progress()
    {
        return [this](double fraction) {
            const std::lock_guard<std::mutex> held(lock);
            fractions.append(fraction);
        };
    }
    // The real steps, the scan counted; `duringScan` runs before it.
    Steps steps(std::function<void()> duringScan = {})
    {
        Steps steps = Steps::real();
        // The real scan is copied out before the member is replaced, so that the new step calls
        // the original and not itself.
        const auto scan = steps.scan;
        steps.scan = [this, scan, duringScan](const SafeZoneScan::Request& request, const IsCancelled& isCancelled) {
            {
                // The lock is given up before the hook and the scan run. Held any longer, it would
                // deadlock a progress report made on this thread, as `std::mutex` can't be locked
                // twice by its owner.
                const std::lock_guard<std::mutex> held(lock);
                ++scans;
            }
            if (duringScan)
                duringScan();
            return scan(request, isCancelled);
        };
        return steps;
    }
};

// Real media made once: a picture, a one-second video, a sound, the video
// with its pictures' bytes zeroed (its container reads, no frame decodes)
// and a "video" that holds only words.
class PreflightFileCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        media = new test::TempFolder;
        const test::TempFolder& f = *media;
        f.file(u"cover.png"_s, test::solidPicture(640, 360, Qt::darkCyan, "png"));
        // The clip has to exist before the broken copy is made from it below. A failed assertion
        // leaves this function at once, so the later files are then missing.
        ASSERT_TRUE(test::makeClip(f / u"clip.mp4"_s, {}));
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"tone.wav"_s, {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"}));
        ASSERT_TRUE(test::writeUndecodableCopy(f / u"clip.mp4"_s, f / u"broken.mp4"_s));
        f.file(u"words.mov"_s, "not a movie at all");
    }
    static void TearDownTestSuite()
    {
        delete media;
        // Cleared so that no dangling pointer is left once the suite is over.
        media = nullptr;
    }

    // Follows `media` without a test, so it can be used only between the suite's set-up and its
    // tear-down.
    static QUrl url(const char* name) { return QUrl::fromLocalFile(*media / QString::fromLatin1(name)); }
    static PreflightProfile zoned() { return PreflightProfile::fromJson(kZoned); }
    static PreflightProfile plain() { return PreflightProfile::fromJson(kPlain); }

    static inline test::TempFolder* media = nullptr;
};

TEST_F(PreflightFileCheckTest, TheZoneDecidesTheScanAndTheShareOfTheProgress)
{
    // Without a zone the measuring has the whole progress and ends at 1.0. With one it gets only
    // `kMeasureShare`, and the scan takes the rest. That split is made even for a sound, which is
    // never scanned, so its progress stops at the share. A picture reports nothing above 0 while
    // it is measured: its only step is the 1.0 after the scan, and without a zone there is no
    // report at all.
    const struct {
        const char* file;
        bool zone;
        bool scans;
        double mostBeforeTheEnd;  // the highest fraction but the last
        std::optional<double> last;
    } table[] = {
        {"clip.mp4", false, false, 1.0, 1.0},
        {"clip.mp4", true, true, kMeasureShare, 1.0},
        {"tone.wav", true, false, kMeasureShare, kMeasureShare},
        {"tone.wav", false, false, 1.0, 1.0},
        {"cover.png", true, true, 0, 1.0},
        {"cover.png", false, false, 0, std::nullopt},
    };
    for (const auto& row : table) {
        Watched watched;
        const CancelFlag flag;
        const PreflightProfile profile = row.zone ? zoned() : plain();
        const Preflight::Report report =
            checkNow(url(row.file), profile, std::nullopt, flag, watched.progress(), watched.steps());
        const std::string what = std::string(row.file) + (row.zone ? " with a zone" : " without one");
        EXPECT_EQ(watched.scans, row.scans ? 1 : 0) << what;
        EXPECT_EQ(report.url, url(row.file)) << what;
        EXPECT_EQ(report.profileName, profile.name) << what;
        EXPECT_FALSE(report.items.isEmpty()) << what << ": the judge's items";
        const QList<Preflight::Item> zoneItems = report.itemsIn(Section::safeZone);
        if (row.scans) {
            ASSERT_FALSE(zoneItems.isEmpty()) << what;
            // Takes as many items from the end as the section has. They are equal only if the
            // zone's items stand together after all the others.
            EXPECT_EQ(report.items.mid(report.items.size() - zoneItems.size()), zoneItems)
                << what << ": the scan's items come last";
            EXPECT_EQ(zoneItems.first().code, u"SAFE_ZONE_TITLES"_s) << what;
            EXPECT_TRUE(report.safeZone) << what << ": the snapshot";
        } else {
            EXPECT_TRUE(zoneItems.isEmpty()) << what;
            EXPECT_FALSE(report.safeZone) << what;
        }
        // No report at all is a case of its own, different from a last report of 0.
        EXPECT_EQ(watched.fractions.isEmpty() ? std::nullopt : std::optional(watched.fractions.last()), row.last)
            << what;
        double most = 0;
        // Leaves out the last fraction, which was compared above. With one report or none, `most`
        // stays 0.
        for (qsizetype at = 0; at + 1 < watched.fractions.size(); ++at)
            most = std::max(most, watched.fractions[at]);
        EXPECT_LE(most, row.mostBeforeTheEnd) << what;
        for (qsizetype at = 1; at < watched.fractions.size(); ++at)
            EXPECT_GE(watched.fractions[at], watched.fractions[at - 1]) << what << ": fraction " << at << " went back";
    }
}

TEST_F(PreflightFileCheckTest, AVideoWhoseFramesDoNotDecodeEndsWithTheReExportWarning)
{
    Watched watched;
    const CancelFlag flag;
    // The container can still be read, so the file is measured and the scan is tried; it fails
    // only when it asks for frames.
    const Preflight::Report report =
        checkNow(url("broken.mp4"), zoned(), std::nullopt, flag, watched.progress(), watched.steps());
    const Preflight::Item warning{Section::safeZone,
                                  u"SAFE_ZONE_TITLES"_s,
                                  u"Safe zone"_s,
                                  u"not checked — no frame could be read"_s,
                                  Status::warn,
                                  SafeZoneCheck::zoneDescription(*zoned().safeZone),
                                  u"Re-export the file: the frames for the safe zone check can't be decoded."_s,
                                  QString()};
    ASSERT_FALSE(report.items.isEmpty());
    EXPECT_EQ(report.items.back(), warning);
    // The warning stands alone: with no frame read there are no findings on titles beside it.
    EXPECT_EQ(report.itemsIn(Section::safeZone), QList<Preflight::Item>{warning});
    EXPECT_FALSE(report.safeZone);
    ASSERT_FALSE(watched.fractions.isEmpty());
    // A scan that read nothing still completes the progress.
    EXPECT_EQ(watched.fractions.last(), 1.0);
}

TEST_F(PreflightFileCheckTest, AnUnreadableFileHasTheJudgesItemsOnly)
{
    Watched watched;
    const CancelFlag flag;
    const Preflight::Report report =
        checkNow(url("words.mov"), zoned(), std::nullopt, flag, watched.progress(), watched.steps());
    // The file can't be opened as media, so the check ends before the scan, zone or not.
    EXPECT_EQ(watched.scans, 0);
    EXPECT_FALSE(report.items.isEmpty());
    EXPECT_TRUE(report.itemsIn(Section::safeZone).isEmpty()) << "not even the re-export warning";
    EXPECT_FALSE(report.safeZone);
}

// A stop before the scan skips it; a stop during it leaves no warning that
// frames could not be read, since none were asked for.
TEST_F(PreflightFileCheckTest, AStoppedCheckKeepsItsReportWithoutSafeZoneItems)
{
    {
        Watched watched;
        CancelFlag flag;
        // Cancelled before the check begins, so the flag is already set when the scan's turn
        // comes.
        flag.cancel();
        const Preflight::Report report =
            checkNow(url("clip.mp4"), zoned(), std::nullopt, flag, watched.progress(), watched.steps());
        EXPECT_EQ(watched.scans, 0);
        EXPECT_EQ(report.url, url("clip.mp4"));
        EXPECT_FALSE(report.items.isEmpty()) << "what the measuring reached is judged";
        EXPECT_TRUE(report.itemsIn(Section::safeZone).isEmpty());
    }
    {
        Watched watched;
        CancelFlag flag;
        // The hook cancels after the call was counted but before the real scan starts, hence one
        // scan below. The broken clip is used on purpose: without the stop it would give the
        // re-export warning, so an empty section shows that a stop is told apart from frames that
        // can't be read.
        const Preflight::Report report = checkNow(url("broken.mp4"), zoned(), std::nullopt, flag,
                                                  watched.progress(), watched.steps([&flag] { flag.cancel(); }));
        EXPECT_EQ(watched.scans, 1);
        EXPECT_TRUE(report.itemsIn(Section::safeZone).isEmpty());
        EXPECT_FALSE(report.safeZone);
    }
}

} // namespace
} // namespace tarnwick::PreflightFileCheck
