#pragma once

// Processor time, the measure of benchmarks whose work runs on threads of
// its own or in a child program: user and system time together, seconds.
#include <sys/resource.h>
#include <time.h>

namespace tarnwick::bench {

// Of this process, every thread.
inline double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Of the child programs that ended and were waited for.
inline double childSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace tarnwick::bench
