// The screen recorder's region selector, window picker, region dimmer and
// camera bubble over a light or a dark desktop, each grabbed from the screen
// into a PNG to be looked at. Run on a desktop with a window manager:
//     tests/support/run-on-desktop tarnwick-recorder-look FOLDER light|dark
#include "core/theme/Typography.h"
#include "ui/recorder/CameraBubble.h"
#include "ui/recorder/RegionDimmer.h"
#include "ui/recorder/RegionSelector.h"
#include "ui/recorder/RegionSelectorView.h"
#include "ui/recorder/WindowPicker.h"
#include "ui/recorder/WindowPickerView.h"

#include "support/DesktopWindows.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

using namespace tarnwick;

namespace {

// Something like another program's content under the recorder's windows.
class Desktop : public QWidget {
public:
    explicit Desktop(bool dark) : dark_(dark) { setWindowFlag(Qt::FramelessWindowHint); }

protected:
    // Forty rows at a spacing of 22 put the baselines from 40 to 898, so text runs beneath the
    // areas that are dimmed or selected later. The coloured block adds a plain surface to compare
    // with.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), dark_ ? QColor(30, 32, 36) : QColor(236, 238, 242));
        painter.setPen(dark_ ? QColor(210, 212, 218) : QColor(40, 42, 48));
        painter.setFont(Typography::font(14));
        for (int row = 0; row < 40; ++row)
            painter.drawText(40, 40 + row * 22, QStringLiteral("Quarterly figures, line %1 — the quick brown fox").arg(row));
        painter.fillRect(900, 80, 400, 260, dark_ ? QColor(60, 90, 140) : QColor(120, 170, 230));
    }

private:
    bool dark_;
};

// Paints a simple head and shoulders before a sky and copies it into a video frame, so the bubble
// has a picture without a real camera.
QVideoFrame cameraPicture()
{
    QImage picture(640, 360, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 360);
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(230, 200, 160));
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor(240, 190, 150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(320, 170), 70, 90);
    painter.setBrush(QColor(60, 80, 120));
    // Centred at 400 with a vertical radius of 150, the shoulders start at 250 and are cut off by
    // the picture's lower edge at 360.
    painter.drawEllipse(QPointF(320, 400), 160, 150);
    // The painter must let go of the image before its pixels are read below.
    painter.end();
    // On a little-endian machine ARGB32 pixels lie in memory as blue, green, red, alpha, which is
    // this format's order, so the bytes can be copied unchanged.
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    // Rows are copied one at a time because the frame's lines may be longer than the 640 * 4 =
    // 2560 bytes of picture data. The bits are reachable only between map and unmap.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), std::size_t(picture.width()) * 4);
    frame.unmap();
    return frame;
}

void shoot(const QString& path)
{
    // Gives the windows time to appear and be painted. Window 0 is the whole screen, so the
    // picture shows the recorder's windows together with what lies beneath them.
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool dark = QByteArray(argv[2]) == "dark";
    const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
    Typography::start();

    Desktop desktop(dark);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    // Opened after the full-screen ground is shown, so that it comes to lie above it and can be
    // picked.
    test::DesktopWindows others;
    test::DesktopWindows::Settings editor{QRect(260, 180, 520, 360), "Editor", "Report"};
    editor.decorated = true;
    editor.background = dark ? 0x2b2e35U : 0xfafafaU;
    others.open(editor);
    QTest::qWait(300);

    RegionSelector::shared().begin([](const std::optional<QRectF>&) {});
    RegionSelectorView& selecting = *RegionSelector::shared().windows().front();
    // The button is pressed and never released, which keeps the selection in mid-drag for the
    // picture. From (180, 120) to (700, 480) it measures 520 by 360, the same region the dimmer
    // shows later.
    QTest::mousePress(&selecting, Qt::LeftButton, {}, QPoint(180, 120));
    QTest::mouseMove(&selecting, QPoint(700, 480));
    shoot(folder.filePath(QStringLiteral("selector") + suffix));
    // Ends this selection without a result before the next one begins. The view is then asked for
    // again rather than kept from the earlier round.
    RegionSelector::shared().finish(std::nullopt);
    RegionSelector::shared().begin([](const std::optional<QRectF>&) {});
    shoot(folder.filePath(QStringLiteral("selector-hint") + suffix));
    RegionSelectorView& hinting = *RegionSelector::shared().windows().front();
    // This drag starts at y = 0, to show the selection touching the top edge of the screen.
    QTest::mousePress(&hinting, Qt::LeftButton, {}, QPoint(300, 0));
    QTest::mouseMove(&hinting, QPoint(800, 300));
    shoot(folder.filePath(QStringLiteral("selector-top") + suffix));
    RegionSelector::shared().finish(std::nullopt);

    // The editor spans x from 260 to 779 and y from 180 to 539, so this point lies over it; the
    // later point (1300, 800) lies outside.
    QCursor::setPos(500, 400);
    WindowPicker::shared().begin([](const std::optional<WindowPicker::Picked>&) {});
    shoot(folder.filePath(QStringLiteral("picker") + suffix));
    WindowPicker::shared().finish(false);
    QCursor::setPos(1300, 800);
    WindowPicker::shared().begin([](const std::optional<WindowPicker::Picked>&) {});
    shoot(folder.filePath(QStringLiteral("picker-hint") + suffix));
    WindowPicker::shared().finish(false);

    RegionDimmer::shared().show(QRectF(180, 120, 520, 360));
    shoot(folder.filePath(QStringLiteral("dimmer") + suffix));
    RegionDimmer::shared().hide();

    QVideoSink sink;
    // Shown first with no sink attached, to catch the bubble before any picture has reached it.
    CameraBubble::shared().show(QRectF(100, 100, 1000, 650));
    shoot(folder.filePath(QStringLiteral("bubble-empty") + suffix));
    CameraBubble::shared().attach(&sink, true);
    // Ten frames 30 ms apart feed the bubble for about 300 ms, as a running camera would.
    for (int i = 0; i < 10; ++i) {
        sink.setVideoFrame(cameraPicture());
        QTest::qWait(30);
    }
    shoot(folder.filePath(QStringLiteral("bubble") + suffix));
    CameraBubble::shared().hide();
    return 0;
}
