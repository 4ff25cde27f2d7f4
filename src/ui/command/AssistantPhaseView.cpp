/*
 * Turns the phase of a voice session into a card: a header, an optional scrolling body and a
 * footer of buttons. Changes arrive as session signals; phaseChanged picks between a new title and
 * a full rebuild, and rebuild reads the phase afresh, replaces body and footer, then calls
 * refreshHeader and refreshTitle. Button clicks go back to the session as calls, and their results
 * return through the same signals. The session is held weakly, so methods check it before use. A
 * generation number raised by each rebuild lets a pending dismissal tell that its report has been
 * replaced.
 */
#include "ui/command/AssistantPhaseView.h"

#include "agent/preview/RunnablePlan.h"
#include "agent/run/AgentReport.h"
#include "agent/voice/VoiceRecorder.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/command/AssistantCardStyle.h"
#include "ui/command/PhaseIcon.h"
#include "ui/command/PlanCard.h"
#include "ui/command/RunReportCard.h"
#include "ui/kit/SheetButton.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;
using Weight = SheetButtonStyle::Weight;

// One step that carries a confirm text is enough to make the whole plan ask; an empty plan asks
// nothing.
bool asksToConfirm(const QList<Agent::Preview>& previews)
{
    return std::any_of(previews.begin(), previews.end(),
                       [](const Agent::Preview& preview) { return preview.confirm.has_value(); });
}

// A finished phase may come without a report, so the pointer is tested before its failures are
// read; such a phase counts as a success.
bool hasFailures(const VoiceSession::Phase& phase)
{
    return phase.kind == Kind::done && phase.report && !phase.report->failures.isEmpty();
}

// A scroll area as tall as its content up to a cap, which gives way first
// when the card runs out of height. Its content's height is asked anew at
// each layout pass, as the content settles.
class BodyScroll : public QScrollArea {
public:
    // The width and cap must be stored before settle() runs, because natural() measures the
    // content at that width and the scroll bar choice compares it with that cap. setWidget takes
    // ownership of the content, so deleting this area deletes the card in it too.
    BodyScroll(QWidget* content, int width, int most, QWidget* parent)
        : QScrollArea(parent), width_(width), most_(most)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(content);
        // The card's own fill shows through.
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        setMaximumHeight(most);
        content->installEventFilter(this);
        settle();
    }

    // Wrapped text has a height that depends on its width, so such content is measured at the
    // given width and not at the viewport's, which a scroll bar may have narrowed.
    int natural() const
    {
        const QWidget* content = widget();
        return content->hasHeightForWidth() ? content->heightForWidth(width_) : content->sizeHint().height();
    }
    QSize sizeHint() const override { return {width_, std::min(natural(), most_)}; }
    // Lets the layout squeeze the body down to 40 points, or to its full height when that is less:
    // content of 150 may shrink to 40, content of 25 stays at 25.
    QSize minimumSizeHint() const override { return {0, std::min(sizeHint().height(), 40)}; }

protected:
    // The content posts a LayoutRequest when its own layout changes, for instance after text wraps
    // anew. Without this filter the size hint and the scroll bar would stay as they were measured
    // before. The event is passed on, not consumed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            settle();
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        placeScrollBar();
    }

private:
    void settle()
    {
        placeScrollBar();
        updateGeometry();
    }
    // A scroll bar only when the content is taller than the area, measured
    // at the full width: one that the content needed only for a moment
    // would narrow it, and narrower it would need the bar for good.
    void placeScrollBar()
    {
        // The smaller of cap and current height is what can be seen. With a cap of 210, content of
        // 180 in an area 180 high needs no bar; squeezed to 120 it gets one, and so does content
        // of 300 at the full 210.
        const bool beyond = natural() > std::min(most_, height());
        setVerticalScrollBarPolicy(beyond ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    int width_;
    int most_;
};

} // namespace

AssistantPhaseView::AssistantPhaseView(VoiceSession& session, double width, std::shared_ptr<Clock> clock,
                                       QWidget* parent)
    : QWidget(parent)
    , session_(&session)
    , clock_(std::move(clock))
    , width_(width)
    , column_(new QVBoxLayout(this))
    , icon_(new PhaseIcon(this))
    , title_(AssistantCardStyle::label(QString(), 13, QFont::DemiBold, AssistantCardStyle::text(), true, this))
    , cancel_(new SheetButton(localized(QStringLiteral("Cancel")), Weight::normal, this))
    , footer_(new QWidget(this))
    , footerRow_(new QHBoxLayout(footer_))
    , shownKind_(session.phase().kind)
{
    setFixedWidth(int(std::lround(width)));
    column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column_->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(icon_, 0, Qt::AlignVCenter);
    header->addWidget(title_, 1, Qt::AlignVCenter);
    header->addWidget(cancel_, 0, Qt::AlignVCenter);
    column_->addLayout(header);
    column_->addWidget(footer_);
    footerRow_->setContentsMargins(0, 0, 0, 0);
    footerRow_->setSpacing(8);
    cancel_->setFocusPolicy(Qt::NoFocus);
    connect(cancel_, &SheetButton::clicked, this, [this] {
        if (!session_)
            return;
        if (session_->phase().kind != Kind::running) {
            cancelSession();
            return;
        }
        // A running plan is only stopped: what it did comes as its report.
        stopping_ = true;
        session_->cancel();
        refreshHeader();
    });
    connect(&session, &VoiceSession::phaseChanged, this, &AssistantPhaseView::phaseChanged);
    connect(&session, &VoiceSession::statusChanged, this, &AssistantPhaseView::refreshTitle);
    connect(&session, &VoiceSession::enginesChanged, this, [this] {
        refreshHeader();
        refreshTitle();
    });
    // Called directly and not through phaseChanged: shownKind_ already equals the session's kind
    // here, so phaseChanged would merely retitle an idle or listening card and skip the first
    // build.
    rebuild();
}

AssistantPhaseView::~AssistantPhaseView() = default;

QString AssistantPhaseView::title(const VoiceSession& session)
{
    const VoiceSession::Phase& phase = session.phase();
    switch (phase.kind) {
    case Kind::idle: return {};
    case Kind::listening:
        return session.usesRecorder() ? localized(QStringLiteral("Listening — say what to do, then pause"))
                                      : localized(QStringLiteral("Listening — say what to do"));
    case Kind::transcribing: return localized(QStringLiteral("Recognizing speech…"));
    case Kind::thinking:
        return session.status().isEmpty() ? localized(QStringLiteral("Making a plan…")) : session.status();
    case Kind::plan: return planTitle(phase.previews, session.plannedBy());
    case Kind::running: return phase.text;
    case Kind::done:
        return hasFailures(phase) ? localized(QStringLiteral("Done, but not everything went through"))
                                  : localized(QStringLiteral("Done"));
    case Kind::message: return phase.text;
    }
    return {};
}

// The order decides which text wins: one step with a problem outranks the rest, and "Nothing to
// do" needs every step to do nothing. Three runnable steps give "3 steps — check them and press
// Run", followed by " · " and the planner's name when there is one.
QString AssistantPhaseView::planTitle(const QList<Agent::Preview>& previews, const QString& plannedBy)
{
    if (previews.isEmpty())
        return localized(QStringLiteral("Nothing to do — no files fit"));
    if (std::any_of(previews.begin(), previews.end(),
                    [](const Agent::Preview& preview) { return preview.problem.has_value(); }))
        return localized(QStringLiteral("This can't run as it is — see below"));
    if (std::all_of(previews.begin(), previews.end(),
                    [](const Agent::Preview& preview) { return preview.doesNothing(); }))
        return localized(QStringLiteral("Nothing to do — no files fit"));
    QString title = previews.size() == 1
        ? localized(QStringLiteral("Check the plan and press Run"))
        : QString::number(previews.size()) + localized(QStringLiteral(" steps — check them and press Run"));
    if (!plannedBy.isEmpty())
        title += QStringLiteral(" · ") + plannedBy;
    return title;
}

bool AssistantPhaseView::titleIsDanger(const VoiceSession::Phase& phase)
{
    return (phase.kind == Kind::message && phase.failed) || hasFailures(phase);
}

// Wording, weight and tooltip follow from whether a step asks for confirmation, while the enabled
// state comes from Agent::canRunPlan alone. A plan that asks can therefore still show a disabled
// red button.
AssistantPhaseView::RunButton AssistantPhaseView::runButton(const QList<Agent::Preview>& previews)
{
    const bool asks = asksToConfirm(previews);
    return {asks ? localized(QStringLiteral("Yes, Run It")) : localized(QStringLiteral("Run")),
            asks ? Weight::danger : Weight::primary, Agent::canRunPlan(previews),
            asks ? localized(QStringLiteral("Check the list first — Return doesn't run this one"))
                 : localized(QStringLiteral("Run the plan (Return)"))};
}

// The journal is not looked at, so a report that leaves by itself can still carry an Undo button;
// dismissLater allows for that by waiting while the pointer is on the card.
bool AssistantPhaseView::leavesByItself(const Agent::Report& report)
{
    return report.failures.isEmpty() && report.descriptions.isEmpty() && report.pairs.isEmpty()
        && report.checks.isEmpty() && !report.explanation;
}

// The missing microphone is recognized by comparing translated texts, so the message must come
// from the same localized string. Rewording it in one place alone would make the settings button
// disappear.
bool AssistantPhaseView::offersMicrophoneSettings(const VoiceSession::Phase& phase)
{
    return phase.kind == Kind::message && phase.failed
        && (VoiceRecorder::isPermissionProblem(phase.text) || phase.text == localized(QStringLiteral("No microphone found.")));
}

void AssistantPhaseView::cancelSession()
{
    if (session_)
        session_->reset(false);
}

void AssistantPhaseView::finishSession()
{
    if (session_)
        session_->reset(true);
}

// isHidden() tells whether the button itself was hidden, not whether it is on screen, so the list
// is right even before the card is shown.
QList<SheetButton*> AssistantPhaseView::buttons() const
{
    QList<SheetButton*> shown;
    if (!cancel_->isHidden())
        shown.append(cancel_);
    shown.append(footerButtons_);
    return shown;
}

void AssistantPhaseView::phaseChanged()
{
    if (!session_)
        return;
    const Kind kind = session_->phase().kind;
    // A new progress line or a new status only retitles; a plan, a report
    // or a message that replaces another is a new body.
    const bool sameKind = kind == shownKind_;
    if (sameKind && (kind == Kind::running || kind == Kind::thinking || kind == Kind::transcribing
                     || kind == Kind::listening || kind == Kind::idle)) {
        refreshTitle();
        return;
    }
    rebuild();
}

// Replaces body and footer from the current phase. The generation goes up first, so a dismissal
// waiting for the old report gives up, and the one started here gets the new number. A done phase
// without a report gets neither body nor buttons and is not dismissed. Building a replaced report
// again, such as one just undone, also starts its delay from zero.
void AssistantPhaseView::rebuild()
{
    if (!session_)
        return;
    ++builds_;
    ++generation_;
    const VoiceSession::Phase& phase = session_->phase();
    // Cleared on a change of kind alone, so a rebuild within the same phase would not bring back
    // an enabled Cancel while the run is stopping.
    if (phase.kind != shownKind_)
        stopping_ = false;
    shownKind_ = phase.kind;
    // Hidden at once so old and new bodies are not seen together, and deleted later because the
    // rebuild can be running inside a signal from one of the old widgets.
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    clearFooter();
    const double inner = width_ - 2 * kPadding;
    if (phase.kind == Kind::plan) {
        showBody(PlanCard::card(phase.previews, inner), kPlanHeight);
        footerRow_->addStretch(1);
        SheetButton* cancel = footerButton(localized(QStringLiteral("Cancel")), Weight::normal);
        connect(cancel, &SheetButton::clicked, this, &AssistantPhaseView::cancelSession);
        const RunButton run = runButton(phase.previews);
        SheetButton* runs = footerButton(run.title, run.weight);
        runs->setEnabled(run.enabled);
        runs->setToolTip(run.toolTip);
        connect(runs, &SheetButton::clicked, this, [this] {
            if (session_)
                session_->run();
        });
    } else if (phase.kind == Kind::done && phase.report) {
        showBody(RunReportCard::card(*phase.report), kReportHeight);
        footerRow_->addStretch(1);
        if (!phase.report->journal.isEmpty()) {
            SheetButton* undo = footerButton(localized(QStringLiteral("Undo")), Weight::normal);
            // A run undone from the menu is undone: the card does not offer it again.
            undo->setEnabled(!phase.undone);
            connect(undo, &SheetButton::clicked, this, [this] {
                if (session_)
                    session_->undo();
            });
        }
        SheetButton* done = footerButton(localized(QStringLiteral("Done")), Weight::primary);
        connect(done, &SheetButton::clicked, this, &AssistantPhaseView::finishSession);
        // The coroutine is started and not awaited; it carries the number of this build to compare
        // when it wakes.
        if (leavesByItself(*phase.report))
            dismissLater(generation_);
    } else if (offersMicrophoneSettings(phase)) {
        SheetButton* settings = footerButton(localized(QStringLiteral("Microphone Settings…")), Weight::normal);
        connect(settings, &SheetButton::clicked, this, [] { VoiceRecorder::openMicrophoneSettings(); });
        footerRow_->addStretch(1);
    }
    footer_->setVisible(!footerButtons_.isEmpty());
    refreshHeader();
    refreshTitle();
    updateGeometry();
    Q_EMIT heightChanged();
}

void AssistantPhaseView::clearFooter()
{
    // takeAt hands over the layout item, which must be deleted here, while its widget belongs to
    // footer_ and goes separately. The widget is deleted later because a click on Run or Undo may
    // lead here while that button is still emitting its signal. Stretches have no widget and just
    // lose their item.
    while (QLayoutItem* item = footerRow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    footerButtons_.clear();
}

SheetButton* AssistantPhaseView::footerButton(const QString& title, SheetButtonStyle::Weight weight)
{
    auto* button = new SheetButton(title, weight, footer_);
    button->setFocusPolicy(Qt::NoFocus);
    footerRow_->addWidget(button);
    // A child added to a parent that is already visible stays hidden until shown, and buttons()
    // lists footer buttons without checking.
    button->show();
    footerButtons_.append(button);
    return button;
}

// Index 1 lies between the header at 0 and the footer, which holds as long as rebuild has removed
// the previous body from view. For a card 360 wide the content is measured at 360 - 2 * 12 = 336.
void AssistantPhaseView::showBody(QWidget* content, int most)
{
    body_ = new BodyScroll(content, int(std::lround(width_)) - 2 * kPadding, most, this);
    column_->insertWidget(1, body_);
    body_->show();
}

void AssistantPhaseView::refreshHeader()
{
    if (!session_)
        return;
    const VoiceSession::Phase& phase = session_->phase();
    switch (phase.kind) {
    case Kind::idle: icon_->showSymbol(QStringLiteral("text.cursor"), Theme::textDim().resolve()); break;
    case Kind::listening: icon_->showListening(session_->usesRecorder() ? &session_->recorder() : nullptr); break;
    case Kind::transcribing:
    case Kind::thinking:
    case Kind::running: icon_->showSpinner(); break;
    case Kind::plan: icon_->showSymbol(QStringLiteral("list.number"), Theme::accent()); break;
    case Kind::done:
        if (hasFailures(phase))
            icon_->showSymbol(QStringLiteral("exclamationmark.triangle.fill"), Theme::warning());
        else
            icon_->showSymbol(QStringLiteral("checkmark.circle.fill"), Theme::accent());
        break;
    case Kind::message:
        if (phase.failed)
            icon_->showSymbol(QStringLiteral("exclamationmark.triangle.fill"), Theme::warning());
        else
            icon_->showSymbol(QStringLiteral("info.circle"), Theme::textDim().resolve());
        break;
    }
    const bool cancels = phase.kind == Kind::listening || phase.kind == Kind::transcribing
        || phase.kind == Kind::thinking || phase.kind == Kind::running;
    cancel_->setVisible(cancels);
    // The flag is set by a Cancel during a run, so the label and the disabled state hold until a
    // rebuild for another kind clears it. The new text has another width, hence the geometry
    // update below.
    cancel_->setText(stopping_ ? localized(QStringLiteral("Stopping…")) : localized(QStringLiteral("Cancel")));
    cancel_->setEnabled(!stopping_);
    cancel_->updateGeometry();
}

void AssistantPhaseView::refreshTitle()
{
    if (!session_)
        return;
    const bool danger = titleIsDanger(session_->phase());
    ThemeText::Style style = title_->style();
    style.ink = danger ? AssistantCardStyle::danger() : AssistantCardStyle::text();
    title_->setStyle(style);
    title_->setText(title(*session_));
    // At most three lines; the height follows the text.
    title_->setMaximumHeight(int(std::ceil(3 * QFontMetricsF(title_->styledFont()).lineSpacing())));
    // Rounding the cap up keeps the third line whole: a spacing of 16.2 gives 48.6, so 49. The
    // signal goes out even if the height stayed the same, so listeners must accept repeats.
    updateGeometry();
    Q_EMIT heightChanged();
}

bool AssistantPhaseView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Texts that wrap anew and parts that show settle in a layout pass.
    if (event->type() == QEvent::LayoutRequest)
        Q_EMIT heightChanged();
    return handled;
}

// The layout's total includes the margins, so this is the height of the whole card and not of its
// content area.
int AssistantPhaseView::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize AssistantPhaseView::sizeHint() const { return {width(), heightForWidth(width())}; }

bool AssistantPhaseView::isPointedAt() const { return isVisible() && rect().contains(mapFromGlobal(QCursor::pos())); }

// Can outlive the view, so it holds a weak pointer and its own reference to the clock, and after
// each wait checks the view before touching it. A pointer resting on the card adds waits of 4
// seconds: if it leaves after 6, the card goes at 8. The generation is passed by value because the
// member moves on with each rebuild.
QCoro::Task<> AssistantPhaseView::dismissLater(quint64 generation)
{
    QPointer<AssistantPhaseView> self(this);
    std::shared_ptr<Clock> clock = clock_;
    co_await clock->sleep(kDismissDelay);
    // A card the pointer rests on is being read or reached for: its Undo
    // must not go from under the click, which would land on the pane below.
    while (self && self->generation_ == generation && self->isPointedAt())
        co_await clock->sleep(kDismissDelay);
    // The loop also ends when the view is gone or rebuilt, so the reasons are told apart here. The
    // kind is checked once more because the session may have left the done phase without this view
    // having been rebuilt yet.
    if (!self || self->generation_ != generation || !self->session_)
        co_return;
    if (self->session_->phase().kind == Kind::done)
        self->finishSession();
}

} // namespace tarnwick
