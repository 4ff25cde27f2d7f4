/*
 * Builds two rows of controls once, then keeps them in step with the view state and the font
 * library. An edit or click goes only to a setter of the state, the library or the bars, and the
 * signal connected to that value runs a show method, which writes the value into its control. The
 * size controls and the failure text also change place: the width they need is measured against
 * the toolbar's own, and they move between the first row and a row under it. That choice is made
 * again on each resize, failure and change of the starred count.
 */
#include "ui/fonts/FontToolbar.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/chrome/WindowBars.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/fonts/FontFieldBox.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/kit/SymbolButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/LineLimit.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/strips/StripText.h"
#include "ui/theme/SegmentedChoice.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using Mode = FontManagerState::Mode;

// The colours and the font are resolved values, so they are set once here and again on each theme
// change. The field is the context of the connection, which therefore ends with it.
QLineEdit* plainField(const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    const auto restyle = [field] {
        field->setFont(StripText::tracked(Typography::contentFont(13)));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Theme::text().resolve());
        palette.setColor(QPalette::PlaceholderText, Theme::promptInk().resolve());
        field->setPalette(palette);
    };
    restyle();
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, field, restyle);
    return field;
}

// The glyph is given a resolved colour, not a role, so it would keep the old theme's ink without
// this connection.
GlyphImage* dimSymbol(const QString& symbol, double size, QWidget* parent)
{
    auto* glyph = new GlyphImage(symbol, size, Theme::textDim().resolve(), parent);
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, glyph,
                     [glyph] { glyph->setInk(Theme::textDim().resolve()); });
    return glyph;
}

} // namespace

FontToolbar::FontToolbar(FontManagerState& state, WindowBars& bars, QWidget* parent)
    : QWidget(parent), state_(state), bars_(bars)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    column->setSpacing(kRowGap);
    column->addWidget(makeFirstRow());
    // Starts empty: makeFirstRow puts the size controls on the first row, and placeSizeGroup moves
    // them here when that row is too narrow. While hidden it takes neither height nor row gap.
    sizeRow_ = new QWidget(this);
    auto* sizeColumn = new QVBoxLayout(sizeRow_);
    sizeColumn->setContentsMargins(0, 0, 0, 0);
    sizeColumn->setSpacing(kRowGap);
    column->addWidget(sizeRow_);
    column->addWidget(makeSecondRow());

    FontLibrary& library = state_.library();
    // showMode comes first, as it gives the slider the new mode's range before showSize repaints
    // it. showLook is needed because compare mode switches two toggles off.
    connect(&state_, &FontManagerState::modeChanged, this, [this] {
        showMode();
        showSize();
        showLook();
    });
    connect(&state_, &FontManagerState::compareSizeChanged, this, [this] { showSize(); });
    connect(&state_, &FontManagerState::lightPreviewChanged, this, [this] { showLook(); });
    connect(&state_, &FontManagerState::centeredChanged, this, [this] { showLook(); });
    connect(&state_, &FontManagerState::showGlyphsChanged, this, [this] { showLook(); });
    connect(&state_, &FontManagerState::queryChanged, this, [this] { showQuery(); });
    connect(&library, &FontLibrary::stateChanged, this, [this] {
        showSize();
        showSample();
        showStarred();
    });
    connect(&library, &FontLibrary::familiesChanged, this, [this] { showStarred(); });
    connect(&library, &FontLibrary::lastErrorChanged, this, [this] { showError(); });
    connect(&bars_, &WindowBars::searchFocusRequestChanged, this,
            [this] { delayedFocus(QPointer<QObject>(search_), focusing(*search_)); });
    // A theme can bring another font, so both text widths are measured again. plainField connected
    // its restyle earlier, in makeSecondRow, and Qt runs slots in the order of connection, so the
    // search field already has its new font when fitSearchPrompt reads it.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        fitSizeLabel();
        fitSearchPrompt();
        update();
    });

    // The signals report only later changes, so each show method runs once to fill the controls
    // with the present values.
    showMode();
    showSize();
    showLook();
    showError();
    showQuery();
    showSample();
    showStarred();
}

QString FontToolbar::compareTitle(qsizetype starred)
{
    return starred == 0 ? localized(QStringLiteral("Compare"))
                        : localized(QStringLiteral("Compare")) + u' ' + QString::number(starred);
}

// Each action holds its own copy of the text, since the array is gone by the time an item is
// chosen. The library is held by reference and must outlive the menu's actions.
void FontToolbar::sampleTextMenu(MenuModel& menu, FontLibrary& library)
{
    const std::pair<const char*, QString> samples[] = {
        {"Pangram", FontManagerState::kPangram},
        {"Alphabet", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz")},
        {"Numbers & symbols", QStringLiteral("0123456789 !@#$%&*()[]{}?")},
        {"Cyrillic", QStringLiteral("Съешь же ещё этих мягких французских булок")},
        {"Family name", QString()},
    };
    for (const auto& [title, text] : samples)
        menu.item(QString::fromUtf8(title), true, [&library, text] { library.setPreviewText(text); });
}

QWidget* FontToolbar::makeFirstRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    // The order in which items join this line matters: picker 0, toggles 1, size group 2, spacing
    // 3, stretch 4, failure 5, close button 6. kSizeSlot is the 2 of that list, so an item added
    // before the size group has to change it too.
    firstLine_ = line;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kFirstRowGap);

    // The picker's index is cast straight to Mode and back, so the titles must stand in the order
    // of the enum's values. showStarred also counts on "Compare" being the third.
    modes_ = new SegmentedChoice(
        {localized(QStringLiteral("List")), localized(QStringLiteral("Grid")), compareTitle(0)},
        {[this] { return int(state_.mode()); }, [this](int index) { state_.setMode(Mode(index)); }}, row);
    modes_->setSymbols({QStringLiteral("rectangle.grid.1x2"), QStringLiteral("square.grid.2x2"), QString()});
    modes_->setToolTip(localized(QStringLiteral("List · Grid · Compare starred styles")));
    line->addWidget(modes_, 0, Qt::AlignVCenter);

    auto* look = new QHBoxLayout;
    look_ = look;
    look->setSpacing(4);
    light_ = new ToolbarIconButton(QStringLiteral("moon"), QStringLiteral("Light / dark preview"),
                                   [this] { state_.setLightPreview(!state_.lightPreview()); }, row);
    align_ = new ToolbarIconButton(QStringLiteral("text.alignleft"), QStringLiteral("Alignment"),
                                   [this] { state_.setCentered(!state_.centered()); }, row);
    glyphs_ = new ToolbarIconButton(QString(), QStringLiteral("Glyphs"),
                                    [this] { state_.setShowGlyphs(!state_.showGlyphs()); }, row);
    glyphs_->setGlyphText(QStringLiteral("&"),
                          [] { return StripText::tracked(Typography::contentFont(16, QFont::DemiBold)); });
    for (ToolbarIconButton* toggle : {light_, align_, glyphs_})
        look->addWidget(toggle);
    line->addLayout(look);

    // One widget holds the slider, its symbols, the label and the reset, so that placeSizeGroup
    // can move them all in one step.
    sizeGroup_ = new QWidget(row);
    auto* size = new QHBoxLayout(sizeGroup_);
    size->setContentsMargins(0, 0, 0, 0);
    size->setSpacing(6);
    size->addWidget(dimSymbol(QStringLiteral("textformat.size.smaller"), 11, sizeGroup_), 0, Qt::AlignVCenter);
    // The upper end is that of the mode at construction; showMode sets it again whenever the mode
    // changes.
    slider_ = new ThemeSlider({[this] { return state_.currentSize(); },
                               [this](double value) { state_.setCurrentSize(value); }},
                              FontManagerState::kLeastSize, state_.currentUpper(), std::nullopt,
                              ThemeSlider::Marks::none(), {}, std::nullopt, sizeGroup_);
    slider_->setMinimumWidth(kSliderLeast);
    slider_->setMaximumWidth(kSliderMost);
    slider_->setAccessibleName(localized(QStringLiteral("Sample size")));
    size->addWidget(slider_, 1, Qt::AlignVCenter);
    size->addWidget(dimSymbol(QStringLiteral("textformat.size.larger"), 13, sizeGroup_), 0, Qt::AlignVCenter);
    sizeLabel_ = new StripText([] { return StripText::tracked(Typography::font(12)); },
                               [](const QPalette&) { return Theme::text().resolve(); }, sizeGroup_);
    size->addWidget(sizeLabel_, 0, Qt::AlignVCenter);
    reset_ = new ToolbarIconButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Reset size and text"),
                                   [this] { state_.resetPreview(); }, sizeGroup_);
    size->addWidget(reset_, 0, Qt::AlignVCenter);
    line->addWidget(sizeGroup_, 1);

    // This 8 is also the 8 in kBeforeClose, which firstRowNeed adds up; the two must change
    // together.
    line->addSpacing(8);
    // With the size group moved away, this stretch takes the spare width and keeps the close
    // button at the right end.
    line->addStretch(0);

    ThemeText::Style errorStyle;
    errorStyle.size = 11;
    errorStyle.face = ThemeText::Face::interface;
    errorStyle.tracking = true;
    errorStyle.ink = [] { return Theme::dangerText(); };
    errorStyle.wraps = true;
    errorStyle.lines = kErrorLines;
    error_ = new ThemeText(errorStyle, QString(), row);
    error_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(error_, 0, Qt::AlignVCenter);

    close_ = new ToolbarIconButton(QStringLiteral("xmark"), withKeyHint("Close Font Manager", Shortcut::fontManager),
                                   [this] { bars_.setShowFontManager(false); }, row);
    // Set apart from the tip, so that the name read aloud comes without the key hint.
    close_->setAccessibleName(localized(QStringLiteral("Close Font Manager")));
    line->addWidget(close_, 0, Qt::AlignVCenter);
    return row;
}

QWidget* FontToolbar::makeSecondRow()
{
    auto* row = new QWidget(this);
    secondRow_ = row;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    auto* searchBox = new FontFieldBox(QStringLiteral("magnifyingglass"), row);
    searchBox->setMaximumWidth(kSearchWidth);
    search_ = plainField(localized(QStringLiteral("Search fonts")), searchBox);
    fitSearchPrompt();
    searchBox->add(search_, 1);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12, [] { return Theme::textDim().resolve(); },
                              searchBox);
    clear_->setHelp(localized(QStringLiteral("Clear search")));
    searchBox->add(clear_);
    // textEdited reports typing but not setText, so showQuery can write into the field without
    // sending the text back to the state. The sample field below relies on the same.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.setQuery(text); });
    // Only the state is cleared here; the field empties when queryChanged runs showQuery.
    connect(clear_, &QAbstractButton::clicked, this, [this] { state_.setQuery({}); });
    line->addWidget(searchBox, 1);

    auto* sampleBox = new FontFieldBox(QStringLiteral("character.cursor.ibeam"), row);
    sample_ = plainField(localized(QStringLiteral("Sample text — any word or line")), sampleBox);
    sampleBox->add(sample_, 1);
    connect(sample_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.library().setPreviewText(text); });
    samples_ = new ThemedMenuButton([this](MenuModel& menu) { sampleTextMenu(menu, state_.library()); }, sampleBox);
    samples_->setToolTip(localized(QStringLiteral("Ready-made sample texts")));
    samples_->setAccessibleName(localized(QStringLiteral("Ready-made sample texts")));
    samples_->setFixedSize(18, 18);
    auto* chevron = new GlyphImage(QStringLiteral("chevron.down"), 10, std::nullopt, samples_);
    samples_->setLabel(chevron);
    sampleBox->add(samples_);
    // The search box has stretch 1 and a largest width of 300, this one stretch 2. A row 910 wide,
    // less the gap of 10, gives them about 300 and 600; beyond that only the sample box grows.
    line->addWidget(sampleBox, 2);
    return row;
}

// The least toolbar width at which the first row fits, with or without the size controls and the
// failure. Without them it is the picker, the toggles and the close button plus 68: two gaps of
// 12, 20 before the close button and 24 of side padding. With them, a failure 600 wide adds 420 +
// 12, one 99.3 wide adds 100 + 12, and an empty one nothing.
int FontToolbar::firstRowNeed(bool withSize) const
{
    // The gaps of the first row: one between neighbours, none beside its
    // spacer and stretch, and the fixed room before the close button.
    int need = modes_->sizeHint().width() + kFirstRowGap + look_->sizeHint().width() + kFirstRowGap
               + kBeforeClose + close_->sizeHint().width();
    if (withSize) {
        need += sizeGroup_->minimumSizeHint().width() + kFirstRowGap;
        // The failure at its widest: on one line, at most the frame's width.
        const QString& error = state_.library().lastError();
        if (!error.isEmpty())
            need += std::min(kErrorWidth, int(std::ceil(QFontMetricsF(error_->styledFont()).horizontalAdvance(error))))
                    + kFirstRowGap;
    }
    return need + 2 * kPadX;
}

// Adding a widget to a layout makes it a child of that layout's widget, so the parent tells where
// the group sits and no separate flag has to be kept.
bool FontToolbar::sizeOnFirstRow() const { return sizeGroup_->parentWidget() != sizeRow_; }

void FontToolbar::placeSizeGroup()
{
    // Decided from the controls' own sizes, never from where they sit now,
    // so moving them cannot change the answer.
    const bool wide = width() >= firstRowNeed(true);
    // The widgets move only when the answer changes; a resize that stays on one side of the limit
    // leaves the layouts alone.
    if (wide != sizeOnFirstRow()) {
        if (wide) {
            // Adding to one layout takes the widget out of the other. The close button is at index
            // 4 before this line and at 5 after it, so its index is looked up afterwards to put
            // the failure right before it.
            firstLine_->insertWidget(kSizeSlot, sizeGroup_, 1);
            firstLine_->insertWidget(firstLine_->indexOf(close_), error_, 0, Qt::AlignVCenter);
        } else {
            auto* column = static_cast<QVBoxLayout*>(sizeRow_->layout());
            column->addWidget(sizeGroup_);
            column->addWidget(error_, 0, Qt::AlignRight);
        }
        updateGeometry();
    }
    // Outside the branch on purpose: at first the group is already on the first row, so a wide
    // toolbar skips the branch, yet the empty row must still be hidden.
    sizeRow_->setVisible(!wide);
    // A toolbar 300 wide leaves the failure 276 on its own row; from 444 up it gets the full 420.
    // The text is broken again only when this width changes.
    const int errorWidth = wide ? kErrorWidth : std::min(kErrorWidth, width() - 2 * kPadX);
    if (errorWidth != errorWidth_) {
        errorWidth_ = errorWidth;
        showErrorText();
    }
}

// The layout's own least width would include the size controls while they are on the first row,
// and would keep the toolbar from getting narrow enough to move them. Only the width is replaced;
// the height stays the layout's.
QSize FontToolbar::minimumSizeHint() const
{
    return {std::max(firstRowNeed(false), secondRow_->minimumSizeHint().width() + 2 * kPadX),
            QWidget::minimumSizeHint().height()};
}

void FontToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSizeGroup();
}

void FontToolbar::showMode()
{
    modes_->update();
    slider_->setRange(FontManagerState::kLeastSize, state_.currentUpper());
    fitSizeLabel();
}

// Rounds the prompt's width up and adds the field's margins: 81.4 becomes 82 + 8 = 90.
void FontToolbar::fitSearchPrompt()
{
    // Its prompt stays whole however narrow the middle gets, in the font
    // the current theme gives it.
    search_->setMinimumWidth(
        int(std::ceil(QFontMetricsF(search_->font()).horizontalAdvance(search_->placeholderText()))) + kFieldSlack);
}

void FontToolbar::fitSizeLabel()
{
    // As wide as the mode's largest size reads ("600 px"), so the label
    // neither cuts a three-digit size nor jumps as the slider moves.
    const QFontMetricsF metrics(StripText::tracked(Typography::font(12)));
    // Measured in the same font that makeFirstRow gives the label; the two must stay alike. A text
    // 38.2 wide keeps the least width of 52, one 60.3 wide gives 61.
    const int widest =
        int(std::ceil(metrics.horizontalAdvance(FontManagerState::sizeLabel(state_.currentUpper()))));
    sizeLabel_->setFixedWidth(std::max(kSizeLabelWidth, widest));
}

void FontToolbar::showSize()
{
    slider_->update();
    sizeLabel_->setText(FontManagerState::sizeLabel(state_.currentSize()));
}

void FontToolbar::showLook()
{
    const bool compare = state_.mode() == Mode::compare;
    light_->setOn(state_.lightPreview());
    light_->setSymbol(state_.lightPreview() ? QStringLiteral("sun.max") : QStringLiteral("moon"));
    align_->setOn(state_.centered());
    align_->setSymbol(state_.centered() ? QStringLiteral("text.aligncenter") : QStringLiteral("text.alignleft"));
    align_->setEnabled(!compare);
    glyphs_->setOn(state_.showGlyphs());
    glyphs_->setEnabled(!compare);
}

// The failure counts towards the first row's need, so a longer one can send the size controls to
// their own row and a cleared one can bring them back. placeSizeGroup calls updateGeometry only
// when they move, hence the call here for the other cases.
void FontToolbar::showError()
{
    showErrorText();
    placeSizeGroup();
    // The least width and the height follow the failure shown.
    updateGeometry();
}

void FontToolbar::showErrorText()
{
    const QString& error = state_.library().lastError();
    // Broken where it wraps (inside a long file name too) onto at most
    // three lines of the room it has; the tip holds it whole.
    error_->setMaximumWidth(errorWidth_);
    error_->setText(limitedToLines(error, error_->styledFont(), errorWidth_, kErrorLines));
    error_->setToolTip(error);
    // Hidden when empty, in line with firstRowNeed, which then leaves out its width and gap.
    error_->setVisible(!error.isEmpty());
}

void FontToolbar::showQuery()
{
    // setText moves the cursor to the end, so writing back an equal text would make it jump while
    // the user types in the middle of a word.
    if (search_->text() != state_.query())
        search_->setText(state_.query());
    clear_->setVisible(!state_.query().isEmpty());
}

void FontToolbar::showSample()
{
    const QString& text = state_.library().state().previewText;
    // stateChanged also comes for changes other than the text, so an equal text is left alone and
    // the cursor stays where it is.
    if (sample_->text() != text) {
        sample_->setText(text);
        // A text set from elsewhere reads from its start in a short field.
        sample_->setCursorPosition(0);
    }
}

// Going from "Compare" to "Compare 12" widens the picker and with it the first row's need, so the
// place of the size controls is decided again.
void FontToolbar::showStarred()
{
    QStringList labels = modes_->labels();
    labels[2] = compareTitle(state_.library().starredFaces().size());
    modes_->setLabels(labels);
    placeSizeGroup();
    updateGeometry();
}

void FontToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is resolved at each paint, so after a theme change a plain update() is enough.
    painter.fillRect(rect(), Theme::chrome().resolve());
}

} // namespace tarnwick
