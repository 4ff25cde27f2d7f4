/*
 * Checks how the report of a finished run is laid out as a card. Reports of copies come from real
 * runs over temporary files, with read errors injected where failures are needed, while reports of
 * checks, descriptions and explanations are put together by hand. Each report goes through card(),
 * and the texts, symbols and inks found in the widget are compared with the report's own fields or
 * with the helper functions that word them.
 */
#include "ui/command/RunReportCard.h"

#include "AssistantCardProbe.h"
#include "agent/run/FileStepFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystemFaults.h"
#include "ui/command/AssistantCardStyle.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::RunReportCard {
namespace {

using Agent::Source;
using Agent::Tool;
using Preflight::Status;

Preflight::Report checked(const QString& name, std::initializer_list<std::pair<Status, QString>> items)
{
    // Items are numbered from 1 by their place in the list, since the size is read before the
    // append. Those numbers let a test see which items were left out.
    Preflight::Report report;
    report.url = QUrl::fromLocalFile(u"/work/"_s + name);
    for (const auto& [status, fix] : items) {
        Preflight::Item item;
        item.name = u"Item %1"_s.arg(report.items.size() + 1);
        item.value = u"value"_s;
        item.status = status;
        item.fix = fix;
        report.items.append(item);
    }
    return report;
}

// Reading the files whose names start with "refused" fails.
class RefusedReads : public FileSystemFaults {
public:
    int error(Call call, const QString& path) override
    {
        // Only the last part of the path is compared, so the folder's name has no effect. Other
        // calls on the same file return 0 and go through, which makes the copy fail at reading and
        // not earlier.
        return call == Call::read && path.section(u'/', -1).startsWith(u"refused"_s) ? EACCES : 0;
    }
};

// Reports of real runs over the test's folders.
class RunReportCardTest : public test::FileStepTest {
protected:
    // A copy of `count` files of which `refused` cannot be read.
    Agent::Report copyRun(int count, int refused)
    {
        const QString out = u"Out%1"_s.arg(count);
        temp.folder(out);
        QList<QUrl> targets;
        for (int i = 0; i < count; ++i) {
            // The first `refused` files get the failing name and the rest a normal one: copyRun(3,
            // 1) makes refused3-0.jpg, f3-1.jpg and f3-2.jpg. The count in the names and in the
            // output folder keeps several runs in one test apart.
            const QString name = (i < refused ? u"In/refused%1-%2.jpg"_s : u"In/f%1-%2.jpg"_s).arg(count).arg(i);
            temp.file(name, "jpg");
            targets.append(url(name));
        }
        // Never passed to run(), it works by being alive, so it has to be declared before the call
        // and stay in scope until the report is made.
        RefusedReads faults;
        return run({preview(Tool::copy, Source::selection, targets, url(out))});
    }
};

TEST_F(RunReportCardTest, AReportOfLinesShowsOnlyCheckmarkLines)
{
    const Agent::Report report = copyRun(2, 0);
    ASSERT_TRUE(report.failures.isEmpty());
    ASSERT_FALSE(report.lines.isEmpty());
    std::unique_ptr<QWidget> shown(card(report));
    EXPECT_EQ(test::shownTexts(*shown), report.lines);
    // One checkmark for each line and no other symbol, so an unexpected failure row would break
    // the comparison too.
    EXPECT_EQ(test::shownSymbols(*shown), QStringList(report.lines.size(), u"checkmark"_s));
    EXPECT_FALSE(shown->findChild<AssistantCardStyle::SoftFill*>());
}

TEST_F(RunReportCardTest, SixFailuresAreListedAndTheRestCounted)
{
    for (const int failures : {6, 7, 12}) {
        const Agent::Report report = copyRun(failures, failures);
        ASSERT_EQ(report.failures.size(), failures) << report.failures.join(u'\n').toStdString();
        std::unique_ptr<QWidget> shown(card(report));
        EXPECT_EQ(test::shownSymbols(*shown).count(u"xmark"_s), 6);
        EXPECT_TRUE(test::shownText(*shown, report.failures[5]));
        // The count is tested first because failures[6] does not exist when there are only six.
        EXPECT_FALSE(failures > 6 && test::shownText(*shown, report.failures[6]));
        // For six failures this reads "…and 0 more", a text that must not appear. For 7 and 12 the
        // numbers are 1 and 6.
        const QString more = u"…and %1 more"_s.arg(failures - 6);
        EXPECT_EQ(moreFailures(failures), failures > 6 ? more : QString());
        ThemeText* note = test::shownText(*shown, more);
        EXPECT_EQ(note != nullptr, failures > 6);
        if (note) {
            EXPECT_EQ(note->ink(), Theme::danger());
        }
        EXPECT_EQ(test::shownText(*shown, report.failures[0])->ink(), Theme::danger());
    }
}

TEST_F(RunReportCardTest, ACheckRowShowsItsVerdictAndAtMostThreeItemsThatWarnOrFail)
{
    // The second item passes but carries a fix, which shows that the status and not the fix
    // decides whether an item is listed. An info item does not spoil the PASS verdict either.
    const Preflight::Report info = checked(u"poster.png"_s, {{Status::info, {}}, {Status::pass, u"x"_s}});
    EXPECT_EQ(checkSymbol(info).symbol, std::string("info.circle"));
    EXPECT_EQ(checkSymbol(info).tone, CheckSymbol::Tone::accent);
    EXPECT_EQ(checkTitle(info), u"poster.png — PASS"_s);
    EXPECT_TRUE(checkItems(info).isEmpty());

    const Preflight::Report five = checked(u"cut.mov"_s, {{Status::fail, u"Re-export at 25 fps"_s},
                                                         {Status::pass, {}},
                                                         {Status::warn, {}},
                                                         {Status::fail, u"Lower it"_s},
                                                         {Status::fail, u"x"_s},
                                                         {Status::warn, u"y"_s}});
    EXPECT_EQ(checkSymbol(five).symbol, std::string("xmark.circle.fill"));
    EXPECT_EQ(checkSymbol(five).tone, CheckSymbol::Tone::danger);
    EXPECT_EQ(checkTitle(five), u"cut.mov — FAIL (3 errors)"_s);
    // Items 1, 3 and 4 fill the three places; item 2 passed, and 5 and 6 come too late. The title
    // still counts all the failures, 1, 4 and 5, hence its 3 errors. Item 3 has no fix, so its
    // line ends after the value.
    EXPECT_EQ(checkItems(five), u"Item 1: value — Re-export at 25 fps\nItem 3: value\nItem 4: value — Lower it"_s);
    EXPECT_EQ(checkSymbol(checked(u"a"_s, {{Status::warn, {}}})).tone, CheckSymbol::Tone::warning);

    Agent::Report report;
    report.checks = {info, five};
    std::unique_ptr<QWidget> shown(card(report));
    EXPECT_EQ(test::shownSymbols(*shown), (QStringList{u"info.circle"_s, u"xmark.circle.fill"_s}));
    // The first check adds only its title, because its empty item text must not leave a blank row
    // behind.
    EXPECT_EQ(test::shownTexts(*shown),
              (QStringList{u"poster.png — PASS"_s, u"cut.mov — FAIL (3 errors)"_s, checkItems(five)}));
}

TEST_F(RunReportCardTest, DescriptionsShowTheirTagsOnlyWhenThereAreSome)
{
    Agent::Report report;
    report.descriptions = {{url(u"a.jpg"_s), {u"a"_s, u"A boat at sea."_s, {}}},
                           {url(u"b.jpg"_s), {u"b"_s, u"A red door."_s, {u"door"_s, u"red"_s}}}};
    std::unique_ptr<QWidget> shown(card(report));
    EXPECT_EQ(test::shownTexts(*shown),
              (QStringList{u"a.jpg"_s, u"A boat at sea."_s, u"b.jpg"_s, u"A red door."_s, u"door · red"_s}));
    EXPECT_EQ(test::shownText(*shown, u"door · red"_s)->ink(), Theme::textDim().resolve());
}

TEST_F(RunReportCardTest, AnExplanationThatIsPresentButEmptyStillHasItsBox)
{
    Agent::Report report;
    EXPECT_FALSE(std::unique_ptr<QWidget>(card(report))->findChild<AssistantCardStyle::SoftFill*>());
    // A null string still makes the optional hold a value, and that is what the card must go by,
    // not whether the text is empty.
    report.explanation = QString();
    std::unique_ptr<QWidget> shown(card(report));
    ASSERT_TRUE(shown->findChild<AssistantCardStyle::SoftFill*>());
    EXPECT_EQ(test::shownTexts(*shown), QStringList{QString()});
}

} // namespace
} // namespace tarnwick::RunReportCard
