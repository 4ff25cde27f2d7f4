#include "ui/command/FilterButton.h"

#include "core/layout/HeaderFieldMode.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/command/VoiceCommandCenter.h"
#include "ui/command/FilterRow.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemedPopover.h"

#include <QVBoxLayout>

namespace tarnwick {

FilterButton::FilterButton(AppState& app, VoiceCommandCenter& centre, QWidget* parent)
    : ToolbarIconButton(QStringLiteral("sparkles"), QString(), [this] { setOpen(!isOpen()); }, parent)
    , app_(app)
    , centre_(centre)
    , popover_(new ThemedPopover(*this, [this] { return content(); }, Qt::BottomEdge, std::nullopt))
{
    popover_->setParent(this);
    connect(&centre_, &VoiceCommandCenter::fieldModeChanged, this, &FilterButton::refresh);
    connect(&app_, &AppState::headerFieldModeChanged, this, &FilterButton::refresh);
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
    if (assistant || app_.headerFieldMode() == HeaderFieldMode::assistant) {
        setSymbol(QStringLiteral("sparkles"));
        setHelp(QStringLiteral("Just ask — the assistant"));
    } else if (app_.headerFieldMode() == HeaderFieldMode::findFiles) {
        setSymbol(QStringLiteral("magnifyingglass"));
        setHelp(QStringLiteral("Find files"));
    } else {
        setSymbol(QStringLiteral("sparkle.magnifyingglass"));
        setHelp(QStringLiteral("Visual search"));
    }
    setOn(assistant);
}

// The popover's field; the phase view below it joins with the assistant's
// phase view.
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
    row->setTab(tab_);
    row->setOnSearched([self = QPointer<FilterButton>(this)] {
        if (self)
            self->setOpen(false);
    });
    column->addWidget(row);
    return box;
}

} // namespace tarnwick
