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

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Mode = FontManagerState::Mode;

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
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    column->addWidget(makeFirstRow());
    column->addWidget(makeSecondRow());

    FontLibrary& library = state_.library();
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
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });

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
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    modes_ = new SegmentedChoice(
        {localized(QStringLiteral("List")), localized(QStringLiteral("Grid")), compareTitle(0)},
        {[this] { return int(state_.mode()); }, [this](int index) { state_.setMode(Mode(index)); }}, row);
    modes_->setSymbols({QStringLiteral("rectangle.grid.1x2"), QStringLiteral("square.grid.2x2"), QString()});
    modes_->setToolTip(localized(QStringLiteral("List · Grid · Compare starred styles")));
    line->addWidget(modes_, 0, Qt::AlignVCenter);

    auto* look = new QHBoxLayout;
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

    auto* size = new QHBoxLayout;
    size->setSpacing(6);
    size->addWidget(dimSymbol(QStringLiteral("textformat.size.smaller"), 11, row), 0, Qt::AlignVCenter);
    slider_ = new ThemeSlider({[this] { return state_.currentSize(); },
                               [this](double value) { state_.setCurrentSize(value); }},
                              FontManagerState::kLeastSize, state_.currentUpper(), std::nullopt,
                              ThemeSlider::Marks::none(), {}, std::nullopt, row);
    slider_->setMinimumWidth(kSliderLeast);
    slider_->setMaximumWidth(kSliderMost);
    slider_->setAccessibleName(localized(QStringLiteral("Sample size")));
    size->addWidget(slider_, 1, Qt::AlignVCenter);
    size->addWidget(dimSymbol(QStringLiteral("textformat.size.larger"), 13, row), 0, Qt::AlignVCenter);
    sizeLabel_ = new StripText([] { return StripText::tracked(Typography::font(12)); },
                               [](const QPalette&) { return Theme::text().resolve(); }, row);
    sizeLabel_->setFixedWidth(kSizeLabelWidth);
    size->addWidget(sizeLabel_, 0, Qt::AlignVCenter);
    reset_ = new ToolbarIconButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Reset size and text"),
                                   [this] { state_.resetPreview(); }, row);
    size->addWidget(reset_, 0, Qt::AlignVCenter);
    line->addLayout(size, 1);

    line->addSpacing(8);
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
    error_->setMaximumWidth(kErrorWidth);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(error_, 0, Qt::AlignVCenter);

    close_ = new ToolbarIconButton(QStringLiteral("xmark"), withKeyHint("Close Font Manager", Shortcut::fontManager),
                                   [this] { bars_.setShowFontManager(false); }, row);
    close_->setAccessibleName(localized(QStringLiteral("Close Font Manager")));
    line->addWidget(close_, 0, Qt::AlignVCenter);
    return row;
}

QWidget* FontToolbar::makeSecondRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    auto* searchBox = new FontFieldBox(QStringLiteral("magnifyingglass"), row);
    searchBox->setMaximumWidth(kSearchWidth);
    search_ = plainField(localized(QStringLiteral("Search fonts")), searchBox);
    searchBox->add(search_, 1);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12, [] { return Theme::textDim().resolve(); },
                              searchBox);
    clear_->setHelp(localized(QStringLiteral("Clear search")));
    searchBox->add(clear_);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.setQuery(text); });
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
    line->addWidget(sampleBox, 2);
    return row;
}

void FontToolbar::showMode()
{
    modes_->update();
    slider_->setRange(FontManagerState::kLeastSize, state_.currentUpper());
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

void FontToolbar::showError()
{
    const QString& error = state_.library().lastError();
    // Broken where it wraps (inside a long file name too) onto at most
    // three lines of the frame's width; the tip holds it whole.
    error_->setText(limitedToLines(error, error_->styledFont(), kErrorWidth, kErrorLines));
    error_->setToolTip(error);
    error_->setVisible(!error.isEmpty());
}

void FontToolbar::showQuery()
{
    if (search_->text() != state_.query())
        search_->setText(state_.query());
    clear_->setVisible(!state_.query().isEmpty());
}

void FontToolbar::showSample()
{
    const QString& text = state_.library().state().previewText;
    if (sample_->text() != text)
        sample_->setText(text);
}

void FontToolbar::showStarred()
{
    QStringList labels = modes_->labels();
    labels[2] = compareTitle(state_.library().starredFaces().size());
    modes_->setLabels(labels);
}

void FontToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::chrome().resolve());
}

} // namespace tarnwick
