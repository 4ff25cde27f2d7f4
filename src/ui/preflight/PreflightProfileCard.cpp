/*
 * Shows the state's current profile and turns the user's picks into calls on that state. The
 * constructor builds the widgets once; afterwards follow() only sets texts, visibility and enabled
 * flags, whenever one of five state signals arrives. A pick in a menu changes the state and not
 * the card, which keeps no copy of the choice. The sentence about the profiles folder is the
 * exception: it comes from outside, through setFolderProblem(), and follow() leaves it alone.
 */
#include "ui/preflight/PreflightProfileCard.h"

#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSheetTexts.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/preflight/PreflightCardBox.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Resolves the dim colour when it is called, not when the lambda is made. The dim texts of the
// card share it.
const auto kDim = [] { return Theme::textDim().resolve(); };

// A symbol (14) centred on a 44-point square of the text colour at 7 %,
// corners of the theme's radius for 12; dimmed while disabled.
class IconSquare : public QAbstractButton {
public:
    IconSquare(QString symbol, const QString& toolTip) : symbol_(std::move(symbol))
    {
        setToolTip(localized(toolTip));
        setAccessibleName(toolTip);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(PreflightProfileCard::kIconSide, PreflightProfileCard::kIconSide);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        // The text colour's own alpha is scaled, not overwritten, so a text colour at 0.8 gives a
        // ground at 0.056.
        QColor ground = Theme::text().resolve();
        ground.setAlphaF(0.07f * ground.alphaF());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Theme::radius(12), Theme::radius(12));
        painter.fillPath(shape, ground);
        constexpr double kSymbol = 14;
        // On the 44-point square the symbol starts (44 - 14) / 2 = 15 from the left and from the
        // top.
        SymbolCatalog::paint(painter, QRectF((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol),
                             symbol_, Theme::text().resolve());
    }

private:
    QString symbol_;
};

// A line of the stroke colour with 4 points above and below.
class Divider : public QWidget {
public:
    Divider()
    {
        // 4 above, 1 for the line and 4 below; paintEvent() relies on this when it draws at 4.
        setFixedHeight(9);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), 1), Theme::stroke().resolve());
    }
};

// A menu button whose label is a name and a dim chevron, `spacing` apart.
ThemedMenuButton* menuButton(ThemedMenuButton::Build build, ThemeText* name, double chevron, int spacing)
{
    // The caller makes the name text and keeps its pointer, so it can change the text later; the
    // label only takes it into its row.
    auto* button = new ThemedMenuButton(std::move(build));
    button->setCursor(Qt::PointingHandCursor);
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(name);
    row->addWidget(new GlyphImage(u"chevron.down"_s, chevron, Theme::textDim().resolve()), 0, Qt::AlignVCenter);
    button->setLabel(label);
    // Fixed in both directions holds the button at its size hint. That is why follow() calls
    // updateGeometry() after it sets a new name: the layout has to ask for the size again.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// Builds the card from top to bottom, connects it to the state, then calls relayout() and follow()
// once so that it is filled in before any signal arrives. The box and the two problem lines are
// siblings in one column, which puts the lines under the card's surface and not on it.
PreflightProfileCard::PreflightProfileCard(PreflightSheetState& state, std::function<void()> openFolder,
                                           QWidget* parent)
    : QWidget(parent), state_(state), box_(new PreflightCardBox)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    card_ = new QVBoxLayout(box_);
    card_->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(4);
    heading->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = kDim}, localized(u"Check against"_s)));
    name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true});
    // The entries and check marks are read from the state when this function is called, not when
    // the card is made.
    profileMenu_ = menuButton([this](MenuModel& menu) { buildProfileMenu(menu, state_); }, name_, 9, 10);
    heading->addWidget(profileMenu_);
    top->addLayout(heading);
    top->addStretch(1);
    // The stretch can shrink to nothing beside a long profile name; these 8 points still keep the
    // buttons off the menu.
    top->addSpacing(8);
    folderButton_ = new IconSquare(u"folder"_s, u"Profiles folder — edit these or add your own"_s);
    // Called without a test for an empty function, so openFolder has to hold something callable.
    connect(folderButton_, &QAbstractButton::clicked, this, [openFolder = std::move(openFolder)] { openFolder(); });
    top->addWidget(folderButton_, 0, Qt::AlignTop);
    reloadButton_ = new IconSquare(u"arrow.clockwise"_s, u"Reload profiles and check again"_s);
    connect(reloadButton_, &QAbstractButton::clicked, &state_, &PreflightSheetState::reloadProfiles);
    top->addWidget(reloadButton_, 0, Qt::AlignTop);
    card_->addLayout(top);

    description_ = new ThemeText({.size = 12, .tracking = true, .ink = kDim, .wraps = true});
    card_->addWidget(description_);

    // The divider, the zone line and the logo row share one widget, so follow() shows or hides
    // them with a single call.
    zonePart_ = new QWidget;
    auto* zone = new QVBoxLayout(zonePart_);
    zone->setContentsMargins(0, 0, 0, 0);
    zone->setSpacing(8);
    auto* divider = new Divider;
    zone->addWidget(divider);
    zoneLine_ = new ThemeText({.size = 12, .tracking = true, .wraps = true});
    zone->addWidget(zoneLine_);
    auto* logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(0, 0, 0, 0);
    logoRow->setSpacing(8);
    logoRow->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = kDim}, localized(u"Logo from"_s)));
    logoName_ = new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true});
    logoMenu_ = menuButton([this](MenuModel& menu) { buildLogoMenu(menu, state_); }, logoName_, 8, 6);
    logoRow->addWidget(logoMenu_);
    logoRow->addStretch(1);
    zone->addLayout(logoRow);
    card_->addWidget(zonePart_);
    // The box was made without a parent; adding it to the column makes it a child of this card.
    column->addWidget(box_);

    folderProblem_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::dangerText(); },
                                    .wraps = true});
    // Hidden until setFolderProblem() gets a sentence, since follow() does not decide about this
    // line.
    folderProblem_->hide();
    column->addWidget(folderProblem_);
    skipped_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); },
                              .wraps = true});
    column->addWidget(skipped_);

    // The list holds member pointers of one type, so a signal with other parameters needs a
    // connection of its own. Which signal came does not matter, because follow() reads everything
    // again.
    for (const auto signal : {&PreflightSheetState::profilesChanged, &PreflightSheetState::profileIDChanged,
                              &PreflightSheetState::runningChanged, &PreflightSheetState::guidesChanged,
                              &PreflightSheetState::logoGuideIDChanged})
        connect(&state_, signal, this, &PreflightProfileCard::follow);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
    follow();
}

void PreflightProfileCard::buildProfileMenu(MenuModel& menu, PreflightSheetState& state)
{
    for (const PreflightProfile& profile : state.profiles()) {
        // The entry's action runs after the loop has moved on, so it captures a copy of the id and
        // not the loop's reference. The state is captured by reference and has to outlive the
        // menu.
        const QString id = profile.id;
        MenuEntry& entry = menu.item(PreflightSheetTexts::profileMenuTitle(profile), true,
                                     [&state, id] { state.setProfileID(id); });
        if (profile.id == state.profileID())
            entry.state = Qt::Checked;
    }
}

void PreflightProfileCard::buildLogoMenu(MenuModel& menu, PreflightSheetState& state)
{
    // Passing nullopt is how the state is told to use no guide.
    MenuEntry& none = menu.item(u"No brand guide — titles only"_s, true,
                                [&state] { state.chooseLogoGuide(std::nullopt); });
    // Asks selectedGuide(), as follow() does for the button's label, so this check mark and the
    // label agree on whether there is a guide.
    if (!state.selectedGuide())
        none.state = Qt::Checked;
    for (const BrandGuide& guide : state.guides()) {
        const QString id = guide.id;
        MenuEntry& entry =
            menu.item(PreflightSheetTexts::logoMenuTitle(guide), true, [&state, id] { state.chooseLogoGuide(id); });
        if (state.logoGuideID() == guide.id)
            entry.state = Qt::Checked;
    }
}

// Each file becomes its name with the reason in brackets, and the joined list fills one
// placeholder. The early return keeps an empty list from giving a bare "Not read:".
QString PreflightProfileCard::skippedLine(const QList<SkippedProfile>& skipped)
{
    if (skipped.isEmpty())
        return {};
    QStringList files;
    for (const SkippedProfile& file : skipped)
        files.append(file.fileName + u" ("_s + file.reason + u')');
    return localizedFilled(u"Not read: %@"_s, {files.join(u" · "_s)});
}

void PreflightProfileCard::setFolderProblem(const QString& sentence)
{
    folderProblem_->setText(sentence);
    // A hidden line also gives up its 8 points of spacing in the column, so no gap stays under the
    // card.
    folderProblem_->setVisible(!sentence.isEmpty());
}

// Copies the state into the widgets in one pass. It sets each part whatever was shown before, so
// it may run in any order of signals and more often than needed.
void PreflightProfileCard::follow()
{
    const PreflightProfile profile = state_.currentProfile();
    name_->setText(profile.name);
    profileMenu_->updateGeometry();
    description_->setText(profile.description);
    description_->setVisible(!profile.description.isEmpty());
    zonePart_->setVisible(profile.safeZone.has_value());
    // Without a safe zone the old line keeps its text, unseen because its part is hidden.
    if (profile.safeZone)
        zoneLine_->setText(PreflightSheetTexts::safeZoneLine(*profile.safeZone));
    const std::optional<BrandGuide> guide = state_.selectedGuide();
    logoName_->setText(guide ? guide->name : localized(u"No brand guide"_s));
    logoMenu_->updateGeometry();
    const bool running = state_.running();
    // Blocks a change of profile or guide and a reload during a run. The folder button is left
    // out, so it can be used at any time.
    profileMenu_->setEnabled(!running);
    logoMenu_->setEnabled(!running);
    reloadButton_->setEnabled(!running);
    skipped_->setText(skippedLine(state_.skippedProfiles()));
    skipped_->setVisible(!state_.skippedProfiles().isEmpty());
}

// Only the inner margins depend on the compact setting. It uses card_, so the first call has to
// come after that layout is made.
void PreflightProfileCard::relayout()
{
    const int padding = ViewEnvironment::value<FormCompactKey>(*this) ? 14 : 20;
    card_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace tarnwick
