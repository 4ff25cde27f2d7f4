/*
 * Builds one regular expression for each meeting service and compiles them all on first use.
 * `pattern` supplies the source text, mostly through `address`, and `matchers` keeps the compiled
 * results for the life of the process.
 */
#include "remote/google/MeetingService.h"

#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// Any characters other than white space, quotes, "<" and ">": the rest of an
// address as it stands in a text.
constexpr QLatin1StringView kLink{R"([^\s"'<>])"};

// The argument is inserted as expression source, so a literal dot in a host must arrive escaped.
QString address(QLatin1StringView hostAndPath)
{
    return u"https?://"_s + hostAndPath + kLink + u'*';
}

} // namespace

QString MeetingService::pattern() const
{
    // Without a default label, a compiler can warn when a new service has no pattern.
    switch (value_) {
    case meet: return address(R"(meet\.google\.com/(?:[a-z]{3}-[a-z]{4}-[a-z]{3}|lookup/[a-z0-9_-]+))"_L1);
    case zoom:
        return u"(?:"_s + address(R"((?:[a-z0-9-]+\.)*zoom(?:gov)?\.(?:us|com)/(?:j|my|w|s|wc(?:/join)?)/)"_L1)
               + u"|zoommtg://"_s + kLink + u"+)"_s;
    case teams: return address(R"(teams\.(?:microsoft|live)\.com/(?:l/meetup-join|meet|dl/launcher)/)"_L1);
    case webex:
        // At least one subdomain is required: "x.webex.com/meet" matches, a bare "webex.com/meet"
        // does not.
        return address(R"((?:[a-z0-9-]+\.)+webex\.com/(?:meet|join|[a-z0-9.-]+/j\.php|[a-z0-9.-]+/meet|wbxmjs))"_L1);
    case slack: return address(R"(app\.slack\.com/huddle/[A-Z0-9]+/[A-Z0-9]+)"_L1);
    case telemost: return address(R"(telemost\.yandex\.(?:ru|com)/j/[0-9]+)"_L1);
    case jitsi: return address(R"(meet\.jit\.si/[^\s"'<>/]+)"_L1);
    case whereby: return address(R"((?:www\.)?whereby\.com/[^\s"'<>/]+)"_L1);
    case facetime: return address(R"(facetime\.apple\.com/join)"_L1);
    case gotomeeting:
        return address(R"((?:(?:www|global|app)\.)?(?:gotomeeting\.com/join|gotomeet\.me|meet\.goto\.com)/)"_L1);
    case chime: return address(R"((?:app\.)?chime\.aws/[0-9]+)"_L1);
    case skype: return address(R"(join\.skype\.com/[A-Za-z0-9]+)"_L1);
    case discord: return address(R"((?:www\.)?(?:(?:discord|discordapp)\.com/(?:invite|channels)|discord\.gg)/)"_L1);
    case around: return address(R"((?:meet\.)?around\.co/r/)"_L1);
    case bluejeans: return address(R"((?:[a-z0-9-]+\.)?bluejeans\.com/[0-9]+)"_L1);
    case ringcentral: return address(R"((?:meetings|v)\.ringcentral\.com/(?:j|join)/)"_L1);
    }
    return {};
}

const QList<MeetingService::Matcher>& MeetingService::matchers()
{
    // The language runs this initialiser once, even when several threads arrive together. Each
    // entry carries its service because a skipped expression shifts the later positions away from
    // `allCases`.
    static const QList<Matcher> compiled = [] {
        QList<Matcher> list;
        for (const Value service : allCases) {
            auto expression = std::make_shared<const IcuRegex>(MeetingService(service).pattern(), true);
            if (expression->isValid())
                list.append({service, std::move(expression)});
        }
        return list;
    }();
    return compiled;
}

} // namespace tarnwick
