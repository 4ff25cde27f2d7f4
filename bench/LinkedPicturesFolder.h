#pragma once

// One folder of 20,000 entries for the benchmarks of steps over a
// selection: pictures, and every twentieth a link to the picture before
// it; with the lstat of every entry the steps are measured beside.
#include "platform/files/NativePath.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tarnwick::bench {

class LinkedPicturesFolder {
public:
    static constexpr int kItems = 20'000;
    static constexpr int kLinkEvery = 20; // 1,000 links
    static constexpr int kLinks = kItems / kLinkEvery;

    static const LinkedPicturesFolder& shared()
    {
        static const LinkedPicturesFolder folder;
        return folder;
    }

    const QList<QUrl>& items() const { return items_; }
    const QList<QByteArray>& paths() const { return paths_; }

private:
    LinkedPicturesFolder()
    {
        const QByteArray folder = nativePath(dir_.path());
        for (int item = 0; item < kItems; ++item) {
            const QByteArray path = folder + "/IMG_" + QByteArray::number(item) + ".jpg";
            if (item % kLinkEvery == kLinkEvery - 1) {
                if (::symlink(paths_.last().constData(), path.constData()) != 0)
                    std::abort();
            } else {
                const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
                if (descriptor < 0)
                    std::abort();
                ::close(descriptor);
            }
            paths_.append(path);
            items_.append(fileURL(pathText(path)));
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> paths_;
    QList<QUrl> items_;
};

// The one look at each entry that a link drop needs.
inline void lstatOfTheItems(benchmark::State& state)
{
    const LinkedPicturesFolder& folder = LinkedPicturesFolder::shared();
    for (auto _ : state) {
        int links = 0;
        for (const QByteArray& path : folder.paths()) {
            struct stat status;
            if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode))
                ++links;
        }
        if (links != LinkedPicturesFolder::kLinks)
            state.SkipWithError("the folder is not as made");
        benchmark::DoNotOptimize(links);
    }
    state.SetItemsProcessed(state.iterations() * LinkedPicturesFolder::kItems);
}

} // namespace tarnwick::bench
