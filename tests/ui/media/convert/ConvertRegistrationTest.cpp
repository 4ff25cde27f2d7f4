/*
 * Checks the two ways by which the program reaches its convert view: as a sheet made by
 * SheetRouter and as the body of a tool tab's page. Both tests list a folder in the left pane, get
 * the view from there, wait until its model is prepared and sorted, and compare the model's items
 * with the files handed over. They also look for the output controls and the destination card
 * among the view's children, which shows that the view was built with its real parts.
 */
#include "state/tools/ToolTabs.h"
#include "ui/media/convert/ConvertSheetView.h"
#include "ui/media/convert/ConvertDestinationCard.h"
#include "ui/media/convert/ConvertOutputControls.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolLauncher.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include "support/EventLoop.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

// The program's convert view over the state's panes, from the router and
// from the tool tab's table.
class ConvertRegistrationTest : public test::PaneWidgetTest {
protected:
    // One byte of content will do, as nothing here is converted. The right pane lists a folder of
    // its own, so the two panes show different places.
    void SetUp() override
    {
        for (const char* name : {"a.png", "b.png", "c.png"})
            temp.file(u"w/"_s + QString::fromLatin1(name), "x");
        temp.folder(u"r"_s);
        list(PaneSide::right, u"r"_s);
    }
};

TEST_F(ConvertRegistrationTest, TheSheetConvertsTheActivePanesSelection)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::convert));
    list(PaneSide::left, u"w"_s, {u"a.png"_s, u"b.png"_s});
    state().setActiveSide(PaneSide::left);
    int closed = 0;
    ViewEnvironment::set<SheetDismissKey>(window, [&] { ++closed; });
    new QVBoxLayout(&window);
    // sheetContent is expected to give the convert view; for a widget of another type the cast
    // gives null and the test ends.
    auto* view = dynamic_cast<ConvertSheetView*>(SheetRouter::sheetContent(SheetKind::convert, state()));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->inToolTab());
    window.layout()->addWidget(view);
    showWindow(620, 900);
    ASSERT_TRUE(test::spinUntil([&] { return view->model().prepared() && !view->model().sorting(); }));
    EXPECT_EQ(view->model().items(), (QList<QUrl>{url(u"w/a.png"_s), url(u"w/b.png"_s)}));
    // The program's view has the real output controls and destination card.
    EXPECT_NE(view->findChild<ConvertOutputControls*>(), nullptr);
    EXPECT_NE(view->findChild<ConvertDestinationCard*>(), nullptr);
    view->cancelOrClose();
    EXPECT_EQ(closed, 1) << "the sheet's dismiss comes from where it is shown";
}

TEST_F(ConvertRegistrationTest, TheToolTabShowsTheViewOverItsTool)
{
    list(PaneSide::left, u"w"_s);
    EXPECT_TRUE(ToolLauncher::builtKind(Kind::convert));
    // b.png is left out, so the comparison below shows that the tool works on the sources it was
    // given and not on the whole folder.
    const QList<QUrl> sources{url(u"w/a.png"_s), url(u"w/c.png"_s)};
    ASSERT_TRUE(state().toolTabs().openToolTab(Kind::convert, sources, PaneSide::left));
    settle();
    // Fetched after opening, when the new tool tab is expected to be the left pane's active one.
    TabModel* tab = state().pane(PaneSide::left).activeTab();
    ToolTabView page(state(), *tab);
    auto* view = dynamic_cast<ConvertSheetView*>(page.body());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->inToolTab());
    page.resize(760, 900);
    page.show();
    ASSERT_TRUE(test::spinUntil([&] { return view->model().prepared() && !view->model().sorting(); }));
    EXPECT_EQ(view->model().items(), sources);
    EXPECT_NE(view->findChild<ConvertOutputControls*>(), nullptr);
    EXPECT_NE(view->findChild<ConvertDestinationCard*>(), nullptr);
}

} // namespace
} // namespace tarnwick
