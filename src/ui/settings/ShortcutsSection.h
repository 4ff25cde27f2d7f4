#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class SettingsGroup;

// The Shortcuts page: the program's shortcut table (ShortcutTable::shared)
// as one settings group per group of the table, one row per shortcut
// titled with its action, without a note, its keys in a KeyChip. It reads
// and stores nothing. Main thread.
class ShortcutsSection : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsSection(QWidget* parent = nullptr);

    const QList<SettingsGroup*>& groups() const { return groups_; }

private:
    QList<SettingsGroup*> groups_;
};

} // namespace tarnwick
