/*
 * Draws the name, tag and size cells, the grid pictures and the sliders for one real folder onto a
 * single image, once in a light and once in a dark theme, then probes a few pixels. The test
 * builds the folder, marks one file as being renamed and has the sheet drawn twice; each time the
 * views are created, their thumbnails awaited, and everything painted from top to bottom by a
 * running y. The probes repeat that layout's offsets, so the two must change together. The
 * process-wide theme is put back when the fixture is destroyed.
 */
#include "core/files/ThumbnailCache.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/CellFixture.h"
#include "ui/fileviews/InlineRenameField.h"
#include "ui/fileviews/NameCell.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/fileviews/TagColorCell.h"
#include "ui/fileviews/TagDots.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/theme/ApplyAppearance.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

// Table rows and grid pictures of one real folder drawn by the cells in a
// light and a dark theme, with the slider beside them. With
// TARNWICK_LOOK_FOLDER set, the pictures are kept there for a person.
class CellsLookTest : public PaneWidgetTest {
protected:
    ~CellsLookTest() override
    {
        Theme::applyAppearance(savedDark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(savedTheme);
    }

    // The names made here must match those in items(). Tagging comes last because the files must
    // exist by then, and it needs the setfattr tool and a file system that takes user attributes.
    void makeFolder()
    {
        temp.folder("Work/Shoot");
        temp.file("Work/Shoot/raw.cr2", QByteArray(4000, 'r'));
        temp.folder("Work/Tool.app");
        QImage beach(640, 400, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&beach);
            QLinearGradient sky(0, 0, 0, 400);
            // The colour at the very top is the one the test later looks for in the light sheet.
            sky.setColorAt(0, QColor(0x3a, 0x8d, 0xde));
            sky.setColorAt(0.55, QColor(0xa8, 0xd8, 0xf0));
            // Two stops only 0.01 apart make a sharp horizon: on 400 pixels the colour changes
            // between 220 and 224.
            sky.setColorAt(0.56, QColor(0xe8, 0xd3, 0x9a));
            sky.setColorAt(1, QColor(0xd0, 0xb0, 0x70));
            p.fillRect(beach.rect(), sky);
            p.setBrush(QColor(0xff, 0xd0, 0x40));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(480, 90), 40, 40);
        }
        ASSERT_TRUE(beach.save(temp / "Work/beach.jpg", "JPG", 90));
        QImage poster(300, 420, QImage::Format_RGB32);
        poster.fill(QColor(0x22, 0x22, 0x2a));
        {
            QPainter p(&poster);
            p.fillRect(30, 40, 240, 240, QColor(0xe8, 0x4a, 0x3c));
            p.fillRect(30, 300, 240, 30, QColor(0xf0, 0xf0, 0xf0));
        }
        ASSERT_TRUE(poster.save(temp / "Work/poster.png"));
        temp.file("Work/notes.txt", "call the printer\n");
        temp.file("Work/.profile", "export A=1\n");
        temp.file("Work/Quarterly_campaign_master_artwork_final_approved_v12.psd", QByteArray(2'500'000, 'p'));
        ASSERT_TRUE(QFile::link(temp / "Work/Shoot", temp / "Work/Shoot link"));
        setTags(temp / "Work/beach.jpg", "Red,Blue,Green");
        setTags(temp / "Work/poster.png", "Orange");
        setTags(temp / "Work/Quarterly_campaign_master_artwork_final_approved_v12.psd", "Purple,Yellow,Gray,Red,Blue");
    }

    // The order matters, as sheet() goes by position: 0 is the folder with a known size, 2 the
    // selected beach picture, 4 the text file that is selected and being renamed. The test's pixel
    // probe also counts two rows down to the beach.
    QList<FileItem> items() const
    {
        QList<FileItem> all;
        for (const QString name : {"Shoot", "Tool.app", "beach.jpg", "poster.png", "notes.txt", ".profile",
                                   "Shoot link", "Quarterly_campaign_master_artwork_final_approved_v12.psd"})
            all.append(itemAt(temp / ("Work/" + name)));
        return all;
    }

    // Waits until every view's load has answered (a picture or none).
    static void waitForAnswers(const std::vector<const ThumbView*>& views, const QSet<const ThumbView*>& answered)
    {
        // Gives up after about 500 × 10 ms, five seconds. `answered` is filled by signal handlers
        // while the event loop runs, and being a set it counts a view that reports twice just
        // once. A timeout records a failure, but the sheet is still drawn.
        for (int round = 0; round < 500 && answered.size() < qsizetype(views.size()); ++round)
            runEventLoop(std::chrono::milliseconds(10));
        EXPECT_EQ(answered.size(), qsizetype(views.size()));
    }

    // Draws the sheet in the current theme.
    QImage sheet(const QList<FileItem>& all, TabModel& tab)
    {
        // Wide enough for eight grid columns of 100 after a margin of 8, which end at 808.
        const QSize size(820, 680);
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Theme::pane().resolve());
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        PaneFocus unfocused(false);
        // A folder's size is handed to the size cell from outside; 4000 is the length of the one
        // file in Shoot.
        const QHash<QUrl, qint64> sizes{{all[0].url, 4000}};

        // Two tables: 16-point icons and 32-point thumbnails.
        std::vector<std::unique_ptr<NameCell>> names;
        std::vector<const ThumbView*> views;
        QSet<const ThumbView*> answered;
        const auto watch = [&](const ThumbView& view) {
            QObject::connect(&view, &ThumbView::changed, [&answered, &view] { answered.insert(&view); });
        };
        for (const double icon : {16.0, 32.0})
            for (const FileItem& item : all) {
                names.push_back(std::make_unique<NameCell>(cache));
                // The small cells show icons, so the wait does not count on an answer from them.
                if (icon > 20) {
                    watch(names.back()->thumb());
                    views.push_back(&names.back()->thumb());
                }
                names.back()->show(item, icon, &tab);
            }
        std::vector<std::unique_ptr<ThumbView>> tiles;
        for (const FileItem& item : all) {
            tiles.push_back(std::make_unique<ThumbView>(cache));
            // Connected before show(), so that an answer given during that call is counted too.
            watch(*tiles.back());
            views.push_back(tiles.back().get());
            tiles.back()->show(item, 80, false);
        }
        // Must come before the painting, which draws whatever the views hold at that moment.
        // Sixteen answers are due: eight large rows and eight tiles.
        waitForAnswers(views, answered);

        double y = 12;
        for (int table = 0; table < 2; ++table) {
            const double icon = table == 0 ? 16 : 32;
            const ListScale scale{icon, 12, 4};
            const double height = NameCell::height(scale);
            for (qsizetype at = 0; at < all.size(); ++at) {
                const FileItem& item = all[at];
                // Two selected rows, one in a focused pane and one in an unfocused one, so that
                // both selection colours appear.
                const bool selected = at == 2 || at == 4;
                RowContext row = rowOf(selected, at == 4 ? &unfocused : &PaneFocus::shared(), scale);
                const QRectF line(8, y, 480, height);
                if (selected) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(row.active() ? Theme::accent() : Theme::inactiveSelection().resolve());
                    painter.drawRoundedRect(line, 5, 5);
                }
                // The cells were added table by table, so the beach in the second table is at 1 ×
                // 8 + 2 = 10.
                const NameCell& name = *names[size_t(table * all.size() + at)];
                name.paint(painter, QRectF(14, y, 300, height), row);
                if (name.showsField()) {
                    InlineRenameField field(state(), tab, item, scale.font, false);
                    // The field's frame is relative to its cell, so it is moved to the cell's
                    // corner first and rounded to whole pixels afterwards.
                    const QRect frame = name.fieldFrame(QSizeF(300, height), scale).translated(14, y).toAlignedRect();
                    field.resize(frame.size());
                    // The field is never shown, so its style has to be applied by hand before it
                    // is rendered.
                    field.ensurePolished();
                    field.render(&painter, frame.topLeft(), QRegion(), QWidget::DrawChildren);
                }
                TagColorCell::paint(painter, QRectF(330, y + 2, 26, height - 4), item);
                SizeCell::cell(item, sizes, row).paint(painter, QRectF(370, y, 110, height));
                y += height;
            }
            y += 16;
        }

        // Grid pictures with their tag dots and names.
        for (qsizetype at = 0; at < all.size(); ++at) {
            const double x = 8 + double(at) * 100;
            const RowContext row = rowOf(at == 2);
            const QRectF square(x + 10, y, 80, 80);
            if (at == 2) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::accentTint());
                painter.drawRoundedRect(square.adjusted(-6, -6, 6, 6), 8, 8);
            }
            tiles[size_t(at)]->paint(painter, square, row);
            const QFont font = Typography::contentFont(12);
            const QRectF frame = TagDots::frame(all[at].tags, QPointF(x + 2, y + 92));
            TagDots::paint(painter, frame.topLeft(), all[at].tags);
            painter.setFont(font);
            painter.setPen(rowOf(false).nameInk());
            // Without tags the name starts at the column's edge. Dots ending at x + 30 would move
            // it to x + 33 and leave 65 of the 98 points, to which the text is then elided.
            const double left = frame.isEmpty() ? x : frame.right() + 3;
            painter.drawText(QRectF(left, y + 88, x + 98 - left, 18), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(font).elidedText(all[at].name, Qt::ElideMiddle, x + 98 - left));
        }
        y += 120;

        // Sliders: percent marks, no marks, disabled.
        double values[3] = {0.35, 0.7, 0.5};
        for (int at = 0; at < 3; ++at) {
            // The slider reads and writes through these two functions; `at` is copied into them,
            // while `values` is referenced and outlives the slider.
            ThemeSlider slider({[&values, at] { return values[at]; }, [&values, at](double v) { values[at] = v; }}, 0,
                               1, std::nullopt, at == 0 ? ThemeSlider::Marks::percent() : ThemeSlider::Marks::none());
            slider.resize(240, slider.controlHeight());
            slider.setEnabled(at != 2);
            slider.render(&painter, QPoint(8 + at * 260, int(y)), QRegion(), QWidget::DrawChildren);
        }
        // Ended by hand because the image is returned while the painter is still in scope.
        painter.end();
        return canvas;
    }

    const bool savedDark = Theme::isDark();
    const ThemeSpec savedTheme = ThemeStore::shared().current();
    // A member, so it serves both sheets and outlives the cells and tiles that sheet() builds on
    // it.
    ThumbnailCache cache{ThumbnailGenerator::system()};
};

TEST_F(CellsLookTest, RowsAndGridPicturesOfARealFolderInALightAndADarkTheme)
{
    makeFolder();
    TabModel& tab = list(PaneSide::left, "Work");
    // Makes the notes.txt row one whose name cell asks for a rename field, which sheet() then
    // draws.
    tab.setRenameDraft("notes.txt");
    tab.setRenaming(url("Work/notes.txt"));
    const QList<FileItem> all = items();

    Theme::applyAppearance(AppearanceMode::light);
    ThemeStore::shared().select(ThemeSpec::graphite());
    const QImage light = sheet(all, tab);
    Theme::applyAppearance(AppearanceMode::dark);
    for (const ThemeSpec& theme : ThemeStore::shared().builtIns())
        if (theme.id == u"instrument")
            ThemeStore::shared().select(theme);
    const QImage dark = sheet(all, tab);

    const QString folder = qEnvironmentVariable("TARNWICK_LOOK_FOLDER");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(light.save(folder + "/68-cells-light.png"));
        EXPECT_TRUE(dark.save(folder + "/68-cells-dark.png"));
    }
    // The 32-point beach row shows the picture's sky, not an icon; the
    // backgrounds follow the appearance.
    const double row32 = 12 + 8 * NameCell::height({16, 12, 4}) + 16 + 2 * NameCell::height({32, 12, 4});
    // The offset above retraces sheet(): a start of 12, eight small rows, the gap of 16, then two
    // large rows down to the beach. The scan covers the 32 points of its thumbnail, from the
    // cell's left edge at 14.
    bool sky = false;
    for (int x = 14; x < 46 && !sky; ++x)
        sky = near(light.pixelColor(x, int(row32 + 8)), QColor(0x3a, 0x8d, 0xde), 60);
    EXPECT_TRUE(sky);
    // This point is above the first row, which starts at 12, and right of the rows, which end at
    // 488, so it shows the bare pane colour.
    EXPECT_GT(light.pixelColor(800, 4).lightness(), dark.pixelColor(800, 4).lightness() + 60);
}

} // namespace
} // namespace tarnwick
