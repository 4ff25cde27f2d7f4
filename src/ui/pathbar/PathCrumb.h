#pragma once

#include "ui/kit/EasedValue.h"

#include <QAbstractButton>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;

// One step of the path bar: the disk (or server) symbol for the root, or a
// folder's name after a chevron. A click runs its tap (the bar moves the
// tab there), every click of a double click too; a double click also
// copies the location's path; files dropped on it are copied or moved
// into its folder.
//
// Contract:
// - The current crumb's title is in the emphasis weight and the strong
//   path ink; any crumb under the pointer takes that ink and the accent
//   tint behind it; a trail crumb is at 55 % unless hovered. While files
//   are dragged over it the background is the accent at 35 %.
// - Copying puts the plain path on the clipboard and posts the notice
//   "Path copied" with the path for 2.5 s.
// - A drop on a crumb that is an archive or lies inside one (or whose
//   place is not known yet) beeps and is refused; any other goes to the
//   state's drop with the keys held as it lands, whose answer it takes.
// Main thread.
class PathCrumb : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kNoticeSeconds = 2.5;

    struct Face {
        QString title; // empty for the root crumb
        QUrl url;
        bool isCurrent = false;
        bool showsChevron = false;
        bool isTrail = false;
        bool onServer = false; // the root crumb of a saved server's place
        bool isArchive = false;
        // Whether the crumb is an archive or inside one; none while unknown.
        std::optional<bool> insideArchive;

        bool operator==(const Face&) const = default;
    };

    PathCrumb(AppState& app, std::function<void()> onTap, QWidget* parent = nullptr);

    const Face& face() const { return face_; }
    void setFace(const Face& face);
    bool isHovered() const { return hovered_; }
    bool isTargeted() const { return targeted_; }

    void copyPath();

    // The path the crumb stands for, as copied and shown in its tool tip.
    QString path() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHovered(bool hovered);
    void setTargeted(bool targeted);
    QFont titleFont() const;

    AppState& app_;
    Face face_;
    bool hovered_ = false;
    bool targeted_ = false;
    EasedValue hover_;
    EasedValue target_;
};

} // namespace tarnwick
