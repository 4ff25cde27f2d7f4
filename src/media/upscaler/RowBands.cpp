#include "media/upscaler/RowBands.h"

#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace tarnwick::Upscaler {

void inRowBands(int top, int bottom, int rows, const std::function<void(int, int)>& work)
{
    if (cv::getNumThreads() <= 1) {
        for (int first = top; first < bottom; first += rows)
            work(first, std::min(bottom, first + rows));
        return;
    }
    QList<int> bands;
    for (int first = top; first < bottom; first += rows)
        bands.append(first);
    // The calling thread takes bands too, so this never waits for a free
    // pool thread.
    QtConcurrent::blockingMap(bands, [&](int first) { work(first, std::min(bottom, first + rows)); });
}

} // namespace tarnwick::Upscaler
