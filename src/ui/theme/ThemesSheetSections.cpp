// The editor's sections: name, typeface, signals, surfaces and palette
// colours. Every control reads the draft when the editor refreshes and
// writes it through ThemesSheet::edit.
#include "ui/theme/ThemesSheet.h"

#include "core/theme/PaletteRoleGroups.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/strips/StripText.h"
#include "ui/theme/ColourControl.h"
#include "ui/theme/PointStepper.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/theme/SignatureDots.h"
#include "ui/theme/ThemeFonts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// The ink is a function, not a colour, so the dim text colour is resolved when the label asks for
// it. The style comes back by value, and a caller may change its copy, as optionalCell does.
ThemeText::Style dimText(double size, QFont::Weight weight = QFont::Normal)
{
    return {.size = size, .weight = weight, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }};
}

// Lays the parts out from left to right in the order given. The holder's layout makes them its
// children, so they live and die with it; the holder itself has no parent until the caller places
// it.
QWidget* row(std::initializer_list<QWidget*> parts, int spacing)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* part : parts)
        line->addWidget(part);
    return holder;
}

// A cell of a palette row: its content at the leading edge of 150 points.
QWidget* cell(QWidget* content)
{
    auto* holder = new QWidget;
    // The same fixed width for headings and colour cells is what lines up the dark and light
    // columns from row to row.
    holder->setFixedWidth(150);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch(1);
    return holder;
}

// A borderless text button in the accent ("Set").
class TextButton : public QAbstractButton {
public:
    TextButton(const QString& title, QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // Fractions are rounded up so that no glyph is cut off, and the width gets two spare
        // points: a title 17.3 points wide asks for 18 + 2 = 20.
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2, int(std::ceil(metrics.height()))};
    }

protected:
    // The accent is read at each paint, so a repaint is enough to show a new one. While pressed,
    // the text fades to 70%.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isDown() ? 0.7 : 1.0);
        painter.setFont(font());
        painter.setPen(Theme::accent());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The clear button of a set optional role: a dim filled circle with an x.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent = nullptr) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // At the hinted size of 14 × 14 the inset leaves a disc 11 points across, with room for
        // its smoothed edge.
        const QRectF disc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::textDim().resolve());
        painter.drawEllipse(disc);
        // The cross is cut out of the disc.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // In this composition mode just the pen's alpha counts. Black is never seen; it is there
        // because it is opaque and so removes the disc fully under the strokes.
        QPen cut(Qt::black, 1.4);
        cut.setCapStyle(Qt::RoundCap);
        painter.setPen(cut);
        const QPointF c = disc.center();
        // The arms reach a fifth of the disc's width from the centre: 11 × 0.2 = 2.2 points each
        // way, well inside the rim.
        const double d = disc.width() * 0.2;
        painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    }
};

// The typeface button's label: the family, then up and down chevrons, on
// the raised surface, 240 points wide.
class FontMenuLabel : public QWidget {
public:
    explicit FontMenuLabel(QWidget* parent = nullptr)
        : QWidget(parent)
        , family_(new ThemeText({.size = 13, .tracking = true, .elide = Qt::ElideRight}, {}, this))
    {
        setFixedWidth(240);
        auto* line = new QHBoxLayout(this);
        // The extra 14 points on the right keep the family name clear of the chevrons. The text
        // ends at 240 - 22 = 218, and a longer name is elided there.
        line->setContentsMargins(8, 5, 8 + 14, 5);
        line->addWidget(family_, 1);
        // The surface and chevron colours are read while painting, so a theme change needs no more
        // than a repaint.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }
    ThemeText& family() const { return *family_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::elevated().resolve());
        const double radius = SheetButtonStyle::radius();
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        QPen ink(Theme::textDim().resolve(), 1.2);
        ink.setCapStyle(Qt::RoundCap);
        ink.setJoinStyle(Qt::RoundJoin);
        painter.setPen(ink);
        // The chevrons are centred at 240 - 8 - 5 = 227 and reach 3 points to each side, from 224
        // to 230, inside the space the layout's right margin leaves free.
        const QPointF c(width() - 8 - 5, height() / 2.0);
        painter.drawPolyline(QPolygonF({c + QPointF(-3, -1.5), c + QPointF(0, -4.5), c + QPointF(3, -1.5)}));
        painter.drawPolyline(QPolygonF({c + QPointF(-3, 1.5), c + QPointF(0, 4.5), c + QPointF(3, 1.5)}));
    }

private:
    ThemeText* family_;
};

// Returns a reference into the theme itself, so what a setter writes through it lands in that
// theme; a copy would lose the change. The const overload serves the getters.
ThemePalette& paletteOf(ThemeSpec& theme, bool dark) { return dark ? theme.dark : theme.light; }
const ThemePalette& paletteOf(const ThemeSpec& theme, bool dark) { return dark ? theme.dark : theme.light; }

} // namespace

// Stacks the sections from top to bottom. Each maker stores the widgets it must find again in
// members and appends to refreshers_. Those refreshers hold plain pointers to the widgets, so the
// sections must stay alive as long as the refreshers can run, and a second call would register
// everything twice.
QWidget* ThemesSheet::makeSections()
{
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(makeNameBlock());
    column->addWidget(makeTypeface());
    column->addWidget(makeSignals());
    column->addWidget(makeSurfaces());
    column->addWidget(makeColours());
    return sections;
}

// Typing in the field edits the draft, and the refresher brings the draft's name back into the
// field when it changed some other way, such as by choosing another theme.
QWidget* ThemesSheet::makeNameBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    nameField_ = new QLineEdit;
    nameField_->setPlaceholderText(localized(QStringLiteral("Theme name")));
    nameField_->setFrame(false);
    nameField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // QLineEdit is a plain Qt widget that knows nothing of the theme, so its font and text colour
    // are set by hand, once now and again on each theme change. Starting from the field's own
    // palette keeps its other colours.
    const auto restyleName = [this] {
        nameField_->setFont(Typography::font(18, QFont::DemiBold));
        QPalette palette = nameField_->palette();
        palette.setColor(QPalette::Text, Theme::text().resolve());
        nameField_->setPalette(palette);
    };
    restyleName();
    // With the field as the context object, the connection ends when the field is destroyed, and
    // the lambda cannot run on a dead nameField_.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, nameField_, restyleName);
    // textEdited is emitted for the user's typing but not for setText. With textChanged, the
    // refresher's own setText would count as an edit and make a freshly chosen theme dirty.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](ThemeSpec& theme) { theme.name = text; });
    });
    subtitle_ = new ThemeText(dimText(11));
    auto* dots = new SignatureDots(draft_, 10);
    auto* subtitleLine = new QHBoxLayout;
    subtitleLine->setSpacing(8);
    subtitleLine->addWidget(subtitle_);
    subtitleLine->addWidget(dots);
    subtitleLine->addStretch(1);
    column->addWidget(nameField_);
    column->addLayout(subtitleLine);
    refreshers_.push_back([this, dots] {
        // setText moves the cursor to the end even when the text is the same. Without this test,
        // typing in the middle of a name would throw the cursor to the end after each letter.
        if (nameField_->text() != draft_.name)
            nameField_->setText(draft_.name);
        subtitle_->setText(draft_.isBuiltIn ? localized(QStringLiteral("Built-in theme · your changes can be reset"))
                                            : localized(QStringLiteral("My theme")));
        dots->setSpec(draft_);
    });
    return block;
}

// Picking a family just edits the draft; the button's label follows through the refresher, so it
// is also right after a reset or a change of theme.
QWidget* ThemesSheet::fontMenuButton()
{
    auto* button = new ThemedMenuButton([this](MenuModel& menu) {
        // The menu action runs long after the loop, so it holds its own copy of the family. The
        // inner lambda captures by reference, here and at the other calls of edit, which relies on
        // edit calling it before returning.
        for (const QString& family : ThemeFonts::installedFamilies()) {
            // Family names are shown as the fonts name themselves.
            menu.item(family, true, [this, family] { edit([&](ThemeSpec& theme) { theme.fontFamily = family; }); })
                .title = family;
        }
    });
    auto* label = new FontMenuLabel;
    button->setLabel(label);
    // The label's width is already 240 here, without any layout pass, because its constructor
    // fixes it. The height is taken once, from the size hint at this moment.
    button->setFixedSize(label->width(), label->sizeHint().height());
    refreshers_.push_back([this, label] { label->family().setText(draft_.fontFamily); });
    fontButton_ = button;
    return button;
}

// The controls keep no value of their own here: each gets a closure that reads the draft and one
// that edits it. The refresher therefore has to tell them when to read again.
SettingsGroup* ThemesSheet::makeTypeface()
{
    auto* group = new SettingsGroup(QStringLiteral("Typeface"));
    fontRow_ = group->addRow(new SettingsRow(QStringLiteral("Font"), std::nullopt, fontMenuButton()));
    // The adjustment runs from -2 to 3 in steps of 0.5, and 0 leaves the sizes as they are.
    sizeStepper_ = new PointStepper({[this] { return draft_.fontSizeAdjust; },
                                     [this](double value) { edit([&](ThemeSpec& theme) { theme.fontSizeAdjust = value; }); }},
                                    -2, 3, 0.5);
    group->addRow(new SettingsRow(QStringLiteral("Size"), QStringLiteral("Added to every text size in the app"), sizeStepper_));
    QStringList weights;
    // The labels follow the order of allCases, because the choice speaks in positions and both
    // closures below turn a position into a weight through that same list.
    for (const TextWeight weight : TextWeight::allCases)
        weights.append(TextWeight(weight).label());
    // The position is the distance from the start of allCases, so its first weight gives 0. A
    // weight not in the list gives the list's size, one past the last label.
    auto* weight = new SegmentedChoice(weights, {[this] {
                                                     const auto& cases = TextWeight::allCases;
                                                     return int(std::find(cases.begin(), cases.end(), TextWeight::Value(draft_.textWeight)) - cases.begin());
                                                 },
                                                 [this](int index) {
                                                     // The index is used unchecked, so it must be the
                                                     // position of one of the labels handed to the
                                                     // choice.
                                                     edit([&](ThemeSpec& theme) { theme.textWeight = TextWeight::allCases[size_t(index)]; });
                                                 }});
    group->addRow(new SettingsRow(QStringLiteral("Text weight"),
                                  QStringLiteral("Light and Thin make ordinary text thinner; titles and bold stay as they are"),
                                  weight));
    trackingStepper_ = new PointStepper({[this] { return draft_.tracking; },
                                         [this](double value) { edit([&](ThemeSpec& theme) { theme.tracking = value; }); }},
                                        -1, 3, 0.1);
    group->addRow(new SettingsRow(QStringLiteral("Letter spacing"), QStringLiteral("The quick brown fox · Быстрая лиса"),
                                  trackingStepper_));
    refreshers_.push_back([this, weight] {
        // The note under the row depends on the chosen family, so it is worked out again on each
        // refresh.
        fontRow_->setNote(ThemeFonts::fontNote(draft_.fontFamily));
        sizeStepper_->refresh();
        trackingStepper_->refresh();
        weight->update();
    });
    return group;
}

// Makes a colour control for one colour of the draft, used for the signals and the palette alike.
// Its setter writes straight into draft_ rather than through edit; marking the draft dirty,
// showing it live and scheduling the save are left to the markEdited callback given as the last
// argument. A control built without that callback would change the draft unnoticed. The closures
// copy get and set, as the control outlives this call.
ColourControl* ThemesSheet::colourControl(std::function<ThemeColor(const ThemeSpec&)> get,
                                          std::function<void(ThemeSpec&, ThemeColor)> set)
{
    auto* control = new ColourControl({[this, get] { return get(draft_); }, [this, set](ThemeColor colour) { set(draft_, colour); }},
                                      colours_, [this] { markEdited(); });
    refreshers_.push_back([control] { control->refresh(); });
    return control;
}

SettingsGroup* ThemesSheet::makeSignals()
{
    auto* group = new SettingsGroup(QStringLiteral("Accent and signals"));
    struct Signal {
        const char* title;
        const char* note;
        // A pointer to member names the colour field without naming a theme, so one loop can serve
        // all three rows and read or write whichever ThemeSpec it is handed.
        ThemeColor ThemeSpec::*colour;
    };
    for (const Signal& signal : {Signal{"Accent", "Selection, active pane, buttons and links", &ThemeSpec::accent},
                                 Signal{"Warning", "Cautions, such as low disk space", &ThemeSpec::warning},
                                 Signal{"Error", "Failed operations and deleting", &ThemeSpec::danger}}) {
        // The closures copy the member pointer, since the Signal they would otherwise refer to is
        // gone once the loop ends.
        const auto field = signal.colour;
        ColourControl* control = colourControl([field](const ThemeSpec& theme) { return theme.*field; },
                                               [field](ThemeSpec& theme, ThemeColor colour) { theme.*field = colour; });
        // Of the three controls, just the accent's is kept in a member, for accentControl().
        if (field == &ThemeSpec::accent)
            accent_ = control;
        group->addRow(new SettingsRow(QString::fromUtf8(signal.title), QString::fromUtf8(signal.note), control));
    }
    return group;
}

// Builds a slider with a percentage beside it and hands both back through the reference
// parameters. The value function places the slider's knob, set stores a moved knob in the theme,
// and shown gives the fraction for the label; value and set must be inverses of each other, or the
// knob would jump after a drag.
QWidget* ThemesSheet::makePercentRow(ThemeSlider*& slider, ThemeText*& label, double lower, double upper,
                                     std::function<double(const ThemeSpec&)> value,
                                     std::function<void(ThemeSpec&, double)> set,
                                     std::function<double(const ThemeSpec&)> shown)
{
    slider = new ThemeSlider({[this, value] { return value(draft_); },
                              [this, set](double v) { edit([&](ThemeSpec& theme) { set(theme, v); }); }},
                             lower, upper);
    slider->setFixedWidth(160);
    label = new ThemeText(dimText(11));
    // A fixed width keeps the slider from shifting as the number goes from one digit to two.
    label->setFixedWidth(36);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* holder = row({slider, label}, 8);
    // These copies tie the refresher to this row's widgets, whatever the caller's pointers come to
    // hold later.
    ThemeText* shownLabel = label;
    ThemeSlider* shownSlider = slider;
    refreshers_.push_back([this, holder, shownLabel, shownSlider, shown] {
        // Both percentages describe the glass, so the row is disabled while glass is off.
        // Disabling the holder disables the slider and label with it; the stored values stay as
        // they are.
        holder->setEnabled(draft_.glass);
        shownLabel->setText(QStringLiteral("%1%").arg(percent(shown(draft_))));
        shownSlider->update();
    });
    return holder;
}

SettingsGroup* ThemesSheet::makeSurfaces()
{
    auto* group = new SettingsGroup(QStringLiteral("Surfaces"));
    auto* flat = new DeckSwitch({[this] { return draft_.flat; },
                                 [this](bool on) { edit([&](ThemeSpec& theme) { theme.flat = on; }); }});
    auto* glass = new DeckSwitch({[this] { return draft_.glass; },
                                  [this](bool on) { edit([&](ThemeSpec& theme) { theme.glass = on; }); }});
    glassSwitch_ = glass;
    group->addRow(new SettingsRow(QStringLiteral("Flat"),
                                  QStringLiteral("No shadows, glow or outlines: header islands, tabs and selection are flat"),
                                  flat));
    group->addRow(new SettingsRow(QStringLiteral("Glass"),
                                  QStringLiteral("Soft glows from the theme's colours behind the window; sidebar, panes and "
                                                 "top-bar islands become frosted glass"),
                                  glass));
    // The theme stores opacity but the row shows its complement, so opacities from 0.65 to 0.98
    // become a slider from 0.02 to 0.35. The setter rounds to whole percents: 0.123 gives an
    // opacity of 0.877, stored as 0.88 and shown as 12%. The clamp comes after the rounding, so
    // the stored value cannot leave the range.
    QWidget* transparency = makePercentRow(
        transparency_, transparencyLabel_, 1 - 0.98, 1 - 0.65, [](const ThemeSpec& theme) { return 1 - theme.glassOpacity; },
        [](ThemeSpec& theme, double v) { theme.glassOpacity = std::clamp(std::round((1 - v) * 100) / 100, 0.65, 0.98); },
        [](const ThemeSpec& theme) { return 1 - theme.glassOpacity; });
    group->addRow(new SettingsRow(QStringLiteral("Transparency"),
                                  QStringLiteral("How much of the glow shows through the glass. More is airier but harder "
                                                 "to read over bright spots"),
                                  transparency));
    QWidget* lift = makePercentRow(
        lift_, liftLabel_, 0, 0.25, [](const ThemeSpec& theme) { return theme.glassLift; },
        [](ThemeSpec& theme, double v) {
            // Rounds to whole percents, so 0.137 is stored as 0.14 and shown as 14%.
            const double rounded = std::round(v * 100) / 100;
            // Zero and anything below become a plain 0. That includes the negative zero that
            // rounding a tiny negative value yields; the upper end is held at 0.25.
            theme.glassLift = rounded <= 0 ? 0 : std::min(rounded, 0.25);
        },
        [](const ThemeSpec& theme) { return theme.glassLift; });
    group->addRow(new SettingsRow(QStringLiteral("Pane lightness"),
                                  QStringLiteral("Lightens the glass of the file panes in dark mode — for themes whose "
                                                 "dark palette is almost black"),
                                  lift));
    // The switches read the draft through their closures, so a repaint is enough to show its
    // present state.
    refreshers_.push_back([flat, glass] {
        flat->update();
        glass->update();
    });
    return group;
}

// One cell for a colour a palette may leave out. It holds two faces side by side: the fallback's
// description with a Set button, and a colour control with a clear button. The refresher shows the
// one that fits the draft, so Set and clear only change the draft and do not touch the widgets'
// visibility.
QWidget* ThemesSheet::optionalCell(std::size_t groupIndex, std::size_t roleIndex, bool dark)
{
    // The closures below keep a reference to this role, so the list from paletteRoleGroups() must
    // outlive the editor and must not be reallocated. Both indices must be within that list;
    // makeColours takes them from its own loops.
    const PaletteOptionalRole& role = paletteRoleGroups()[groupIndex].optional[roleIndex];
    // The colour a role starts from when it is first set: the role's usual colour if it defines
    // one, otherwise the palette's sidebar colour. It is worked out from the palette at hand, so
    // dark and light can start differently.
    const auto start = [&role](const ThemePalette& palette) {
        return role.usual ? role.usual(palette) : palette.sidebar;
    };

    auto* unset = new QWidget;
    auto* unsetLine = new QHBoxLayout(unset);
    unsetLine->setContentsMargins(0, 0, 0, 0);
    unsetLine->setSpacing(6);
    ThemeText::Style fallbackStyle = dimText(11);
    fallbackStyle.ink = [] {
        QColor ink = Theme::textDim().resolve();
        // Scales the alpha the theme gives rather than replacing it: an opaque dim colour becomes
        // 0.8, one at 0.5 becomes 0.4.
        ink.setAlphaF(ink.alphaF() * 0.8);
        return ink;
    };
    fallbackStyle.elide = Qt::ElideRight;
    auto* fallback = new ThemeText(fallbackStyle, role.fallback);
    auto* setButton = new TextButton(localized(QStringLiteral("Set")));
    setButton->setFont(StripText::tracked(Typography::contentFont(11, QFont::Medium)));
    setButton->setToolTip(localized(QStringLiteral("Give %1 its own colour")).arg(role.label.toLower()));
    unsetLine->addWidget(fallback, 1);
    unsetLine->addWidget(setButton);
    // Writing the starting colour is what makes the role count as set; the next refresh then swaps
    // in the colour control, already showing that colour.
    connect(setButton, &QAbstractButton::clicked, this, [this, &role, start, dark] {
        edit([&](ThemeSpec& theme) {
            ThemePalette& palette = paletteOf(theme, dark);
            role.set(palette, start(palette));
        });
    });

    // The control's refresher runs even while the control is hidden and the role empty, so the
    // getter has to give a colour in that case too. It falls back to the one Set would write.
    ColourControl* control = colourControl(
        [&role, start, dark](const ThemeSpec& theme) {
            const ThemePalette& palette = paletteOf(theme, dark);
            return role.get(palette).value_or(start(palette));
        },
        [&role, dark](ThemeSpec& theme, ThemeColor colour) { role.set(paletteOf(theme, dark), colour); });
    auto* clear = new ClearButton;
    clear->setToolTip(localized(QStringLiteral("Clear — %1")).arg(role.fallback.toLower()));
    // An empty optional is not the same as storing the fallback's colour: the role counts as unset
    // again, and the refresher brings back the description and the Set button.
    connect(clear, &QAbstractButton::clicked, this,
            [this, &role, dark] { edit([&](ThemeSpec& theme) { role.set(paletteOf(theme, dark), std::nullopt); }); });
    QWidget* set = row({control, clear}, 2);

    auto* holder = new QWidget;
    auto* stack = new QHBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(unset);
    stack->addWidget(set);
    // The suffix tells the two cells of one role apart, as both are built from the same key.
    holder->setObjectName(role.key + (dark ? QStringLiteral(".dark") : QStringLiteral(".light")));
    // Exactly one of the two faces is visible after each refresh, decided by the draft alone.
    refreshers_.push_back([this, &role, dark, unset, set] {
        const bool isSet = role.get(paletteOf(draft_, dark)).has_value();
        unset->setVisible(!isSet);
        set->setVisible(isSet);
    });
    return cell(holder);
}

// Builds one settings group for each palette role group, with the required roles first and the
// optional ones after them. In each row the dark colour stands left of the light one. It appends
// to colourGroups_ without clearing it, so it is meant to run once per editor.
QWidget* ThemesSheet::makeColours()
{
    auto* colours = new QWidget;
    auto* column = new QVBoxLayout(colours);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    const std::vector<PaletteRoleGroup>& groups = paletteRoleGroups();
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const PaletteRoleGroup& roleGroup = groups[index];
        // The first group's title carries the heading for the whole run of groups; the others show
        // just their own.
        const QString title =
            index == 0 ? pseudoMarked(localized(QStringLiteral("Colours · ")) + roleGroup.title) : roleGroup.title;
        auto* group = new SettingsGroup(title, false);
        // The object name stays the bare group title, without the prefix the first group displays.
        group->setObjectName(roleGroup.title);
        // The column headings appear once, above the first group. Made of the same cells and the
        // same spacing of 12 as the rows below, they start at 0 and 162 points, right over the two
        // colours.
        if (index == 0) {
            ThemeText::Style head = dimText(10, QFont::DemiBold);
            QWidget* labels = row({cell(new ThemeText(head, localized(QStringLiteral("Dark")))),
                                   cell(new ThemeText(head, localized(QStringLiteral("Light"))))},
                                  12);
            group->addRow(new SettingsRow(QString(), std::nullopt, labels, false));
        }
        for (const PaletteRole& role : roleGroup.roles) {
            QList<QWidget*> cells;
            // Dark must come first: the cells are placed by position below, and the headings read
            // Dark, then Light.
            for (const bool dark : {true, false}) {
                // The closures hold the role by reference, so here too the role groups must
                // outlive the editor; dark is copied because it changes with each turn of the
                // loop.
                cells.append(cell(colourControl(
                    [&role, dark](const ThemeSpec& theme) { return role.get(paletteOf(theme, dark)); },
                    [&role, dark](ThemeSpec& theme, ThemeColor colour) { role.set(paletteOf(theme, dark), colour); })));
            }
            auto* rowWidget = group->addRow(new SettingsRow(role.label, std::nullopt, row({cells[0], cells[1]}, 12), false));
            rowWidget->setObjectName(role.key);
        }
        // Counted by index, as optionalCell looks the role up again by its group and position.
        for (std::size_t optional = 0; optional < roleGroup.optional.size(); ++optional) {
            QWidget* cells = row({optionalCell(index, optional, true), optionalCell(index, optional, false)}, 12);
            auto* rowWidget = group->addRow(new SettingsRow(roleGroup.optional[optional].label, std::nullopt, cells, false));
            rowWidget->setObjectName(roleGroup.optional[optional].key);
        }
        // Kept in the order of paletteRoleGroups(), so a position in colourGroups() names the same
        // group in both lists.
        colourGroups_.push_back(group);
        column->addWidget(group);
    }
    return colours;
}

} // namespace tarnwick
