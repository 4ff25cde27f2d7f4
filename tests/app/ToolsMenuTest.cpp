/*
 * Drives the Tools menu of a real main window: its outline, its chords, when its items are enabled
 * and what they do. item() finds an action afresh by its path of titles, so a test also notices
 * when an item is retitled. rule() asks the menu's own rule apart from isEnabled(), because an
 * item can stay disabled while its rule holds. select() fills both panes and lets the menus
 * follow, which must happen before a rule on the selection is asked. Other tests change the
 * recorder, the share destination or the custom actions file directly, then look at the item or at
 * the state it leaves.
 */
#include "MenuBarFixture.h"
#include "capture/recorder/ScreenRecorder.h"
#include "files/customactions/CustomAction.h"
#include "state/chrome/WindowBars.h"
#include "state/sharing/Sharing.h"
#include "support/WorkspaceRecorder.h"
#include "ui/menubar/ToolsMenu.h"

#include <QFile>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>

#include <map>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class ToolsMenuTest : public test::MenuBarTest {
protected:
    QMenu& tools() { return menus().toolsMenu(); }

    // The item at the path of titles ("Check", "Hex Viewer…"); a submenu
    // gives its own item.
    QAction* item(const QStringList& path)
    {
        // Goes down one menu per title and gives null as soon as a title isn't found. Only the
        // last title may name a plain item, since such an item has no menu to go on with. Qt
        // writes a literal ampersand as "&&", so the text is reduced to one before comparing.
        QMenu* menu = &tools();
        QAction* found = nullptr;
        for (const QString& title : path) {
            found = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().replace("&&", "&") == title)
                    found = action;
            }
            if (!found)
                return nullptr;
            menu = found->menu();
        }
        return found;
    }
    // Only for items that have a rule, as the result is dereferenced unchecked.
    bool rule(const QStringList& path) { return *menus().toolsItems().ruleHolds(item(path)); }

    // Shows "w" in the left pane with the named entries selected and lets
    // the menus follow.
    void select(const QStringList& names, const QStringList& right = {})
    {
        list(PaneSide::left, "w", names);
        // The right pane is listed anew each time, with nothing selected by default, so a
        // selection from an earlier case can't turn on the compare items.
        list(PaneSide::right, "Right", right);
        state().setActiveSide(PaneSide::left);
        follow();
    }
};

TEST_F(ToolsMenuTest, TheOutlineInItsOrder)
{
    QStringList bar;
    for (const QAction* menu : main->menuBar()->actions())
        bar.append(menu->text());
    EXPECT_EQ(bar.mid(bar.size() - 2), (QStringList{u"Tools"_s, u"Help"_s}));
    // In these lists "-" stands for a separator and a leading ">" marks an item with a submenu;
    // item() takes the same title without the ">".
    EXPECT_EQ(titles(tools()),
              (QStringList{"Ask…", "Visual Search…", "Convert…", "-", ">Find", ">Compare", ">Check", ">Make", ">Send",
                           ">Video and Sound", ">Archive", ">Capture", "-", "All Tools", "-", ">Custom Actions"}));
    // The map sorts its keys, so it says nothing of the submenus' order; the list above has
    // checked that.
    const std::map<QString, QStringList> submenus{
        {"Find", {"Find Files…", "Find Duplicates…", "Size Map", "-", "Operation Journal"}},
        {"Compare", {"Compare Panes…", "Compare by Content…", "Visual Diff…", "-", "Synchronize Folder…"}},
        {"Check", {"Preflight…", "Brand Guardian…", ">Calculate Checksum", "Hex Viewer…"}},
        {"Make", {"Reduce File Size…", "Upscale…", "Edit Image…", "Batch Rename…"}},
        {"Send", {"Direct Transfer…", "Send via Google Drive"}},
        {"Video and Sound",
         {"Download Video…", "Split Video…", "Studio…", "Call Notes…", "-", "Play Sequence…", "Slideshow"}},
        {"Archive", {"Compress to ZIP", ">Compress As", "Extract Here", "-", ">Disk Image"}},
        {"Capture",
         {"Capture Region to File", "Capture Window to File", "Capture Screen to File", "-", "Record Region…",
          "Record Full Screen", "Record Window…", "Stop Recording"}},
        {"Custom Actions", {"Edit Custom Actions…", "Reload Custom Actions"}},
    };
    for (const auto& [title, items] : submenus)
        EXPECT_EQ(titles(*item({title})->menu()), items) << title.toStdString();
    EXPECT_EQ(titles(*item({"Check", "Calculate Checksum"})->menu()),
              (QStringList{"MD2…", "MD4…", "MD5…", "SHA-1…", "SHA-224…", "SHA-256…", "SHA-384…", "SHA-512…"}));
    EXPECT_EQ(titles(*item({"Archive", "Compress As"})->menu()),
              (QStringList{"ZIP", "TAR", "TAR.GZ", "TAR.BZ2", "TAR.XZ", "7Z", "ISO"}));
    EXPECT_EQ(titles(*item({"Archive", "Disk Image"})->menu()),
              (QStringList{"New Image from Selection…", "Attach", "Verify", ">Convert To"}));
    EXPECT_EQ(item({"Ask…"})->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(item({"All Tools"})->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(item({"Capture", "Stop Recording"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));
}

TEST_F(ToolsMenuTest, NoChordIsTakenTwiceNoneHoldsMetaAndAnEnabledChordFiresItsItemOnce)
{
    // Holds each chord's first owner. emplace() leaves an existing entry as it is and reports that
    // it wasn't new, so the message can name both owners. The command table, the Tools items and
    // the window's shortcuts all claim from this one map, which finds a clash between the groups
    // as well as within one.
    std::map<QString, QString> owners;
    const auto claimChords = [&owners](const QList<QKeySequence>& chords, const QString& owner) {
        for (const QKeySequence& chord : chords) {
            const auto [at, fresh] = owners.emplace(chord.toString(), owner);
            EXPECT_TRUE(fresh) << chord.toString().toStdString() << ": " << at->second.toStdString() << " and "
                               << owner.toStdString();
            // The desktop keeps Super for itself.
            EXPECT_FALSE(chord[0].keyboardModifiers() & Qt::MetaModifier)
                << chord.toString().toStdString() << ": " << owner.toStdString();
        }
    };
    const auto claim = [&claimChords](const QAction* action) { claimChords(action->shortcuts(), action->text()); };
    for (const QAction* action : main->commands().actions())
        claim(action);
    QList<QAction*> items;
    // A std::function, because the lambda has to call itself by name. Items with a submenu are
    // entered but not gathered themselves, and separators are left out.
    std::function<void(const QMenu&)> gather = [&](const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->menu())
                gather(*action->menu());
            else if (!action->isSeparator())
                items.append(action);
        }
    };
    gather(tools());
    for (const QAction* action : items)
        claim(action);

    // Counts triggers per item, so that a chord firing twice or firing a second item shows up.
    std::map<QAction*, int> fired;
    for (QAction* action : items)
        QObject::connect(action, &QAction::triggered, action, [&fired, action] { ++fired[action]; });
    // The journal's and All Tools' chords; the shifted digits of the record
    // items depend on the keyboard layout.
    table(PaneSide::left)->setFocus();
    for (const QStringList& path : QList<QStringList>{{"Find", "Operation Journal"}, {"All Tools"}}) {
        fired.clear();
        key(item(path)->shortcut()[0]);
        // Looking up with [] adds an entry of 0 when the item didn't fire. The size of 1 on the
        // next line therefore means that no other item fired, and the count here that this one did
        // so exactly once.
        EXPECT_EQ(fired[item(path)], 1) << path.join(u" ▸ "_s).toStdString();
        EXPECT_EQ(fired.size(), 1u);
    }
    // The count of All Tools is still in the map from the loop. empty() is asked here rather than
    // [], which would add an entry itself.
    fired.clear();
    key(item({"Make", "Edit Image…"})->shortcut()[0]);
    EXPECT_TRUE(fired.empty()) << "a disabled item's key fired";

    // The window's own shortcuts, a tool tab's among them (All Tools is
    // open now), take no key of the menus either.
    ASSERT_TRUE(tab(state().activeSide()).toolTab() || tab(state().otherSide()).toolTab());
    // Counts the shortcuts looked at, so the loop can't pass by finding none. Those bound to a
    // widget's focus are skipped, as they don't compete across the whole window. A QShortcut has
    // no title, so its parent's class name stands for the owner.
    int shortcuts = 0;
    for (const QShortcut* shortcut : main->findChildren<QShortcut*>()) {
        if (shortcut->context() != Qt::WindowShortcut && shortcut->context() != Qt::ApplicationShortcut)
            continue;
        claimChords(shortcut->keys(), shortcut->parent()->metaObject()->className());
        ++shortcuts;
    }
    EXPECT_GE(shortcuts, 2) << "the voice key and the tool tab's Escape";
}

TEST_F(ToolsMenuTest, TheEnablingRulesOverRealSelections)
{
    temp.folder("w/Plain");
    temp.folder("w/Library.photoslibrary");
    temp.file("w/read me.txt", "words");
    temp.file("w/app.ts", "export const a = 1;\n");
    // Two packets of an MPEG transport stream, 188 bytes each, which begin with the sync byte
    // 0x47. This lets take.ts count as a video while app.ts, with the same suffix, is source text.
    QByteArray stream(376, '\0');
    stream[0] = 0x47;
    stream[188] = 0x47;
    temp.file("w/take.ts", stream);
    // The content is no disk image, yet the last case expects Extract Here and Attach to hold: the
    // name decides, whatever its case.
    temp.file("w/Image.DMG", "not really");
    // Items with a rule on the selection, and whether it holds.
    const QList<QStringList> items{
        {"Convert…"},
        {"Compare", "Compare by Content…"},
        {"Compare", "Visual Diff…"},
        {"Check", "Preflight…"},
        {"Check", "Calculate Checksum"},
        {"Check", "Hex Viewer…"},
        {"Make", "Reduce File Size…"},
        {"Make", "Upscale…"},
        {"Make", "Edit Image…"},
        {"Send", "Send via Google Drive"},
        {"Video and Sound", "Split Video…"},
        {"Video and Sound", "Studio…"},
        {"Archive", "Compress to ZIP"},
        {"Archive", "Extract Here"},
        {"Archive", "Disk Image", "Attach"},
    };
    // Neighbouring cases differ in few columns, which shows what a rule looks at. The package
    // differs from the plain folder in column 5 alone, Hex Viewer…. The text file gains columns 1
    // and 2, the two compare items, once a file is selected in the right pane as well. app.ts on
    // its own loses the columns that take.ts brought, such as 10 and 11 for Split Video… and
    // Studio….
    const struct {
        const char* what;
        QStringList left;
        QStringList right;
        QList<bool> holds;
    } cases[] = {
        {"nothing selected", {}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"only folders", {"Plain"}, {}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"a package", {"Library.photoslibrary"}, {}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"one file in each pane", {"read me.txt"}, {"cherry.txt"}, {1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"a text file", {"read me.txt"}, {}, {1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"both .ts files", {"app.ts", "take.ts"}, {}, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0}},
        {"the text .ts alone", {"app.ts"}, {}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"a disk image in capitals", {"Image.DMG"}, {}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const auto& row : cases) {
        select(row.left, row.right);
        for (qsizetype index = 0; index < items.size(); ++index) {
            const QStringList& path = items[index];
            // Names the case and the item in a failure, since the loop checks every pair on the
            // same lines.
            SCOPED_TRACE(std::string(row.what) + ": " + path.join(u" ▸ "_s).toStdString());
            ASSERT_TRUE(item(path));
            EXPECT_EQ(rule(path), row.holds[index]);
            // Enabled only while the rule holds and the tool is built.
            if (!row.holds[index]) {
                EXPECT_FALSE(item(path)->isEnabled());
            }
        }
        // The tools that are built follow their rule alone.
        EXPECT_EQ(item({"Archive", "Compress to ZIP"})->isEnabled(), row.holds[12]);
        EXPECT_EQ(item({"Archive", "Extract Here"})->isEnabled(), row.holds[13]);
        EXPECT_EQ(item({"Check", "Calculate Checksum"})->isEnabled(), row.holds[4]);
        EXPECT_EQ(item({"Convert…"})->isEnabled(), row.holds[0]);
        // Those whose tools are not part of the program stay disabled.
        EXPECT_FALSE(item({"Send", "Send via Google Drive"})->isEnabled());
        // For Image.DMG column 14 is 1, so here the rule holds and the item is still off.
        EXPECT_FALSE(item({"Archive", "Disk Image", "Attach"})->isEnabled());
    }
    // Always on: the assistant, the journal, All Tools and custom actions.
    for (const QStringList& path : QList<QStringList>{{"Ask…"}, {"Find", "Operation Journal"}, {"All Tools"},
                                                      {"Custom Actions", "Edit Custom Actions…"},
                                                      {"Custom Actions", "Reload Custom Actions"}})
        EXPECT_TRUE(item(path)->isEnabled()) << path.join(u" ▸ "_s).toStdString();
}

TEST_F(ToolsMenuTest, TheRecordItemsAndStopAreExactOpposites)
{
    ScreenRecorder& recorder = state().recorder();
    const QStringList stop{"Capture", "Stop Recording"};
    using Phase = ScreenRecorder::Phase;
    // The last row is the window between asking for a recording and its first phase: still idle,
    // but with a start in flight, which must already block a second one.
    const struct {
        Phase phase;
        bool inFlight;
    } states[] = {
        {Phase::of(Phase::idle), false},   {Phase::inCountdown(3), false},      {Phase::of(Phase::recording), false},
        {Phase::of(Phase::saving), false}, {Phase::failedWith(u"no"_s), false}, {Phase::of(Phase::idle), true},
    };
    for (const auto& [phase, inFlight] : states) {
        recorder.setPhase(phase);
        recorder.setStartInFlight(inFlight);
        // Only an idle recorder with no start under way is ready. After a failure it isn't, so the
        // record items stay off and Stop Recording is on.
        const bool ready = phase.kind == Phase::idle && !inFlight;
        // Packs both values into one number for the failure message: kind 2 with a start in flight
        // reads 21, without one 20.
        SCOPED_TRACE(int(phase.kind) * 10 + inFlight);
        for (const char* record : {"Record Region…", "Record Full Screen", "Record Window…"}) {
            EXPECT_EQ(rule({"Capture", record}), ready);
            EXPECT_NE(rule({"Capture", record}), rule(stop));
        }
        EXPECT_EQ(item(stop)->isEnabled(), !ready) << "stopping works on the recorder itself";
    }
    // The table's last row left the flag set, so it is cleared to test a plain running recording.
    // Stopping that leads to the saving phase, not straight back to idle.
    recorder.setStartInFlight(false);
    recorder.setPhase(Phase::of(Phase::recording));
    item(stop)->trigger();
    EXPECT_EQ(recorder.phase().kind, Phase::saving);
}

TEST_F(ToolsMenuTest, TheSendItemNamesTheDestination)
{
    // The item is looked up by its new title after each change, and follow() isn't called: the
    // title has to change within the setter's call. A title left as it was would give null.
    EXPECT_TRUE(item({"Send", "Send via Google Drive"}));
    state().sharing().setShareDestination(ShareDestination::s3);
    EXPECT_TRUE(item({"Send", "Send via S3"}));
    state().sharing().setShareDestination(ShareDestination::reduvada);
    EXPECT_TRUE(item({"Send", "Send via Úschovna"}));
}

TEST_F(ToolsMenuTest, AskWithTheHeaderFieldHiddenPostsTheNotice)
{
    state().bars().setHeaderHidden({HeaderElement::filter});
    key(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_I));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, u"Assistant"_s);
    // The two steps close in on the notice's life: it is still there after 5.9 seconds and gone
    // after 6.1.
    advance(5900ms);
    EXPECT_TRUE(state().notice());
    advance(200ms);
    EXPECT_FALSE(state().notice());
}

TEST_F(ToolsMenuTest, AllToolsOpensItsTabAndTheJournalShowsInTheActivePane)
{
    key(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_T));
    // Goes over the tabs of the whole window and adds 1 for each that holds All Tools, so a second
    // copy would give 2.
    int found = 0;
    for (TabModel* tab : state().allTabs())
        found += tab->toolTab() && tab->toolTab()->kind() == ToolTab::Kind::allTools;
    EXPECT_EQ(found, 1);
    // The active side is asked for after the trigger, so the check holds whichever pane All Tools
    // made active.
    item({"Find", "Operation Journal"})->trigger();
    EXPECT_EQ(state().pane(state().activeSide()).tool(), PaneTool::journal());
}

TEST_F(ToolsMenuTest, EditCustomActionsWritesTheStartersAndOpensTheFile)
{
    // Set up before the item is triggered, as the opened path is read back from it.
    const test::WorkspaceRecorder workspace;
    const QString path = CustomAction::fileURL().toLocalFile();
    // The window's first show read the actions, writing the starters.
    EXPECT_EQ(CustomAction::all().size(), 4);
    // With the file gone, Edit has to write the starters before it can open anything; that is why
    // the content is compared as well as the path.
    ASSERT_TRUE(QFile::remove(path));
    item({"Custom Actions", "Edit Custom Actions…"})->trigger();
    EXPECT_EQ(workspace.opened(1), QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), CustomAction::defaultText());

    // A broken file is the user's: reloading empties the list, and leaves it.
    file.close();
    // An open QFile can't be opened again, so it is closed before each change of mode. The close
    // after writing also puts the broken text on disk before the reload reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ broken");
    file.close();
    item({"Custom Actions", "Reload Custom Actions"})->trigger();
    EXPECT_TRUE(CustomAction::all().isEmpty());
    // Edit writes the starters only when there is no file. One that can't be parsed still counts
    // as there, so its text must come through unchanged.
    item({"Custom Actions", "Edit Custom Actions…"})->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{ broken");
    // Deleted, it comes back with the starters.
    ASSERT_TRUE(QFile::remove(path));
    item({"Custom Actions", "Reload Custom Actions"})->trigger();
    EXPECT_EQ(CustomAction::all().size(), 4);
}

} // namespace
} // namespace tarnwick
