// The adaptive form kit, the adaptive choice and the activation switch in
// one window, to be looked at under Xvfb: the same tool form at the widths
// 900, 470, 380 and 379.5 as a tool tab writes them, and the switch's three levels.
// Run with "dark" for the dark appearance.
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/kit/ActivationSwitch.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/FormWidth.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolColumns.h"
#include "ui/kit/ToolFileList.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

using namespace tarnwick;

namespace {

// The paths need not exist: the list shows only their last part, and the size given for them is a
// fixed text.
QUrl input(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/ada/Shoot/") + QString::fromUtf8(name));
}

// Returns a widget without a parent, so whoever receives it has to take ownership; the labels
// become its children through the layout.
QWidget* fileList(const QList<QUrl>& urls)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QUrl& url : urls)
        column->addWidget(new ThemeText({.size = 12}, url.fileName()));
    return list;
}

// One tool's form in a host that its tool tab measured `width` wide.
QWidget* form(double width, QVariant& bitrate, QVariant& depth)
{
    auto* host = new QWidget;
    // The fixed width is whole pixels, cut off by the cast, while the form width is written
    // unrounded: 379.5 makes a host 379 pixels wide that still carries 379.5, so the half point
    // below 380 is not lost.
    host->setFixedWidth(int(width));
    FormWidth::write(*host, width);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ThemeText({.size = 11, .ink = [] { return Theme::textDim().resolve(); }},
                                    QStringLiteral("Tool tab %1 points").arg(width)));

    const QList<QUrl> urls{input("A001_C003.mov"), input("A001_C004.mov"), input("interview-day-2.wav")};
    auto* files = new QWidget;
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->addWidget(new ToolFileList(
        urls, [](const QUrl&) -> std::optional<QString> { return QStringLiteral("48.2 MB"); }, fileList(urls)));

    auto* settings = new QWidget;
    auto* rows = new QVBoxLayout(settings);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // The two functions refer to the caller's variables, so they stay valid after this call
    // returns, but only as long as those variables live. Forms given the same variables share one
    // choice.
    rows->addWidget(new FormRow(
        QStringLiteral("Bitrate"), FormRow::Alignment::center,
        new AdaptiveChoice({[&bitrate] { return bitrate; }, [&bitrate](const QVariant& v) { bitrate = v; }},
                           {{128, "128 kbps"}, {192, "192 kbps"}, {256, "256 kbps"}, {320, "320 kbps"}},
                           AdaptiveChoice::Wide::segmented)));
    rows->addWidget(new FormRow(
        QStringLiteral("Bit depth"), FormRow::Alignment::firstBaseline,
        new AdaptiveChoice({[&depth] { return depth; }, [&depth](const QVariant& v) { depth = v; }},
                           {{16, "16-bit"}, {24, "24-bit"}, {32, "32-bit float"}}, AdaptiveChoice::Wide::radio)));
    auto* name = new QLineEdit(QStringLiteral("{name}-small"));
    rows->addWidget(new FormRow(QStringLiteral("Output name"), FormRow::Alignment::center, name));
    rows->addWidget(new FormIndent(new ThemeText({.size = 11, .ink = [] { return Theme::textDim().resolve(); },
                                                  .wraps = true},
                                                 QStringLiteral("Saved beside the originals."))));
    column->addWidget(new ToolColumns(files, settings));
    // Takes up spare height, so the rows above keep their natural one.
    column->addStretch(1);
    return host;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    // Wrapped in a QByteArray to compare the text; comparing argv[1] directly would compare
    // pointers.
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Form kit"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // Resolved once, so the appearance must be applied before this, and a later change would not
    // reach the background by itself.
    palette.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(palette);
    auto* page = new QVBoxLayout(&window);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(24);

    // Each start value is one of the options offered, such as 192 or 24. The variables live in
    // main and so last until exec() returns, as the forms' functions need.
    QVariant bitrate = 192;
    QVariant depth = 24;
    QVariant narrowBitrate = 256;
    QVariant narrowDepth = 16;
    QVariant wideDepth = 32;
    QVariant wideBitrate = 320;
    page->addWidget(form(900, wideBitrate, wideDepth));
    auto* smaller = new QHBoxLayout;
    smaller->setSpacing(40);
    smaller->addWidget(form(470, bitrate, depth), 0, Qt::AlignTop);
    smaller->addWidget(form(380, narrowBitrate, narrowDepth), 0, Qt::AlignTop);
    // Shares its values with the form beside it, so only the width differs: 380 against 379.5 as
    // written, 380 against 379 in pixels.
    smaller->addWidget(form(379.5, narrowBitrate, narrowDepth), 0, Qt::AlignTop);
    smaller->addStretch(1);
    page->addLayout(smaller);

    auto* switches = new QHBoxLayout;
    switches->setSpacing(28);
    // Three switches here and two sizes times three levels below make nine. Their callbacks are
    // empty, so a click stores nothing in this program.
    for (const auto level : {ActivationSwitch::Level::off, ActivationSwitch::Level::partial, ActivationSwitch::Level::on})
        switches->addWidget(new ActivationSwitch(level, true, 22, std::nullopt, [] {}));
    for (const double size : {14.0, 18.0})
        for (const auto level : {ActivationSwitch::Level::off, ActivationSwitch::Level::partial, ActivationSwitch::Level::on})
            switches->addWidget(new ActivationSwitch(level, false, size, std::nullopt, [] {}));
    switches->addStretch(1);
    page->addLayout(switches);
    page->addStretch(1);

    // Wide enough for the second row: 470, 380 and 379 with two gaps of 40 and page margins of 20
    // on both sides come to 1349.
    window.resize(1560, 900);
    window.show();
    return QApplication::exec();
}
