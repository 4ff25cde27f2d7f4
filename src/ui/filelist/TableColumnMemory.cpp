// Attaching, detaching and the remembered widths of TableColumnMemory.

#include "ui/filelist/TableColumnMemory.h"

#include "core/columns/ColumnWidths.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "ui/filelist/HeaderCursorWatcher.h"
#include "ui/filelist/HeaderGlass.h"
#include "ui/filelist/TableColumns.h"
#include "ui/notifications/AppNotifier.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace tarnwick {

// Construction only wires up the triggers; the first attach is queued at the end. Every later
// change of table arrives through a page swap in the host's window, a column rebuild, the host
// being shown, or a tick.
TableColumnMemory::TableColumnMemory(QWidget& host, TableSource source, Defaults& defaults, QObject* parent)
    : QObject(parent), host_(&host), source_(std::move(source)), defaults_(defaults)
{
    AppNotifier& notifier = AppNotifier::shared();
    connect(&notifier, &AppNotifier::fileListPagesDidSwap, this, [this](QWidget* window) {
        if (host_ && host_->window() == window)
            followSource();
    });
    connect(&notifier, &AppNotifier::tableColumnsChanged, this, [this](QTableView* table) {
        if (table && table == table_) {
            // The rebuilt columns start shown; what the pass hid before
            // names columns that are gone.
            autoHidden(*table).clear();
            detach();
            attach();
        }
    });
    host.installEventFilter(this);
    timer_.setInterval(kTickInterval);
    connect(&timer_, &QTimer::timeout, this, &TableColumnMemory::tick);
    timer_.start();
    // Queued, so the caller can still set the table name in the same turn before restoreWidths
    // reads it, and the source is not asked while its owner may still be under construction.
    QMetaObject::invokeMethod(this, &TableColumnMemory::attach, Qt::QueuedConnection);
}

TableColumnMemory::~TableColumnMemory()
{
    if (host_)
        host_->removeEventFilter(this);
    detach();
}

bool TableColumnMemory::serves(const QTableView& table) const
{
    // The source is asked afresh on each call, so a table that was swapped out stops being served
    // even while it is still visible.
    return source_() == &table && table.isVisible();
}

void TableColumnMemory::attach()
{
    if (table_)
        return;
    QTableView* table = source_();
    if (!table || !table->isVisible())
        return;
    // Set before the steps below, since restoreWidths, watchTable and autoHideColumns all read
    // table_.
    table_ = table;
    QHeaderView* header = table->horizontalHeader();
    // The fit decides the widths; the last section must not stretch on its own.
    header->setStretchLastSection(false);
    // The stored widths must be in place before the pass runs, because it decides what to hide
    // from the widths it finds.
    restoreWidths();
    watchTable(true);
    autoHideColumns();

    cursorWatcher_ = std::make_unique<HeaderCursorWatcher>(*header);
    connect(cursorWatcher_.get(), &HeaderCursorWatcher::userResized, this, &TableColumnMemory::saveWidth);
    styleHeader();
    const auto themeChanged = [this] {
        styleHeader();
        restyleSoon();
    };
    // Kept in a list so that detach can cut it: `this` outlives each attachment, and without the
    // disconnect every new attach would add another styling per theme change.
    attachedWatches_ = {connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, themeChanged)};
}

void TableColumnMemory::detach()
{
    for (const QMetaObject::Connection& connection : std::as_const(attachedWatches_))
        disconnect(connection);
    attachedWatches_.clear();
    cursorWatcher_.reset();
    // The strip is a child of the table. If the table died first, the QPointer is already null and
    // this does nothing; otherwise it turns null here and the next styleHeader makes a new strip.
    delete glass_;
    if (table_)
        watchTable(false);
    table_ = nullptr;
    // Lets the next attach restore widths again, and until then keeps saveWidth from storing
    // anything.
    restored_ = false;
}

void TableColumnMemory::followSource()
{
    // Leaving a valid attachment alone keeps repeated calls cheap and avoids resetting widths to
    // the stored ones. When the source has no visible table, attach does nothing and the next tick
    // tries again.
    if (table_ && serves(*table_))
        return;
    detach();
    attach();
}

void TableColumnMemory::tick()
{
    // A fresh attach has already run the pass and the styling, so the rest of the tick is skipped.
    if (!table_ || !serves(*table_)) {
        followSource();
        return;
    }
    table_->horizontalHeader()->setStretchLastSection(false);
    autoHideColumns();
    // An unset paintedDark_ compares unequal to either value, so a header not yet styled is tried
    // again here.
    if (paintedDark_ != Theme::isDark())
        styleHeader();
}

void TableColumnMemory::watchTable(bool on)
{
    // Needs a non-null table_, which callers check or have just set. The viewport is watched
    // besides the table because a scroll bar can change its width while the table keeps its size.
    QList<QObject*> watched{table_.data(), table_->viewport(), table_->horizontalHeader()};
    for (QObject* object : watched) {
        if (on)
            object->installEventFilter(this);
        else
            object->removeEventFilter(this);
    }
}

bool TableColumnMemory::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == host_) {
        if (type == QEvent::Show)
            QMetaObject::invokeMethod(this, &TableColumnMemory::followSource, Qt::QueuedConnection);
        return false;
    }
    if (!table_)
        return false;
    if (watched == table_ || watched == table_->viewport()) {
        if (type == QEvent::Resize)
            autoHideColumns();
        else if (watched == table_ && (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange))
            restyleSoon();
    } else if (watched == table_->horizontalHeader() && (type == QEvent::Resize || type == QEvent::Move)) {
        styleHeader();
    }
    // Events are only observed; returning false lets each one reach its object.
    return false;
}

void TableColumnMemory::restoreWidths()
{
    if (restored_)
        return;
    // Set even when nothing is stored, as saveWidth refuses to store until this is true and a
    // first width could otherwise never be remembered.
    restored_ = true;
    const QHash<QString, double> stored = storedColumnWidths(tableName_, defaults_);
    if (stored.isEmpty())
        return;
    QTableView& table = *table_;
    for (const int column : TableColumns::inOrder(table)) {
        const auto found = stored.constFind(TableColumns::key(table, column));
        if (found == stored.cend())
            continue;
        const double width = *found;
        if (width < kNarrowest || width > kWidest)
            continue;
        // A stored 30 is taken for "#" but skipped for a column titled "Name", which keeps the
        // width it has.
        if (width < kNarrowOnlyForNumber && TableColumns::title(table, column) != QStringLiteral("#"))
            continue;
        // The limits may have changed since the width was stored: 300 under a maximum of 250 comes
        // back as 250, and the stored 300 stays untouched.
        const int restored = TableColumns::clampedWidth(table, column, width);
        TableColumns::setWidth(table, column, restored);
        // A column the fit hid comes back in its restored width.
        if (QHash<int, int>& hidden = autoHidden(table); hidden.contains(column))
            hidden.insert(column, restored);
    }
}

void TableColumnMemory::saveWidth(int column)
{
    if (!restored_ || !table_)
        return;
    storeColumnWidth(TableColumns::width(*table_, column), TableColumns::key(*table_, column), tableName_, defaults_);
}

} // namespace tarnwick
