#pragma once

#include "OwnHome.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// The main of a benchmark of views: offscreen, in a home of its own (the
// state reads and writes its settings and folders there), `begin` run once
// the application exists, `Reporter` printing its ratios after the table,
// then `end`.
template <class Reporter>
int runViewBenchmarks(int argc, char** argv, const std::function<void()>& begin = {},
                      const std::function<void()>& end = {})
{
    const OwnHome home;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (begin)
        begin();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    if (end)
        end();
    return 0;
}

// The same with `Fixture::instance` made once the application exists.
template <class Fixture, class Reporter>
int runWidgetBenchmarks(int argc, char** argv)
{
    return runViewBenchmarks<Reporter>(
        argc, argv, [] { Fixture::instance = std::make_unique<Fixture>(); }, [] { Fixture::instance.reset(); });
}
