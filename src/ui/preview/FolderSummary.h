#pragma once

#include "core/files/FileItem.h"

#include <QWidget>

class QLabel;

namespace tarnwick {

class ThemeText;

// A folder in the preview pane: its icon at 96 points, its name (14 points,
// semibold, at most two lines, centred) and its modification date in the
// shared file-date form ("—" when it could not be read, 11 points, dim),
// centred in 20 points of padding. Main thread.
class FolderSummary : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 96;

    explicit FolderSummary(const FileItem& folder, QWidget* parent = nullptr);

    QString name() const;
    QString date() const;

private:
    void restyle();

    FileItem folder_;
    QLabel* icon_;
    ThemeText* name_;
    ThemeText* date_;
};

} // namespace tarnwick
