/*
 * Builds the card once, in the constructor, as a column inside a scroll area: title, fact tiles,
 * lists, external files and footnote, with empty parts left out. Small helpers make the labels and
 * rows, and the page, tiles and dots paint themselves. They look their colours up while painting,
 * so a theme change needs a repaint and a new viewport palette but no rebuilding.
 */
#include "ui/scene/SceneSummaryCard.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Status = HipScene::Reference::Status;

// Makes every label of the card. The dim ink is passed as a function, not as a colour, so it is
// resolved when called and not fixed at construction.
ThemeText* text(const QString& value, double size, QFont::Weight weight, ThemeText::Face face, bool dim,
                QWidget* parent, Qt::TextElideMode elide = Qt::ElideNone)
{
    ThemeText::Style style;
    style.size = size;
    style.weight = weight;
    style.face = face;
    style.tracking = true;
    style.elide = elide;
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    auto* label = new ThemeText(style, value, parent);
    // An eliding label must be allowed to become narrower than its words. With its size hint
    // ignored it takes the space that is left, instead of widening a page that cannot scroll
    // sideways.
    if (elide != Qt::ElideNone)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

ThemeText* heading(const QString& title, double size, QWidget* parent)
{
    // Translated first and put in capitals after, since the lookup needs the title as it is
    // written in the code.
    return text(localized(title).toUpper(), size, QFont::DemiBold, ThemeText::Face::interface, true, parent);
}

// The card's ground: the theme's base colour under everything.
class CardPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::base().resolve()); }
};

// A fact tile: the elevated colour in the style's corner radius.
class FactTile : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The corners outside the rounded shape are not painted, so the page's ground shows there.
        shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius(), Theme::cornerRadius());
        painter.fillPath(shape, Theme::elevated().resolve());
    }
};

// Keeps the status, not its colour, so each paint asks statusColour again and follows the theme.
class StatusDot : public QWidget {
public:
    StatusDot(Status status, QWidget* parent) : QWidget(parent), status_(status) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SceneSummaryCard::statusColour(status_));
        painter.drawEllipse(rect());
    }

private:
    Status status_;
};

// The name takes all spare width and the value keeps its own at the right edge, so in a narrow
// card the name is the one cut. The layout has no parent yet; addLayout makes it part of the
// section.
QHBoxLayout* row(ThemeText* name, ThemeText* value, int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(name, 1);
    line->addWidget(value, 0, Qt::AlignRight | Qt::AlignBaseline);
    return line;
}

} // namespace

QString SceneSummaryCard::statusWord(Status status)
{
    // There is no default case, so a compiler can warn when a status is added; elsewhere leaves
    // the switch and takes the return below.
    switch (status) {
    case Status::found:
        return QStringLiteral("found");
    case Status::missing:
        return QStringLiteral("missing");
    case Status::elsewhere:
        break;
    }
    return QStringLiteral("other machine");
}

QColor SceneSummaryCard::statusColour(Status status)
{
    switch (status) {
    case Status::found:
        return QColor(52, 199, 89);
    case Status::missing:
        return Theme::danger();
    case Status::elsewhere:
        break;
    }
    QColor dim = Theme::textDim().resolve();
    // Fades the theme's dim colour in proportion to its own alpha: 1.0 becomes 0.6 and 0.5 becomes
    // 0.3.
    dim.setAlphaF(dim.alphaF() * 0.6f);
    return dim;
}

SceneSummaryCard::SceneSummaryCard(const SceneSummary& summary, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's width, which lets the labels elide and the footnote wrap. The
    // vertical bar is always shown, so that width does not change with the length of the content.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent; setWidget below takes ownership.
    auto* page = new CardPage;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(text(summary.title, 17, QFont::DemiBold, ThemeText::Face::interface, false, page));
    if (!summary.subtitle.isEmpty())
        header->addWidget(text(summary.subtitle, 12, QFont::Normal, ThemeText::Face::interface, true, page));
    column->addLayout(header);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(10);
    for (const auto& [label, value] : summary.facts) {
        auto* tile = new FactTile(page);
        auto* inside = new QVBoxLayout(tile);
        inside->setContentsMargins(10, 10, 10, 10);
        inside->setSpacing(2);
        inside->addWidget(heading(label, 9, tile));
        inside->addWidget(text(value, 14, QFont::Medium, ThemeText::Face::content, false, tile, Qt::ElideRight));
        // Equal stretch gives equal tiles while their headings fit: in a viewport 360 wide,
        // margins of 40 and two gaps of 10 leave 100 for each of three tiles.
        facts->addWidget(tile, 1);
    }
    column->addLayout(facts);

    for (const SceneSummary::List& list : summary.lists) {
        // Skipped before the section is made, so a list without rows leaves neither a heading nor
        // a gap.
        if (list.rows.empty())
            continue;
        auto* section = new QVBoxLayout;
        section->setSpacing(6);
        section->addWidget(heading(list.title, 10, page));
        for (const auto& [name, value] : list.rows)
            section->addLayout(row(text(name, 12, QFont::Normal, ThemeText::Face::content, false, page, Qt::ElideRight),
                                   text(value, 11, QFont::Normal, ThemeText::Face::content, true, page), 8));
        column->addLayout(section);
    }

    if (!summary.files.empty()) {
        auto* section = new QVBoxLayout;
        section->setSpacing(6);
        section->addWidget(heading(QStringLiteral("External files"), 10, page));
        for (const HipScene::Reference& file : summary.files) {
            // A widget and not a bare layout, because the tooltip below needs one to belong to.
            auto* line = new QWidget(page);
            auto* inside = new QHBoxLayout(line);
            inside->setContentsMargins(0, 0, 0, 0);
            inside->setSpacing(8);
            inside->addWidget(new StatusDot(file.status, line), 0, Qt::AlignVCenter);
            // Cut in the middle, so the start of the path and the file name at its end both stay
            // readable.
            inside->addWidget(text(file.raw, 11, QFont::Normal, ThemeText::Face::content, false, line, Qt::ElideMiddle), 1);
            inside->addWidget(text(statusWord(file.status), 10, QFont::Normal, ThemeText::Face::content, true, line));
            // Names the node that refers to the file; without one it gives the whole path, which
            // the label may have shortened.
            line->setToolTip(file.node.isEmpty() ? file.raw : file.node);
            section->addWidget(line);
        }
        column->addLayout(section);
    }

    if (summary.footnote) {
        auto* footnote = text(localized(*summary.footnote), 11, QFont::Normal, ThemeText::Face::interface, true, page);
        // The helper has no argument for wrapping, so the finished label's style is copied,
        // changed and set again.
        ThemeText::Style wrapping = footnote->style();
        wrapping.wraps = true;
        footnote->setStyle(wrapping);
        column->addWidget(footnote);
    }
    // Takes up spare height, so a short card stays at the top instead of spreading over the page.
    column->addStretch(1);
    // Called after the page has its layout and content, as QScrollArea requires of a widget it is
    // to show and size.
    setWidget(page);
    // A palette holds a resolved colour and does not follow the theme by itself, so this runs once
    // now and again on each theme change.
    const auto ground = [this] {
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Window, Theme::base().resolve());
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
    };
    ground();
    // The card is the connection's context, so the handler, which uses this, is disconnected when
    // the card is destroyed.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this, ground] {
        ground();
        widget()->update();
    });
}

} // namespace tarnwick
