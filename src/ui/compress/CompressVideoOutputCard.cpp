/*
 * Turns one planned video line into the texts and dot colour of the output card. Data enters
 * through follow(), which runs the static formatters on the line and the file list and hands the
 * results to labels built once in the constructor. The dot's colour is shared state: follow()
 * writes it to dot_, and the Dot child reads it through a pointer when it paints. Theme and deck
 * flag changes repaint the card, and paintEvent() then looks up its radius and fill again.
 */
#include "ui/compress/CompressVideoOutputCard.h"

#include "core/files/FolderPaths.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Counts in decimal megabits with one digit after the point: 2500000 gives "2.5" and 7960000
// rounds to "8.0". QString::number ignores the locale, which keeps the point.
QString megabits(qint64 bitsPerSecond)
{
    return QString::number(double(bitsPerSecond) / 1e6, 'f', 1);
}

// A filled circle of 7 points in the colour its card gives.
class Dot : public QWidget {
public:
    // Keeps the address, not the colour, so the owner can change the colour and then only has to
    // call update(). The QColor must stay at that address for as long as the dot can paint.
    explicit Dot(const QColor* colour) : colour_(colour) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colour_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    const QColor* colour_;
};

} // namespace

// Words are compared exactly, case included, so "Good" or an empty word falls through to the low
// label. dotColor() tests the same words, and a new verdict has to be added to both or label and
// dot disagree.
QString CompressVideoOutputCard::qualityWord(const QString& word)
{
    if (word == u"good"_s)
        return pseudoMarked(localized(u"Good quality"_s));
    if (word == u"fair"_s)
        return pseudoMarked(localized(u"Fair quality"_s));
    return pseudoMarked(localized(u"Low quality"_s));
}

QColor CompressVideoOutputCard::dotColor(const QString& word)
{
    if (word == u"good"_s)
        return Theme::text().resolve();
    if (word == u"fair"_s)
        return Theme::warning();
    return Theme::danger();
}

// A difference in either dimension is enough: 1920 × 1088 planned as 1920 × 1080 counts.
bool CompressVideoOutputCard::reduced(const CompressSheet::VideoPlanLine& line)
{
    return line.plan.width != line.sourceWidth || line.plan.height != line.sourceHeight;
}

QString CompressVideoOutputCard::bitrateText(const CompressSheet::VideoPlanLine& line)
{
    // A source rate of 0 or less stands for unknown, and the arrow and left-hand figure are then
    // left out.
    if (line.sourceVideo < 1)
        return megabits(line.plan.videoBitrate) + u" Mbit/s"_s;
    return megabits(line.sourceVideo) + u" → "_s + megabits(line.plan.videoBitrate) + u" Mbit/s"_s;
}

QString CompressVideoOutputCard::sizeNote(const CompressSheet::VideoPlanLine& line)
{
    if (!reduced(line))
        return u"Same size as the original"_s;
    return u"Reduced from "_s + QString::number(line.sourceWidth) + u" × "_s + QString::number(line.sourceHeight);
}

QString CompressVideoOutputCard::manyFilesLine(const QList<QUrl>& files)
{
    if (files.size() < 2)
        return {};
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls a file name containing "%2" would have the count written into it.
    return localized(u"Shown for %1. Each of the %2 files gets its own."_s)
        .arg(lastPathComponent(files.first()), QString::number(files.size()));
}

// The address of dot_ is taken before dot_ itself is constructed, as it is declared last. That
// works because Dot only stores the pointer here and first reads it when painting. The widgets
// start without a parent and get this card as theirs through the layouts.
CompressVideoOutputCard::CompressVideoOutputCard(QWidget* parent)
    : QWidget(parent)
    , size_(new ThemeText({.size = 22, .weight = QFont::DemiBold, .tracking = true, .leastScale = 0.6}))
    , note_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())}))
    , bitrate_(new ThemeText(
          {.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .elide = Qt::ElideRight,
           .leastScale = 0.7}))
    , dotView_(new Dot(&dot_))
    , quality_(new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true}))
    , many_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
{
    const auto dim = DeckColors::role(Theme::textDim());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(6);
    stack->addWidget(new Mono(u"OUTPUT"_s));
    auto* sizeLine = new QHBoxLayout;
    sizeLine->setSpacing(5);
    sizeLine->addWidget(size_, 0, Qt::AlignBaseline);
    sizeLine->addWidget(new ThemeText({.size = 13, .tracking = true, .ink = dim}, localized(u"px"_s)), 0,
                        Qt::AlignBaseline);
    sizeLine->addStretch(1);
    stack->addLayout(sizeLine);
    stack->addWidget(note_);
    auto* rate = new QHBoxLayout;
    rate->setSpacing(6);
    // Preferred lets the layout go below the size hint, so a long rate gives way in a narrow card.
    bitrate_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rate->addWidget(bitrate_, 0, Qt::AlignVCenter);
    rate->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim}, localized(u"·"_s)), 0, Qt::AlignVCenter);
    rate->addWidget(dotView_, 0, Qt::AlignVCenter);
    rate->addWidget(quality_, 0, Qt::AlignVCenter);
    rate->addStretch(1);
    stack->addLayout(rate);
    // Ignored takes the text's own width out of the layout, so a long file name wraps within the
    // card and does not widen it.
    many_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(many_);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    DeckFlags::watch(*this, [this] { update(); });
}

void CompressVideoOutputCard::follow(const CompressSheet::VideoPlanLine& line, const QList<QUrl>& files)
{
    size_->setText(QString::number(line.plan.width) + u" × "_s + QString::number(line.plan.height));
    note_->setText(sizeNote(line));
    bitrate_->setText(bitrateText(line));
    // The colour must be stored before the repaint is requested; the dot has no other way to learn
    // that it changed.
    dot_ = dotColor(line.plan.quality);
    dotView_->update();
    quality_->setText(qualityWord(line.plan.quality));
    const QString many = manyFilesLine(files);
    many_->setText(many);
    // Hiding the empty label also removes its row and the spacing around it from the layout.
    many_->setVisible(!many.isEmpty());
}

void CompressVideoOutputCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(DeckFlags::compact(*this) ? 14 : 18);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, DeckColors::at(Theme::text().resolve(), 0.07));
}

} // namespace tarnwick
