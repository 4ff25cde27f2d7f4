/*
 * Turns one line edit into three inputs: a search query, a prompt that opens an assistant session,
 * and the editor of that session's command. Edits and keys go out to WindowBars or the
 * VoiceSession, whose change signals come back to refresh(), which redraws the whole row from that
 * state. mode() is worked out afresh in each handler instead of being stored, so a handler must
 * ask again after a call that may change it. watchSession() has to run before refresh() when the
 * centre's session changes, or the row would go on listening to the previous one.
 */
#include "ui/command/FilterRow.h"

#include "agent/backends/VisionWarmUp.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/AssistantField.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "state/tools/ToolTabs.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/command/JustAskMark.h"
#include "ui/command/WindowFrameReader.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/DelayedFocus.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// The mode symbol at the row's leading end, 16 points wide.
class ModeSymbol : public QWidget {
public:
    explicit ModeSymbol(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Hides QWidget::show(), so callers need the ModeSymbol type to reach it. refresh() calls this
    // on each pass, and the early return spares a repaint when neither the symbol nor the
    // highlight differs.
    void show(const QString& symbol, bool highlighted)
    {
        if (symbol == symbol_ && highlighted == highlighted_)
            return;
        symbol_ = symbol;
        highlighted_ = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = highlighted_ ? Theme::accent() : Theme::toolbarInk().resolve();
        GlyphImage::paint(painter, QRectF(rect()), symbol_, ink, false);
    }

private:
    QString symbol_;
    bool highlighted_ = false;
};

} // namespace

// The mark and the placeholder are children of the editor, so editor_ must stay declared before
// them in the class: members are initialised in declaration order. Being inside the editor, they
// are drawn over its empty text area and take no room in the row's layout.
FilterRow::FilterRow(AppState& app, VoiceCommandCenter& centre, Options options, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , centre_(centre)
    , options_(options)
    , leading_(new ModeSymbol(this))
    , editor_(new QLineEdit(this))
    , mark_(new JustAskMark(13, editor_))
    , placeholderText_(new QLabel(editor_))
    , clear_(new ToolbarIconButton(QStringLiteral("xmark.circle.fill"), QString(), [this] { clearCommand(); }, this))
    , mic_(new ToolbarIconButton(QStringLiteral("mic"), QString(), [this] { micAction(); }, this))
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    // The leading inset is 12 points with a background or as an island and 4 for a bare row; the
    // trailing one is 12 either way.
    row->setContentsMargins(options.showsBackground || options.island ? 12 : 4, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(leading_);
    row->addWidget(editor_, 1);
    row->addWidget(clear_);
    row->addWidget(mic_);
    editor_->setFrame(false);
    // Reached by a click or a focus request, never by the focus passing
    // on from a list, which would take the list's keys.
    editor_->setFocusPolicy(Qt::ClickFocus);
    editor_->setFont(Typography::contentFont(13));
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The filter lets the row take Return and Escape before the line edit handles them.
    editor_->installEventFilter(this);
    // The field keeps the room: its two buttons are 16-point glyphs with a
    // little space, not toolbar squares.
    clear_->setFixedSize(20, ToolbarIconButton::kHeight);
    mic_->setFixedSize(20, ToolbarIconButton::kHeight);
    clear_->setAccessibleName(localized(QStringLiteral("Clear command")));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholderText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // textEdited is emitted for the user's edits but not for setText(), so text written by
    // refresh() does not come back as typing.
    connect(editor_, &QLineEdit::textEdited, this, &FilterRow::textEdited);

    connect(&centre_, &VoiceCommandCenter::sessionChanged, this, [this] {
        watchSession();
        refresh();
    });
    connect(&centre_, &VoiceCommandCenter::fieldModeChanged, this, &FilterRow::refresh);
    // Only a row that shows takes the focus: a hidden pane's bar holding it
    // would swallow the typing.
    connect(&centre_, &VoiceCommandCenter::focusRequestChanged, this, [this] {
        // isVisibleTo() asks whether the row would show if its window did, so a row in a window
        // that is itself hidden still passes, while one under a hidden pane does not.
        if (isVisibleTo(window()))
            delayedFocus(this, focusing(*editor_));
    });
    connect(&app_.bars(), &WindowBars::headerFieldModeChanged, this, &FilterRow::refresh);
    connect(&app_.bars(), &WindowBars::headerQueryChanged, this, &FilterRow::refresh);
    // Each row makes this call, so with several rows alive the centre receives it several times
    // for one change.
    connect(&app_, &AppState::activeSideChanged, this, [this] { centre_.followActiveSide(app_); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        refresh();
        update();
    });
    if (options.reportsFrame) {
        // The callbacks hold a guarded pointer instead of this, so a frame report or removal that
        // comes after the centre is gone does nothing.
        QPointer<VoiceCommandCenter> centreOf(&centre_);
        new WindowFrameReader(
            *this,
            [centreOf](const QObject* key, QRect frame) {
                if (centreOf)
                    centreOf->setFieldFrame(frame, key);
            },
            [centreOf](const QObject* key) {
                if (centreOf)
                    centreOf->removeFieldFrame(key);
            });
    }
    // The centre may already have a session when the row is made, so the row takes it up here
    // instead of waiting for sessionChanged.
    watchSession();
    refresh();
}

FilterRow::~FilterRow() = default;

void FilterRow::setTab(TabModel* tab) { tab_ = tab; }

// The order of the tests matters. With the header on file search, a centre in assistant mode gives
// session if it has one and prompt if not; headerQuery needs both to be out of assistant mode. A
// session the centre holds outside assistant mode does not count: with the header in assistant
// mode the result is then prompt. Callers rely on session mode meaning that centre_.session() is
// not null.
FilterRow::Mode FilterRow::mode() const
{
    const bool assistant = centre_.fieldMode() == AssistantField::Mode::assistant;
    if (assistant && centre_.session())
        return Mode::session;
    if (app_.bars().headerFieldMode() != HeaderFieldMode::assistant && !assistant)
        return Mode::headerQuery;
    return Mode::prompt;
}

void FilterRow::watchSession()
{
    // Old connections go first; otherwise a replaced session that is still alive would keep
    // refreshing the row, and watching the same session twice would double its refreshes.
    for (const QMetaObject::Connection& connection : std::as_const(sessionWatch_))
        disconnect(connection);
    sessionWatch_.clear();
    watchedSession_ = centre_.session();
    if (!watchedSession_)
        return;
    // The braced list needs one common type, so a signal added here must have the same signature
    // as the others.
    for (auto signal : {&VoiceSession::phaseChanged, &VoiceSession::commandChanged, &VoiceSession::partialChanged,
                        &VoiceSession::enginesChanged})
        sessionWatch_.append(connect(watchedSession_, signal, this, &FilterRow::refresh));
}

// Rebuilds the whole row from the centre and the bars, so it can be called at any time and in any
// number. Text that the state did not accept is overwritten here, which is how textEdited() drops
// it.
void FilterRow::refresh()
{
    const Mode now = mode();
    // Null outside session mode even if the centre holds a session, so the tests of session below
    // also stand for the mode.
    VoiceSession* session = now == Mode::session ? centre_.session() : nullptr;
    const bool listening = session && session->phase().kind == VoiceSession::Phase::Kind::listening;
    const bool findFiles = app_.bars().headerFieldMode() == HeaderFieldMode::findFiles;
    const QString text = session   ? session->displayText()
        : now == Mode::headerQuery ? app_.bars().headerQuery()
                                   : QString();
    // setText() moves the cursor to the end and clears the undo history. When the user types in
    // the middle of a query, the state already equals the field by the time the refresh arrives,
    // and skipping the call leaves the cursor where it was.
    if (editor_->text() != text) {
        refreshing_ = true;
        editor_->setText(text);
        refreshing_ = false;
    }
    if (now == Mode::headerQuery)
        static_cast<ModeSymbol*>(leading_)->show(findFiles ? QStringLiteral("magnifyingglass")
                                                           : QStringLiteral("sparkle.magnifyingglass"),
                                                 false);
    else
        static_cast<ModeSymbol*>(leading_)->show(QStringLiteral("sparkles"), true);
    editor_->setAccessibleName(now != Mode::headerQuery ? localized(QStringLiteral("Ask the assistant"))
                               : findFiles              ? localized(QStringLiteral("Find files by name"))
                                                        : localized(QStringLiteral("Visual search by description")));
    QPalette palette = editor_->palette();
    QColor ink = Theme::text().resolve();
    // Text shown while listening is drawn at 60 percent opacity; any other text is drawn in full.
    ink.setAlphaF(listening ? 0.6f : 1.0f);
    palette.setColor(QPalette::Text, ink);
    editor_->setPalette(palette);

    // The placeholder: the search's words, "Listening…", or the mark.
    const bool empty = text.isEmpty();
    // Words stay empty in prompt mode and in a session that is not listening, and that is what
    // brings up the mark. With an empty field exactly one of the label and the mark is visible;
    // with text in it, neither is. The compact option shortens the search words alone.
    QString words;
    if (now == Mode::headerQuery)
        words = findFiles ? (options_.compact ? localized(QStringLiteral("Find…")) : localized(QStringLiteral("Find files by name…")))
                          : (options_.compact ? localized(QStringLiteral("Describe…")) : localized(QStringLiteral("Describe a picture…")));
    else if (listening)
        words = localized(QStringLiteral("Listening…"));
    placeholderText_->setText(words);
    QFont face = Typography::contentFont(13);
    face.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    placeholderText_->setFont(face);
    QPalette dim = placeholderText_->palette();
    dim.setColor(QPalette::WindowText, Theme::textDim().resolve());
    placeholderText_->setPalette(dim);
    placeholderText_->setVisible(empty && !words.isEmpty());
    mark_->setVisible(empty && words.isEmpty());
    mark_->setLit(hovered_);
    placePlaceholder();

    // Trailing: the session's controls, the query's clear button, or the
    // microphone that opens a session listening.
    using K = VoiceSession::Phase::Kind;
    // While the session works, its clear button is hidden and the microphone is disabled, so
    // neither can disturb the run from this row.
    const bool working = session
        && (session->phase().kind == K::running || session->phase().kind == K::transcribing
            || session->phase().kind == K::thinking);
    if (session) {
        // Tests the command, not the displayed text, since the command is what the button clears.
        clear_->setVisible(!session->command().isEmpty() && !listening && !working);
        clear_->setAccessibleName(localized(QStringLiteral("Clear command")));
    } else {
        clear_->setVisible(now == Mode::headerQuery && !app_.bars().headerQuery().isEmpty());
        clear_->setAccessibleName(localized(QStringLiteral("Clear")));
    }
    mic_->setVisible(now != Mode::headerQuery);
    mic_->setEnabled(!working);
    mic_->setOn(listening);
    mic_->setHelp(listening ? localized(QStringLiteral("Done speaking — recognize now"))
                            : localized(QStringLiteral("Speak a command")));
    mic_->setAccessibleName(listening ? localized(QStringLiteral("Stop listening"))
                                      : localized(QStringLiteral("Speak a command")));
}

// Places the two overlays by hand, as no layout manages them; it must run again whenever the
// editor's size or the mark's size hint may have changed. The mark is centred: in an editor 36
// high, a mark 16 high sits at y = (36 - 16) / 2 = 10. The label takes the full height.
void FilterRow::placePlaceholder()
{
    const QSize mark = mark_->sizeHint();
    mark_->setGeometry(2, (editor_->height() - mark.height()) / 2, mark.width(), mark.height());
    placeholderText_->setGeometry(2, 0, editor_->width() - 2, editor_->height());
}

void FilterRow::textEdited(const QString& text)
{
    // Second guard beside the choice of signal: text that refresh() is writing must never be taken
    // for a user's edit.
    if (refreshing_)
        return;
    if (mode() == Mode::headerQuery) {
        app_.bars().setHeaderQuery(text);
        return;
    }
    // Opening the assistant can trigger refresh() through the centre's signals and replace what
    // the editor shows. The typed text survives in the parameter and reaches the new session
    // through setCommand() below. An empty text opens nothing.
    if (mode() != Mode::session && !text.isEmpty())
        centre_.openAssistant(app_, false);
    // The mode is asked again because openAssistant() may have changed it; if there is still no
    // session, the text has nowhere to go.
    VoiceSession* session = mode() == Mode::session ? centre_.session() : nullptr;
    if (!session) {
        refresh(); // the text is dropped
        return;
    }
    using F = VoiceSession::FieldState::Kind;
    const F state = session->fieldState().kind;
    // The reset comes before setCommand(), so the new text is set on a session that has left its
    // old plan or result behind. The argument false keeps the command, while true, as in
    // clearCommand(), drops it.
    if (state == F::planReady || state == F::planNotRunnable || state == F::done)
        session->reset(false);
    session->setCommand(text);
    if (!text.isEmpty())
        warmUp();
}

// Runs on focus outside the header query and on each non-empty edit of a command, so it is called
// far more often than a model needs loading. The current time is passed along from the
// application's clock.
void FilterRow::warmUp()
{
    VisionWarmUp::warmUpVisionModel(VisionWarmUp::currentVisionModel(app_.d()), app_.clock().now(), app_.d());
}

bool FilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_)
        return QWidget::eventFilter(watched, event);
    // Focus already suggests a command is coming, so the warm-up starts before the first
    // character. The event itself goes on to the editor.
    if (event->type() == QEvent::FocusIn && mode() != Mode::headerQuery)
        warmUp();
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        returnKey(key->modifiers());
        // Returning true ends the key here: the line edit never sees it and so emits no
        // returnPressed.
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        escape();
        return true;
    }
    return false;
}

// Only the prompt looks at the modifiers; Return in a search or a session acts the same with Ctrl
// held.
void FilterRow::returnKey(Qt::KeyboardModifiers modifiers)
{
    switch (mode()) {
    case Mode::headerQuery: {
        const ToolTab::Kind tool = app_.bars().headerFieldMode() == HeaderFieldMode::findFiles
            ? ToolTab::Kind::findFiles
            : ToolTab::Kind::visualSearch;
        // If trimming leaves no entry, the seed is an empty string and the tool is still opened.
        const QString seed = AssistantField::trimmedEntry(app_.bars().headerQuery()).value_or(QString());
        // When the tool does not open, the query stays in the field and the callback is not
        // called, so the popover stays open too.
        if (!app_.toolTabs().openTool(tool, seed))
            return;
        app_.bars().setHeaderQuery(QString());
        // Comes last because the callback may close the popover that holds this row; nothing after
        // it touches a member.
        if (onSearched_)
            onSearched_();
        return;
    }
    case Mode::session: {
        VoiceSession* session = centre_.session();
        using A = AssistantField::ReturnAction;
        // The choice depends on both the field state and the command, and is made in
        // AssistantField so that this switch merely carries it out.
        switch (AssistantField::returnAction(session->fieldState(), session->command())) {
        case A::submit: session->submit(); break;
        case A::runPlan: session->run(); break;
        case A::stopListening: session->finishListening(); break;
        case A::reset: session->reset(true); break;
        case A::beep: systemBeep(); break;
        case A::ignore: break;
        }
        return;
    }
    case Mode::prompt:
        // Plain Return does nothing in an empty prompt, and Ctrl+Return needs a tab that still
        // exists.
        if (modifiers.testFlag(Qt::ControlModifier) && tab_)
            centre_.commandFromFilter(*tab_, app_);
        return;
    }
}

void FilterRow::escape()
{
    const Mode now = mode();
    // Leaving a filled search takes two presses: the first empties the query and keeps the focus,
    // the second falls through to the pane.
    if (now == Mode::headerQuery && !app_.bars().headerQuery().isEmpty()) {
        app_.bars().setHeaderQuery(QString());
        return;
    }
    if (now == Mode::session) {
        VoiceSession* session = centre_.session();
        using F = VoiceSession::FieldState::Kind;
        switch (session->fieldState().kind) {
        case F::idle: centre_.closeAssistant(); break;
        case F::running: break;
        default: session->reset(false); break;
        }
        // The keyboard stays in the field after any of these, including the running case where
        // nothing happened.
        return;
    }
    editor_->clearFocus();
    FunctionKeyBar::focusActivePane(app_, window());
}

// Outside a session, the flag true asks for one that listens at once, where typing passes false.
// Within a session the button toggles: it ends a recording in progress, or starts one unless the
// session is busy.
void FilterRow::micAction()
{
    if (mode() != Mode::session) {
        centre_.openAssistant(app_, true);
    } else {
        VoiceSession* session = centre_.session();
        using F = VoiceSession::FieldState::Kind;
        switch (session->fieldState().kind) {
        case F::transcribingOrThinking:
        case F::running: break;
        case F::listening: session->finishListening(); break;
        default: session->startListening(); break;
        }
    }
    // Reached from all branches, so the user can go on typing after a click on the button, which
    // took no part in the editor's focus.
    delayedFocus(this, focusing(*editor_));
}

void FilterRow::clearCommand()
{
    if (mode() == Mode::headerQuery) {
        app_.bars().setHeaderQuery(QString());
        return;
    }
    // Reset with true, so the command goes too; Escape passes false and keeps it.
    if (VoiceSession* session = centre_.session())
        session->reset(true);
}

void FilterRow::paintEvent(QPaintEvent*)
{
    if (!options_.showsBackground)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius(), Theme::cornerRadius());
    painter.fillPath(shape, Theme::elevated().resolve());
}

void FilterRow::enterEvent(QEnterEvent* event)
{
    // The hover is stored as well as shown, because refresh() sets the mark's light again from
    // this flag.
    hovered_ = true;
    mark_->setLit(true);
    QWidget::enterEvent(event);
}

void FilterRow::leaveEvent(QEvent* event)
{
    hovered_ = false;
    mark_->setLit(false);
    QWidget::leaveEvent(event);
}

void FilterRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is asked for on the first show only. Without shown_, hiding and showing the row again
    // would pull the keyboard away from wherever the user had put it.
    if (!shown_ && options_.focusOnAppear)
        delayedFocus(this, focusing(*editor_));
    shown_ = true;
}

void FilterRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePlaceholder();
}

} // namespace tarnwick
