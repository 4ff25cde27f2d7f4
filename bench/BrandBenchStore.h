#pragma once

#include "checks/brand/BrandStore.h"
#include "platform/store/Defaults.h"

#include <QTemporaryDir>

// The brand benchmarks' folder for the whole run, and a brand store with its
// settings in it, so no benchmark reads or writes the user's guides.
inline QTemporaryDir& brandBenchFolder()
{
    static QTemporaryDir temporary;
    return temporary;
}

struct BrandBenchStore {
    tarnwick::Defaults defaults{brandBenchFolder().path() + QStringLiteral("/defaults.json")};
    tarnwick::BrandStore store{brandBenchFolder().path() + QStringLiteral("/brands"), defaults};
};
