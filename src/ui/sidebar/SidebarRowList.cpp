#include "ui/sidebar/SidebarRowList.h"

#include "ui/sidebar/SidebarRow.h"

#include <QHash>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

constexpr int kRowInset = 1;

} // namespace

SidebarRowList::SidebarRowList(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(kSideInset, kRowInset, kSideInset, kRowInset);
    layout_->setSpacing(2 * kRowInset);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SidebarRowList::setSideInset(int inset)
{
    layout_->setContentsMargins(inset, kRowInset, inset, kRowInset);
}

SidebarRow* SidebarRowList::row(const QUrl& url) const
{
    const QUrl key = SidebarRow::flagKey(url);
    for (SidebarRow* each : rows_)
        if (SidebarRow::flagKey(each->spec().url) == key)
            return each;
    return nullptr;
}

void SidebarRowList::setRows(const QList<SidebarRowSpec>& specs)
{
    QHash<QUrl, SidebarRow*> kept;
    for (SidebarRow* each : std::as_const(rows_))
        kept.insert(SidebarRow::flagKey(each->spec().url), each);
    QList<SidebarRow*> rows;
    for (const SidebarRowSpec& spec : specs) {
        SidebarRow* row = kept.take(SidebarRow::flagKey(spec.url));
        if (row) {
            row->setSpec(spec);
            layout_->removeWidget(row);
        } else {
            row = new SidebarRow(app_, spec, this);
        }
        rows.append(row);
    }
    // A row may be the one whose own menu or button changed the list.
    for (SidebarRow* gone : std::as_const(kept)) {
        layout_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (SidebarRow* row : std::as_const(rows)) {
        layout_->addWidget(row);
        row->show();
    }
    rows_ = std::move(rows);
    // The layout takes the rows' height only once shown; the list asks for
    // it at once so a section never collapses meanwhile.
    layout_->activate();
    Q_EMIT rowsPlaced();
}

} // namespace tarnwick
