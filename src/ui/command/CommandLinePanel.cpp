/*
 * Shows the window's command session as a panel: output above, and below it a row with prompt,
 * input, status and buttons. A submitted line goes into the history and then either moves the
 * active tab, when it is a cd, or runs in the session with the tab's folder. Output and status
 * come back as session signals, which keep the text document in step with the session's own text.
 * Height and history live in the window's bars, so a drag writes the height there and the panel
 * follows the change signal.
 */
#include "ui/command/CommandLinePanel.h"

#include "actions/shell/CommandSession.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/ActiveTabWatch.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/command/CommandField.h"
#include "ui/command/PanelResizeHandle.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/tabstrip/CloseTabButton.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

namespace {

// How often a tab waiting for its line's end looks again.
constexpr int kReloadLook = 300;

QFont monospaced(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

bool underGlass() { return Theme::resolved().glass; }

} // namespace

CommandLinePanel::CommandLinePanel(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , handle_(new PanelResizeHandle(this))
    , output_(new QPlainTextEdit(this))
    , row_(new QWidget(this))
    , prompt_(new QLabel(row_))
    , field_(new CommandField(row_))
    , spinner_(new ProgressTrack(row_))
    , stop_(new SheetButton(localized("Stop"), SheetButtonStyle::Weight::danger, row_))
    , badge_(new QLabel(row_))
    , clear_(new SheetButton(localized("Clear"), SheetButtonStyle::Weight::normal, row_))
    , close_(new CloseTabButton([this] {
                                    // Clears the window's setting and saves it; the panel is not
                                    // hidden directly here.
                                    app_.bars().setShowCommandLine(false);
                                    app_.save();
                                },
                                row_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(handle_);
    column->addWidget(output_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, this));
    column->addWidget(row_);

    output_->setReadOnly(true);
    output_->setFrameShape(QFrame::NoFrame);
    output_->setFont(monospaced(11));
    output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Eight points beside the text and six above and below it.
    output_->setContentsMargins(2, 0, 2, 0);
    output_->document()->setDocumentMargin(6);
    output_->setAutoFillBackground(false);
    output_->viewport()->setAutoFillBackground(false);
    output_->setFocusPolicy(Qt::ClickFocus);
    output_->setPlainText(app_.command().output());

    auto* items = new QHBoxLayout(row_);
    items->setContentsMargins(12, 6, 12, 6);
    items->setSpacing(8);
    items->addWidget(prompt_);
    items->addWidget(field_, 1);
    items->addWidget(spinner_);
    items->addWidget(stop_);
    items->addWidget(badge_);
    items->addWidget(clear_);
    items->addWidget(close_);
    prompt_->setFont(monospaced(12, QFont::DemiBold));
    // Work of unknown length, small beside the field.
    spinner_->setIndefinite(true);
    spinner_->setFixedWidth(40);
    badge_->setFont(Typography::contentFont(10));
    close_->setToolTip(withKeyHint("Hide Command Line", Shortcut::commandLine));
    setFocusProxy(field_);

    connect(field_, &CommandField::submitted, this, [this] { submit(); });
    connect(field_, &CommandField::history, this, [this](bool up) { stepHistory(up); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { app_.command().stop(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { app_.command().clear(); });
    connect(handle_, &PanelResizeHandle::dragged, this, [this](double dy) { drag(dy); });
    connect(handle_, &PanelResizeHandle::ended, this, [this] {
        // Ending the drag forgets the starting height, so the next one measures from the new
        // height. Saving waits until now instead of happening at each mouse move.
        dragStart_.reset();
        app_.save();
    });

    CommandSession& session = app_.command();
    connect(&session, &CommandSession::appended, this, [this](const QString& text) { appendOutput(text); });
    connect(&session, &CommandSession::cut, this, [this](qsizetype count) { cutOutput(count); });
    connect(&session, &CommandSession::reset, this, [this] { resetOutput(); });
    connect(&session, &CommandSession::isRunningChanged, this, [this] { showStatus(); });
    connect(&session, &CommandSession::lastStatusChanged, this, [this] { showStatus(); });
    connect(&app_.bars(), &WindowBars::commandPanelHeightChanged, this, [this] { showHeight(); });
    auto* watch = new ActiveTabWatch(app_, this);
    connect(watch, &ActiveTabWatch::changed, this, [this] { showPrompt(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyTheme(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });

    // The signals report changes only, so each part is brought to the current state once by hand.
    showPrompt();
    showStatus();
    showHeight();
    applyTheme();
    scrollToEnd();
}

TabModel* CommandLinePanel::activeTab() const { return app_.pane(app_.activeSide()).activeTab(); }

// The line is recorded before it is known whether it can run, so a mistyped cd can be called back
// with Up. Without an active tab it is still recorded and cleared, but nothing runs. A cd does not
// reach the shell: its target is checked and the tab navigates there, or an error line is added to
// the output.
void CommandLinePanel::submit()
{
    const QString line = field_->text().trimmed();
    if (line.isEmpty())
        return;
    app_.bars().setCommandHistory(CommandSession::updatedHistory(app_.bars().commandHistory(), line, kHistoryLimit));
    app_.save();
    field_->clear();
    historyIndex_.reset();
    TabModel* tab = activeTab();
    if (!tab)
        return;
    // Path text all the way, so a folder whose name is not UTF-8 is the one
    // the shell starts in and the one a cd reaches.
    const QString folder = localPath(tab->url());
    const std::optional<QString> target = CommandSession::cdTarget(line, folder, QDir::homePath());
    if (!target) {
        app_.command().run(line, folder);
        reloadWhenIdle(*tab);
        return;
    }
    // A missing path and one that is not a folder end in the same message.
    const std::optional<EntryStatus> found = targetStatus(nativePath(*target));
    if (found && found->isFolder())
        tab->navigate(fileURL(*target), true);
    else
        app_.command().appendLine(QStringLiteral("cd: no such directory: ") + displayText(nativePath(*target)));
}

void CommandLinePanel::reloadWhenIdle(TabModel& tab)
{
    // The tab's own timer: it outlives the panel, not the tab.
    auto* look = new QTimer(&tab);
    look->setInterval(kReloadLook);
    CommandSession& session = app_.command();
    // Looks every 300 ms: a line that takes 700 is seen running at 300 and 600, and the tab
    // reloads at 900. If another line has started by then, the wait goes on until that one ends
    // too. The session is captured by reference, so it must live as long as the tab's timer.
    connect(look, &QTimer::timeout, &tab, [look, &session, tab = QPointer(&tab)] {
        if (session.isRunning())
            return;
        look->deleteLater();
        // deleteLater acts once control is back in the event loop, so stopping keeps the timer
        // from firing again before that.
        look->stop();
        if (tab)
            tab->reload();
    });
    look->start();
}

// Index 0 is the first entry Up reaches, and no index means the user's own text is in the field.
// The first Up keeps that text as the draft, and Down from index 0 puts it back. With three
// entries Up goes 0, 1, 2 and then stays at 2.
void CommandLinePanel::stepHistory(bool up)
{
    const QStringList& history = app_.bars().commandHistory();
    if (history.isEmpty())
        return;
    if (up) {
        if (!historyIndex_)
            draft_ = field_->text();
        historyIndex_ = std::min(int(history.size()) - 1, historyIndex_.value_or(-1) + 1);
        field_->setText(history[*historyIndex_]);
        return;
    }
    if (!historyIndex_)
        return;
    if (*historyIndex_ == 0) {
        historyIndex_.reset();
        field_->setText(draft_);
        return;
    }
    // The upper limit matters if the list got shorter meanwhile: from index 5 with three entries
    // left, Down goes to 2 and not to 4, which would be out of range.
    historyIndex_ = std::min(*historyIndex_ - 1, int(history.size()) - 1);
    field_->setText(history[*historyIndex_]);
}

// The distance is applied to the height at the start of the drag, not to the current one, so dy
// must count from that start. Upward is negative and makes the panel taller: 200 with dy -30 gives
// 230, then held between the two limits.
void CommandLinePanel::drag(double dy)
{
    if (!dragStart_)
        dragStart_ = app_.bars().commandPanelHeight();
    const double height = std::min(kMostHeight, std::max(kLeastHeight, *dragStart_ + dy * -1));
    if (height != app_.bars().commandPanelHeight())
        app_.bars().setCommandPanelHeight(height);
}

void CommandLinePanel::showPrompt()
{
    const TabModel* tab = activeTab();
    const QByteArray path = tab ? nativePath(tab->url()) : QByteArray();
    // The name is cut from the raw bytes and decoded afterwards. "/home/docs" gives "docs $"; the
    // root and a missing tab both leave an empty name, shown as "/ $".
    const QString name = displayText(path.sliced(path.lastIndexOf('/') + 1));
    prompt_->setText((name.isEmpty() ? QStringLiteral("/") : name) + QStringLiteral(" $"));
    prompt_->setToolTip(displayText(path));
}

void CommandLinePanel::showStatus()
{
    const CommandSession& session = app_.command();
    const bool running = session.isRunning();
    spinner_->setVisible(running);
    stop_->setVisible(running);
    // A session with no status yet counts as 0, so no badge shows before the first line has ended,
    // nor while one is running.
    const bool failed = !running && session.lastStatus().value_or(0) != 0;
    badge_->setVisible(failed);
    if (failed)
        badge_->setText(localized("exit %1").arg(*session.lastStatus()));
    // A disabled field lets the keyboard go; it comes back after the line.
    if (running && field_->hasFocus())
        refocus_ = true;
    field_->setEnabled(!running);
    clear_->setEnabled(!session.output().isEmpty());
    // The running test comes first, so the flag is not used up while a line runs; once taken it is
    // reset, and a later status change does not pull the focus again.
    if (!running && std::exchange(refocus_, false))
        field_->setFocus();
}

void CommandLinePanel::showHeight() { output_->setFixedHeight(int(std::lround(app_.bars().commandPanelHeight()))); }

// Base is made transparent for output and input so that what paintEvent fills shows through them.
// The badge font is set anew because its letter spacing depends on the theme. The final update()
// repaints the panel's own fills.
void CommandLinePanel::applyTheme()
{
    QPalette ink = output_->palette();
    ink.setColor(QPalette::Text, Theme::text().resolve());
    ink.setColor(QPalette::Base, Qt::transparent);
    output_->setPalette(ink);
    QPalette fieldInk = field_->palette();
    fieldInk.setColor(QPalette::Text, Theme::text().resolve());
    fieldInk.setColor(QPalette::Base, Qt::transparent);
    fieldInk.setColor(QPalette::PlaceholderText, Theme::textDim().resolve());
    field_->setPalette(fieldInk);
    QPalette promptInk = prompt_->palette();
    promptInk.setColor(QPalette::WindowText, Theme::accent());
    prompt_->setPalette(promptInk);
    QPalette badgeInk = badge_->palette();
    badgeInk.setColor(QPalette::WindowText, Theme::danger());
    badge_->setPalette(badgeInk);
    QFont badgeFont = Typography::contentFont(10);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    badge_->setFont(badgeFont);
    update();
}

void CommandLinePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool glass = underGlass();
    // On glass a single fill covers the whole panel; a second one over the row would add up if the
    // colours are translucent.
    painter.fillRect(rect(), glass ? Theme::glassColor(GlassSurface::pane).resolve() : Theme::base().resolve());
    if (!glass)
        painter.fillRect(row_->geometry(), Theme::chrome().resolve());
}

void CommandLinePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Typing goes to the field as soon as the panel shows.
    QTimer::singleShot(0, field_, [field = QPointer(field_)] {
        // By the time this runs the field may be gone, or disabled by a running line, and then it
        // is left alone.
        if (field && field->isEnabled())
            field->setFocus();
    });
}

void CommandLinePanel::appendOutput(const QString& text)
{
    // A cursor of its own on the document can write although the view is read-only, and leaves the
    // view's own cursor out of it.
    QTextCursor end(output_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    clear_->setEnabled(true);
    scrollToEnd();
}

// Drops the first count characters and puts a two-character mark in their place, as the session
// has already done with its text. Example: 1000 characters with 300 cut leave 702 in the session,
// and 702 + 300 - 2 = 1000 matches the document before the cut. characterCount includes the
// closing paragraph mark, hence the - 1.
void CommandLinePanel::cutOutput(qsizetype count)
{
    // The document counts a position per character, as the text does; one
    // that took a character otherwise (a carriage return) shows it all anew.
    if (output_->document()->characterCount() - 1 != app_.command().output().size() + count - 2)
        return resetOutput();
    QTextCursor front(output_->document());
    // Moving with the anchor kept at 0 selects the characters to drop, and inserting the mark
    // replaces that selection in one step.
    front.setPosition(int(count), QTextCursor::KeepAnchor);
    front.insertText(QStringLiteral("…\n"));
    scrollToEnd();
}

void CommandLinePanel::resetOutput()
{
    output_->setPlainText(app_.command().output());
    clear_->setEnabled(!app_.command().output().isEmpty());
    scrollToEnd();
}

// Call it after the text has changed, since the maximum is read at that moment. It also moves a
// reader who had scrolled up back to the end.
void CommandLinePanel::scrollToEnd()
{
    QScrollBar* bar = output_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace tarnwick
