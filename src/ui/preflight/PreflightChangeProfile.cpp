/*
 * Lets the user pick another profile from a popover whose opening is driven by the sheet state. A
 * press only writes this finding's id to the state; follow, connected to pickProfileChanged, then
 * presents or hides the popover by comparing ids. Choosing a row or dismissing the popover clears
 * the id again, so the button keeps no open flag of its own.
 */
#include "ui/preflight/PreflightChangeProfile.h"

#include "checks/preflight/PreflightSheetState.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// sizeHint adds these measures up and paintEvent takes them off again, so the two must stay in
// step or the words lose their room.
constexpr double kSidePadding = 16;
constexpr double kVerticalPadding = 10;
constexpr double kArrowSize = 10;
constexpr double kGap = 8;

QFont labelFont()
{
    return Typography::contentFont(12, QFont::Medium);
}

// One profile of the popover's list: its name, and a check mark on the
// current one.
class ProfileRow : public QAbstractButton {
public:
    ProfileRow(const QString& name, bool current)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        auto* title = new ThemeText({.size = 13, .tracking = true, .elide = Qt::ElideRight}, name);
        // Ignoring the text's own width lets a long name be elided instead of pushing against the
        // popover's fixed width.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(title, 1);
        if (current)
            row->addWidget(new GlyphImage(u"checkmark"_s, 12), 0, Qt::AlignVCenter);
        // The labels pass the mouse through, so hover and press reach the button itself.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Theme::radius(6), Theme::radius(6));
        painter.fillPath(shape, Theme::rowHover().resolve());
    }
    bool event(QEvent* event) override
    {
        // The hover ground depends on underMouse, so both entering and leaving need a repaint.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            update();
        return QAbstractButton::event(event);
    }
};

} // namespace

PreflightChangeProfile::PreflightChangeProfile(PreflightSheetState& state, QString itemID, QWidget* parent)
    : QAbstractButton(parent), state_(state), itemID_(std::move(itemID))
{
    setText(localized(u"Change profile"_s));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Made before the id is set, because follow skips a popover that does not exist yet.
        if (!popover_) {
            popover_ = new ThemedPopover(*this, [this] { return profileList(); });
            connect(popover_, &ThemedPopover::dismissed, this, [this] {
                // Clears the id only while it is still this finding's; if another finding has
                // taken it over, that one's popover must stay open.
                if (state_.pickProfile() == itemID_)
                    state_.setPickProfile(std::nullopt);
            });
        }
        state_.setPickProfile(itemID_);
    });
    connect(&state_, &PreflightSheetState::pickProfileChanged, this, &PreflightChangeProfile::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // The label is measured with the theme's font, so a new theme can change the size as well
        // as the colours.
        updateGeometry();
        update();
    });
}

QSize PreflightChangeProfile::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up so that no fraction of a word is cut: words 85.3 wide need 32 + 85.3 + 8 + 10 =
    // 135.3, hence 136, which leaves them 86 in paintEvent.
    const double width = kSidePadding * 2 + metrics.horizontalAdvance(text()) + kGap + kArrowSize;
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + kVerticalPadding * 2)));
}

void PreflightChangeProfile::follow()
{
    if (popover_)
        popover_->setPresented(state_.pickProfile() == itemID_);
}

QWidget* PreflightChangeProfile::profileList()
{
    auto* list = new QWidget;
    list->setFixedWidth(kPopoverWidth);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    const QString current = state_.profileID();
    for (const PreflightProfile& profile : state_.profiles()) {
        auto* row = new ProfileRow(profile.name, profile.id == current);
        // The click comes after the loop has ended, so the lambda holds its own copy of the id
        // rather than a reference to the profile.
        const QString id = profile.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            state_.setProfileID(id);
            state_.setPickProfile(std::nullopt);
        });
        column->addWidget(row);
    }
    return list;
}

void PreflightChangeProfile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = Theme::text().resolve();
    // Multiplies the theme colour's own opacity instead of replacing it: a colour at 0.5 ends at
    // 0.46.
    ground.setAlphaF(0.92f * ground.alphaF());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius(10), Theme::radius(10));
    painter.fillPath(shape, ground);
    const QColor ink = Theme::pane().resolve();
    painter.setFont(labelFont());
    painter.setPen(ink);
    const QRectF words(kSidePadding, 0, width() - kSidePadding * 2 - kGap - kArrowSize, height());
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, text());
    SymbolCatalog::paint(painter,
                         QRectF(width() - kSidePadding - kArrowSize, (height() - kArrowSize) / 2, kArrowSize, kArrowSize),
                         u"arrow.up.right"_s, ink);
}

} // namespace tarnwick
