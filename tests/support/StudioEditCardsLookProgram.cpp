// The studio sheet's cuts and speed, subtitles and marks cards and the mark
// overlay, over a screen recording with captions, cuts, speed changes and
// marks, to be looked at under Xvfb. Run with "dark" (or "light"), a theme
// style ("classic", "bauhaus", "mono", "instrument", "teenage") and a PNG
// path prefix; it writes <prefix>-cards.png (the three cards at the sheet's
// width), <prefix>-preview.png (the preview with a text mark's outline)
// and <prefix>-sheet.png (the 820 × 760 sheet at the cards), then quits.
#include "capture/studio/StudioModel.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/studio/StudioSheet.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"
#include "support/StudioLookSheet.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;
using Card = StudioSheetTexts::Card;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const QString styleName = arguments.value(2, u"classic"_s);
    const QString prefix = arguments.value(3, u"studio-edit-cards"_s);
    for (const ThemeSpec& theme : ThemeSpec::builtIns())
        if (theme.style.rawValue() == styleName) {
            ThemeStore::shared().select(theme);
            break;
        }

    test::TempHome home;
    test::TempFolder temp;
    const QString folder = temp.folder(u"Recordings"_s);
    const QString recording = folder + u"/Screen Recording.mov"_s;
    test::makeWithFfmpeg(recording, {"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=20", "-f", "lavfi", "-i",
                                     "sine=frequency=300:duration=20", "-c:v", "libx264", "-preset", "ultrafast",
                                     "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    const QUrl url = fileURL(recording);

    Defaults defaults(temp / u"defaults.json"_s);
    AppState state(Clock::system(), defaults);
    StudioSheet* sheet = test::showStudioOn(state, folder, url.fileName());
    QTimer::singleShot(3000, [&] {
        StudioModel& model = sheet->model();
        model.setTranscript({{0.4, 3.2, u"Here is the new export button."_s},
                             {6.5, 9.8, u"It keeps every cut and speed change, and the subtitles follow them."_s},
                             {11, 14, u"That is all."_s}});
        StudioStyle style = model.style();
        style.captions = true;
        style.cuts = {{3.5, 5.5}};
        style.speeds = {{15, 19, 4}};
        model.setStyle(style);
        model.addAnnotation(StudioMark::Kind::arrow);
        model.setTime(7);
        model.addAnnotation(StudioMark::Kind::text);
        model.setMarkIn(6.5);
        model.seek(8.4);
        model.restyle();
    });
    QTimer::singleShot(5500, [&] {
        // The three cards as they stand in the column, one above the other.
        QList<QWidget*> cards;
        for (const Card kind : {Card::edit, Card::captions, Card::marks})
            if (QWidget* card = sheet->card(kind))
                cards.append(card);
        int height = 0;
        for (QWidget* card : cards)
            height += card->height() + 16;
        const int width = cards.isEmpty() ? 1 : cards.first()->width();
        QImage column(QSize(width, std::max(height, 1)) * 2, QImage::Format_ARGB32_Premultiplied);
        column.setDevicePixelRatio(2);
        column.fill(sheet->palette().window().color());
        QPainter painter(&column);
        int top = 0;
        for (QWidget* card : cards) {
            card->render(&painter, QPoint(0, top));
            top += card->height() + 16;
        }
        painter.end();
        column.save(prefix + u"-cards.png"_s);
        sheet->card(Card::preview)->grab().save(prefix + u"-preview.png"_s);
        QScrollArea& scroll = sheet->scaffold().scrollArea();
        scroll.ensureWidgetVisible(sheet->card(Card::marks), 0, 0);
    });
    QTimer::singleShot(6200, [&] {
        sheet->grab().save(prefix + u"-sheet.png"_s);
        application.quit();
    });
    const int status = application.exec();
    delete sheet;
    return status;
}
