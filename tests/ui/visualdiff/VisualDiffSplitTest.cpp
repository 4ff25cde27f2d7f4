/*
 * Checks how the split shares its space between a comparison and the panel of changes, in a column
 * and in a row. A panel that asks for a chosen height stands in for the real one, so the bounds on
 * its height can be reached from both sides.
 */
#include "ui/visualdiff/VisualDiffSplit.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A panel that asks for a given height.
class AskingPanel : public QWidget {
public:
    explicit AskingPanel(int height) : height_(height) {}
    QSize sizeHint() const override { return {200, height_}; }

private:
    int height_;
};

// The comparison's height depends on the compact flag alone, 260 or 400, while the panel gets what
// it asks for between 100 and 220. A panel asking for 40 gets 100, and one asking for 500 gets
// 220.
TEST(VisualDiffSplitTest, InAColumnTheComparisonGetsItsIdealHeightAboveThePanelWithinItsBounds)
{
    struct Case {
        bool compact;
        int panelAsks;
        int viewer;
        int panel;
    };
    const Case cases[] = {
        {false, 150, 400, 150},
        {true, 150, 260, 150},
        {false, 40, 400, 100},   // below its least
        {true, 500, 260, 220},   // above its most
    };
    for (const Case& c : cases) {
        auto* comparison = new QWidget;
        auto* panel = new AskingPanel(c.panelAsks);
        VisualDiffSplit split(comparison, panel);
        split.setForm(false, c.compact);
        const QSize ideal = split.sizeHint();
        EXPECT_EQ(ideal.height(), c.viewer + VisualDiffSplit::kSpacing + c.panel) << c.compact << " " << c.panelAsks;
        // Laid out at its ideal size, the comparison gets exactly its ideal height.
        split.resize(ideal);
        split.show();
        EXPECT_EQ(comparison->height(), c.viewer) << c.compact << " " << c.panelAsks;
        EXPECT_EQ(panel->height(), c.panel) << c.compact << " " << c.panelAsks;
    }
}

TEST(VisualDiffSplitTest, InARowTheSplitAsksWhatItsLayoutAsks)
{
    auto* comparison = new QWidget;
    auto* panel = new AskingPanel(150);
    VisualDiffSplit split(comparison, panel);
    split.setForm(false, false);
    // Switching from column to row matters here: the column's computed height must not remain as
    // the size hint afterwards.
    split.setForm(true, false);
    EXPECT_NE(split.sizeHint().height(), VisualDiffSplit::kViewerHeight + VisualDiffSplit::kSpacing + 150);
    EXPECT_GE(split.sizeHint().width(), VisualDiffSplit::kPanelWidth);
}

} // namespace
} // namespace tarnwick
