/*
 * Builds the record bar's window and keeps its controls in step with the shared recording
 * settings. A click on an option tile or a device entry writes to the settings; their changed
 * signal then runs follow(), which sets the tiles and menus from what is stored. The mode is the
 * exception: it lives in mode_, goes through setMode() and leaves the bar only as the argument of
 * start_. The view does not close itself on Record, Return, Escape or the close button, but calls
 * the callback it was given.
 */
#include "ui/recorder/RecordBarView.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/recorder/RecordBarTile.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace tarnwick {
namespace {

using Flag = RecordingOptions::Flag;

constexpr QSize kBarSize{700, 76};

// The red Record button: a white dot and "Record" in a capsule.
class RecordButton : public QAbstractButton {
public:
    explicit RecordButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(localized(QStringLiteral("Record")));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(localized(QStringLiteral("Start — Return")));
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(titleFont());
        // Left margin, dot, gap, title and right margin: a title 50 wide gives 16 + 10 + 7 + 50 +
        // 16 = 99. Rounded up, so a fraction of a pixel never cuts the title.
        return QSize(int(std::ceil(16 + 10 + 7 + metrics.horizontalAdvance(text()) + 16)),
                     int(std::ceil(9 + std::max(10.0, metrics.height()) + 9)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The danger colour darkened until the white title reads on it.
        painter.setBrush(Theme::dangerFill());
        // A radius of half the height makes both ends full half circles.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(16, (height() - 10) / 2.0, 10, 10));
        painter.setFont(titleFont());
        painter.setPen(Qt::white);
        // The title starts at 33, the sum of margin, dot and gap in sizeHint(); change these
        // numbers together.
        painter.drawText(QRectF(16 + 10 + 7, 0, width() - 33, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    // Used both to measure and to paint, so the fixed size fits the title as drawn, letter spacing
    // included.
    static QFont titleFont()
    {
        QFont font = Typography::contentFont(13, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
        return font;
    }
};

// A symbol alone in a frame that takes clicks on all of it.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, double size, QSize frame, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(frame);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the symbol in the frame: size 11 in a frame 24 wide leaves 6.5 on either side.
        GlyphImage::paint(painter, QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_), symbol_,
                          Theme::promptInk().resolve(), false);
    }

private:
    QString symbol_;
    double size_;
};

// A line between the groups, 1 × 40, in the controls' outline ink so it
// stands apart from the bar in both appearances.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 40); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::controlOutline().resolve()); }
};

QString modeTitle(RecordMode mode)
{
    switch (mode) {
    case RecordMode::region: return localized(QStringLiteral("Region"));
    case RecordMode::window: return localized(QStringLiteral("Window"));
    case RecordMode::screen: return localized(QStringLiteral("Screen"));
    }
    // Reached only by a value outside the three modes, which gets an empty title.
    return {};
}

} // namespace

double RecordBarView::cornerRadius() { return Theme::isInstrument() ? 14 : Theme::isTeenage() ? 8 : 10; }

// The settings are held by reference and must outlive the bar. A device source that is not set
// counts as an empty list, while start and close are called unchecked and so must both be set.
RecordBarView::RecordBarView(RecordMode mode, RecordingOptions& options, const CaptureDevices& devices,
                             std::function<void(RecordMode)> start, std::function<void()> close)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mode_(mode),
      options_(options),
      mics_(devices.microphones ? devices.microphones() : QList<CaptureDevices::Device>{}),
      cams_(devices.cameras ? devices.cameras() : QList<CaptureDevices::Device>{}),
      start_(std::move(start)),
      close_(std::move(close))
{
    setObjectName(QStringLiteral("recordBar"));
    setFixedSize(kBarSize);
    auto* rounded = new RoundedWindow(*this, cornerRadius());
    // Another theme's style rounds the bar and its tiles anew.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this, rounded] {
        // The rounded window keeps the radius it was given, so it must be told the new one; the
        // painted edge reads cornerRadius() afresh on the repaint.
        rounded->setRadius(cornerRadius());
        update();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(14);
    // This stretch and its twin at the row's end share the spare width, which centres the
    // controls.
    row->addStretch(1);

    auto* modes = new QHBoxLayout();
    modes->setSpacing(4);
    struct ModeLook {
        RecordMode mode;
        const char* symbol;
        Shortcut keys;
    };
    for (const ModeLook& look : {ModeLook{RecordMode::region, "rectangle.dashed", Shortcut::recordRegion},
                                 ModeLook{RecordMode::window, "macwindow", Shortcut::recordWindow},
                                 ModeLook{RecordMode::screen, "display", Shortcut::recordFullScreen}}) {
        // The same symbol serves for on and off, so a mode tile shows its choice by fill and ink
        // alone.
        const QString symbol = QString::fromLatin1(look.symbol);
        auto* tile = new RecordBarTile(RecordBarTile::Kind::mode, modeTitle(look.mode), symbol, symbol, this);
        tile->setToolTip(localized(QStringLiteral("%1 — %2")).arg(modeTitle(look.mode), keyHint(look.keys)));
        // The mode is copied into the handler, since look is gone once the loop ends.
        connect(tile, &QAbstractButton::clicked, this, [this, mode = look.mode] { setMode(mode); });
        modes_.emplace(look.mode, tile);
        modes->addWidget(tile);
    }
    row->addLayout(modes);
    row->addWidget(new Divider(this));

    auto* toggles = new QHBoxLayout();
    toggles->setSpacing(6);
    toggles->addWidget(addToggle(Flag::systemAudio, localized(QStringLiteral("Sound")),
                                 QStringLiteral("speaker.wave.2.fill"), QStringLiteral("speaker.slash.fill"),
                                 localized(QStringLiteral("Sound from this computer goes into the recording"))));
    // Joins a toggle and its device menu without a gap, so they read as one control. The button is
    // returned because follow() shows and hides it later.
    const auto deviceGroup = [this, toggles](Flag option, Device device, const QString& title, const QString& on,
                                             const QString& off, const QString& help) {
        auto* group = new QHBoxLayout();
        group->setSpacing(0);
        group->addWidget(addToggle(option, title, on, off, help));
        // The menu is filled through a callback rather than here, so its entries can reflect the
        // device chosen by then.
        auto* menu = new ThemedMenuButton([this, device](MenuModel& model) { buildDeviceMenu(device, model); }, this);
        auto* chevron = new GlyphImage(QStringLiteral("chevron.down"), 9, Theme::promptInk().resolve());
        menu->setLabel(chevron);
        menu->setFixedSize(12, 52);
        menu->setToolTip(localized(QStringLiteral("Choose the device")));
        group->addWidget(menu);
        toggles->addLayout(group);
        return menu;
    };
    micMenu_ = deviceGroup(Flag::microphone, Device::microphone, localized(QStringLiteral("Mic")),
                           QStringLiteral("mic.fill"), QStringLiteral("mic.slash.fill"),
                           localized(QStringLiteral("Your voice on its own track")));
    camMenu_ = deviceGroup(Flag::camera, Device::camera, localized(QStringLiteral("Camera")),
                           QStringLiteral("video.fill"), QStringLiteral("video.slash.fill"),
                           localized(QStringLiteral("A bubble of you over the screen; place it while recording")));
    toggles->addWidget(
        addToggle(Flag::cursorSeparate, localized(QStringLiteral("Cursor")), QStringLiteral("cursorarrow.motionlines"),
                  QStringLiteral("cursorarrow"),
                  localized(QStringLiteral("Studio draws the cursor bigger and smoother; the raw file has no cursor"))));
    row->addLayout(toggles);
    row->addWidget(new Divider(this));

    auto* record = new RecordButton(this);
    // mode_ is read at the click, so a mode chosen after the bar was built is the one that starts.
    connect(record, &QAbstractButton::clicked, this, [this] { start_(mode_); });
    record_ = record;
    row->addWidget(record);
    auto* closing = new SymbolButton(QStringLiteral("xmark"), 11, QSize(24, 24), this);
    closing->setToolTip(localized(QStringLiteral("Close — Esc")));
    closing->setAccessibleName(localized(QStringLiteral("Close")));
    connect(closing, &QAbstractButton::clicked, this, [this] { close_(); });
    closeButton_ = closing;
    row->addWidget(closing);
    row->addStretch(1);

    // Connected last, since follow() uses both menu buttons and they are null until the groups
    // above are made. The direct call gives the tiles their first state; no change signal is
    // needed for that.
    connect(&options_, &RecordingOptions::changed, this, &RecordBarView::follow);
    follow();
}

RecordBarTile* RecordBarView::addToggle(Flag option, const QString& title, const QString& on, const QString& off,
                                        const QString& help)
{
    auto* tile = new RecordBarTile(RecordBarTile::Kind::option, title, on, off, this);
    tile->setToolTip(help);
    tile->setAccessibleName(title);
    // The new value comes from the stored flag, not from the tile, whose checked state the click
    // has already flipped. With the flag off, a click stores on, and follow() then sets the tile
    // from the settings.
    connect(tile, &QAbstractButton::clicked, this,
            [this, option] { options_.setFlag(option, !options_.flag(option)); });
    toggles_.emplace(option, tile);
    return tile;
}

// Serves both the mode tiles and a second show() of an open bar. follow() must run even when the
// mode stays the same: a click on the chosen tile has just unchecked it, and this checks it again.
void RecordBarView::setMode(RecordMode mode)
{
    mode_ = mode;
    follow();
}

// Copies state one way, from mode_ and the settings to the controls. setChecked() does not send
// clicked, so this cannot write back to the settings and loop.
void RecordBarView::follow()
{
    for (const auto& [mode, tile] : modes_)
        tile->setChecked(mode == mode_);
    for (const auto& [option, tile] : toggles_) {
        tile->setChecked(options_.flag(option));
        tile->setAccessibleDescription(options_.flag(option) ? localized(QStringLiteral("on"))
                                                             : localized(QStringLiteral("off")));
        tile->update();
    }
    // The lists stay as they were read at construction, so only the flag changes this while the
    // bar is open. With the microphone on, one listed device keeps the menu hidden and two show
    // it.
    micMenu_->setVisible(options_.flag(Flag::microphone) && mics_.size() >= 2);
    camMenu_->setVisible(options_.flag(Flag::camera) && cams_.size() >= 2);
}

void RecordBarView::buildDeviceMenu(Device device, MenuModel& menu)
{
    const bool microphone = device == Device::microphone;
    const QList<CaptureDevices::Device>& listed = microphone ? mics_ : cams_;
    const std::optional<QString> chosen = microphone ? options_.micDevice() : options_.cameraDevice();
    // Entries keep copies of this closure and run it after the function has returned, so it
    // captures the device kind by value. No id stands for the system's default.
    const auto choose = [this, microphone](const std::optional<QString>& id) {
        if (microphone)
            options_.setMicDevice(id);
        else
            options_.setCameraDevice(id);
    };
    // The desktop's own choice: the capture opens its default device.
    menu.item(QStringLiteral("System default"), true, [choose] { choose(std::nullopt); });
    menu.separator();
    for (const CaptureDevices::Device& each : listed) {
        // Device names are shown as the system gives them.
        MenuEntry& entry = menu.item(QString(), true, [choose, id = each.id] { choose(id); });
        entry.title = each.name;
        // Ticks the entry whose id is stored: with devices a and b and b chosen, only b is ticked.
        // With no id stored, no device is.
        entry.state = chosen && *chosen == each.id ? Qt::Checked : Qt::Unchecked;
    }
}

void RecordBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    // A 1-wide pen is centred on its path, so the box is drawn half a pixel in: on the 700 wide
    // bar it runs from 0.5 to 699.5, and the edge fills whole pixels instead of being cut off
    // outside the window.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Its edge in the controls' outline ink: it lies over any desktop.
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Theme::elevated().resolve());
    painter.drawRoundedRect(box, radius, radius);
}

void RecordBarView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Return is the main key and Enter the keypad's. They arrive here because the tiles, Record
    // and close take no focus; keys not handled go on to QWidget.
    case Qt::Key_Return:
    case Qt::Key_Enter: start_(mode_); return;
    case Qt::Key_Escape: close_(); return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace tarnwick
