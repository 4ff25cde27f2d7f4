#include "ui/settings/SettingsFrame.h"

#include "core/theme/ThemeNotifier.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/settings/SettingsView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarnwick {

SettingsFrame& SettingsFrame::shared()
{
    static SettingsFrame* frame = new SettingsFrame(SettingsPages::Services::standard());
    return *frame;
}

SettingsFrame::SettingsFrame(SettingsPages::Services services, QObject* parent)
    : QObject(parent), services_(std::move(services))
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SettingsFrame::themeChanged);
}

SettingsFrame::~SettingsFrame() { delete window_; }

FrameWindow* SettingsFrame::window() const { return window_; }

SettingsView* SettingsFrame::view() const { return view_; }

void SettingsFrame::show(AppState& app, const std::optional<QString>& section)
{
    closeFloatingWindows(FloatingWindowKind::settings, &app);
    if (section)
        app.setSettingsSection(section);
    if (builtFor_ != &app) {
        disconnect(stateGone_);
        delete window_;
    }
    if (!window_)
        build(app);
    themeChanged();
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->show();
    window_->raise();
    window_->activateWindow();
    app.settingsWindow().refreshSnapshots();
}

void SettingsFrame::build(AppState& app)
{
    builtFor_ = &app;
    window_ = new FrameWindow;
    // The window shows the state's model, which goes with the state.
    stateGone_ = connect(&app, &QObject::destroyed, this, [this] {
        delete window_;
        builtFor_ = nullptr;
    });
    Theme::takeAppearance(*window_);
    window_->setWindowTitle(localized(QStringLiteral("Settings")));
    view_ = new SettingsView(app.settingsWindow(), services_, window_);
    auto* fill = new QVBoxLayout(window_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);
    window_->setFixedSize(SettingsView::kWidth, SettingsView::kHeight);
    window_->installEventFilter(this);
    // Escape closes it as Ctrl+W does, as a settings window closes on the
    // desktop; a text field takes no Escape of its own.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
    connect(escape, &QShortcut::activated, window_, &QWidget::close);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
}

void SettingsFrame::themeChanged()
{
    if (window_)
        window_->corners().refresh();
}

bool SettingsFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window is watched. It is not compared with window_: while
    // the window is being destroyed it is no FrameWindow any more, and the
    // guarded pointer's cast to one would be undefined.
    if (event->type() == QEvent::Hide && !event->spontaneous() && view_)
        view_->model().clearKeyDraft();
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
