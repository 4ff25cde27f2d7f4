/*
 * Checks how the parts of a tool's form react to the width of the tab that holds them. FormWidth
 * writes flags on the host, and the rows, indents, columns and file lists below it read them to
 * stack, drop their indent, split in two or shrink to a button. Without flags, as in a sheet, they
 * keep their default shape at any width. The later tests cover the file button: its text, its
 * menu, its width and its corner. Geometry is read only after layOut or settle, since flags and
 * layouts take effect through the event loop.
 */
#include "ui/menus/MenuFixture.h"

#include "core/theme/ThemeSpec.h"
#include "platform/text/PseudoBundle.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/FormWidth.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolColumns.h"
#include "ui/kit/ToolFileList.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/PickerField.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::MenuTest;

// Puts the name in a folder, so a test that expects the bare name also shows that the path is left
// out.
QUrl file(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral("/work/in/") + name);
}

// A tool's form the way a sheet or a tool tab holds one: a host whose
// width the tab writes, and a column of rows inside it.
class FormKitTest : public MenuTest {
protected:
    FormKitTest()
    {
        // The host is a member and also a child of the inherited window. Members of the derived
        // class are destroyed first, so the host leaves the window before the window deletes its
        // children.
        host.setParent(&window);
        host.move(0, 0);
        column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        // Takes up the spare height, so the rows keep their own heights at the top instead of
        // being spread over the host.
        column->addStretch(1);
        host.setGeometry(0, 0, 400, 300);
        host.show();
    }

    // Lays the host out at `width`, with the tool tab's flags for it unless
    // the form stands in a sheet.
    void layOut(double width, bool inTab = true)
    {
        // The flags go in before the resize, so the layout pass that follows already sees them.
        if (inTab)
            FormWidth::write(host, width);
        // Widgets have whole-pixel widths, so a width such as 469.5 reaches the flags exactly
        // while the host becomes 470 wide.
        host.resize(int(std::ceil(width)), 600);
        window.resize(host.size());
        settle();
        // Forces the pass on the host's own layout, so the geometry a test reads next is final
        // even if nothing had marked the layout as changed.
        host.layout()->activate();
        settle();
    }

    // Hands the view to the host, which deletes it, and returns it as its own type so that a test
    // can keep a reference.
    template <typename View>
    View& add(View* view)
    {
        // The last item is the stretch from the constructor; inserting before it keeps the rows in
        // the order they were added.
        column->insertWidget(column->count() - 1, view);
        return *view;
    }

    QWidget host;
    QVBoxLayout* column;
};

TEST_F(FormKitTest, TheTabsWidthSetsEachFlagOnlyPastItsThreshold)
{
    auto& row = add(new FormRow(QStringLiteral("Format"), FormRow::Alignment::center, new QLineEdit));
    auto& full = *new QWidget;
    auto& files = add(new ToolFileList({file("a.mov"), file("b.mov")}, {}, &full, menu));
    auto& columns = add(new ToolColumns(new QWidget, new QWidget));
    struct Case {
        double width;
        bool stacked, button, twoColumns;
    };
    // Rows stack below 470, the list becomes a button below 380, and two columns need more than
    // 900; a width equal to a threshold stays on the plain side. The same views go through all
    // cases, so the later ones also check that a flag is taken back, as at 900 after 379.5 and at
    // 240 after 900.5.
    const Case cases[] = {
        {FormWidth::kUnmeasured, false, false, false},
        {470, false, false, false},
        {469.5, true, false, false},
        {380, true, false, false},
        {379.5, true, true, false},
        {900, false, false, false},
        {900.5, false, false, true},
        {240, true, true, false},
    };
    for (const Case& each : cases) {
        layOut(each.width);
        EXPECT_EQ(row.isStacked(), each.stacked) << each.width;
        EXPECT_EQ(files.isNarrow(), each.button) << each.width;
        EXPECT_EQ(files.button().isVisible(), each.button) << each.width;
        EXPECT_EQ(full.isVisible(), !each.button) << each.width;
        EXPECT_EQ(columns.isWide(), each.twoColumns) << each.width;
    }
}

TEST_F(FormKitTest, InASheetEveryRowIsSideBySideTheListFullAndThePartsStackedWithTheFormsSpacing)
{
    auto& row = add(new FormRow(QStringLiteral("Quality"), FormRow::Alignment::center, new QLineEdit));
    auto& full = *new QWidget;
    full.setMinimumHeight(40);
    add(new ToolFileList({file("a.png")}, {}, &full, menu));
    auto* filesPart = new QWidget;
    filesPart->setMinimumHeight(30);
    auto* settingsPart = new QWidget;
    settingsPart->setMinimumHeight(30);
    auto& columns = add(new ToolColumns(filesPart, settingsPart));
    // Narrow enough for every flag, but a sheet writes none.
    layOut(300, false);

    EXPECT_FALSE(row.isStacked());
    // The label column of 60 plus a gap of 8.
    EXPECT_EQ(row.control()->x(), 68);
    EXPECT_EQ(row.label().width(), FormRow::kLabelWidth);
    EXPECT_TRUE(full.isVisible());
    EXPECT_FALSE(columns.isWide());
    EXPECT_EQ(filesPart->width(), columns.width());
    EXPECT_EQ(settingsPart->width(), columns.width());
    // QRect::bottom() is the last row of pixels inside the rectangle, so one more is taken off to
    // get the gap. The 14 is the spacing the fixture gave its column.
    EXPECT_EQ(settingsPart->y() - filesPart->geometry().bottom() - 1, 14) << "spaced like the form's rows";
}

TEST_F(FormKitTest, WideColumnsPutTheFilesBesideSettingsOf540)
{
    auto* filesPart = new QWidget;
    filesPart->setMinimumHeight(30);
    auto* settingsPart = new QWidget;
    settingsPart->setMinimumHeight(80);
    auto& columns = add(new ToolColumns(filesPart, settingsPart));
    layOut(1000);
    ASSERT_TRUE(columns.isWide());
    EXPECT_EQ(settingsPart->width(), 540);
    EXPECT_EQ(filesPart->y(), settingsPart->y()) << "both at the top";
    EXPECT_EQ(settingsPart->x() - filesPart->geometry().right() - 1, 28);
    // The files get what the settings and the gap leave, 432 here.
    EXPECT_EQ(filesPart->width(), 1000 - 540 - 28);
    EXPECT_GE(filesPart->minimumWidth(), 260);

    layOut(600);
    EXPECT_FALSE(columns.isWide());
    // Had the 540 from the wide layout stayed fixed, the part would not fill the 600 of the single
    // column.
    EXPECT_EQ(settingsPart->width(), 600) << "the fixed width goes with the second column";
}

TEST_F(FormKitTest, AStackedRowWithoutTitleShowsOnlyItsControlAndASideBySideOneStillStartsAt68)
{
    auto* field = new QLineEdit;
    auto& untitled = add(new FormRow(QString(), FormRow::Alignment::top, field));
    auto& titled = add(new FormRow(QStringLiteral("Name"), FormRow::Alignment::top, new QLineEdit));
    layOut(600);
    EXPECT_EQ(field->x(), 68);
    // The empty label stays visible beside the control, as it is what holds the column of 60 open.
    EXPECT_TRUE(untitled.label().isVisible());

    layOut(420);
    ASSERT_TRUE(untitled.isStacked());
    EXPECT_FALSE(untitled.label().isVisible());
    EXPECT_EQ(field->pos(), QPoint(0, 0));
    // Neither the hidden label nor the spacing under it may add height, so the row is exactly as
    // high as its field.
    EXPECT_EQ(untitled.height(), field->height());
    EXPECT_EQ(field->width(), untitled.width());

    ASSERT_TRUE(titled.label().isVisible());
    EXPECT_EQ(titled.control()->x(), 0);
    EXPECT_EQ(titled.control()->y(), titled.label().geometry().bottom() + 1 + FormRow::kStackedSpacing);
    EXPECT_EQ(titled.label().width(), titled.width()) << "the title line is as wide as the row";

    // Going back to a wide tab has to show the empty label again, or the field would stay at 0.
    layOut(600);
    EXPECT_FALSE(untitled.isStacked());
    EXPECT_EQ(field->x(), 68) << "back beside its label column";
}

TEST_F(FormKitTest, AControlThatCannotGrowStaysAtTheLeadingEdgeBesideItsLabelInEveryAlignment)
{
    QList<std::pair<FormRow*, QWidget*>> rows;
    for (const FormRow::Alignment alignment :
         {FormRow::Alignment::center, FormRow::Alignment::top, FormRow::Alignment::firstBaseline}) {
        auto* picker = new QWidget;
        // A fixed size leaves spare room in the control's cell, where a layout could centre the
        // widget; the test wants it at the leading edge.
        picker->setFixedSize(140, 24);
        rows.append({&add(new FormRow(QStringLiteral("Quality"), alignment, picker)), picker});
    }
    layOut(600, false);
    for (const auto& [row, picker] : rows) {
        EXPECT_EQ(row->label().x(), 0);
        EXPECT_EQ(picker->x(), 68);
        EXPECT_EQ(picker->width(), 140);
    }
}

TEST_F(FormKitTest, ALongTitleWrapsInsideTheLabelColumn)
{
    auto& row = add(new FormRow(QStringLiteral("Keep the original frame rate"), FormRow::Alignment::firstBaseline,
                                new QLineEdit));
    layOut(600);
    EXPECT_EQ(row.label().width(), 60);
    // Two lines less 2 pixels is the bound, so a single line fails while small differences in line
    // height pass.
    EXPECT_GT(row.label().height(), 2 * QFontMetrics(row.label().styledFont()).height() - 2) << "wrapped";
    EXPECT_EQ(row.control()->x(), 68);
}

TEST_F(FormKitTest, IndentedContentLinesUpWithTheRowsControlsAndLosesItsIndentWhenStacked)
{
    auto& row = add(new FormRow(QStringLiteral("Codec"), FormRow::Alignment::center, new QLineEdit));
    auto* hint = new QWidget;
    hint->setMinimumHeight(12);
    auto& indent = add(new FormIndent(hint));
    layOut(700);
    // The hint and the control have different parents, so both positions are mapped to the host
    // before they are compared.
    EXPECT_EQ(hint->mapTo(&host, QPoint()).x(), row.control()->mapTo(&host, QPoint()).x());
    EXPECT_EQ(indent.indent(), 68);

    layOut(400);
    EXPECT_EQ(indent.indent(), 0);
    EXPECT_EQ(hint->mapTo(&host, QPoint()).x(), 0);
    EXPECT_EQ(hint->mapTo(&host, QPoint()).x(), row.control()->mapTo(&host, QPoint()).x());
}

TEST_F(FormKitTest, TheTitleIsLookedUpAgainEachTimeTheRowIsShown)
{
    auto& row = add(new FormRow(QStringLiteral("Quality"), FormRow::Alignment::center, new QLineEdit));
    layOut(600);
    EXPECT_EQ(row.label().text(), "Quality");
    PseudoBundle pseudo;
    pseudo.install();
    // Hiding and showing again is what triggers the new lookup; the row was first shown before the
    // pseudo bundle was installed.
    row.hide();
    row.show();
    // Taken while the pseudo bundle is still installed, so the check does not depend on what the
    // row shows once it is gone.
    const QString marked = row.label().text();
    QCoreApplication::removeTranslator(&pseudo);
    // The pseudo bundle sets looked-up text between these two bracket characters.
    EXPECT_EQ(marked, QString(QChar(0x27E6)) + "Quality" + QChar(0x27E7));
}

TEST_F(FormKitTest, AViewPutIntoATabLaterReadsTheTabsFlags)
{
    // Writes the flags before the row exists, so the row has to read them on joining the host and
    // cannot rely on seeing them change.
    layOut(300);
    auto* row = new FormRow(QStringLiteral("Size"), FormRow::Alignment::center, new QLineEdit);
    EXPECT_FALSE(row->isStacked()) << "outside any tab";
    add(row);
    settle();
    EXPECT_TRUE(row->isStacked());
}

class ToolFileButtonTest : public MenuTest {
protected:
    // Fills a model directly from the button, without opening a menu, and returns the titles in
    // order. It also checks on the way that every entry is enabled.
    QStringList titles(const ToolFileButton& button) const
    {
        MenuModel model;
        button.build(model);
        QStringList made;
        for (const auto& entry : model.entries()) {
            EXPECT_TRUE(entry->isEnabled);
            made.append(entry->title);
        }
        return made;
    }
};

TEST_F(ToolFileButtonTest, OneFileShowsItsNameAndOtherCountsShowTheCountPhrase)
{
    EXPECT_EQ(ToolFileButton({file("interview.mov")}, {}, menu).shownText(), "interview.mov");
    EXPECT_EQ(ToolFileButton({}, {}, menu).shownText(), "0 files");
    EXPECT_EQ(ToolFileButton({file("a.mov"), file("b.mov"), file("c.mov")}, {}, menu).shownText(), "3 files");
}

TEST_F(ToolFileButtonTest, TheMenuListsTheFilesInOrderWithTheirDetailsAfterADot)
{
    const auto sizes = [](const QUrl& url) -> std::optional<QString> {
        // No detail for this one file, so its entry must be the name alone, without a dangling
        // dot.
        if (url.fileName() == "b.mov")
            return std::nullopt;
        return QStringLiteral("12 MB");
    };
    ToolFileButton button({file("c.mov"), file("b.mov"), file("a.mov")}, sizes, menu);
    // The files come as c, b, a and stay so; sorting would show here.
    EXPECT_EQ(titles(button), (QStringList{"c.mov  ·  12 MB", "b.mov", "a.mov  ·  12 MB"}));
    EXPECT_EQ(titles(ToolFileButton({file("a.mov")}, {}, menu)), QStringList{"a.mov"});
    EXPECT_TRUE(titles(ToolFileButton({}, {}, menu)).isEmpty());
}

TEST_F(ToolFileButtonTest, ClickingOpensTheListBelowAndAnEmptyListOpensNothing)
{
    ToolFileButton some({file("a.mov"), file("b.mov")}, {}, menu, &window);
    some.move(20, 20);
    some.resize(some.sizeHint());
    some.show();
    ToolFileButton none({}, {}, menu, &window);
    none.move(20, 80);
    none.resize(none.sizeHint());
    none.show();
    settle();
    // The empty button is clicked first, while no menu is open, so an open menu at the next check
    // could only be its own.
    QTest::mouseClick(&none, Qt::LeftButton);
    settle();
    EXPECT_FALSE(menu.isOpen());
    QTest::mouseClick(&some, Qt::LeftButton);
    settle();
    // Stops the test if nothing opened, as front() on an empty list of levels would be undefined.
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.levels().front().model->entries().size(), 2);
}

TEST_F(ToolFileButtonTest, FileNamesAreNeverLookedUpButTheCountIs)
{
    PseudoBundle pseudo;
    pseudo.install();
    ToolFileButton one({file("Open.mov")}, {}, menu);
    ToolFileButton two({file("a.mov"), file("b.mov")}, {}, menu);
    // All three texts are read before the translator is removed, so the checks below compare what
    // was shown under it.
    const QString oneText = one.shownText();
    const QStringList listed = titles(one);
    const QString twoText = two.shownText();
    QCoreApplication::removeTranslator(&pseudo);
    EXPECT_EQ(oneText, "Open.mov");
    EXPECT_EQ(listed, QStringList{"Open.mov"});
    EXPECT_TRUE(twoText.startsWith(QChar(0x27E6))) << twoText.toStdString();
}

TEST_F(ToolFileButtonTest, ALongNameWidensTheButtonOnOneLineAndNothingShrinksIt)
{
    const QString name = QStringLiteral("a-very-long-interview-recording-from-the-second-day-final-cut.mov");
    auto& frame = *new QWidget(&window);
    frame.setGeometry(0, 0, 200, 100);
    auto* layout = new QVBoxLayout(&frame);
    // Sets the narrow flag directly on the frame instead of through FormWidth, so the list shows
    // its button whatever the frame's width.
    ViewEnvironment::set<FormNarrowKey>(frame, true);
    auto* list = new ToolFileList({file(name)}, {}, new QWidget, menu);
    layout->addWidget(list);
    frame.show();
    settle();
    ToolFileButton& button = list->button();
    // Measured in the picker's title font, so the bound below holds only while the button draws
    // its text in that font.
    const double textWidth = QFontMetricsF(PickerField::titleFont()).horizontalAdvance(name);
    EXPECT_GE(button.width(), int(textWidth + 2 * 8 + 6 + 7));
    // The frame was given 200, less than the name needs; its layout must let the button stick out.
    EXPECT_GT(button.width(), frame.width()) << "wider than the room rather than cut";
    EXPECT_EQ(button.height(), button.sizeHint().height()) << "one line";
}

TEST_F(ToolFileButtonTest, TheCornerFollowsTheThemesStyle)
{
    // The first pixel along the diagonal from the top-left corner that the
    // field covers: further in for a rounder corner.
    const auto cornerDepth = [this](ThemeStyle style) {
        ThemeSpec theme = plainTheme();
        theme.style = style;
        use(theme);
        // Made after the theme is in use and anew for each style, so no shape is carried over from
        // the style before.
        ToolFileButton button({file("a.mov")}, {}, menu);
        button.resize(button.sizeHint());
        QImage image(button.size(), QImage::Format_ARGB32);
        // Starts fully transparent, so the alpha of a pixel tells how much of it the field covers.
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // corners and make each depth 0.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int step = 0; step < 10; ++step) {
            // More than half covered counts as inside, which settles the blended pixels on the
            // edge of the curve.
            if (image.pixelColor(step, step).alpha() > 128)
                return step;
        }
        // Matches none of the expected depths, so a button that draws nothing near its corner
        // fails.
        return -1;
    };
    const int instrument = cornerDepth(ThemeStyle::instrument);
    const int classic = cornerDepth(ThemeStyle::classic);
    const int teenage = cornerDepth(ThemeStyle::teenage);
    // A corner of radius r meets the diagonal 0.29 r in.
    EXPECT_EQ(instrument, 3) << "radius 10";
    // For radius 6 the curve crosses at 0.29 * 6 = 1.74, late in pixel 1, so pixel 2 is the first
    // mostly covered. Radius 10 crosses at 2.9 and gives 3; radius 4 crosses at 1.16, early in
    // pixel 1, and gives 1.
    EXPECT_EQ(classic, 2) << "radius 6";
    EXPECT_EQ(teenage, 1) << "radius 4";
}

} // namespace
} // namespace tarnwick
