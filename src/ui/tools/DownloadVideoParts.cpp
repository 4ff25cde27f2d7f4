/*
 * Builds the small widgets of the download sheet and the helpers they share. Colours are mostly
 * passed as functions and called while painting, so a theme change needs a repaint and no
 * rebuilding; where a plain colour is stored, as in a glyph, it is set again on the theme signal.
 * The sign-in offer and the site chips are filled from lists: each remembers the last list,
 * returns early when it is unchanged, and otherwise deletes its child widgets and builds new ones.
 * Actions leave through callbacks given at construction.
 */
#include "ui/tools/DownloadVideoParts.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/download/DownloadSentences.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A rounded plate behind one text: the command box and the chips.
class Plate : public QWidget {
public:
    // Takes the text into its own layout, which makes the plate its parent. The fill is called on
    // each paint and must not be empty.
    Plate(ThemeText* text, QMargins padding, std::function<QColor()> fill, QWidget* parent = nullptr)
        : QWidget(parent), fill_(std::move(fill))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(text);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }

    void setFill(std::function<QColor()> fill)
    {
        fill_ = std::move(fill);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double corner = DownloadVideoParts::styleCorner();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_());
        painter.drawRoundedRect(QRectF(rect()), corner, corner);
    }

private:
    std::function<QColor()> fill_;
};

} // namespace

using DownloadVideoParts::dimInk;

QColor DownloadVideoParts::dimInk() { return Theme::textDim().resolve(); }

// The holder comes back without a parent, so the caller must place it in a layout or give it one.
// The items become children of the holder and are deleted with it.
QWidget* DownloadVideoParts::column(int spacing, std::initializer_list<QWidget*> items)
{
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    for (QWidget* item : items)
        stack->addWidget(item);
    return holder;
}

// The colours are written into the markup as values, so the result fits the appearance at the time
// of the call and has to be built again after a theme change.
QString DownloadVideoParts::siteLineText(const QList<DownloadSheet::SitePiece>& pieces)
{
    QString html;
    for (const DownloadSheet::SitePiece& piece : pieces) {
        // The text is escaped because it goes into rich text: "A&B" becomes "A&amp;B" and is shown
        // as typed instead of being read as markup.
        const QString text = piece.text.toHtmlEscaped();
        switch (piece.ink) {
        case DownloadSheet::SitePiece::Ink::plain: html += text; break;
        case DownloadSheet::SitePiece::Ink::dim:
            // Both values go into one arg() call, which replaces them in a single pass. With
            // chained calls, a piece containing "%1" or "%2" could be taken for a placeholder.
            html += u"<span style=\"color:%1\">%2</span>"_s.arg(dimInk().name(QColor::HexArgb), text);
            break;
        case DownloadSheet::SitePiece::Ink::text:
            html += u"<span style=\"color:%1\">%2</span>"_s.arg(Theme::text().resolve().name(QColor::HexArgb), text);
            break;
        }
    }
    return html;
}

double DownloadVideoParts::styleCorner() { return Theme::cornerRadius(); }

// Plate here is the button's own struct of fill, corner and padding, not the widget of the same
// name above. Without a plate the content lies flush with the button's edges.
DownloadPlainButton::DownloadPlainButton(QWidget* content, std::optional<Plate> plate, std::function<void()> action,
                                         QWidget* parent)
    : QAbstractButton(parent), plate_(std::move(plate))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(plate_ ? plate_->padding : QMargins());
    layout->addWidget(content);
    // Mouse events pass through the content and its children to the button beneath, so a press on
    // a text or symbol still counts as a click on the button.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* child : content->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button made without an action simply does
        // nothing when clicked.
        if (action)
            action();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

// The size is that of the content plus the plate's padding. The minimum size hint returns the same
// value, so layouts do not squeeze the button below its content.
QSize DownloadPlainButton::sizeHint() const { return layout()->sizeHint(); }

void DownloadPlainButton::paintEvent(QPaintEvent*)
{
    // The content consists of child widgets that paint themselves, so without a plate there is
    // nothing to draw here.
    if (!plate_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate_->fill());
    const double corner = plate_->corner();
    painter.drawRoundedRect(QRectF(rect()), corner, corner);
}

void DownloadPlainButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A disabled button reads as one: its content at 60 %.
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        // Passing null removes the installed effect and deletes it, which brings the button back
        // to full strength.
        setGraphicsEffect(nullptr);
        return;
    }
    // The effect covers the button with its children, so the plate fades together with the
    // content. The widget takes ownership and deletes any effect it had before.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.6);
    setGraphicsEffect(effect);
}

// Uses one set of widgets for both forms; card merely selects the spacings. The copy callback may
// be empty, and then the button does nothing.
DownloadTerminalRow::DownloadTerminalRow(const QString& command, bool card, std::function<void()> copy, QWidget* parent)
    : QWidget(parent)
    , command_(new ThemeText({.size = 11, .face = ThemeText::Face::monospaced, .elide = Qt::ElideMiddle}, command))
    , copy_(new SheetButton(localized(u"Copy"_s), SheetButtonStyle::Weight::normal))
{
    command_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy above makes layouts disregard the text's preferred width, so a minimum is
    // set explicitly. It is measured once, from the command passed in here.
    command_->setMinimumWidth(command_->fontMetrics().horizontalAdvance(command));
    auto* leading = new QWidget;
    auto* line = new QHBoxLayout(leading);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(card ? 8 : 6);
    line->addWidget(new ThemeText({.size = 11, .tracking = true, .ink = dimInk}, localized(u"In Terminal:"_s)));
    // On a glass theme the box is a faint tint of the text colour, at 0.07; on others it is the
    // raised colour.
    line->addWidget(new Plate(command_, QMargins(6, 2, 6, 2), [] {
        return Theme::resolved().glass ? DeckColors::at(Theme::text().resolve(), 0.07) : Theme::elevated().resolve();
    }));
    connect(copy_, &QAbstractButton::clicked, this, [copy = std::move(copy)] {
        if (copy)
            copy();
    });
    // Created with this widget as parent, the layout becomes the widget's own. With card set, the
    // gaps are 8 in a row and 6 in a column, otherwise 6 and 4.
    new RowOrColumnLayout(leading, copy_, card ? 8 : 6, card ? 6 : 4, this);
}

// The cast is unchecked and holds because the constructor installs a RowOrColumnLayout; another
// layout on this widget would make it invalid.
bool DownloadTerminalRow::inRow() const { return static_cast<RowOrColumnLayout*>(layout())->inRow(); }

DownloadMessageRow::DownloadMessageRow(const QString& symbol, double size, std::function<QColor()> ink,
                                       QWidget* parent)
    : QWidget(parent), text_(new ThemeText({.size = size, .ink = ink, .wraps = true}))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* glyph = new GlyphImage(symbol, size, ink());
    // The text gets the ink function, but the glyph was given a finished colour, so it is inked
    // again on each theme change. With the glyph as context, the connection ends when the glyph is
    // destroyed.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, glyph, [glyph, ink] { glyph->setInk(ink()); });
    // Aligned to the top, the symbol stays beside the first line when the text wraps onto more.
    line->addWidget(glyph, 0, Qt::AlignTop);
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(text_, 1);
}

void DownloadMessageRow::setText(const QString& text) { text_->setText(text); }

// The row must be initialised before the flow layout that is placed in it; members are initialised
// in the order the class declares them, so that order matters. The offer starts hidden until
// offer() receives a browser.
DownloadSignInOffer::DownloadSignInOffer(Use use, QWidget* parent)
    : QWidget(parent)
    , use_(std::move(use))
    , row_(new QWidget)
    , flow_(new FlowLayout(8, row_))
    , hint_(new ThemeText({.size = 12, .tracking = true, .ink = dimInk, .wraps = true},
                          VideoDownload::Sentences::signInHint()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(row_);
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(hint_);
    setVisible(false);
}

void DownloadSignInOffer::offer(const QList<VideoDownload::SignInBrowser>& browsers)
{
    setVisible(!browsers.isEmpty());
    // Visibility is settled before this test, so an unchanged list still shows or hides the offer
    // correctly while the existing buttons stay in place.
    if (browsers == offered_)
        return;
    offered_ = browsers;
    // Deleting a button also takes it out of the layout. The list is cleared next because it would
    // otherwise hold pointers to deleted buttons, which buttons() hands out.
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const VideoDownload::SignInBrowser& browser : browsers) {
        // The browser is captured by value, since the loop variable refers into the caller's list
        // and the click comes later.
        auto* button = new DeckSecondaryButton(DownloadSheetModel::signInTitle(browser), false, [this, browser] {
            if (use_)
                use_(browser);
        });
        flow_->addWidget(button);
        buttons_.append(button);
    }
}

DownloadSiteChips::DownloadSiteChips(QWidget* parent) : QWidget(parent), flow_(new FlowLayout(6, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void DownloadSiteChips::show(const QList<DownloadSheet::SiteChip>& chips)
{
    // The remembered list starts empty, so an empty first list would already compare equal. The
    // count test lets that call through, and "and more" is still added.
    if (chips == chips_ && flow_->count() > 0)
        return;
    chips_ = chips;
    // takeAt() hands over the layout item and leaves its widget alive, so both are deleted, the
    // widget first because it is reached through the item.
    while (QLayoutItem* item = flow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DownloadSheet::SiteChip& chip : chips) {
        const bool lit = chip.highlighted;
        auto* title = new ThemeText({.size = 11, .tracking = true,
                                     .ink = lit ? std::function<QColor()>([] { return Theme::text().resolve(); })
                                                : std::function<QColor()>(dimInk)},
                                    chip.title);
        flow_->addWidget(new Plate(title, QMargins(7, 2, 7, 2), [lit] {
            return lit ? DeckColors::at(Theme::accent(), 0.28) : Theme::elevated().resolve();
        }));
    }
    // Added after the chips on each rebuild, so three chips give four items in the layout.
    flow_->addWidget(new ThemeText({.size = 10, .tracking = true, .ink = dimInk}, localized(u"and more"_s)));
}

// Each chip is a plate with its text as a child, which findChild() finds. "and more" stands in the
// layout without a plate, and findChild() does not match the widget it is called on, so that text
// is left out.
QList<ThemeText*> DownloadSiteChips::chipTexts() const
{
    QList<ThemeText*> texts;
    for (int index = 0; index < flow_->count(); ++index) {
        QWidget* item = flow_->itemAt(index)->widget();
        if (auto* text = item ? item->findChild<ThemeText*>() : nullptr)
            texts.append(text);
    }
    return texts;
}

// A narrower width breaks the chips into more lines, so the height is asked of the flow layout for
// the width in question.
int DownloadSiteChips::heightForWidth(int width) const { return flow_->heightForWidth(width); }

} // namespace tarnwick
