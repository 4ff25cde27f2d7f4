/*
 * Runs the settings window as a user would, with simulated keys and clicks, and checks that its
 * model and its widgets agree. Most tests call open(), act on the search field, a section row or
 * the model, and then read both the model's section and what the list and page show. settle()
 * comes between an action and a look at widgets that have to catch up with it. The last fixture
 * adds a key kept in a secret service, to see how the window behaves while that service is slow to
 * answer.
 */
#include "ui/settings/SettingsFixture.h"

#include "core/panes/SheetKind.h"
#include "core/theme/ThemeRoles.h"
#include "llm/clients/OpenAIClient.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/chrome/WindowLights.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsSearchField.h"
#include "ui/settings/SettingsSectionColumn.h"
#include "ui/settings/SettingsSectionList.h"
#include "ui/settings/SettingsSectionRow.h"
#include "ui/settings/ShortcutsSection.h"
#include "ui/settings/ThemesSection.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Section = SettingsWindow::Section;
using Category = SettingsWindow::Category;

class SettingsFrameTest : public SettingsWindowTest {
protected:
    SettingsSectionList& list() { return view().column().list(); }
    QLineEdit& search() { return view().column().searchField().field(); }

    // Replaces the query instead of adding to it. keyClicks types after whatever the field holds,
    // so without the clearing a second call would search for both texts run together. The model's
    // query is emptied as well, so each call starts from no query in both places.
    void type(const QString& text)
    {
        search().clear();
        model().setQuery({});
        QTest::keyClicks(&search(), text);
        settle();
    }

    // Goes through allSections, so the result is in that order and can be compared with a plain
    // list. isVisible() is false for a widget in a hidden window, so the window must be open.
    QList<Section> shownRows()
    {
        QList<Section> shown;
        for (const Section section : SettingsWindow::allSections)
            if (list().row(section).isVisible())
                shown.append(section);
        return shown;
    }

    QList<Category> shownHeadings()
    {
        QList<Category> shown;
        for (const Category category : SettingsWindow::allCategories)
            if (list().heading(category).isVisible())
                shown.append(category);
        return shown;
    }
};

TEST_F(SettingsFrameTest, ShowingTwiceKeepsOneWindowThatReopensOnItsLastPage)
{
    open();
    ASSERT_TRUE(frame->window());
    FrameWindow* first = frame->window();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(780, 804));
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    // A first opening that names no section lands on Themes.
    EXPECT_EQ(model().section(), Section::themes);
    EXPECT_EQ(view().page().title().text(), QStringLiteral("Themes"));

    QTest::mouseClick(&list().row(Section::tools), Qt::LeftButton);
    EXPECT_EQ(model().section(), Section::tools);
    EXPECT_EQ(view().page().title().text(), QStringLiteral("Tools"));
    QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(first->isVisible()) << "Ctrl+W closes at once";

    // The same pointer shows that Ctrl+W only hid the window. No section is named here, so Tools
    // stays; the next open names one and turns the page.
    open();
    EXPECT_EQ(frame->window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(model().section(), Section::tools) << "the plain command keeps the page";
    open(QStringLiteral("sidebar"));
    EXPECT_EQ(frame->window(), first);
    EXPECT_EQ(model().section(), Section::sidebar);
}

TEST_F(SettingsFrameTest, EscapeAndCtrlWCloseItWithTheSearchFieldFocused)
{
    for (const QKeyCombination chord : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(chord).toString().toStdString());
        open();
        FrameWindow* window = frame->window();
        // A widget gets keyboard focus only in an active window, so the wait for activation has to
        // come before setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, int(test::kEventWait.count())));
        search().setFocus();
        ASSERT_TRUE(test::spinUntil([&] { return search().hasFocus(); }));
        // With text in the field, Escape would have something to clear. One press must close the
        // window all the same.
        type(QStringLiteral("zebra"));
        QTest::keyClick(&search(), chord.key(), chord.keyboardModifiers());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(SettingsFrameTest, ARequestTurnsThePageOverAQueryAndEmptiesTheSearchField)
{
    open();
    type(QStringLiteral("zebra"));
    // The query alone turns the page, here to the only section that it finds.
    EXPECT_EQ(model().section(), Section::panes);
    EXPECT_EQ(shownRows(), QList<Section>{Section::panes});
    // A named section wins over the query: the page turns to Meetings and the field is emptied.
    // Otherwise the list would go on hiding the row of the page on show.
    open(QStringLiteral("meetings"));
    EXPECT_EQ(model().section(), Section::meetings);
    EXPECT_TRUE(search().text().isEmpty());
    // The number of all sections, which changes when a section is added or removed.
    EXPECT_EQ(shownRows().size(), 16) << "the list shows every section again";
    // Taking a request also empties it in the state, so it is not carried out a second time.
    EXPECT_EQ(state().settingsSection(), std::nullopt);

    // A request while the window is shown is taken at once.
    state().setSettingsSection(QStringLiteral("appearance"));
    EXPECT_EQ(model().section(), Section::themes);
    // The word "appearance" leads to Themes, while the capitalised "Themes" counts as naming no
    // section. Both leave the request empty, so an unknown word does not wait there for a later
    // opening.
    state().setSettingsSection(QStringLiteral("Themes"));
    EXPECT_EQ(model().section(), Section::themes);
    EXPECT_EQ(state().settingsSection(), std::nullopt) << "a request naming no section is dropped";
}

TEST_F(SettingsFrameTest, TheListShowsOnlyWhatTheQueryFindsUnderItsHeadings)
{
    open();
    type(QStringLiteral("general"));
    EXPECT_EQ(shownRows(), QList<Section>{Section::general});
    // A heading shows only while a row under it does, so one match leaves one heading.
    EXPECT_EQ(shownHeadings(), QList<Category>{Category::app});
    EXPECT_EQ(list().heading(Category::app).text(), QStringLiteral("TARNWICK"));
    EXPECT_FALSE(list().noMatch().isVisible());

    type(QStringLiteral("no such setting"));
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_TRUE(shownHeadings().isEmpty());
    EXPECT_TRUE(list().noMatch().isVisible());
    EXPECT_EQ(list().noMatch().text(), QStringLiteral("No settings match"));
    // With nothing found there is no section to turn to, so the page stays on General, where the
    // query before this one had put it.
    EXPECT_EQ(model().section(), Section::general) << "the page keeps its section";
    EXPECT_EQ(view().page().title().text(), QStringLiteral("General"));

    QTest::keyClick(&search(), Qt::Key_Return);
    EXPECT_EQ(search().text(), QStringLiteral("no such setting")) << "Return does nothing";
}

TEST_F(SettingsFrameTest, ChoosingARowColoursItAndLeavesTheQuery)
{
    open();
    type(QStringLiteral("record"));
    // The query also finds Recording, but the page turns to Top Bar. The click then moves the
    // choice within the results and must not start the search again, which would put the page
    // back.
    EXPECT_EQ(model().section(), Section::topBar);
    QTest::mouseClick(&list().row(Section::recording), Qt::LeftButton);
    EXPECT_EQ(model().section(), Section::recording);
    EXPECT_EQ(model().query(), QStringLiteral("record"));
    EXPECT_TRUE(list().row(Section::recording).isChosen());
    EXPECT_FALSE(list().row(Section::topBar).isChosen());
    // The row that is not chosen has the theme's plain text colour and the chosen one has some
    // other colour. Comparing with the resolved role keeps the check free of fixed colour values.
    EXPECT_EQ(list().row(Section::topBar).titleInk(), Theme::text().resolve());
    EXPECT_NE(list().row(Section::recording).titleInk(), Theme::text().resolve());
}

TEST_F(SettingsFrameTest, OnlyRegisteredSectionsHaveABodyUnderTheirHeader)
{
    open();
    const struct {
        Section section;
        bool hasBody;
    } cases[] = {{Section::themes, true},  {Section::shortcuts, true},   {Section::general, true},
                 {Section::pockets, true}, {Section::shareShelf, true},  {Section::voice, true}};
    for (const auto& each : cases) {
        model().setSection(each.section);
        settle();
        EXPECT_EQ(view().page().title().text(), SettingsWindow::title(each.section));
        EXPECT_EQ(view().page().subtitle().text(), SettingsWindow::subtitle(each.section));
        EXPECT_EQ(view().page().body() != nullptr, each.hasBody) << SettingsWindow::title(each.section).toStdString();
    }
    model().setSection(Section::themes);
    // The cast tells that the body is the Themes section itself and not just some widget.
    EXPECT_TRUE(qobject_cast<ThemesSection*>(view().page().body()));
}

// The account is read when the page is turned to and then kept. A change in the defaults shows
// only after leaving the page, which is why the test goes by way of Meetings before it looks
// again.
TEST_F(SettingsFrameTest, ComingBackToTheDrivePageReadsTheDriveAccountAgain)
{
    open();
    defaults.set(QStringLiteral("googleDriveAccount"), QStringLiteral("first@example.com"));
    model().setSection(Section::googleDrive);
    EXPECT_EQ(model().driveEmail(), QStringLiteral("first@example.com"));
    defaults.set(QStringLiteral("googleDriveAccount"), QStringLiteral("second@example.com"));
    EXPECT_EQ(model().driveEmail(), QStringLiteral("first@example.com")) << "a snapshot";
    model().setSection(Section::meetings);
    model().setSection(Section::googleDrive);
    EXPECT_EQ(model().driveEmail(), QStringLiteral("second@example.com"));
    EXPECT_FALSE(model().driveRunning());
}

TEST_F(SettingsFrameTest, TheCornersFollowTheThemeShownOrNot)
{
    open();
    const struct {
        const char* theme;
        double radius;
    } cases[] = {{"instrument", 20}, {"teenage", 14}, {"graphite", 16}};
    for (const auto& each : cases) {
        useTheme(each.theme);
        settle();
        // The window's corners and the outline drawn by the view get their radius by separate
        // ways. They must agree in each theme, or the outline would not follow the window's edge.
        EXPECT_EQ(window().corners().radius(), each.radius) << each.theme;
        EXPECT_EQ(SettingsView::outlineRadius(), each.radius) << each.theme;
    }
    window().close();
    // The loop ended on graphite with 16, so reading 20 here proves that the closed window took
    // the change.
    useTheme("instrument");
    EXPECT_EQ(window().corners().radius(), 20) << "closed, it follows too";
}

TEST_F(SettingsFrameTest, OpeningDismissesTheSheetAndCtrlMMinimises)
{
    // The sheet is set before opening, so that open() has one to dismiss.
    state().setSheet(SheetKind::themes);
    open();
    EXPECT_EQ(state().sheet(), std::nullopt);
    QTest::keyClick(&window(), Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(window().isMinimized());
    open();
    EXPECT_FALSE(window().isMinimized()) << "showing it again brings it back";
}

TEST_F(SettingsFrameTest, TheCloseLightClosesTheWindowAndForgetsTheKeyDraft)
{
    open();
    model().setOpenAIKeyDraft(QStringLiteral("sk-half-typed"));
    WindowLights& lights = view().column().lights();
    // button() gives null for a light that cannot be pressed, so callers must check before using
    // the result.
    EXPECT_EQ(lights.button(WindowLights::zoom), nullptr) << "the zoom light is an inert dot";
    lights.button(WindowLights::close)->click();
    EXPECT_FALSE(window().isVisible());
    // Closing drops a key that was typed but not saved, so it is not there at the next opening.
    EXPECT_TRUE(model().openAIKeyDraft().isEmpty());
}

TEST_F(SettingsFrameTest, AWindowOverAStateThatWentIsBuiltAgain)
{
    open();
    // show() with another state destroys this window, and a QPointer turns null then where a plain
    // pointer would dangle. The check right after show() also means that the deletion is not put
    // off.
    QPointer<FrameWindow> first = frame->window();
    auto other = std::make_unique<AppState>(clock, defaults);
    frame->show(*other, QStringLiteral("shortcuts"));
    EXPECT_TRUE(first.isNull()) << "the old window showed the other state's model";
    EXPECT_EQ(other->settingsWindow().section(), Section::shortcuts);
    // The window cannot outlive the state it shows: when the state goes, window() is null and the
    // next open() must build a new one.
    other.reset();
    EXPECT_EQ(frame->window(), nullptr);
    open();
    EXPECT_TRUE(frame->window()->isVisible());
}

// Puts a key in the keyring before each test, under the service and account names that the client
// itself defines, and deletes it afterwards.
class SettingsFrameKeyringTest : public SettingsFrameTest {
protected:
    const QString service = QString::fromLatin1(OpenAIClient::kKeyService);
    const QString account = QString::fromLatin1(OpenAIClient::kKeyAccount);

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running. TearDown runs even so, so the
        // deletion must cope with a key that was never saved.
        if (!SecretServiceSession::shared().isRunning())
            GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
        ASSERT_TRUE(runTask(OpenAIClient::saveKey(QStringLiteral("sk-kept"), service, account)));
    }
    void TearDown() override { runTask(OpenAIClient::deleteKey(service, account)); }
};

TEST_F(SettingsFrameKeyringTest, TheWindowShowsWhileTheKeyringHoldsItsAnswerBack)
{
    {
        // Answers are held back as long as this object lives, so the closing brace of the block is
        // what lets them through.
        const SecretServiceSession::HeldAnswers held(SecretServiceSession::shared());
        open();
        // This gives the read time to end if it were not held. That it is still under way
        // afterwards shows that the window opened without waiting for it.
        runEventLoop(std::chrono::milliseconds(200));
        EXPECT_TRUE(window().isVisible());
        EXPECT_TRUE(model().isReadingSnapshots());
        EXPECT_FALSE(model().openAIKeySaved());
        QTest::mouseClick(&list().row(Section::shortcuts), Qt::LeftButton);
        EXPECT_EQ(model().section(), Section::shortcuts) << "the window answers meanwhile";
    }
    // With the answers released the read can end, and only then does the model know of the saved
    // key.
    ASSERT_TRUE(spinUntil([&] { return !model().isReadingSnapshots(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(model().openAIKeySaved());
}

} // namespace
} // namespace tarnwick::test
