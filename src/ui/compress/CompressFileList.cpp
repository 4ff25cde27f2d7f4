/*
 * Lists the sheet's files as widgets in a scroll area over a painted rounded frame. follow() turns
 * the files, outcomes and failures into pairs of text, compares them with shown_ and rebuilds the
 * row widgets only when they differ. The card calls it on each of its own updates, and it also
 * runs when FormWideKey changes, because that value sets the height.
 */
#include "ui/compress/CompressFileList.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

CompressFileList::CompressFileList(const CompressSheetModel& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet), scroll_(new QScrollArea(this)), column_(nullptr)
{
    auto* frame = new QVBoxLayout(this);
    // One point on each side keeps the scroll area off the outline that paintEvent() draws.
    frame->setContentsMargins(1, 1, 1, 1);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    column_ = new QVBoxLayout(rows);
    column_->setContentsMargins(6, 6, 6, 6);
    column_->setSpacing(2);
    // The stretch stays the last item for good: it pushes the rows to the top, and follow()
    // inserts before it and clears up to it.
    column_->addStretch(1);
    scroll_->setWidget(rows);
    frame->addWidget(scroll_);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    ViewEnvironment::follow<FormWideKey>(*this, [this] { follow(); });
    follow();
}

// Returns what the last rebuild put on screen, not a new reading of the sheet.
QList<std::pair<QString, QString>> CompressFileList::rows() const
{
    return shown_;
}

void CompressFileList::follow()
{
    QList<std::pair<QString, QString>> rows;
    QList<bool> failed;
    for (const QUrl& file : sheet_.files()) {
        QString after;
        bool failure = false;
        for (const CompressionJob::Result& result : sheet_.job().outcomes())
            if (result.first == file)
                after = formatBytes(result.second.before) + u" → "_s + formatBytes(result.second.after);
        // Failures are read after outcomes, so a file found in both shows its reason. A file found
        // in neither keeps an empty second text and gets no detail label.
        for (const CompressionJob::Failure& problem : sheet_.job().failures())
            if (problem.first == file) {
                after = problem.second;
                failure = true;
            }
        rows.append({lastPathComponent(file), after});
        failed.append(failure);
    }
    // Set before the early return, as the height can change with the form's width while the rows
    // stay equal.
    setFixedHeight(sheet_.fileListHeight(ViewEnvironment::value<FormWideKey>(*this)));
    if (rows == shown_)
        return;
    shown_ = rows;
    // Stops at one item, the stretch. takeAt() hands over the layout item, and deleting the row's
    // widget also deletes its layout and labels.
    while (column_->count() > 1) {
        QLayoutItem* item = column_->takeAt(0);
        delete item->widget();
        delete item;
    }
    const auto dim = DeckColors::role(Theme::textDim());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        auto* row = new QWidget;
        // A reason wraps on its own lines under the name; sizes stand beside it.
        auto* line = failed[index] ? static_cast<QLayout*>(new QVBoxLayout(row)) : new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(failed[index] ? 2 : 8);
        auto* name = new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                                   rows[index].first);
        // Ignored lets the name give way and elide instead of forcing the row wider than the list.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name);
        if (!rows[index].second.isEmpty()) {
            auto* detail = new ThemeText({.size = 11,
                                          .tracking = true,
                                          .ink = failed[index] ? std::function<QColor()>([] { return Theme::dangerText(); }) : dim,
                                          .wraps = failed[index]},
                                         rows[index].second);
            if (failed[index])
                detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(detail);
        }
        // count() - 1 is the stretch's index: the first row goes in at 0, the next at 1, so the
        // files keep their order.
        column_->insertWidget(column_->count() - 1, row);
    }
}

void CompressFileList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    // Half a point in puts the 1-point pen wholly inside the widget: at 100 wide the path runs
    // from 0.5 to 99.5 and the line covers 0 to 1 and 99 to 100.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.drawPath(shape);
}

} // namespace tarnwick
