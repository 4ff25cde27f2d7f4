/*
 * Fills a card from the sheet's files and its job's outcomes and failures. Nothing here listens to
 * the sheet: the caller runs follow() after a change and followProgress() while a single file
 * runs. The open state of the list lives in the caller's binding, so the toggle, toggleList() and
 * listReveal() ask its getter rather than keep a copy. A click writes the binding, then plays
 * reveal_, whose ticks reach placeList(), which caps the height of the holder around the list. The
 * sheet is held by reference and must outlive the card.
 */
#include "ui/compress/CompressFileCard.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "ui/compress/CompressFileList.h"
#include "ui/compress/CompressProgressBar.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemeText.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// "▸ Show files" / "▾ Hide files": a small filled triangle pointing right
// while closed and down while open, and the word, all in the dim colour;
// the whole row takes the click.
class ListToggle : public QAbstractButton {
public:
    // Holds no open flag of its own: follow() and paintEvent() call `open`, so it must already
    // work during construction, and follow() has to run after the state flips to change the word.
    explicit ListToggle(std::function<bool()> open) : open_(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
        label_ = new ThemeText({.size = 13, .tracking = true, .ink = DeckColors::role(Theme::textDim())}, {}, this);
        // Lets a click on the word fall through to the button beneath it.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        follow();
    }
    void follow()
    {
        label_->setText(localized(open_() ? u"Hide files"_s : u"Show files"_s));
        // The overridden paintEvent() never draws the button's own text; it is kept equal to the
        // label so that the button still carries a name.
        setText(label_->text());
        label_->adjustSize();
        // The 12 points on the left hold the triangle, which reaches x = 6 when open and 5.5 when
        // closed.
        label_->move(12, (height() - label_->height()) / 2);
        // The two words differ in width and sizeHint() is measured from the label, so the layout
        // has to ask again.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QSize text = label_->sizeHint();
        return {12 + text.width(), std::max(text.height(), 16)};
    }

protected:
    void resizeEvent(QResizeEvent*) override { label_->move(12, (height() - label_->height()) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(3, height() / 2.0);
        QPainterPath triangle;
        if (open_()) {
            triangle.moveTo(centre + QPointF(-3, -2));
            triangle.lineTo(centre + QPointF(3, -2));
            triangle.lineTo(centre + QPointF(0, 2.5));
        } else {
            triangle.moveTo(centre + QPointF(-2, -3));
            triangle.lineTo(centre + QPointF(-2, 3));
            triangle.lineTo(centre + QPointF(2.5, 0));
        }
        triangle.closeSubpath();
        painter.fillPath(triangle, Theme::textDim().resolve());
    }

private:
    std::function<bool()> open_;
    ThemeText* label_;
};

} // namespace

// Only a single file gets a result or failure line; two or more show their total size even after a
// run. An outcome is looked for before a failure.
QString CompressFileCard::subtitle(const CompressSheetModel& sheet)
{
    const qsizetype count = sheet.files().size();
    const CompressionJob& job = sheet.job();
    if (count == 1 && !job.outcomes().isEmpty()) {
        const Compressor::Outcome& first = job.outcomes().first().second;
        return reducedLine(first.before, first.after);
    }
    if (count == 1 && !job.failures().isEmpty())
        return pseudoMarked(localized(u"Didn’t work — the reason is below"_s));
    return pseudoMarked(localized(u"Original · %1"_s).arg(formatBytes(sheet.totalBytes())));
}

std::optional<QString> CompressFileCard::formatBadge(const QList<QUrl>& files)
{
    // Capitals go into the set, so "png" and "PNG" count as one extension. JPEG becomes JPG only
    // once it is the sole entry, and a lone empty extension falls through to MIX.
    QSet<QString> extensions;
    for (const QUrl& file : files)
        extensions.insert(pathExtension(lastPathComponent(file)).toUpper());
    if (extensions.isEmpty())
        return std::nullopt;
    if (extensions.size() == 1 && !extensions.begin()->isEmpty())
        return *extensions.begin() == u"JPEG"_s ? u"JPG"_s : *extensions.begin();
    return u"MIX"_s;
}

QString CompressFileCard::reducedLine(qint64 before, qint64 after)
{
    return formatBytes(before) + u" → "_s + formatBytes(after) + u" · −"_s +
           QString::number(savingPercent(before, after)) + u"%"_s;
}

// From 2,000,000 to 500,000 bytes: 1 − 0.25 = 0.75, so 75. The early return keeps a zero `before`
// out of the division.
qint64 CompressFileCard::savingPercent(qint64 before, qint64 after)
{
    if (before <= 0)
        return 0;
    return qint64(std::round((1.0 - double(after) / double(before)) * 100));
}

// The toggle takes its getter from the member showFiles_, not from the moved-from argument. That
// works because showFiles_ is declared before toggle_ in the class, and members are initialised in
// that order.
CompressFileCard::CompressFileCard(const CompressSheetModel& sheet, Binding showFiles, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , showFiles_(std::move(showFiles))
    , line_(new QWidget)
    , title_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle}))
    , subtitle_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                               .elide = Qt::ElideMiddle}))
    , badge_(new DeckBadge(QString()))
    , progress_(new CompressProgressBar)
    , warning_(new QWidget)
    , toggle_(new ListToggle(showFiles_.get))
    , holder_(new QWidget)
    , list_(new CompressFileList(sheet))
    , reveal_(new QVariantAnimation(this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* line = new QHBoxLayout(line_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // Ignored keeps a long name from widening the card; the text takes the width left over and
    // elides in the middle.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    line->addLayout(titles, 1);
    line->addSpacing(8);
    line->addWidget(badge_, 0, Qt::AlignVCenter);
    stack->addWidget(line_);
    stack->addWidget(progress_);

    auto* warning = new QHBoxLayout(warning_);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(6);
    warning->addWidget(new GlyphImage(u"exclamationmark.triangle.fill"_s, 12, Theme::warning()), 0, Qt::AlignVCenter);
    warning->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }},
                                     localized(u"Kept full resolution — target not reached"_s)),
                       1, Qt::AlignVCenter);
    stack->addWidget(warning_);

    connect(toggle_, &QAbstractButton::clicked, this, &CompressFileCard::toggleList);
    stack->addWidget(toggle_, 0, Qt::AlignLeft);
    auto* holder = new QVBoxLayout(holder_);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(list_);
    stack->addWidget(holder_);

    reveal_->setDuration(200);
    reveal_->setEasingCurve(QEasingCurve::InOutQuad);
    reveal_->setStartValue(0.0);
    reveal_->setEndValue(1.0);
    connect(reveal_, &QVariantAnimation::valueChanged, this, [this] { placeList(); });
    // By the time finished arrives the animation has stopped, so listReveal() reads the binding
    // and the list ends exactly open or closed.
    connect(reveal_, &QVariantAnimation::finished, this, [this] { placeList(); });
    follow();
    // Sets the resting animation to the end that matches the binding, without playing it.
    reveal_->setCurrentTime(showFiles_.get() ? reveal_->duration() : 0);
    placeList();
}

// The animated value counts only while the animation runs; at rest the binding decides, so a state
// changed by the caller shows at the next placeList() without a slide.
double CompressFileCard::listReveal() const
{
    if (reveal_->state() == QAbstractAnimation::Running)
        return reveal_->currentValue().toDouble();
    return showFiles_.get() ? 1.0 : 0.0;
}

void CompressFileCard::toggleList()
{
    // The binding is written before the toggle follows, since the toggle reads its word and
    // triangle back through the getter.
    const bool open = !showFiles_.get();
    showFiles_.set(open);
    static_cast<ListToggle*>(toggle_)->follow();
    // Stopping first matters twice: with reduced motion placeList() then reads the binding and
    // jumps to the end state, and otherwise start() plays the whole way in the new direction, 0 to
    // 1 or 1 to 0.
    reveal_->stop();
    reveal_->setDirection(open ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (Motion::reduced()) {
        placeList();
        return;
    }
    reveal_->start();
}

void CompressFileCard::placeList()
{
    const double shown = listReveal();
    holder_->setVisible(shown > 0);
    // A 120-point list at 0.25 shows 30 points; the list keeps its own fixed height and the holder
    // cuts it off. Rounding up gives at least one point as soon as the share is above 0.
    holder_->setMaximumHeight(int(std::ceil(shown * list_->height())));
}

void CompressFileCard::follow()
{
    const QList<QUrl> files = sheet_.files();
    const CompressionJob& job = sheet_.job();
    const std::optional<QUrl> first = files.isEmpty() ? std::nullopt : std::optional<QUrl>(files.first());
    // The tile is rebuilt only when the first file changes, so repeated calls during a run keep
    // the same widget. It goes in at index 0, ahead of the titles.
    if (first != tileFile_) {
        delete tile_;
        tile_ = first ? new DeckFileTile(*first, std::nullopt) : nullptr;
        if (tile_)
            static_cast<QHBoxLayout*>(line_->layout())->insertWidget(0, tile_, 0, Qt::AlignVCenter);
        tileFile_ = first;
    }
    // The count phrase also covers an empty group, so first() is never called on an empty list.
    title_->setText(files.size() == 1 ? lastPathComponent(files.first())
                                      : CompressSheet::countPhrase(sheet_.group(), files.size()));
    subtitle_->setText(subtitle(sheet_));
    const std::optional<QString> badge = formatBadge(files);
    badge_->setVisible(badge.has_value());
    badge_->setText(badge.value_or(QString()));
    badge_->updateGeometry();
    progress_->setVisible(files.size() == 1 && job.running());
    followProgress();
    // Matches the outcome's raw note, before any translation, so this wording must stay the same
    // as the note's. The isEmpty() test has to come before first().
    warning_->setVisible(files.size() == 1 && !job.running() && !job.outcomes().isEmpty() &&
                         job.outcomes().first().second.note.contains(u"kept full resolution — target not reached"_s));
    toggle_->setVisible(files.size() >= 2);
    static_cast<ListToggle*>(toggle_)->follow();
    // The list sets its fixed height here, and placeList() below multiplies by that height, so
    // this must come first.
    list_->follow();
    // With fewer than two files the toggle is hidden too, so the list is hidden whatever the
    // binding says.
    if (files.size() < 2)
        holder_->setVisible(false);
    else
        placeList();
}

// Touches the bar alone; titles, badge, warning and list wait for follow().
void CompressFileCard::followProgress()
{
    progress_->setFraction(sheet_.job().currentFileFraction());
}

} // namespace tarnwick
