/*
 * Shows the row list in a real window and checks it from three sides: the model's selection and
 * change signals, the delegate's geometry, and pixels grabbed from the viewport. Each test builds
 * a Shown from made-up check results, which fills the model, sizes the window from the list's own
 * height and lays the rows out. Only after that do visualRect and the grabbed picture describe the
 * same rows. Selection goes by row name, so rows sharing a name open and close together.
 */
#include "ui/preflight/SpecRowList.h"

#include "checks/specs/SpecCheckResult.h"
#include "ui/preflight/SpecRowDelegate.h"
#include "ui/preflight/SpecRowModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kWidth = 640;

// The file's address is built from the name, so two results of one name also share one file.
// Without withReport the row has its file but no report.
SpecCheck::RowResult result(const QString& name, bool withReport, const QString& note = {})
{
    SpecCheck::RowResult made;
    made.row.line = 2;
    made.row.group = u"Social"_s;
    made.row.name = name;
    made.row.note = note;
    made.file = QUrl::fromLocalFile(u"/d/"_s + name + u".mp4"_s);
    if (withReport)
        made.report = Preflight::Report{.url = *made.file, .kind = Preflight::Kind::video, .profileName = {},
                                        .items = {}, .safeZone = std::nullopt};
    return made;
}

// The list at the width, shown in a window of its own and laid out.
struct Shown {
    // The layout makes the window the list's parent, so the list is deleted with the window and
    // the raw pointer needs no delete.
    QWidget window;
    SpecRowList* list = new SpecRowList;

    explicit Shown(const QList<SpecCheck::RowResult>& rows, const std::optional<QString>& selected = {})
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(list);
        // The stretch takes the spare 40 pixels; without it the list could grow past the height
        // its rows need.
        column->addStretch(1);
        // Rows come before the resize because heightForWidth depends on them.
        list->rows().show(rows, selected);
        window.resize(kWidth, list->heightForWidth(kWidth) + 40);
        window.show();
        list->doItemsLayout();
        QCoreApplication::processEvents();
    }

    // The colour of the row's ground, left of its pill.
    QColor groundOf(const QImage& picture, int row) const
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        return picture.pixelColor(8, rect.center().y());
    }
};

TEST(SpecRowListTest, RowsOfOneNameAreOpenedTogetherAndOnlyTheRowsThatFlipAreRedrawn)
{
    Shown shown({result(u"Spot_A"_s, true), result(u"Spot_C"_s, true), result(u"Spot_A"_s, true)}, u"Spot_A"_s);
    SpecRowModel& rows = shown.list->rows();
    EXPECT_TRUE(rows.isSelected(0));
    EXPECT_FALSE(rows.isSelected(1));
    EXPECT_TRUE(rows.isSelected(2));
    QImage picture = shown.list->viewport()->grab().toImage();
    EXPECT_EQ(shown.groundOf(picture, 0), shown.groundOf(picture, 2));
    EXPECT_NE(shown.groundOf(picture, 0), shown.groundOf(picture, 1));

    // Moving the selection from Spot_A to Spot_C closes rows 0 and 2 and opens row 1, so all three
    // flip. Only the first row of each signal is collected, so the expected 0, 1, 2 means one
    // signal per row, in row order; a single signal spanning all three would give just 0.
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    rows.setSelected(u"Spot_C"_s);
    QList<int> flipped;
    for (const QList<QVariant>& call : changed)
        flipped.append(call.at(0).toModelIndex().row());
    EXPECT_EQ(flipped, (QList<int>{0, 1, 2}));
    changed.clear();
    rows.setSelected(u"Spot_C"_s);
    EXPECT_TRUE(changed.isEmpty()) << "the same opened row changes nothing";
    QCoreApplication::processEvents();
    picture = shown.list->viewport()->grab().toImage();
    EXPECT_NE(shown.groundOf(picture, 1), shown.groundOf(picture, 0));
    EXPECT_EQ(shown.groundOf(picture, 0), shown.groundOf(picture, 2));
}

TEST(SpecRowListTest, TheListIsAsTallAsItsRowsAndANameWiderThanTheRowWrapsInsideIt)
{
    // 165 characters without a space, so wrapping has to break inside the word.
    const QString longName = u"Spot_"_s + QString(160, u'x');
    Shown shown({result(u"Spot_A"_s, false, u"approved by the client"_s), result(longName, false)});
    SpecRowDelegate& rows = shown.list->rowDelegate();
    EXPECT_EQ(shown.list->heightForWidth(kWidth), rows.heightOf(0, kWidth) + rows.heightOf(1, kWidth));
    EXPECT_EQ(shown.list->height(), shown.list->heightForWidth(kWidth));
    EXPECT_EQ(shown.list->verticalScrollBar()->maximum(), 0) << "the column scrolls, not the list";

    const SpecRowDelegate::Geometry plain = rows.geometry(0, kWidth);
    const SpecRowDelegate::Geometry wrapped = rows.geometry(1, kWidth);
    EXPECT_GT(wrapped.name.height(), 2 * plain.name.height()) << "the long name takes several lines";
    EXPECT_LE(wrapped.name.right(), kWidth - SpecRowDelegate::kWidePadding);
    EXPECT_GT(wrapped.height, plain.height);
    // The note sits right of the name on its first baseline.
    ASSERT_FALSE(plain.note.isEmpty());
    EXPECT_GE(plain.note.left(), plain.name.right());
    EXPECT_LE(plain.note.right(), kWidth - SpecRowDelegate::kWidePadding + 0.5);
    EXPECT_EQ(plain.pill.left(), SpecRowDelegate::kWidePadding);
    EXPECT_GT(plain.detail.top(), plain.name.bottom());

    shown.list->setCompact(true);
    EXPECT_EQ(rows.geometry(0, kWidth).pill.left(), SpecRowDelegate::kCompactPadding);
}

TEST(SpecRowListTest, TheNoteTellsWhereItComesFrom)
{
    Shown shown({result(u"Spot_A"_s, false, u"approved"_s)});
    const QRect row = shown.list->visualRect(shown.list->model()->index(0, 0));
    // Geometry is relative to the row's own corner; the shift turns it into viewport coordinates,
    // which the help event expects.
    const QRectF note = shown.list->rowDelegate().geometry(0, row.width()).note.translated(row.topLeft());
    ASSERT_FALSE(note.isEmpty());
    const QPoint at = note.center().toPoint();
    QHelpEvent help(QEvent::ToolTip, at, shown.list->viewport()->mapToGlobal(at));
    // Sent directly, the event is handled before the call returns, so the tip can be read on the
    // next line without hovering or waiting.
    QApplication::sendEvent(shown.list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), u"Status/Note from the sheet"_s);
    QToolTip::hideText();
}

} // namespace
} // namespace tarnwick
