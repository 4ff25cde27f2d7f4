#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

// The tree the whole-tree benchmarks walk: 100 folders (or `folders`) of 10
// subfolders of 100 one-byte files below `base`. `made` is told each file's
// path and its number in its folder (0 to 99), for what a benchmark adds to
// some of them.
inline void makeHundredThousandFiles(const std::string& base,
                                     const std::function<void(const std::string&, int)>& made = {},
                                     int folders = 100)
{
    for (int top = 0; top < folders; ++top) {
        const std::string folder = base + "/f" + std::to_string(top);
        ::mkdir(folder.c_str(), 0755);
        for (int sub = 0; sub < 10; ++sub) {
            const std::string inner = folder + "/s" + std::to_string(sub);
            ::mkdir(inner.c_str(), 0755);
            for (int file = 0; file < 100; ++file) {
                const std::string path = inner + "/file" + std::to_string(file) + ".txt";
                const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (descriptor >= 0) {
                    [[maybe_unused]] const auto written = ::write(descriptor, "x", 1);
                    ::close(descriptor);
                }
                if (made)
                    made(path, file);
            }
        }
    }
}
