#pragma once

#include <QWidget>

namespace tarnwick {

class AppState;

// The dashed row at the end of the favourites: files dropped anywhere on
// it are added at the end (a favourite dropped there moves to the end).
// While files are dragged over it the glyph fills and the text and the
// dashes take the accent. Main thread.
class FavoriteDropRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;

    explicit FavoriteDropRow(AppState& app, QWidget* parent = nullptr);

    bool isTargeted() const { return targeted_; }
    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    AppState& app_;
    bool targeted_ = false;
};

} // namespace tarnwick
