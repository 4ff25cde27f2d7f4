// Safe-zone cards at the program's window size, to be looked at: a video
// frame with a logo in the corner and titles inside and across the safe
// zone, a still picture in a compact host, and a snapshot whose picture
// does not decode. Run with "dark" (or "light"), optionally "glass" for the
// current theme with the glass look, then the PNG to write; it writes the
// window there and quits.
#include "checks/safezone/SafeZoneSnapshot.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/SafeZoneFrameView.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// A dusk sky over a dark ground, a white logo plate at the left, `logoTop`
// down the frame, and two title lines.
QImage frame(int width, int height, double logoTop)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(0.6, QColor(230, 140, 90));
    sky.setColorAt(1, QColor(30, 25, 35));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRectF(0.01 * width, logoTop * height, 0.12 * width, 0.08 * height), Qt::white);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(height / 14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0.2 * width, 0.62 * height, 0.6 * width, 0.1 * height), Qt::AlignCenter,
                     u"SUMMER COLLECTION"_s);
    painter.drawText(QRectF(0.02 * width, 0.86 * height, 0.5 * width, 0.1 * height), Qt::AlignLeft,
                     u"Out now"_s);
    return image;
}

SafeZoneSnapshot video()
{
    SafeZoneSnapshot shot;
    shot.jpeg = test::encodedPicture(frame(1920, 1080, 0.06), "jpeg");
    shot.width = 1920;
    shot.height = 1080;
    shot.time = 75.9;
    shot.safe = QRectF(0.1, 0.1, 0.8, 0.8);
    shot.action = QRectF(0.05, 0.05, 0.9, 0.9);
    shot.boxes = {
        {QRectF(0.01, 0.06, 0.12, 0.08), true, true},
        {QRectF(0.29, 0.63, 0.42, 0.08), false, false},
        {QRectF(0.02, 0.865, 0.17, 0.075), true, false},
    };
    shot.caption = u"Frame at 01:15 · inside title safe 90% (action safe 95%)"_s;
    return shot;
}

SafeZoneSnapshot still()
{
    SafeZoneSnapshot shot;
    shot.jpeg = test::encodedPicture(frame(1600, 1200, 0), "jpeg");
    shot.width = 1600;
    shot.height = 1200;
    shot.safe = QRectF(0.06, 0.14, 0.88, 0.51);
    shot.boxes = {{QRectF(0.01, 0.0, 0.12, 0.08), true, true}, {QRectF(0.29, 0.63, 0.42, 0.08), true, false}};
    shot.caption = u"The picture · inside title safe: top 14% · bottom 35% · sides 6%"_s;
    return shot;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const bool glass = argc > 2 && QByteArray(argv[2]) == "glass";
    const QString output = argc > 2 + int(glass) ? QString::fromLocal8Bit(argv[2 + int(glass)]) : u"safe-zone.png"_s;
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
    if (glass) {
        ThemeSpec theme = ThemeStore::shared().current();
        theme.glass = true;
        ThemeStore::shared().select(theme);
    }

    QWidget window;
    window.setWindowTitle(u"Safe zone"_s);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(palette);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    auto* wide = new QVBoxLayout;
    wide->addWidget(new SafeZoneFrameView(video()));
    wide->addStretch();
    row->addLayout(wide, 2);

    auto* narrow = new QWidget;
    ViewEnvironment::set<FormCompactKey>(*narrow, true);
    auto* column = new QVBoxLayout(narrow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(new SafeZoneFrameView(still()));
    SafeZoneSnapshot broken = video();
    broken.jpeg = "not a picture";
    column->addWidget(new SafeZoneFrameView(broken));
    column->addStretch();
    row->addWidget(narrow, 1);

    window.resize(1230, 750);
    window.show();
    QTimer::singleShot(800, [&] {
        window.grab().save(output);
        QApplication::quit();
    });
    return QApplication::exec();
}
