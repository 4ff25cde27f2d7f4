/*
 * Builds the one-line search row and keeps it in step with a shared search state. Typing goes out
 * through textChanged into the state, and the state's changed signal comes back into refresh,
 * which writes words, placeholder and clear button from it. That round trip ends because
 * WordsField ignores words it already holds. The row adds no widget to the picture slot, which
 * stays an empty layout for others to fill.
 */
#include "ui/visualsearch/WindowQueryRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/visualsearch/PictureChip.h"
#include "ui/visualsearch/VisualSearchState.h"
#include "ui/visualsearch/WordsField.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace tarnwick {
namespace {

class ClearButton : public QAbstractButton {
public:
    // The glyph is 12 wide and inset by 2, so 2 + 12 + 2 fills the fixed 16 box exactly.
    ClearButton()
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(localized(QStringLiteral("Clear")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        GlyphImage::paint(painter, QRectF(2, 2, 12, 12), QStringLiteral("xmark.circle.fill"),
                          Theme::textDim().resolve(), false);
    }
};

} // namespace

WindowQueryRow::WindowQueryRow(VisualSearchState& state, QWidget* parent)
    : QueryFrame(state,
                 {.fill = [] { return Theme::elevated().resolve(); },
                  .radius = [] { return Theme::cornerRadius(); },
                  .focusInk = [] { return Theme::accent(); }},
                 false, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(8);
    row->addWidget(new GlyphImage(QStringLiteral("sparkle.magnifyingglass"), 12, Theme::accent()));
    chip_ = new PictureChip(state_, PictureChip::Form::window);
    row->addWidget(chip_);
    // Both line limits are 1, which turns wrapping off and makes the field swallow Shift+Return.
    words_ = new WordsField(14, 1, 1, [this] { state_.run(); });
    watchFocus(*words_);
    connect(words_, &QPlainTextEdit::textChanged, this, [this] { state_.setQuery(words_->toPlainText()); });
    row->addWidget(words_, 1);
    clear_ = new ClearButton;
    connect(clear_, &QAbstractButton::clicked, this, [this] { state_.clearWords(); });
    row->addWidget(clear_);
    pictureSlot_ = new QHBoxLayout;
    pictureSlot_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(pictureSlot_);
    connect(&state_, &VisualSearchState::changed, this, &WindowQueryRow::refresh);
    // Comes last because refresh uses words_ and clear_, and the state may already hold a query
    // when the row is built.
    refresh();
}

void WindowQueryRow::refresh()
{
    words_->setWords(state_.query());
    words_->setPlaceholder(
        state_.queryImage()
            ? localized(QStringLiteral("add words to narrow it down — a colour, “vertical”, what’s in it"))
            : localized(QStringLiteral("red banner with a car… · or paste a screenshot (Ctrl+V) to find where it "
                                       "appears")));
    // Tests the state's query rather than the field, so a lone space still shows the button.
    clear_->setVisible(!state_.query().isEmpty());
}

} // namespace tarnwick
