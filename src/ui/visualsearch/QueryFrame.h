#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

class VisualSearchState;
class WordsField;

// The frame around a visual search's words and picture, and its drop
// target: a rounded rectangle filled with `fill`, its border drawn inside
// in `focusInk` while a drag of files is over it or the words field has the
// focus (2 points during a drag, else 1), otherwise in the theme's stroke.
// A drag carrying file URLs is offered the copy action and sets the
// state's imageDrop until it leaves or drops; a drop hands the URLs, in
// the drag's order, to VisualSearchState::dropPictures (`noteFailure`
// saying whether a picture that cannot be decoded is named in the note).
// Main thread.
class QueryFrame : public QWidget {
    Q_OBJECT
public:
    struct Look {
        std::function<QColor()> fill;
        std::function<double()> radius;
        std::function<QColor()> focusInk;
    };

    QueryFrame(VisualSearchState& state, Look look, bool noteFailure, QWidget* parent = nullptr);

    // The field whose focus lights the border.
    void watchFocus(WordsField& field);
    bool focused() const { return focused_; }
    QColor borderInk() const;
    double borderWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    VisualSearchState& state_;

private:
    Look look_;
    bool noteFailure_;
    bool focused_ = false;
};

} // namespace tarnwick
