/*
 * Puts the assistant field into a popover hung from a toolbar button and keeps the button's glyph,
 * help and on state in step with the centre and the window bars. The popover gets its widgets from
 * content(), which builds a FilterRow and, under it, a PhaseSlot. Both read the shared
 * VoiceCommandCenter rather than the button, so the button passes no session data on. Presentation
 * itself lives in the popover: isOpen() and setOpen() merely ask it.
 */
#include "ui/command/FilterButton.h"

#include "core/layout/HeaderFieldMode.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "ui/command/AssistantDropdownHost.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/command/FilterRow.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemedPopover.h"

#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The place under the popover's field where the session shows while it is
// under way: its phase view, made for each new session and gone with it.
class PhaseSlot : public QWidget {
public:
    PhaseSlot(VoiceCommandCenter& centre, QWidget* parent) : QWidget(parent), centre_(centre)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        connect(&centre_, &VoiceCommandCenter::sessionChanged, this, &PhaseSlot::refresh);
        connect(&centre_, &VoiceCommandCenter::fieldModeChanged, this, &PhaseSlot::refresh);
        // A session may already be under way when the popover's content is built, and no signal
        // would announce it.
        refresh();
    }

private:
    void refresh()
    {
        VoiceSession* session = centre_.session();
        // The phase connection follows the centre's current session. watched_ is a QPointer, so a
        // deleted session reads as null here, and Qt has then already dropped its connection.
        if (session != watched_) {
            disconnect(phaseWatch_);
            watched_ = session;
            if (session)
                phaseWatch_ = connect(session, &VoiceSession::phaseChanged, this, &PhaseSlot::refresh);
        }
        const bool shown = AssistantDropdownHost::shown(centre_);
        // A view belongs to one session for life, so a new session needs a new view even if the
        // slot stays shown. Deleting it also clears the QPointer, which lets the next step build
        // the replacement in the same pass.
        if (view_ && (!shown || view_->session() != session)) {
            delete view_.data();
        }
        // The dereference below relies on shown() being true only while the centre has a session.
        if (shown && !view_) {
            view_ = new AssistantPhaseView(*session, FilterButton::kPhaseWidth, Clock::system(), this);
            layout()->addWidget(view_);
        }
        setVisible(shown);
    }

    VoiceCommandCenter& centre_;
    QPointer<VoiceSession> watched_;
    QMetaObject::Connection phaseWatch_;
    QPointer<AssistantPhaseView> view_;
};

} // namespace

FilterButton::FilterButton(AppState& app, VoiceCommandCenter& centre, QWidget* parent)
    : ToolbarIconButton(QStringLiteral("sparkles"), QString(), [this] { setOpen(!isOpen()); }, parent)
    , app_(app)
    , centre_(centre)
    , popover_(new ThemedPopover(*this, [this] { return content(); }, Qt::BottomEdge, std::nullopt))
{
    popover_->setParent(this);
    connect(&centre_, &VoiceCommandCenter::fieldModeChanged, this, &FilterButton::refresh);
    connect(&app_.bars(), &WindowBars::headerFieldModeChanged, this, &FilterButton::refresh);
    // In other modes a focus request leaves the popover as it is.
    connect(&centre_, &VoiceCommandCenter::focusRequestChanged, this, [this] {
        if (centre_.fieldMode() == AssistantField::Mode::assistant)
            setOpen(true);
    });
    refresh();
}

FilterButton::~FilterButton() = default;

bool FilterButton::isOpen() const { return popover_->isPresented(); }

void FilterButton::setOpen(bool open) { popover_->setPresented(open); }

void FilterButton::refresh()
{
    const bool assistant = centre_.fieldMode() == AssistantField::Mode::assistant;
    setStateMotion(Motion::reduced() ? std::nullopt : std::optional(std::chrono::milliseconds(200)));
    if (assistant || app_.bars().headerFieldMode() == HeaderFieldMode::assistant) {
        setSymbol(QStringLiteral("sparkles"));
        setHelp(QStringLiteral("Just ask — the assistant"));
    } else if (app_.bars().headerFieldMode() == HeaderFieldMode::findFiles) {
        setSymbol(QStringLiteral("magnifyingglass"));
        setHelp(QStringLiteral("Find files"));
    } else {
        setSymbol(QStringLiteral("sparkle.magnifyingglass"));
        setHelp(QStringLiteral("Visual search"));
    }
    // Narrower than the sparkles test above: with the header in assistant mode but the centre not,
    // the button shows sparkles and stays off.
    setOn(assistant);
}

// The popover's field, and under it the session while it is under way.
QWidget* FilterButton::content()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    auto* row = new FilterRow(app_, centre_,
                              {.showsBackground = true, .focusOnAppear = true, .island = false, .reportsFrame = false,
                               .compact = false},
                              box);
    row->setFixedWidth(kFieldWidth);
    // The tab is read once, while the content is built; a later setTab() on the button does not
    // reach a row that already exists.
    row->setTab(tab_);
    // The guarded pointer lets the callback do nothing if the button has been destroyed before the
    // row.
    row->setOnSearched([self = QPointer<FilterButton>(this)] {
        if (self)
            self->setOpen(false);
    });
    column->addWidget(row);
    column->addWidget(new PhaseSlot(centre_, box));
    return box;
}

} // namespace tarnwick
