#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarnwick {

class BackgroundIndexer;
class Defaults;
class IndexScheduleEditor;
class SegmentedChoice;
class SettingsGroup;
class SettingsRow;
class SheetButton;
class SmallSwitch;
class VisualIndex;

// The group "Visual search index" of the Tools page: the switch of the
// background passes, what the indexer does now with Run Now or Stop, the
// interval between passes, the indexed folders with their Remove buttons
// and the daily pass; first, when the index could not be opened, a row
// that says why. Every control writes its setting and acts on the
// indexer in the same step; the folders are read when the group is made
// and after each Remove, and the group is made anew then. Main thread.
class VisualIndexGroup : public QWidget {
    Q_OBJECT
public:
    VisualIndexGroup(Defaults& settings, BackgroundIndexer& indexer, VisualIndex& index, QWidget* parent = nullptr);

    // The Status row's note.
    static QString backgroundStatus(bool enabled, const BackgroundIndexer& indexer);

    SettingsGroup& group() const { return *group_; }
    SmallSwitch& background() const { return *background_; }
    SettingsRow& freshRow() const { return *freshRow_; }
    SettingsRow& statusRow() const { return *statusRow_; }
    SheetButton& runNow() const { return *runNow_; }
    SheetButton& stop() const { return *stop_; }
    SegmentedChoice& interval() const { return *interval_; }
    IndexScheduleEditor& schedule() const { return *schedule_; }
    const QList<QUrl>& roots() const { return roots_; }

private:
    bool enabled() const;
    void restart();
    void build();
    void render();

    Defaults& settings_;
    BackgroundIndexer& indexer_;
    VisualIndex& index_;
    QList<QUrl> roots_;
    std::optional<QString> openFailure_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
    SmallSwitch* background_ = nullptr;
    SettingsRow* freshRow_ = nullptr;
    SettingsRow* statusRow_ = nullptr;
    SheetButton* runNow_ = nullptr;
    SheetButton* stop_ = nullptr;
    SegmentedChoice* interval_ = nullptr;
    IndexScheduleEditor* schedule_ = nullptr;
};

} // namespace tarnwick
