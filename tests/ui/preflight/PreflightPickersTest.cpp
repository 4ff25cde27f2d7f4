/*
 * Exercises the parts of the preflight sheet where the user picks or exports something: the
 * profile and logo menus, the change-profile popover, the report and the profiles folder, along
 * with the rows and cards that show findings. Most tests open a sheet through the fixture, wait
 * for its first check, act on a widget or a menu entry, and compare the sheet's state with what is
 * shown. Choosing another profile or guide starts a new check at once, so the running state is
 * read straight after the choice, and the test then waits again. Menus are built into a MenuModel
 * and never opened, which lets their entries be read and triggered directly. Failures to write are
 * brought about by RefusedWrites.
 */
#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSheetTexts.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/kit/TurningArc.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/preflight/PreflightChangeProfile.h"
#include "ui/preflight/PreflightFileRow.h"
#include "ui/preflight/PreflightFixture.h"
#include "ui/preflight/PreflightIssueCard.h"
#include "ui/preflight/PreflightItemViews.h"
#include "ui/preflight/PreflightProfileCard.h"
#include "ui/preflight/PreflightReportButton.h"
#include "ui/preflight/PreflightStatusPill.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Section;
using Preflight::Status;

class PreflightPickersTest : public test::PreflightSheetFixture {
protected:
    // Adds a tick to the title of a checked entry, so one list comparison covers wording, order
    // and choice.
    static QStringList titles(const MenuModel& menu)
    {
        QStringList found;
        for (const auto& entry : menu.entries())
            found.append(entry->title + (entry->state == Qt::Checked ? u" ✓"_s : QString()));
        return found;
    }
    static QStringList texts(const QWidget& widget)
    {
        QStringList found;
        // Asks isHidden and not isVisible, because the rows tested here are never shown and none
        // of their children would count as visible.
        for (const ThemeText* text : widget.findChildren<ThemeText*>())
            if (!text->isHidden())
                found.append(text->text());
        return found;
    }
};

// Refuses every write into one folder, as a folder the user may not
// write to would, also for a test that runs as root.
class RefusedWrites : public FileSystemFaults {
public:
    explicit RefusedWrites(QString folder) : folder_(std::move(folder)) {}
    int error(Call call, const QString& path) override
    {
        // The added slash limits the match to what lies inside the folder: for "locked", a
        // neighbour named "locked2" is left alone. EACCES is what the system reports for a missing
        // permission; 0 lets the call through.
        return call == Call::write && path.startsWith(folder_ + u'/') ? EACCES : 0;
    }

private:
    QString folder_;
};

TEST_F(PreflightPickersTest, TheProfileMenuMarksCustomProfilesAndTheChosenOne)
{
    const PreflightProfile& print = PreflightProfile::builtIns()[8];
    // The profile is picked by position, so this stops the test if the order of the built-ins
    // changes.
    ASSERT_EQ(print.id, u"print"_s);
    // Three kinds of file are covered: a built-in written out unchanged, which gets no custom
    // mark, a built-in with a new description, and the fixture's Plain, which matches no built-in.
    // The last two are marked custom.
    writeProfile(u"print.json"_s, print.toJson());
    PreflightProfile edited = PreflightProfile::builtIns()[9];
    edited.description = u"Ours"_s;
    writeProfile(edited.id + u".json"_s, edited.toJson());
    PreflightSheet& shown = openSheet({u"cover.png"_s});
    ASSERT_TRUE(checked());
    MenuModel menu;
    PreflightProfileCard::buildProfileMenu(menu, shown.state());
    const QStringList entries = titles(menu);
    EXPECT_TRUE(entries.contains(print.name + u" ✓"_s)) << "unchanged, and chosen for a picture";
    EXPECT_TRUE(entries.contains(edited.name + u"  ·  custom"_s));
    EXPECT_TRUE(entries.contains(u"Plain  ·  custom"_s));
    // A file that carries a built-in's id replaces it in the menu and does not add a second entry.
    EXPECT_EQ(entries.size(), shown.state().profiles().size());

    // Choosing one checks again under it.
    const auto plain = std::ranges::find_if(menu.entries(), [](const auto& e) { return e->title.startsWith(u"Plain"_s); });
    ASSERT_NE(plain, menu.entries().end());
    (*plain)->action()();
    // The action starts the check before it returns, so no event loop turn is needed to see it
    // running.
    EXPECT_TRUE(shown.state().running());
    EXPECT_FALSE(shown.profileCard().profileMenu().isEnabled()) << "no choice while checking";
    EXPECT_FALSE(shown.profileCard().reloadButton().isEnabled());
    EXPECT_TRUE(shown.profileCard().folderButton().isEnabled());
    ASSERT_TRUE(checked());
    // Lets the widgets catch up with the state before their texts are read.
    settle();
    EXPECT_EQ(shown.profileCard().name().text(), u"Plain"_s);
    EXPECT_TRUE(shown.profileCard().profileMenu().isEnabled());
    EXPECT_FALSE(shown.profileCard().zonePart().isVisible()) << "no zone, no divider, line or logo row";
}

// A guide without logo files, and a setting naming a deleted guide.
TEST_F(PreflightPickersTest, TheLogoMenuOffersTheGuidesAndStoresTheChoice)
{
    // Saved with an id and a name alone, which is why its menu entry says that it has no logo
    // file.
    BrandStore(BrandStore::brandsFolder(), state().d()).save(BrandGuide(u"north"_s, u"Northwind"_s));
    const QString key = QString::fromLatin1(kLogoGuideKey);
    // No guide has this id. The card and the menu must then act as if none were chosen, so the
    // first entry gets the tick.
    state().d().set(key, u"deleted"_s);
    PreflightSheet& shown = openTab({u"a.mp4"_s});
    ASSERT_TRUE(checked());
    settle();
    PreflightProfileCard& card = shown.profileCard();
    ASSERT_TRUE(card.zonePart().isVisible()) << shown.state().currentProfile().name.toStdString();
    EXPECT_TRUE(card.zoneLine().text().startsWith(u"Safe zone: "_s));
    EXPECT_FALSE(card.zoneLine().text().contains(u"inside "_s));
    EXPECT_EQ(card.logoName().text(), u"No brand guide"_s);
    MenuModel menu;
    PreflightProfileCard::buildLogoMenu(menu, shown.state());
    EXPECT_EQ(titles(menu), (QStringList{u"No brand guide — titles only ✓"_s, u"Northwind  ·  no logo file"_s}));

    // The id is stored, not the name the menu shows: north for Northwind.
    menu.entries()[1]->action()();
    EXPECT_EQ(state().d().text(key), u"north"_s);
    EXPECT_TRUE(shown.state().running()) << "a choice after a check checks again";
    EXPECT_EQ(card.logoName().text(), u"Northwind"_s);
    EXPECT_FALSE(card.logoMenu().isEnabled());
    ASSERT_TRUE(checked());
    // A model holds the entries as they were when it was built, so a fresh one is needed to see
    // the tick move.
    MenuModel again;
    PreflightProfileCard::buildLogoMenu(again, shown.state());
    EXPECT_EQ(titles(again), (QStringList{u"No brand guide — titles only"_s, u"Northwind  ·  no logo file ✓"_s}));
    again.entries()[0]->action()();
    // Choosing no guide removes the setting; it does not store an empty value.
    EXPECT_FALSE(state().d().contains(key));
    // Waits for the check that this last choice started, so that it does not run on into the
    // teardown.
    ASSERT_TRUE(checked());
}

TEST_F(PreflightPickersTest, EachFileRowShowsItsVerdictOnceChecked)
{
    PreflightSheet& shown = openTab({u"cover.png"_s, u"a.mp4"_s});
    ASSERT_TRUE(checked());
    settle();
    // One picture and one clip, so both kinds of media go through the same row. The pointers are
    // used again after the next run, which keeps the row widgets and changes only their pills.
    const QList<PreflightFileRow*> rows = shown.fileList().findChildren<PreflightFileRow*>();
    ASSERT_EQ(rows.size(), 2);
    for (const PreflightFileRow* row : rows) {
        const Preflight::Report report = *shown.state().reportOf(row->file());
        ASSERT_NE(row->pill(), nullptr);
        EXPECT_EQ(row->pill()->verdict(), PreflightSheetTexts::verdict(report.overallStatus(), false));
        EXPECT_EQ(row->pill()->word().text(), row->pill()->verdict().word);
        EXPECT_FALSE(row->spinner().isVisible());
    }
    // A new run takes the verdicts away until the reports come back.
    shown.state().run();
    // Checked without waiting: the pills go as soon as the run starts, so an old verdict never
    // stands beside a file that is being checked again.
    for (const PreflightFileRow* row : rows)
        EXPECT_EQ(row->pill(), nullptr);
    ASSERT_TRUE(checked());
}

TEST_F(PreflightPickersTest, AnIssueCardSetsTheDetectedValueAgainstTheRequiredOne)
{
    // Nothing is selected, as the cards below get items made by hand and need the sheet only for
    // its state.
    PreflightSheet& shown = openSheet({});
    ASSERT_TRUE(checked());
    const auto make = [](Section section, const QString& code, Status status, const QString& value,
                         const QString& expected, const QString& fix, const QString& note) {
        Preflight::Item item;
        item.section = section;
        item.code = code;
        // The same name is used in every row, also where the code is FPS. The header there still
        // reads CONTAINER, which shows that it is made from the name and not from the code.
        item.name = u"Container"_s;
        item.value = value;
        item.status = status;
        item.expected = expected;
        item.fix = fix;
        item.note = note;
        return item;
    };
    // The rows vary what makes a card's parts appear. The required block needs an expected value,
    // and an empty detected value becomes a dash. The remedy is the fix, or the note where there
    // is no fix, and is absent without either. The change-profile button needs both a failure and
    // the file section: the warning lacks the first, the video finding the second.
    const struct {
        const char* what;
        Preflight::Item item;
        QString header;
        QString detected;
        bool required;
        std::optional<QString> remedy;
        bool changeProfile;
    } table[] = {
        {"a failing file finding", make(Section::file, u"CONTAINER"_s, Status::fail, u"mkv"_s, u"mov, mxf"_s,
                                        u"Remux as MOV."_s, QString()),
         u"BLOCKING / CONTAINER"_s, u"mkv"_s, true, u"Remux as MOV."_s, true},
        {"a warning of the file", make(Section::file, u"CONTAINER"_s, Status::warn, QString(), QString(), QString(),
                                       QString()),
         u"WARNING / CONTAINER"_s, u"—"_s, false, std::nullopt, false},
        {"a failing video finding", make(Section::video, u"FPS"_s, Status::fail, u"30"_s, u"25"_s, QString(),
                                         u"Judged on the stream."_s),
         u"BLOCKING / CONTAINER"_s, u"30"_s, true, u"Judged on the stream."_s, false},
    };
    for (const auto& row : table) {
        PreflightIssueCard card(shown.state(), row.item, false);
        // Uses the card's preferred height at a width of 700, which leaves room for the short
        // values to stand side by side.
        card.resize(700, card.sizeHint().height());
        card.show();
        settle();
        EXPECT_EQ(card.findChild<Mono*>()->text(), row.header) << row.what;
        EXPECT_EQ(card.headline().text(), PreflightSheetTexts::issueHeadline(row.item)) << row.what;
        EXPECT_EQ(card.detected().text(), row.detected) << row.what;
        // An absent part is a null pointer, not a hidden widget, so presence is tested by the
        // pointer.
        EXPECT_EQ(card.required() != nullptr, row.required) << row.what;
        EXPECT_EQ(card.remedy() ? std::optional(card.remedy()->text()) : std::nullopt, row.remedy) << row.what;
        EXPECT_EQ(card.changeProfile() != nullptr, row.changeProfile) << row.what;
        EXPECT_TRUE(card.sideBySide()) << row.what << ": the arrow stands after the detected block";
    }

    // A narrow card stacks the blocks and shows no arrow.
    Preflight::Item wide = table[0].item;
    // The value has to be long, since the short one from the table might fit side by side even in
    // 260 points.
    wide.value = u"a container name far too long to stand beside what is required of it here"_s;
    PreflightIssueCard narrow(shown.state(), wide, true);
    narrow.resize(260, 400);
    narrow.show();
    settle();
    EXPECT_FALSE(narrow.sideBySide());
    // The same card is widened again, which shows that the arrangement follows every resize and is
    // not settled once when the card is made.
    narrow.resize(2400, 400);
    settle();
    EXPECT_TRUE(narrow.sideBySide()) << "chosen again as the card widens";
}

// The popover of a failing file finding lists the profiles; the current one
// closes it and checks nothing again, another one checks under it.
TEST_F(PreflightPickersTest, ChangeProfileOpensThePickerAndChoosesAProfile)
{
    PreflightSheet& shown = openSheet({u"cover.png"_s});
    ASSERT_TRUE(checked());
    Preflight::Item item;
    item.section = Section::file;
    item.code = u"CONTAINER"_s;
    item.name = u"Container"_s;
    item.status = Status::fail;
    auto* card = new PreflightIssueCard(shown.state(), item, false);
    // The window takes ownership of the card, and the button gets a shown window for its popover
    // to open from.
    window.layout()->addWidget(card);
    settle();
    ASSERT_NE(card->changeProfile(), nullptr);
    PreflightChangeProfile& button = *card->changeProfile();
    QTest::mouseClick(&button, Qt::LeftButton);
    settle();
    // The state remembers which finding the picker was opened for by the item's id, and this is
    // empty again once the picker has closed.
    EXPECT_EQ(shown.state().pickProfile(), item.id());
    ASSERT_NE(button.popover(), nullptr);
    // The panel may appear some time after the click, so its rows cannot be looked up before this.
    ASSERT_TRUE(test::spinUntil([&] { return button.popover()->panel() != nullptr; }));
    QList<QAbstractButton*> rows = button.popover()->panel()->findChildren<QAbstractButton*>();
    ASSERT_EQ(rows.size(), shown.state().profiles().size());
    const auto rowOf = [&](const QString& name) {
        // The search result is used without a check, so the name must belong to a listed profile.
        return *std::ranges::find(rows, name, &QAbstractButton::accessibleName);
    };
    QTest::mouseClick(rowOf(shown.state().currentProfile().name), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown.state().pickProfile());
    EXPECT_FALSE(shown.state().running()) << "the current profile checks nothing again";

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return button.popover()->panel() != nullptr; }));
    // The rows are looked up anew, because those of the first opening belong to a popover that has
    // since closed.
    rows = button.popover()->panel()->findChildren<QAbstractButton*>();
    QTest::mouseClick(rowOf(u"Plain"_s), Qt::LeftButton);
    // Read straight after the click: the profile, the closed picker and the running check all
    // change within it.
    EXPECT_EQ(shown.state().profileID(), u"plain"_s);
    EXPECT_FALSE(shown.state().pickProfile());
    EXPECT_TRUE(shown.state().running());
    ASSERT_TRUE(checked());
}

TEST_F(PreflightPickersTest, TheCheckRowAndTheFactCellShowWhatWasFound)
{
    Preflight::Item item;
    item.name = u"Frame rate"_s;
    item.value = u"30"_s;
    item.status = Status::fail;
    item.expected = u"25"_s;
    std::unique_ptr<QWidget> row(PreflightItemViews::checkRow(item, false));
    // Compares the texts in the order they stand in the row, with the name first and the
    // requirement last.
    EXPECT_EQ(texts(*row), (QStringList{u"Frame rate"_s, u"30"_s, u"Expected: 25"_s}));
    EXPECT_EQ(row->findChild<GlyphImage*>()->symbol(), u"xmark.circle.fill"_s);
    item.expected.clear();
    item.value.clear();
    std::unique_ptr<QWidget> bare(PreflightItemViews::checkRow(item, true));
    EXPECT_EQ(texts(*bare), (QStringList{u"Frame rate"_s, QString()})) << "no Expected line; the value as it is";
    std::unique_ptr<QWidget> cell(PreflightItemViews::factCell(item));
    // The same empty value is shown differently: the fact cell puts a dash where the check row
    // leaves the text empty.
    EXPECT_EQ(texts(*cell), (QStringList{u"Frame rate"_s, u"—"_s}));
}

// Copy and Save give the same text; a save that cannot be written says
// so, naming the file.
TEST_F(PreflightPickersTest, TheReportIsCopiedAndSavedAndAFailedSaveSaysWhy)
{
    PreflightSheet& shown = openSheet({u"cover.png"_s});
    ASSERT_TRUE(checked());
    settle();
    EXPECT_TRUE(shown.reportButton().isEnabled());
    MenuModel menu;
    // The callbacks do nothing, as only the wording and the order of the entries are checked here;
    // copying and saving are called on the sheet itself.
    PreflightReportButton::buildMenu(menu, [] {}, [] {});
    EXPECT_EQ(titles(menu), (QStringList{u"Copy Report"_s, u"Save Report…"_s}));
    const QString text = shown.reportText();
    // The text opens with the profile's name, then a blank line, then the file's name before its
    // verdict.
    EXPECT_TRUE(text.startsWith(u"Preflight — Print\n\ncover.png — "_s)) << text.toStdString();
    shown.copyReport();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);

    QList<PreflightReportExport::SaveQuestion> asked;
    // The save panel below captures this by reference, so assigning a new value later changes what
    // the same panel answers the second time.
    QUrl answer = url(u"out/cover report.txt"_s);
    temp.folder(u"out"_s);
    // Stands in for the file dialog: it records the question and returns the answer at once. The
    // two captured variables must live as long as the sheet may ask.
    shown.setSavePanel([&](PreflightReportExport::SaveQuestion question) -> QCoro::Task<std::optional<QUrl>> {
        asked.append(question);
        co_return answer;
    });
    test::runTask(shown.saveReport());
    ASSERT_EQ(asked.size(), 1);
    // The suggested name is the picture's name without its ending, followed by "report.txt", and
    // the dialog starts in the folder the picture lies in.
    EXPECT_EQ(asked[0].suggestedName, u"cover report.txt"_s);
    EXPECT_EQ(asked[0].startFolder, url(u"m"_s));
    QFile saved(temp / u"out/cover report.txt"_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    // A successful save stays silent. This also makes sure that the notice found further down
    // comes from the failed one.
    EXPECT_FALSE(state().notice()) << state().notice()->text.toStdString();

    temp.folder(u"locked"_s);
    answer = url(u"locked/cover report.txt"_s);
    {
        // Lives in a block of its own, so that the refusal surrounds this one save and nothing
        // after it.
        RefusedWrites refusal(temp / u"locked"_s);
        test::runTask(shown.saveReport());
    }
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    // The reason is the system's text for the EACCES that RefusedWrites returned.
    EXPECT_EQ(state().notice()->text, u"“cover report.txt” couldn't be saved: Permission denied."_s);
    // A refused save leaves no empty or partial file behind.
    EXPECT_FALSE(QFile::exists(temp / u"locked/cover report.txt"_s));
}

TEST_F(PreflightPickersTest, TheProfilesFolderIsFilledAndShownInTheActivePane)
{
    PreflightSheet& shown = openSheet({});
    ASSERT_TRUE(checked());
    const QString folder = PreflightProfile::folder();
    // Runs the task to its end, so the files are written and the pane has moved before anything is
    // compared.
    test::runTask(shown.openProfilesFolder());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(state().pane(state().activeSide()).activeTab()->url(), fileURL(folder));
    // The fixture put only plain.json into the folder, so the built-in profiles found here were
    // written by the call above.
    for (const PreflightProfile& profile : PreflightProfile::builtIns())
        EXPECT_TRUE(QFile::exists(folder + u'/' + profile.id + u".json"_s)) << profile.id.toStdString();
}

// The folder cannot be made (a file holds its name): the sheet stays and
// says why. A profile that cannot be written is named, and the folder
// still opens.
TEST_F(PreflightPickersTest, AProfilesFolderThatCannotBeFilledIsExplained)
{
    PreflightSheet& shown = openSheet({});
    ASSERT_TRUE(checked());
    const QString folder = PreflightProfile::folder();
    // The folder exists already, as the fixture wrote a profile into it. It has to go first, so
    // that a plain file can take its name and block its creation.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    test::runTask(shown.openProfilesFolder());
    settle();
    // With no folder to show, the sheet stays open and explains the problem on its card.
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(shown.profileCard().folderProblem().isVisible());
    EXPECT_TRUE(shown.profileCard().folderProblem().text().contains(folder))
        << shown.profileCard().folderProblem().text().toStdString();

    // The blocker makes way for an empty folder. Every built-in profile is then still to be
    // written, so the refusal below is sure to be met.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        RefusedWrites refusal(folder);
        test::runTask(shown.openProfilesFolder());
    }
    settle();
    // The message from the first attempt must be gone, since the folder could be opened this time.
    EXPECT_FALSE(shown.profileCard().folderProblem().isVisible());
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(state().notice()->text.contains(u"cannot be written"_s)) << state().notice()->text.toStdString();
    // The count is 1 over both attempts: the second one closed the sheet although profiles could
    // not be written, and the reason went into the notice.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(state().pane(state().activeSide()).activeTab()->url(), fileURL(folder));
}

} // namespace
} // namespace tarnwick
