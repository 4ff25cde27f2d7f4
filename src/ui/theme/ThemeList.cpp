/*
 * Keeps a scrolling column of theme rows in step with the store and the editor's draft. show() is
 * the way in: it compares the store's theme ids with those last laid out, has layOut() rebuild the
 * rows if they differ, and then gives each row its theme and marks. Rows and themes are paired by
 * index, so both functions must keep the order of built-in themes first, then custom ones. The
 * headers and the note are kept across rebuilds, while the rows are replaced.
 */
#include "ui/theme/ThemeList.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"
#include "ui/theme/ThemeListRow.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

ThemeText* header(const QString& title)
{
    return new ThemeText({.size = 10, .weight = QFont::DemiBold, .tracking = true,
                          .ink = [] { return Theme::textDim().resolve(); }},
                         title);
}

// A text of the list inset from its edges.
QWidget* inset(QWidget* text, int top, int bottom)
{
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(14, top, 14, bottom);
    box->addWidget(text);
    return holder;
}

QStringList idsOf(const QList<ThemeSpec>& themes)
{
    QStringList ids;
    for (const ThemeSpec& theme : themes)
        ids.append(theme.id);
    return ids;
}

} // namespace

ThemeList::ThemeList(ThemeStore& store, std::function<void(const ThemeSpec&)> choose, QWidget* parent)
    : QScrollArea(parent)
    , store_(store)
    , choose_(std::move(choose))
    , column_(new QWidget)
    , builtInHeader_(header(localized(QStringLiteral("Built-in"))))
    , customHeader_(header(localized(QStringLiteral("My themes"))))
    , empty_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                            .wraps = true},
                           localized(QStringLiteral("Duplicate a built-in theme to start your own."))))
{
    builtInHolder_ = inset(builtInHeader_, 10, 4);
    customHolder_ = inset(customHeader_, 12, 4);
    emptyHolder_ = inset(empty_, 2, 2);
    // layOut() first runs from show(), so until then column_ is what owns the holders.
    for (QWidget* holder : {builtInHolder_, customHolder_, emptyHolder_})
        holder->setParent(column_);
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(0);
    setWidget(column_);
    // The background is painted on the viewport, so that is the widget to update.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, viewport(), qOverload<>(&QWidget::update));
}

void ThemeList::layOut(const QList<ThemeSpec>& builtIns, const QList<ThemeSpec>& custom)
{
    auto* column = static_cast<QVBoxLayout*>(column_->layout());
    // Deleting a layout item leaves its widget alive, which lets the holders be added again below.
    while (QLayoutItem* item = column->takeAt(0))
        delete item;
    for (ThemeListRow* row : std::as_const(rows_)) {
        // The row may be the sender of the click being handled, so it is deleted later; hiding it
        // now keeps it from being drawn over the new rows until then.
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    const auto addRows = [&](const QList<ThemeSpec>& themes) {
        for (const ThemeSpec& theme : themes) {
            auto* row = new ThemeListRow(theme, column_);
            // The theme is read from the row at the click, so it is the one last passed to the
            // row's show(), not the one it was built with.
            connect(row, &QAbstractButton::clicked, this, [this, row] { choose_(row->listed()); });
            column->addWidget(row);
            rows_.append(row);
        }
    };
    column->addWidget(builtInHolder_);
    addRows(builtIns);
    column->addWidget(customHolder_);
    addRows(custom);
    column->addWidget(emptyHolder_);
    emptyHolder_->setVisible(custom.isEmpty());
    column->addStretch(1);
}

void ThemeList::show(const ThemeSpec& draft)
{
    const QList<ThemeSpec> builtIns = store_.builtIns();
    const QList<ThemeSpec>& custom = store_.custom();
    const QStringList ids = idsOf(builtIns) + idsOf(custom);
    // Only ids and their order count: a theme renamed under the same id keeps its row, while one
    // added or removed rebuilds them all.
    if (ids != ids_) {
        ids_ = ids;
        layOut(builtIns, custom);
    }
    const QList<ThemeSpec> listed = builtIns + custom;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const ThemeSpec& theme = listed[i];
        // A draft whose id is not in the store, such as an unsaved duplicate, selects no row.
        const bool selected = theme.id == draft.id;
        rows_[i]->show(theme, {.shown = selected ? draft : theme,
                               .selected = selected,
                               .current = theme.id == store_.current().id,
                               .edited = theme.isBuiltIn && store_.isOverridden(theme.id)});
    }
}

void ThemeList::paintEvent(QPaintEvent*)
{
    // A scroll area's paint event is for its viewport, so the painter has to be opened there and
    // not on this.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Theme::sidebar().resolve());
}

} // namespace tarnwick
