// Finding the video link in 2,000 event descriptions, beside one search for
// "https?://\S+" over the same texts. The descriptions are what calendars
// carry: a few paragraphs of agenda, dial-in numbers, a link of one of the
// services somewhere (or none), now and then in HTML or behind Google's or
// Outlook's redirect. Detection unwraps the redirects and lets every service
// have its say, so it should take at most 4 times the one search.
#include "BesideBaseline.h"

#include "platform/text/IcuRegex.h"
#include "remote/google/MeetingLink.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTexts = 2000;

const QStringList& descriptions()
{
    static QStringList made;
    if (!made.isEmpty())
        return made;
    std::mt19937 random(7);
    const QStringList words = u"agenda review budget quarter team roadmap notes action items follow up design "
                              "launch customer feedback metrics hiring plan risks update demo"_s.split(u' ');
    const QStringList links{
        u"https://meet.google.com/abc-defg-hij"_s,
        u"https://us02web.zoom.us/j/83512345678?pwd=QWERTYuiop1234"_s,
        u"https://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ2@thread.v2/0?context=%7b%22Tid%22%7d"_s,
        u"https://acme.webex.com/acme/j.php?MTID=m0123456789abcdef"_s,
        u"https://www.google.com/url?q=https%3A%2F%2Fzoom.us%2Fj%2F987654321&sa=D&source=calendar&usg=AOvVaw1"_s,
        u"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fteams.microsoft.com%2Fl%2Fmeetup-join%2F"
        "19%253ameeting%2F0&data=05%7C01&reserved=0"_s,
        u"https://example.com/wiki/Planning"_s,
    };
    for (int index = 0; index < kTexts; ++index) {
        QString text;
        const int paragraphs = 2 + int(random() % 4);
        const int linkAt = int(random() % (paragraphs + 1));
        for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
            if (paragraph == linkAt && index % 5 != 0)
                text += u"Join: "_s + links[qsizetype(random() % links.size())] + u"\n"_s;
            for (int word = 0; word < 40; ++word)
                text += words[qsizetype(random() % words.size())] + u' ';
            text += index % 3 == 0 ? u"<br>Dial in: +1 555 0100, PIN 1234#<br>"_s : u"\n\nDial in: +1 555 0100\n"_s;
        }
        made.append(text);
    }
    return made;
}

void anyAddress(benchmark::State& state)
{
    const IcuRegex address(uR"(https?://\S+)"_s);
    for (auto _ : state) {
        int found = 0;
        for (const QString& text : descriptions())
            found += address.firstMatch(text).has_value();
        benchmark::DoNotOptimize(found);
    }
}

void detectLinks(benchmark::State& state)
{
    for (auto _ : state) {
        int found = 0;
        for (const QString& text : descriptions())
            found += MeetingLink::detect(text).has_value();
        if (found == 0)
            state.SkipWithError("no link was found");
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(anyAddress)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(detectLinks)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The texts are made and the services' expressions compiled beforehand.
    const auto prepare = [] {
        descriptions();
        MeetingLink::detect(u"https://meet.google.com/abc-defg-hij"_s);
    };
    bench::runBesideBaseline(&argc, argv, prepare,
                             "detectLinks/iterations:10/repeats:5", "anyAddress/iterations:10/repeats:5", 4.0);
    return 0;
}
