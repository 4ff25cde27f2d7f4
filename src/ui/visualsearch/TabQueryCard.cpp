/*
 * Connects the input controls of the tab to the shared search state. Typing goes into the state,
 * and the state's change signal brings query, placeholder and button back into line through
 * refresh. Searches start from Return or the main button, both ending in the state's run. The
 * compact form changes measures only; the controls stay the same.
 */
#include "ui/visualsearch/TabQueryCard.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/PictureChip.h"
#include "ui/visualsearch/VisualSearchState.h"
#include "ui/visualsearch/WordsField.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

// The radius closure reads compact_, a member initialised only after the base class is
// constructed, so QueryFrame must not call it from its constructor.
TabQueryCard::TabQueryCard(VisualSearchState& state, QWidget* parent)
    : QueryFrame(state,
                 {.fill = [] { return Theme::resolved().glass ? Theme::glassCard().resolve()
                                                              : Theme::elevated().resolve(); },
                  .radius = [this] { return Theme::radius(compact_ ? 16 : 20); },
                  .focusInk = [] { return withOpacity(signalOrange(), 0.6); }},
                 true, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    chip_ = new PictureChip(state_, PictureChip::Form::tab);
    column->addWidget(chip_);

    // Return does not go through the button, so its enabled state gives no protection here and the
    // same condition is tested again.
    words_ = new WordsField(13, 2, 6, [this] {
        if (state_.canSearch() && !state_.searching())
            state_.run();
    });
    watchFocus(*words_);
    // If setQuery signals a change, refresh hands the same text back to the field. That round trip
    // has to end there: setting an equal text must not raise textChanged again.
    connect(words_, &QPlainTextEdit::textChanged, this, [this] { state_.setQuery(words_->toPlainText()); });
    column->addWidget(words_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    pictureSlot_ = new QHBoxLayout;
    pictureSlot_->setContentsMargins(0, 0, 0, 0);
    actions->addLayout(pictureSlot_);
    hint_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                          localized(QStringLiteral("or paste Ctrl+V")));
    actions->addWidget(hint_);
    actions->addSpacing(8);
    actions->addStretch(1);
    search_ = new DeckMainButton(QStringLiteral("Search"), false, std::nullopt, true, [this] { state_.run(); });
    actions->addWidget(search_);
    column->addLayout(actions);

    connect(&state_, &VisualSearchState::changed, this, &TabQueryCard::refresh);
    // Has to stay last: it uses the layout, chip, words and hint, and through refresh the search
    // button, and those pointers hold nothing before they are assigned above.
    setCompact(false);
}

void TabQueryCard::setCompact(bool compact)
{
    compact_ = compact;
    const int padding = compact_ ? 14 : 20;
    layout()->setContentsMargins(padding, padding, padding, padding);
    chip_->setCompact(compact_);
    words_->setMinimumFieldHeight(compact_ ? 40 : 56);
    hint_->setVisible(!compact_);
    refresh();
}

void TabQueryCard::refresh()
{
    words_->setWords(state_.query());
    words_->setPlaceholder(
        state_.queryImage()
            ? localized(QStringLiteral("Add words to narrow it down — a colour, “vertical”, what’s in it"))
            : localized(QStringLiteral("A red banner with a car…")));
    // The button's own action calls run without a test, so this is what keeps it from starting a
    // search over a running one.
    search_->setActionEnabled(state_.canSearch() && !state_.searching());
    // Fill and corner radius come from closures, so the card itself needs a repaint; setCompact
    // relies on this for its new radius.
    update();
}

} // namespace tarnwick
