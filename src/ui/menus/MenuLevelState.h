#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QUuid>

#include <optional>

namespace tarnwick {

// What one open level of a themed menu shows beyond its model: the
// highlighted entry, the target of the tags row under the pointer (0–3 the
// colours, 4 the clear cross) and the frame of every drawn row, keyed by
// entry id, in the level's own coordinates (origin at its top-left, the
// visible content, so frames move when the level scrolls). The controller
// writes the first two, the level's view the frames. Setting a value equal
// to the present one announces nothing. Main thread.
class MenuLevelState : public QObject {
    Q_OBJECT
public:
    const std::optional<QUuid>& highlighted() const { return highlighted_; }
    void setHighlighted(const std::optional<QUuid>& id);
    const std::optional<int>& tagHover() const { return tagHover_; }
    void setTagHover(const std::optional<int>& target);
    const QHash<QUuid, QRectF>& rowFrames() const { return rowFrames_; }
    void setRowFrames(const QHash<QUuid, QRectF>& frames);

Q_SIGNALS:
    void highlightedChanged();
    void tagHoverChanged();
    void rowFramesChanged();

private:
    std::optional<QUuid> highlighted_;
    std::optional<int> tagHover_;
    QHash<QUuid, QRectF> rowFrames_;
};

} // namespace tarnwick
