#pragma once

#include <QWidget>

namespace tarnwick {

class AppState;

// A band 8 points high along the top or bottom edge of a favourite's row
// that takes dropped files and inserts them into the favourites at its
// index (a favourite dropped there moves). While files are dragged over it
// an accent line 2 points high runs across its middle. It lies over its
// row and passes the row every click, hover and tip. Main thread.
class FavoriteInsertStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 8;

    FavoriteInsertStrip(AppState& app, qsizetype index, Qt::Edge edge, QWidget& row);

    qsizetype index() const { return index_; }
    void setIndex(qsizetype index) { index_ = index; }
    Qt::Edge edge() const { return edge_; }
    bool isTargeted() const { return targeted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void place();
    void setTargeted(bool targeted);

    AppState& app_;
    qsizetype index_;
    Qt::Edge edge_;
    bool targeted_ = false;
};

} // namespace tarnwick
