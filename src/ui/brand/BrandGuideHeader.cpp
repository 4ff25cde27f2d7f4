/*
 * Builds the card of the active guide and keeps it in step with the brand guardian state. The
 * constructor lays out tile, texts and menu button once; from then on both connected state signals
 * lead to follow(), which reads the guide anew, hands its first colours to the tile, caches them
 * in strip_ and refreshes the texts. paintEvent() draws from that cache and never asks the state,
 * so new colours show only after follow() has run. What the menu holds is left to BrandGuideMenu,
 * reached through the button's callback.
 */
#include "ui/brand/BrandGuideHeader.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuardianTexts.h"
#include "ui/brand/BrandGuideMenu.h"
#include "ui/brand/BrandGuideSwatch.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/preflight/PreflightCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kCardRadius = 20;

// The face of the menu button: an ellipsis on a faint rounded square.
class MenuFace : public QWidget {
public:
    MenuFace()
    {
        setFixedSize(BrandGuideHeader::kMenuSide, BrandGuideHeader::kMenuSide);
        // The widget is the connection's context, so the connection ends with it and the shared
        // notifier never calls into a deleted face.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        const double radius = Theme::radius(12);
        plate.addRoundedRect(QRectF(rect()), radius, radius);
        QColor fill = Theme::text().resolve();
        fill.setAlphaF(0.07f);
        painter.fillPath(plate, fill);
        // Centres the symbol: on the 44-point face it starts at (44 - 18) / 2 = 13 on both axes.
        const double side = 18;
        SymbolCatalog::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                             u"ellipsis"_s, Theme::text().resolve());
    }
};

// Makes one text of the title column. The ignored horizontal policy lets the layout give it less
// room than its words need, so a long guide name is elided on the right instead of widening the
// card.
ThemeText* line(double size, QFont::Weight weight, bool dim)
{
    ThemeText::Style style{.size = size, .weight = weight, .tracking = true, .elide = Qt::ElideRight};
    // The ink is a function rather than a colour, so the dim role is resolved when it is called
    // and not fixed here.
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    auto* text = new ThemeText(style);
    // Names and reading lines are shown as written, never as markup.
    text->setTextFormat(Qt::PlainText);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return text;
}

} // namespace

// The menu is made in the initialiser list, before the button whose callback uses it, and is a
// child of the header, which deletes it. The widgets made below without a parent are adopted
// through the layouts.
BrandGuideHeader::BrandGuideHeader(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), menu_(new BrandGuideMenu(state, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row_ = new QHBoxLayout;
    row_->setSpacing(16);
    swatch_ = new BrandGuideSwatch(36);
    row_->addWidget(swatch_, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(3);
    label_ = line(12, QFont::Normal, true);
    label_->setText(localized(u"Active brand guide"_s));
    name_ = line(13, QFont::Medium, false);
    summary_ = line(11, QFont::Normal, true);
    // In a narrow tool tab the summary takes a second line rather than be
    // cut; its layout gives it the height its width needs.
    ThemeText::Style wrapping = summary_->style();
    wrapping.wraps = true;
    wrapping.lines = kSummaryLines;
    summary_->setStyle(wrapping);
    // Replaces the policy set by line(). A Qt layout considers a height that depends on the width
    // only for policies with this flag, so it is set on top of the ignored width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    summary_->setSizePolicy(policy);
    titles->addWidget(label_);
    titles->addWidget(name_);
    titles->addWidget(summary_);
    row_->addLayout(titles, 1);
    row_->addSpacing(8);

    menuButton_ = new ThemedMenuButton([this](MenuModel& model) { menu_->fill(model); });
    menuButton_->setLabel(new MenuFace);
    menuButton_->setFixedSize(kMenuSide, kMenuSide);
    menuButton_->setFocusPolicy(Qt::TabFocus);
    menuButton_->setToolTip(localized(u"Brand Guides"_s));
    menuButton_->setAccessibleName(localized(u"Brand Guides"_s));
    row_->addWidget(menuButton_, 0, Qt::AlignVCenter);
    column->addLayout(row_);

    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::analyzingChanged})
        connect(&state_, signal, this, &BrandGuideHeader::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // Needs row_ and swatch_, while follow() also needs the column layout and the texts, so both
    // calls stay at the end.
    setCompact(false);
    follow();
}

void BrandGuideHeader::setCompact(bool compact)
{
    compact_ = compact;
    const int padding = compact ? 14 : 20;
    row_->setContentsMargins(padding, padding, padding, padding);
    swatch_->setSide(compact ? 30 : 36);
}

void BrandGuideHeader::follow()
{
    const BrandGuide& guide = state_.guide();
    // QList::first() must not be asked for more than the list holds, hence the minimum: 8 colours
    // give 5, 3 give 3 and none gives an empty list.
    const QList<BrandGuide::Color> first = guide.colors.first(std::min(kStripColours, guide.colors.size()));
    swatch_->setColours(first);
    strip_.clear();
    for (const BrandGuide::Color& colour : first)
        strip_.append(BrandCardPieces::colorFromHex(colour.hex));
    // The strip is painted into the room kept under the row.
    layout()->setContentsMargins(0, 0, 0, strip_.isEmpty() ? 0 : int(kStripHeight));
    name_->setText(guide.name);
    // While analyzing() holds a text, it takes the place of the summary. value_or() evaluates its
    // argument first, so the summary is built in either case.
    summary_->setText(state_.analyzing().value_or(BrandGuardianTexts::guideSummary(guide)));
    update();
}

// Worked out from the current size at each call, so a resize needs no extra step. The bottom
// margin set in follow() keeps the same height free: in a card 100 high the strip covers 95 to
// 100.
QRectF BrandGuideHeader::stripRect() const
{
    if (strip_.isEmpty())
        return {};
    return QRectF(0, height() - kStripHeight, width(), kStripHeight);
}

void BrandGuideHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    PreflightCard::paint(painter, card, kCardRadius);
    if (strip_.isEmpty())
        return;
    QPainterPath shape;
    shape.addRoundedRect(card, PreflightCard::radius(kCardRadius), PreflightCard::radius(kCardRadius));
    // Set after the card is painted, so it cuts just the bands, whose outer ends then follow the
    // rounded bottom corners.
    painter.setClipPath(shape);
    const QRectF strip = stripRect();
    // A width of 400 gives 5 colours 80 each and 3 colours 133.33 each; keeping the fraction lets
    // the last band end at the card's edge. The return above rules out a division by zero.
    const double band = strip.width() / double(strip_.size());
    for (qsizetype index = 0; index < strip_.size(); ++index)
        painter.fillRect(QRectF(strip.x() + index * band, strip.y(), band, strip.height()), strip_[index]);
}

} // namespace tarnwick
