#pragma once

#include <QWidget>

namespace tarnwick {

// A tool's files part and its settings part: side by side where the tool
// is wide, else one under the other as if they stood in the enclosing
// form themselves.
//
// Contract (points):
// - Wide (FormWideKey where it stands): a row aligned to the top, 28
//   apart; files at least 260 wide taking what is left, settings exactly
//   540; each part's contents at its top.
// - Otherwise: files, then settings, as wide as the columns, no margins,
//   and between them the spacing of the layout the columns stand in (that
//   layout's own default when it sets none), so they are spaced like the
//   form's other rows.
// - Follows the flag as it changes and when placed under another
//   container. Takes both parts. Main thread.
class ToolColumns : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnSpacing = 28;
    static constexpr int kFilesMinimumWidth = 260;
    static constexpr int kSettingsWidth = 540;

    ToolColumns(QWidget* files, QWidget* settings, QWidget* parent = nullptr);

    QWidget* files() const { return files_; }
    QWidget* settings() const { return settings_; }
    bool isWide() const { return wide_; }

private:
    void relayout();
    int enclosingSpacing() const;

    QWidget* files_;
    QWidget* settings_;
    bool wide_ = false;
    bool laidOut_ = false;
    int spacing_ = -1;
};

} // namespace tarnwick
