/*
 * Checks small helpers on values written in the tests: path comparison, the texts and files of
 * link lines, the sorting of preflight reports by status, and the lookup of activated fonts. The
 * paths are only spelled out, and no test here creates the files it names. `file` and `reportOf`
 * build the inputs, and the tests share no state.
 */
#include "agent/run/CheckCounts.h"
#include "agent/run/RunComparisons.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

Preflight::Report reportOf(std::initializer_list<Preflight::Status> statuses, const QString& name)
{
    // The items differ only in their status, so nothing else can decide how a report is counted.
    // An empty list gives a report without items.
    Preflight::Report report;
    report.url = file(u"/work/"_s + name);
    for (const Preflight::Status status : statuses)
        report.items.append({Preflight::Section::file, u"code"_s, name, {}, status, {}, {}, {}});
    return report;
}

TEST(RunHelpersTest, PathsMatchAfterDotsAreResolvedAndKeepLetterCaseOnThisVolume)
{
    EXPECT_TRUE(pathsMatch(file(u"/tmp/Work/a.png"_s), file(u"/tmp/Work/Old/../a.png"_s)));
    EXPECT_TRUE(pathsMatch(file(u"/tmp/Work/./a.png"_s), file(u"/tmp//Work/a.png"_s)));
    EXPECT_FALSE(pathsMatch(file(u"/tmp/Work/a.png"_s), file(u"/tmp/work/A.png"_s)));
}

TEST(RunHelpersTest, LinkLinesCoverTheSameFilesInAnyOrderOrRepeated)
{
    const QList<LinkLine> lines{
        {{file(u"/w/b.png"_s), file(u"/w/a.png"_s)}, u"https://drive/1"_s, LinkSource::drive, {}, {}},
        {{file(u"/w/a.png"_s)}, u"https://lucid/2"_s, LinkSource::lucid, {}, {}},
    };
    EXPECT_EQ(linkTexts(lines), (QStringList{u"https://drive/1"_s, u"https://lucid/2"_s}));
    // a.png stands in both lines and comes out twice: the files are joined line by line, without
    // sorting or dropping repeats.
    EXPECT_EQ(linkURLs(lines), (QList<QUrl>{file(u"/w/b.png"_s), file(u"/w/a.png"_s), file(u"/w/a.png"_s)}));
    const QStringList keys = pathKeys(linkURLs(lines));
    const QStringList files = pathKeys({file(u"/w/a.png"_s), file(u"/w/b.png"_s)});
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(files.begin(), files.end()));
    EXPECT_FALSE(hasPathLink(lines));
    EXPECT_FALSE(hasPathLink({}));
    // One path line among others is enough.
    EXPECT_TRUE(hasPathLink({lines[0], {{file(u"/w/a.png"_s)}, u"/w/a.png"_s, LinkSource::path, {}, {}}}));
}

TEST(RunHelpersTest, ReportsCountByTheirWorstItem)
{
    using S = Preflight::Status;
    const QList<Preflight::Report> reports{
        reportOf({}, u"empty"_s), reportOf({S::pass, S::info}, u"info"_s),
        reportOf({S::info, S::warn}, u"warn"_s), reportOf({S::warn, S::fail, S::pass}, u"fail"_s),
    };
    EXPECT_EQ(reports[3].overallStatus(), S::fail);
    // A report without items counts as passed, as does one whose worst item is info. The failed
    // report at index 3 is in neither group.
    EXPECT_EQ(passedReports(reports), reports.mid(0, 2));
    EXPECT_EQ(warningReports(reports), reports.mid(2, 1));
    EXPECT_TRUE(needsExplaining(reports));
    EXPECT_TRUE(needsExplaining({reports[3]}));
    EXPECT_FALSE(needsExplaining(reports.mid(0, 2)));
    EXPECT_TRUE(passedReports({}).isEmpty());
    EXPECT_FALSE(needsExplaining({}));
}

TEST(RunHelpersTest, AFontIsActivatedOnlyUnderItsOwnPath)
{
    const QSet<QString> activated{u"/var/fonts/Inter.ttf"_s, u"/private/var/fonts/Mono.otf"_s};
    EXPECT_TRUE(isActivatedFont(file(u"/var/fonts/./Inter.ttf"_s), activated));
    // The set holds Inter.ttf under /var and only Mono.otf under /private/var, so the two prefixes
    // are not taken for one folder.
    EXPECT_FALSE(isActivatedFont(file(u"/private/var/fonts/Inter.ttf"_s), activated));
    EXPECT_FALSE(isActivatedFont(file(u"/var/fonts/inter.ttf"_s), activated));
    EXPECT_FALSE(isActivatedFont(file(u"/var/fonts/Sans.ttf"_s), activated));
}

} // namespace
} // namespace tarnwick::Agent
