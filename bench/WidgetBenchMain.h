#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The main of a benchmark of views: offscreen, in a home of its own (the
// state reads and writes its settings and folders there), with
// `Fixture::instance` made once the application exists and `Reporter`
// printing its ratios after the table.
template <class Fixture, class Reporter>
int runWidgetBenchmarks(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.path()));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture::instance = std::make_unique<Fixture>();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    Fixture::instance.reset();
    return 0;
}
