#pragma once

#include "platform/power/PowerState.h"
#include "search/index/IndexingPass.h"
#include "search/visual/AnalysisFixtures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

// Folders of pictures, a power state and a latch for the indexer's and
// the indexing job's tests.
namespace tarnwick::test {

// A small picture of a few shapes, different for each `seed`, saved as PNG
// at `path` (its folder made first).
inline bool drawPicture(const QString& path, int seed)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QImage picture(48, 36, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((seed * 47) % 360, 120, 230));
    QPainter painter(&picture);
    painter.setBrush(QColor::fromHsv((seed * 89 + 180) % 360, 255, 160));
    painter.drawEllipse(QRect(4 + seed % 10, 4, 20, 20));
    painter.fillRect(QRect(28, 10 + seed % 12, 14, 14), Qt::black);
    painter.end();
    return picture.save(path, "PNG");
}

// Pictures 0 … count-1 named "picture<n>.png" in `folder`.
inline void drawPictures(const QString& folder, int count, int firstSeed = 0)
{
    for (int picture = 0; picture < count; ++picture)
        drawPicture(folder + QStringLiteral("/picture%1.png").arg(picture), firstSeed + picture);
}

// A power state the test sets.
class SetPower final : public PowerState {
public:
    Reading read() const override { return {powerSaver.load(), runningHot.load()}; }
    std::atomic<bool> powerSaver = false;
    std::atomic<bool> runningHot = false;
};

// Holds a worker thread in `wait` until the test opens it; tells whether
// a worker arrived.
struct Latch {
    std::atomic<int> arrived = 0;
    std::atomic<bool> open = false;
    void wait()
    {
        ++arrived;
        while (!open)
            QThread::msleep(2);
    }
};

// The folder passes' analysis with a classifier that names no labels.
inline IndexingPass::Options plainAnalysis()
{
    IndexingPass::Options options;
    options.analysis.classifier = std::make_shared<ExactClassifier>(QList<VisualAsset::Label>());
    return options;
}

} // namespace tarnwick::test
