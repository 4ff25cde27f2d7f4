#pragma once

#include "core/files/FileItem.h"
#include "files/selection/SelectRule.h"
#include "ui/tools/ToolTargetWatch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// What the advanced selection shows and does, without its widgets: the rule
// being edited, the tab it works on, the items it matches and the texts
// built from them, and applying the rule to that tab's selection.
//
// Contract:
// - The target tab is found afresh at every read: the tool's source tab
//   while it exists, else the active tab of the active pane.
// - Candidates are the target tab's items as shown, without the parent
//   row; the matches are those the rule takes, in display order. The match
//   list is kept until the rule, the target tab or its shown rows change.
// - takePendingRule takes the state's pending rule once and clears it;
//   apply sets the tab's selection (also to an equal set), makes the tool's
//   source side active when there is a tool, and runs the dismiss action.
// Main thread.
class AdvancedSelectModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kChipCount = 8;

    AdvancedSelectModel(AppState& app, ToolTab* tool, QObject* parent = nullptr);

    const SelectRule& rule() const { return rule_; }
    void setRule(const SelectRule& rule);

    // The state's pending rule, when there is one, becomes the rule, and
    // the state holds none afterwards.
    void takePendingRule();

    void setTool(ToolTab* tool) { watch_.setTool(tool); }
    TabModel* targetTab() const;
    QList<FileItem> candidates() const;
    const QList<FileItem>& matchList() const;
    qsizetype matchCount() const { return matchList().size(); }
    qsizetype candidateCount() const;

    // Names of the first kChipCount matches, and "+N more" for the rest
    // (none when they all fit).
    QStringList chipNames() const;
    std::optional<QString> moreText() const;

    // "Matches: N of M".
    QString footerText() const;
    // "of M item"/"of M items".
    QString countPhrase() const;
    // The main button of the tool page by action, and whether it may run.
    QString mainTitle() const;
    bool canApply() const;
    // The prompt of the text field by test and field.
    QString textPrompt() const;

    void apply();
    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }

Q_SIGNALS:
    // The rule, the target tab, its rows or its selection changed: every
    // count and text may read differently.
    void changed();

private:
    AppState& app_;
    ToolTargetWatch watch_;
    SelectRule rule_;
    std::function<void()> dismiss_;
    // The matches and the watch's generation they were found at.
    mutable std::optional<QList<FileItem>> matches_;
    mutable qint64 matchedGeneration_ = -1;
};

} // namespace tarnwick
