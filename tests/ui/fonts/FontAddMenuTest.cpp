#include "ui/fonts/FontViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "ui/fonts/FontAddFlow.h"
#include "ui/fonts/FontAddMenu.h"
#include "ui/fonts/FontNamingField.h"
#include "ui/fonts/FontSidebar.h"
#include "ui/fonts/FontSidebarModel.h"
#include "ui/kit/ThemedPopover.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTest>

namespace tarnwick::test {
namespace {

using namespace Qt::StringLiterals;
using Kind = FontLibrarySection::Kind;
using Naming = FontManagerState::Naming;

// The add menu's flow over the library of the font views: with a chooser
// that answers what the test says and notes what it was asked, or inside
// the real sidebar with its real panels.
class FontAddMenu : public FontViewTest {
protected:
    FontAddFlow& flow()
    {
        if (!flow_)
            flow_ = std::make_unique<FontAddFlow>(view(), [this](const FontPanel& panel) -> QCoro::Task<QList<QUrl>> {
                asked.append(panel);
                co_return answer;
            });
        return *flow_;
    }
    FontSidebar& sidebar()
    {
        if (!sidebar_) {
            sidebar_ = new FontSidebar(view(), state(), &window);
            sidebar_->resize(260, 700);
            showWindow(500, 700);
            // The naming field can take the keyboard focus only in an active window.
            window.activateWindow();
            settle();
        }
        return *sidebar_;
    }
    void chooseRow(FontAddFlow& from, const QString& title)
    {
        for (const FontAddFlow::Row& row : from.rows())
            if (row.title == title) {
                row.action();
                return;
            }
        ADD_FAILURE() << "no row " << title.toStdString();
    }
    // Names through the real field: the row, the typing, then `end`.
    void name(const QString& row, const QString& typed, Qt::Key end = Qt::Key_Return)
    {
        chooseRow(sidebar().addFlow(), row);
        // The row defers its work until the click is handled, so the field is not there yet when
        // chooseRow() returns.
        ASSERT_TRUE(spinUntil([&] { return sidebar().namingField() != nullptr; }));
        QLineEdit& editor = sidebar().namingField()->editor();
        // Keys sent before the field has the focus would not test the way a user types, and the
        // focus loss that commits a name needs a focus to lose.
        ASSERT_TRUE(spinUntil([&] { return editor.hasFocus(); })) << "the field asks for the focus";
        QTest::keyClicks(&editor, typed);
        QTest::keyClick(&editor, end);
        settle();
    }
    QString libraryFolder(const QString& name) const
    {
        return XdgFolders::dataHome() + QStringLiteral("/Tarnwick/Font Library/") + name;
    }

    QList<FontPanel> asked;
    QList<QUrl> answer;

private:
    std::unique_ptr<FontAddFlow> flow_;
    FontSidebar* sidebar_ = nullptr;
};

TEST_F(FontAddMenu, TheRowsInOrderEachClosingTheMenuAndEmptyingTheDraftBeforeItsWork)
{
    scanned();
    QStringList titles;
    for (const FontAddFlow::Row& row : flow().rows()) {
        titles.append(row.title);
        EXPECT_FALSE(row.help.isEmpty()) << row.title.toStdString();
    }
    EXPECT_EQ(titles, (QStringList{u"Collection"_s, u"Font"_s, u"Watched folder"_s, u"Folder"_s}));

    // An open menu and a leftover draft are set up first, so that the checks below show the row
    // clearing both.
    view().setAddMenu(true);
    view().setDraftName(u"left over"_s);
    chooseRow(flow(), u"Font"_s);
    EXPECT_FALSE(view().addMenu());
    EXPECT_EQ(view().draftName(), QString());
    EXPECT_TRUE(asked.isEmpty()) << "the panel comes after the click is handled";
    settle();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), (FontPanel{FontPanel::Kind::fontFiles, u"Add"_s,
                                        u"Choose font files — they stay where they are"_s}));

    chooseRow(flow(), u"Collection"_s);
    // Naming is deferred just like the panel, so it is still unset right after the row's action.
    EXPECT_EQ(view().naming(), std::nullopt);
    settle();
    EXPECT_EQ(view().naming(), Naming::collection);
}

TEST_F(FontAddMenu, FontFilesAddTheNewOnesSkipTheRestAndShowTheSingleFiles)
{
    scanned();
    // Loose is not a watched folder, so its fonts are known to the library only once they are
    // added as single files.
    temp.file("Loose/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
    temp.file("Loose/DejaVuSansMono.ttf", dejavu("DejaVuSansMono.ttf"));
    temp.file("Loose/DejaVuSans.ttf", dejavu("DejaVuSans.ttf"));
    temp.file("Loose/notes.txt", "not a font");
    library().add(url(u"Loose/DejaVuSans.ttf"_s));
    finishScan();
    // Two new fonts surround one that was added before, followed by a file that is no font and a
    // path that does not exist. Only the two new fonts may be added.
    answer = {url(u"Loose/DejaVuSerif.ttf"_s), url(u"Loose/DejaVuSans.ttf"_s), url(u"Loose/DejaVuSansMono.ttf"_s),
              url(u"Loose/notes.txt"_s), url(u"Loose/missing.ttf"_s)};
    flow().chooseFontFiles();
    // The file added earlier keeps its place and the new ones follow in the order they were
    // chosen.
    EXPECT_EQ(library().state().files,
              (QStringList{temp / "Loose/DejaVuSans.ttf", temp / "Loose/DejaVuSerif.ttf",
                           temp / "Loose/DejaVuSansMono.ttf"}));
    EXPECT_EQ(view().section().kind, Kind::files);
    EXPECT_TRUE(library().activated().isEmpty()) << "added, not activated";
}

TEST_F(FontAddMenu, WatchedFoldersAppendOnlyTheNewOnesAndShowTheFirstChosen)
{
    scanned();
    temp.file("More/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
    // Fonts is already watched by the fixture and More is new, so one folder of the two is
    // appended.
    answer = {url(u"Fonts"_s), url(u"More"_s)};
    // Counted from here, so that the scan made by the set-up does not matter. Several chosen
    // folders must lead to a single state change and a single scan.
    const quint64 scans = library().scansStarted();
    int changes = 0;
    QObject::connect(&library(), &FontLibrary::stateChanged, [&] { ++changes; });
    flow().chooseWatchedFolders();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().kind, FontPanel::Kind::watchedFolders);
    EXPECT_EQ(asked.front().accept, u"Watch"_s);
    EXPECT_EQ(library().state().folders, (QStringList{temp / "Fonts", temp / "More"}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(library().scansStarted(), scans + 1);
    EXPECT_EQ(library().watchedFolders().size(), 2);
    EXPECT_EQ(view().section(), FontLibrarySection::ofFolder(url(u"Fonts"_s))) << "the first, watched before";
}

TEST_F(FontAddMenu, ACancelledPanelChangesNothing)
{
    scanned();
    // The view starts on the section of all fonts, so another one is picked to make an unwanted
    // switch visible.
    view().select(FontLibrarySection::of(Kind::favorites));
    const FontLibraryState before = library().state();
    flow().chooseFontFiles();
    flow().chooseWatchedFolders();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(library().state(), before);
    EXPECT_EQ(view().section().kind, Kind::favorites);
}

TEST_F(FontAddMenu, TheFontPanelIsAWindowModalDialogOfSeveralFontFilesWithAdd)
{
    scanned();
    view().select(FontLibrarySection::of(Kind::favorites));
    chooseRow(sidebar().addFlow(), u"Font"_s);
    QFileDialog* dialog = nullptr;
    // The dialog opens after the row's action has returned, so the condition looks for it anew on
    // each turn and leaves the pointer set for the checks below.
    ASSERT_TRUE(spinUntil([&] { return (dialog = window.findChild<QFileDialog*>()) != nullptr && dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Add"_s);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    const QString filter = dialog->nameFilters().join(u' ');
    // Both spellings are needed because matching of file names can be case-sensitive.
    for (const char* pattern : {"*.ttf", "*.TTF", "*.otf", "*.OTF"})
        EXPECT_TRUE(filter.contains(QString::fromUtf8(pattern))) << pattern;
    EXPECT_FALSE(filter.contains(u"*.*"_s) || filter.contains(u"*.txt"_s));
    dialog->reject();
    settle();
    EXPECT_EQ(view().section().kind, Kind::favorites);

    chooseRow(sidebar().addFlow(), u"Watched folder"_s);
    ASSERT_TRUE(spinUntil([&] {
        // The rejected font dialog may still be a child of the window for a while, so the wait
        // also asks for the folder mode that tells the new dialog apart.
        dialog = window.findChild<QFileDialog*>();
        return dialog != nullptr && dialog->isVisible() && dialog->fileMode() == QFileDialog::Directory;
    }));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Watch"_s);
    dialog->reject();
}

TEST_F(FontAddMenu, TheAddButtonShowsTheMenuInAPopoverWhoseRowsTintUnderThePointer)
{
    scanned();
    QTest::mouseClick(&sidebar().addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sidebar().addPopover().panel() != nullptr; }));
    // The global qualification is needed because the test class has the same name as the widget
    // and hides it in this namespace.
    auto* menu = sidebar().addPopover().panel()->findChild<::tarnwick::FontAddMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), ::tarnwick::FontAddMenu::kWidth);
    // The second row is Font, which opens a dialog and not a naming field.
    FontAddMenuRow& row = *menu->rows().at(1);
    // Draws the row on white without its window background, then samples a point four pixels from
    // the left edge at half height. White therefore means that the row painted nothing there.
    const auto middle = [&] {
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        row.render(&painter, {}, {}, QWidget::DrawChildren);
        painter.end();
        return image.pixelColor(4, row.height() / 2);
    };
    EXPECT_EQ(middle(), QColor(Qt::white));
    // The enter event is sent directly, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.hovered());
    EXPECT_NE(middle(), QColor(Qt::white)) << "tinted while the pointer is over it";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(middle(), QColor(Qt::white));

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(4, row.height() / 2)) ;
    EXPECT_FALSE(view().addMenu()) << "a click at the row's edge, not on its text, is the row's";
    // The click has closed the menu in the state, but the popover drops its panel only once events
    // have run.
    settle();
    EXPECT_EQ(sidebar().addPopover().panel(), nullptr);
    // The clicked row's deferred work may have opened the font dialog by now; rejecting it lets
    // the flow end without files.
    if (auto* dialog = window.findChild<QFileDialog*>())
        dialog->reject();
}

TEST_F(FontAddMenu, NamesAreTrimmedTheirSlashesMadeDashesAndATakenFolderNameNumbered)
{
    scanned();
    name(u"Collection"_s, u"  Sans  "_s);
    EXPECT_EQ(library().state().collectionOrder, QStringList{u"Sans"_s});
    EXPECT_EQ(view().section(), FontLibrarySection::ofCollection(u"Sans"_s));
    EXPECT_EQ(view().naming(), std::nullopt);
    EXPECT_EQ(sidebar().namingField(), nullptr);

    name(u"Folder"_s, u"Brand/2024"_s);
    // Left as it is, the slash would name a folder 2024 inside a folder Brand; as a dash it gives
    // one folder directly in the font library.
    EXPECT_TRUE(QFileInfo(libraryFolder(u"Brand-2024"_s)).isDir());
    EXPECT_EQ(view().section(), FontLibrarySection::ofFolder(fileURL(libraryFolder(u"Brand-2024"_s))));
    // The colon becomes a dash too, so this name collides with the folder just made and receives
    // the suffix 2.
    name(u"Folder"_s, u"Brand:2024"_s);
    EXPECT_EQ(view().section(), FontLibrarySection::ofFolder(fileURL(libraryFolder(u"Brand-2024 2"_s))));
    // The first entry is the folder the fixture already watches, so it is left out of the
    // comparison.
    EXPECT_EQ(library().state().folders.mid(1),
              (QStringList{libraryFolder(u"Brand-2024"_s), libraryFolder(u"Brand-2024 2"_s)}));

    const FontLibraryState before = library().state();
    // Trimming leaves nothing of these names, and an empty name must create neither a collection
    // nor a folder.
    name(u"Collection"_s, u"   "_s);
    name(u"Folder"_s, u"\t "_s);
    EXPECT_EQ(library().state(), before) << "blank names create nothing";
}

TEST_F(FontAddMenu, EscapeCreatesNothingAndNorDoesTheFocusLossAfterIt)
{
    scanned();
    const FontLibraryState before = library().state();
    // Escape takes the field away, which costs it the focus. Since a focus loss otherwise commits
    // the name, the cancelled name must not be created by that second route.
    name(u"Collection"_s, u"Kept out"_s, Qt::Key_Escape);
    EXPECT_EQ(view().naming(), std::nullopt);
    EXPECT_EQ(view().draftName(), QString());
    settle();
    EXPECT_EQ(sidebar().namingField(), nullptr) << "the field is gone";
    EXPECT_EQ(library().state(), before);
    EXPECT_EQ(view().section().kind, Kind::all);
}

TEST_F(FontAddMenu, ClickingElsewhereCommitsTheNameAndARescanWhileTypingDoesNot)
{
    scanned();
    auto* elsewhere = new QLineEdit(&window);
    // The sidebar is 260 pixels wide, so this second focus target stands clear of it.
    elsewhere->move(300, 10);
    elsewhere->show();
    chooseRow(sidebar().addFlow(), u"Collection"_s);
    ASSERT_TRUE(spinUntil([&] { return sidebar().namingField() != nullptr; }));
    FontNamingField* field = sidebar().namingField();
    ASSERT_TRUE(spinUntil([&] { return field->editor().hasFocus(); }));
    QTest::keyClicks(&field->editor(), u"Bra"_s);
    // A rescan in the middle of typing must neither replace the field nor end the naming, or the
    // user would lose the text and the focus.
    library().rescan();
    finishScan();
    EXPECT_EQ(sidebar().namingField(), field) << "the same field";
    EXPECT_TRUE(field->editor().hasFocus());
    EXPECT_TRUE(library().state().collectionOrder.isEmpty());
    QTest::keyClicks(&field->editor(), u"nd"_s);
    // The draft in the view follows the keys: the text typed before the rescan and the two letters
    // after it make one name.
    EXPECT_EQ(view().draftName(), u"Brand"_s);

    QTest::mouseClick(elsewhere, Qt::LeftButton);
    // The focus is also moved by hand, so the field loses it even where the synthetic click alone
    // would not take it away.
    elsewhere->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(library().state().collectionOrder, QStringList{u"Brand"_s});
    EXPECT_EQ(view().section(), FontLibrarySection::ofCollection(u"Brand"_s));
}

TEST_F(FontAddMenu, TheNamingRowFollowsTheCollectionsOrTheFolders)
{
    scanned();
    FontSidebarModel& rows = sidebar().rows();
    // Returns the titles of the row before the naming row, of the row itself and of the one after
    // it, or an empty string when no naming row exists. It expects a neighbour on both sides,
    // which the section headings provide here.
    const auto naming = [&] {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.row(row).type == FontSidebarModel::Type::naming)
                return rows.row(row - 1).title + u" > "_s + rows.row(row).title + u" > "_s + rows.row(row + 1).title;
        return QString();
    };
    EXPECT_EQ(naming(), QString());
    view().setNaming(Naming::collection);
    // There are no collections yet, so the naming row comes straight after their heading.
    EXPECT_EQ(naming(), u"COLLECTIONS > Collection name > PROVIDERS"_s);
    EXPECT_EQ(sidebar().namingField()->editor().placeholderText(), u"Collection name"_s);
    view().setNaming(Naming::folder);
    settle();
    EXPECT_EQ(sidebar().namingField()->editor().placeholderText(), u"Folder name"_s);
    library().add(url(u"Fonts/DejaVuSans.ttf"_s));
    temp.file("Loose/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
    // A font outside the watched folder brings in the row for single files, and the naming row has
    // to stay between it and the last folder.
    library().add(url(u"Loose/DejaVuSerif.ttf"_s));
    EXPECT_EQ(naming(), u"Fonts > Folder name > Single files"_s);
    // The editor is a widget laid over the list, so its top must match the rectangle of the row
    // that keeps its place, one below the Fonts folder.
    EXPECT_EQ(sidebar().namingField()->geometry().top(),
              sidebar().list().visualRect(rows.index(*rows.rowOf(FontLibrarySection::ofFolder(url(u"Fonts"_s))) + 1)).top());
}

} // namespace
} // namespace tarnwick::test
