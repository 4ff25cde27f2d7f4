// What the info panel reads for 10,000 selected files (their tags, the
// owner and mode of one, the identities its edits check, the summary's
// counts and sums), beside reading the same files into items as a listing
// does. The panel should take at most twice the listing.
#include "core/files/FileItem.h"
#include "core/files/SelectionFacts.h"
#include "core/listing/DisplayRows.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <sys/xattr.h>

#include <vector>

using namespace tarnwick;

namespace {

constexpr int kFiles = 10000;

struct Folder {
    QTemporaryDir dir;
    QList<QUrl> urls;

    Folder()
    {
        for (int index = 0; index < kFiles; ++index) {
            const QString path = dir.path() + QStringLiteral("/file %1.txt").arg(index, 5, 10, QLatin1Char('0'));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write("x");
            file.close();
            const QByteArray native = QFile::encodeName(path);
            if (index % 3 == 0)
                ::setxattr(native.constData(), "user.xdg.tags", "Red,Work", 8, 0);
            if (index % 5 == 0)
                ::setxattr(native.constData(), "user.xdg.comment", "note", 4, 0);
            urls.append(fileURL(path));
        }
    }
};

Folder& folder()
{
    static Folder made;
    return made;
}

void BM_ListingItems(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FileItem::items(folder().urls));
}

void BM_InfoPanelFacts(benchmark::State& state)
{
    const QList<FileItem> items = FileItem::items(folder().urls);
    // Every row of a listing of these items selected, as Select All leaves it.
    const DisplayRows rows(items);
    for (auto _ : state) {
        const SelectionFacts facts = SelectionFacts::read(rows.itemAddresses());
        qint64 bytes = 0;
        QSet<QString> comments;
        for (const FileItem& item : items) {
            bytes += item.size;
            comments.insert(item.comment);
        }
        benchmark::DoNotOptimize(facts);
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(comments);
    }
}

BENCHMARK(BM_ListingItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoPanelFacts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
