#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

namespace tarnwick {

// The overlay of the compare view: one text in several fonts and colours
// drawn on top of each other, aligned at their leading edges and first
// baselines, later ones above earlier ones; as large as the widest and
// deepest of them. Main thread.
class CompareLayers : public QWidget {
    Q_OBJECT
public:
    struct Layer {
        QFont font;
        QColor color;
    };

    explicit CompareLayers(QWidget* parent = nullptr);

    void setLayers(const QString& text, QList<Layer> layers);
    const QList<Layer>& layers() const { return layers_; }
    // The common baseline, from the top.
    double baseline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QList<Layer> layers_;
};

} // namespace tarnwick
