/*
 * Colours source text by running a language's grammar over it. The grammar's skeleton, mostly
 * strings and comments, goes first: its matches become spans and also mask their ranges, so that a
 * keyword or number starting inside one is dropped. Then each rule scans the same text on its own,
 * and the sorted runs of spans are merged by location. XML and HTML go to the markup scanner
 * instead. The grammars are built together on first use and only read afterwards; both entry
 * points share them and the size limit, one passing the whole text and the other just the lines
 * around a range.
 */
#include "files/text/SyntaxHighlighter.h"

#include "files/text/CodeScans.h"
#include "files/text/MarkupSpans.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/WordBoundary.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarnwick::SyntaxHighlighter {
namespace {

using Range = IcuRegex::Range;

// Words matched whole, as "\b(?:if|else)\b" matches them, by looking each
// word of the text up rather than trying every word at every position.
struct Keywords {
    // Owns the characters the views in `lookup` point at. The list must be complete before the
    // first view is taken, as growing it can move short strings, and a copy of this struct would
    // still point into the original; hence it is shared by pointer.
    std::vector<std::string> words;
    std::unordered_set<std::string_view> lookup;
    qsizetype longest = 0;
    // By length, the first and the last characters of the keywords that
    // long (a bit an ASCII word character): most words of a text are ruled
    // out by these before they are looked up.
    std::array<std::uint64_t, 64> firsts{};
    std::array<std::uint64_t, 64> lasts{};
};

// The bit of an ASCII word character.
std::uint64_t wordUnitBit(char16_t unit)
{
    // Letters take bits 0 to 51, digits 52 to 61 and "_" 62. Pass ASCII word characters only: a
    // unit far above "z" would shift by more than the 64 bits there are.
    const int index = unit >= u'a' ? unit - u'a' : unit >= u'A' && unit <= u'Z' ? 26 + unit - u'A'
                                                 : unit >= u'0' && unit <= u'9' ? 52 + unit - u'0'
                                                                                : 62;
    return std::uint64_t(1) << index;
}

// A scan that finds what an expression would (CodeScans.h).
using Scan = void (*)(QStringView, std::vector<CodeScans::Match>&);

// An expression, a set of keywords, or a scan.
struct Rule {
    // One of `regex`, `keywords` and `scan` is set; spansOf tests for the scan first, then the
    // keywords, and takes the expression otherwise.
    std::shared_ptr<const IcuRegex> regex;
    std::shared_ptr<const Keywords> keywords;
    SyntaxToken token = SyntaxToken::keyword;
    // The capture group to colour, 0 for the whole match; used with `regex` only.
    int group = 0;
    Scan scan = nullptr;
};

// One alternative of a skeleton. Its pattern must hold no capturing group of its own, "(?:" being
// fine, because the number of the group that matched tells which part it was.
struct Part {
    const char16_t* pattern;
    SyntaxToken token;
};

// One language's expressions, immutable once built.
struct Grammar {
    // Null when the grammar has a scan, is markup, has no parts, or the combined expression does
    // not compile.
    std::unique_ptr<IcuRegex> skeleton;
    // Finds the skeleton instead, each match's part an index of the tokens.
    Scan skeletonScan = nullptr;
    QList<SyntaxToken> skeletonTokens;
    bool markup = false;
    QList<Rule> rules;

    // An empty type that only selects the markup constructor.
    struct Markup {};
    explicit Grammar(Markup) : markup(true) {}

    Grammar(Scan scan, QList<SyntaxToken> tokens, QList<Rule> ruleList)
        : skeletonScan(scan), skeletonTokens(std::move(tokens)), rules(std::move(ruleList))
    {
    }

    // Joins the parts into one expression, so that a quote inside a comment or a comment mark
    // inside a string opens nothing. Parts A and B give "(A)|(B)"; a match of B sets group 2 and
    // so takes the token at index 1. At one position the earlier part wins, which makes the order
    // of the parts matter.
    Grammar(std::initializer_list<Part> parts, QList<Rule> ruleList) : rules(std::move(ruleList))
    {
        if (parts.size() == 0)
            return;
        QStringList wrapped;
        for (const Part& part : parts) {
            wrapped.append(u'(' + QString::fromUtf16(part.pattern) + u')');
            skeletonTokens.append(part.token);
        }
        auto combined = std::make_unique<IcuRegex>(wrapped.join(u'|'), IcuRegex::Options{.multiline = true});
        // A combination that does not compile leaves the rules to run alone.
        if (combined->isValid())
            skeleton = std::move(combined);
    }
};

// With multiline on, "^" and "$" in a pattern match at each line. A pattern that does not compile
// is caught by the assertion, in debug builds only.
Rule rule(SyntaxToken token, const char16_t* pattern, int group = 0)
{
    auto regex = std::make_shared<const IcuRegex>(QString::fromUtf16(pattern), IcuRegex::Options{.multiline = true});
    Q_ASSERT(regex->isValid());
    return Rule{std::move(regex), nullptr, token, group};
}

// Takes the words as one string separated by spaces.
Rule keywords(const char* words, bool caseInsensitive = false)
{
    // Without case, ICU's folding reaches beyond ASCII ("\u017F" is an
    // "s"), so those keywords stay an expression.
    if (!caseInsensitive) {
        auto set = std::make_shared<Keywords>();
        for (const QString& word : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts)) {
            set->words.push_back(word.toStdString());
            set->longest = std::max(set->longest, word.size());
        }
        // A second loop, since the views may only be taken once the list has stopped growing.
        for (const std::string& word : set->words) {
            set->lookup.insert(word);
            // A word of 64 characters or more gets no bits; visitKeywords rejects runs that long
            // by the same bound.
            if (word.size() < set->firsts.size()) {
                set->firsts[word.size()] |= wordUnitBit(char16_t(word.front()));
                set->lasts[word.size()] |= wordUnitBit(char16_t(word.back()));
            }
        }
        return Rule{nullptr, std::move(set), SyntaxToken::keyword, 0};
    }
    // Escaped so that a character special to expressions stands for itself.
    QStringList escaped;
    for (const QString& word : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts))
        escaped.append(IcuRegex::escaped(word));
    auto regex = std::make_shared<const IcuRegex>(QStringLiteral("\\b(?:") + escaped.join(u'|') + QStringLiteral(")\\b"),
                                                  IcuRegex::Options{.caseInsensitive = caseInsensitive});
    Q_ASSERT(regex->isValid());
    return Rule{std::move(regex), nullptr, SyntaxToken::keyword, 0};
}

Rule scanned(SyntaxToken token, Scan scan)
{
    return Rule{nullptr, nullptr, token, 0, scan};
}

Rule numbers()
{
    return scanned(SyntaxToken::number, &CodeScans::numbers);
}

constexpr auto S = SyntaxToken::string;
constexpr auto C = SyntaxToken::comment;

// Shared skeleton parts.
constexpr const char16_t* kLineComment = uR"re(//[^\n]*)re";
// "[\s\S]" also matches line feeds, which "." does not; the lazy "*?" stops at the first closing
// mark. An unclosed comment does not match.
constexpr const char16_t* kBlockComment = uR"re(/\*[\s\S]*?\*/)re";
// A backslash takes the next character with it, so "a\"b" is one string. The line feed is
// excluded, which keeps a stray quote from colouring the following lines.
constexpr const char16_t* kDoubleQuoted = uR"re("(?:[^"\\\n]|\\.)*")re";
constexpr const char16_t* kSingleQuoted = uR"re('(?:[^'\\\n]|\\.)*')re";
// Must be listed before kDoubleQuoted, which would read the first two quotes as an empty string.
constexpr const char16_t* kTripleQuoted = uR"re("""[\s\S]*?""")re";

using Grammars = QHash<SyntaxLanguage, std::shared_ptr<const Grammar>>;

Grammars buildGrammars()
{
    using L = SyntaxLanguage;
    using T = SyntaxToken;
    Grammars grammars;
    const auto add = [&grammars](L language, std::initializer_list<Part> parts, QList<Rule> rules) {
        grammars.insert(language, std::make_shared<const Grammar>(parts, std::move(rules)));
    };
    // The scan reports part numbers 0 to 3, which index this list of four tokens; the two must
    // stay in step.
    grammars.insert(
        L::swift,
        std::make_shared<const Grammar>(
            &CodeScans::swiftStringsAndComments, QList<SyntaxToken>{S, C, C, S},
            QList<Rule>{keywords("associatedtype async await break case catch class continue default defer deinit do else enum "
                  "extension fallthrough false fileprivate final for func guard if import in indirect init inout "
                  "internal is let nil open operator override private protocol public repeat rethrows return self "
                  "Self static struct subscript super switch throw throws true try typealias var weak where while "
                  "some any actor nonisolated lazy mutating convenience required"),
         scanned(T::attribute, &CodeScans::attributes), numbers()}));
    // Unlike the quoted strings, the backtick template may run over several lines.
    add(L::javascript,
        {{kLineComment, C}, {kBlockComment, C}, {kDoubleQuoted, S}, {kSingleQuoted, S},
         {uR"re(`(?:[^`\\]|\\[\s\S])*`)re", S}},
        {keywords("async await break case catch class const continue debugger default delete do else enum export "
                  "extends false finally for from function if implements import in instanceof interface let new "
                  "null of package private protected public return static super switch this throw true try type "
                  "typeof undefined var void while with yield"),
         numbers()});
    // The key part comes first: in {"a": "b"} the lookahead finds the colon after "a" and makes it
    // a key, while "b" fails there and falls to the plain string part.
    add(L::json, {{uR"re("(?:[^"\\\n]|\\.)*"(?=\s*:))re", T::key}, {kDoubleQuoted, S}},
        {keywords("true false null"), numbers()});
    add(L::css,
        {{kBlockComment, C}, {uR"re((?<![:\w])//[^\n]*)re", C}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {rule(T::key, uR"re((?<![\w-])[a-zA-Z-]+(?=\s*:[^;{}]*[;}]))re"),
         rule(T::keyword, uR"re(@[\w-]+|!important)re"), rule(T::number, uR"re(#[0-9a-fA-F]{3,8}\b)re"),
         rule(T::number, uR"re((?<![\w#-])-?\d*\.?\d+(?:px|em|rem|%|vh|vw|s|ms|deg|pt|fr)?\b)re")});
    // Both triple-quoted forms precede the single ones, for the reason given at kTripleQuoted.
    add(L::python,
        {{uR"re(#[^\n]*)re", C}, {kTripleQuoted, S}, {uR"re('''[\s\S]*?''')re", S}, {kDoubleQuoted, S},
         {kSingleQuoted, S}},
        {keywords("and as assert async await break class continue def del elif else except False finally for "
                  "from global if import in is lambda None nonlocal not or pass raise return self True try while "
                  "with yield match case"),
         rule(T::attribute, uR"re(^[ \t]*@[\w.]+)re"), numbers()});
    // "#" opens a comment only at the start of the text or after a space, ";", "&", "|" or "(", so
    // "$#" and "${#a}" are left to the variable rule. Single quotes have no escapes and may span
    // lines.
    add(L::shell, {{uR"re((?<![^\s;&|(])#[^\n]*)re", C}, {kDoubleQuoted, S}, {uR"re('[^']*')re", S}},
        {keywords("if then else elif fi for while until do done case esac in function select return exit break "
                  "continue export local readonly unset source alias set shift trap echo cd"),
         rule(T::attribute, uR"re(\$(?:\{[^}\n]*\}|[A-Za-z_]\w*|[0-9@#?$!*-]))re"), numbers()});
    // The lookbehind rejects both colons of "A::B", so only a symbol such as ":name" is coloured.
    add(L::ruby, {{uR"re(#[^\n]*)re", C}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("alias and begin break case class def do else elsif end ensure false for if in module next nil "
                  "not or redo rescue retry return self super then true undef unless until when while yield "
                  "require require_relative attr_accessor attr_reader attr_writer puts"),
         rule(T::attribute, uR"re((?<![:\w]):[A-Za-z_]\w*[?!]?)re"), numbers()});
    add(L::php,
        {{kLineComment, C}, {kBlockComment, C}, {uR"re(#[^\n]*)re", C}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("abstract and array as break case catch class clone const continue declare default do echo else "
                  "elseif empty extends false final finally fn for foreach function global if implements include "
                  "include_once instanceof interface isset list namespace new null or print private protected "
                  "public require require_once return static switch this throw trait true try unset use var while "
                  "yield"),
         rule(T::tag, uR"re(<\?php|<\?=|\?>)re"), rule(T::attribute, uR"re(\$[A-Za-z_]\w*)re"), numbers()});
    add(L::cFamily, {{kLineComment, C}, {kBlockComment, C}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("alignas auto bool break case catch char class const constexpr continue default delete do "
                  "double else enum explicit extern false float for friend goto if inline int long namespace new "
                  "nil noexcept nullptr operator private protected public register return short signed sizeof "
                  "static struct switch template this throw true try typedef typename union unsigned using "
                  "virtual void volatile while NULL YES NO self super id SEL BOOL"),
         rule(T::keyword, uR"re(^[ \t]*#[ \t]*[A-Za-z]+)re"),
         rule(T::keyword, uR"re(@(?:interface|implementation|end|property|protocol|synthesize|class|selector|)re"
                          uR"re(autoreleasepool|try|catch|finally|throw)\b)re"),
         numbers()});
    add(L::java,
        {{kLineComment, C}, {kBlockComment, C}, {kTripleQuoted, S}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("abstract as assert boolean break byte case catch char class companion const continue data "
                  "default do double else enum extends false final finally float for fun if implements import in "
                  "instanceof int interface is lateinit long native new null object override package private "
                  "protected public return sealed short static super switch synchronized this throw throws "
                  "transient true try typealias val var void volatile when while"),
         rule(T::attribute, uR"re(@[A-Za-z_]\w*)re"), numbers()});
    add(L::go,
        {{kLineComment, C}, {kBlockComment, C}, {uR"re(`[^`]*`)re", S}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("break case chan const continue default defer else fallthrough false for func go goto if import "
                  "interface iota map nil package range return select struct switch true type var"),
         numbers()});
    // A raw string ends at the first quote after its opening one, with the "#" marks that follow.
    // The single-quoted part takes exactly one character or a backslash and one more, so the
    // lifetime in "&'a str" opens no string.
    add(L::rust,
        {{kLineComment, C}, {kBlockComment, C}, {uR"re(r#*"[\s\S]*?"#*)re", S}, {uR"re("(?:[^"\\]|\\[\s\S])*")re", S},
         {uR"re('(?:\\.|[^'\\\n])')re", S}},
        {keywords("as async await break const continue crate dyn else enum extern false fn for if impl in let loop "
                  "match mod move mut pub ref return self Self static struct super trait true type unsafe use "
                  "where while"),
         rule(T::attribute, uR"re(#!?\[[^\]\n]*\])re"), numbers()});
    add(L::yaml, {{uR"re((?<!\S)#[^\n]*)re", C}, {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {rule(T::key, uR"re(^[ \t]*(?:-[ \t]+)?([^\s#:'"\-\[\]{},][^:#\n]*?)(?=[ \t]*:(?:[ \t]|$)))re", 1),
         keywords("true false null yes no on off True False"), numbers()});
    // XML and HTML have a scanner of their own (MarkupSpans.h).
    for (const L markup : {L::xml, L::html})
        grammars.insert(markup, std::make_shared<const Grammar>(Grammar::Markup{}));
    // A code fence is the first part, so headings and backticks inside it are not matched
    // separately; without a closing fence it runs to the end of the text. The single-mark emphasis
    // may not touch a word character on its outer sides, which leaves "a_b_c" alone.
    add(L::markdown,
        {{uR"re(^[ \t]*(?:```|~~~)[\s\S]*?(?:^[ \t]*(?:```|~~~)[^\n]*$|\z))re", S},
         {uR"re(^#{1,6}[ \t]+[^\n]*)re", T::heading}, {uR"re(`[^`\n]+`)re", S}},
        {rule(T::emphasis, uR"re(\*\*[^*\n]+\*\*|__[^_\n]+__)re"),
         rule(T::emphasis, uR"re((?<![*\w])[*_](?=\S)[^*_\n]+?(?<=\S)[*_](?![*\w]))re"),
         rule(T::attribute, uR"re(!?\[[^\]\n]*\]\([^)\n]*\))re"),
         rule(T::keyword, uR"re(^[ \t]*(?:[-*+]|\d+\.)(?=[ \t]))re")});
    // Group 1 leaves out indentation and a leading "export": "export NAME=1" colours "NAME".
    add(L::ini,
        {{uR"re(^[ \t]*[;#][^\n]*)re", C}, {uR"re(^[ \t]*\[[^\]\n]+\])re", T::tag}, {kDoubleQuoted, S},
         {kSingleQuoted, S}},
        {rule(T::key, uR"re(^[ \t]*(?:export[ \t]+)?([\w.\-]+)(?=[ \t]*[=:]))re", 1),
         keywords("true false yes no on off"), numbers()});
    // Keywords match in either case here and so run as an expression. A doubled quote stays inside
    // the string, as in 'it''s'.
    add(L::sql,
        {{uR"re(--[^\n]*)re", C}, {kBlockComment, C}, {uR"re('(?:[^']|'')*')re", S}, {uR"re("[^"\n]*")re", S}},
        {keywords("select from where and or not in is null as join inner left right outer full cross on group by "
                  "order having limit offset insert into values update set delete create table alter drop index "
                  "view primary key foreign references unique default distinct union all exists between like case "
                  "when then else end asc desc count sum avg min max begin commit rollback with",
                  true),
         numbers()});
    // The block comment precedes the line comment, which would otherwise take "--[[" and stop at
    // the end of its line.
    add(L::lua,
        {{uR"re(--\[\[[\s\S]*?\]\])re", C}, {uR"re(--[^\n]*)re", C}, {uR"re(\[\[[\s\S]*?\]\])re", S},
         {kDoubleQuoted, S}, {kSingleQuoted, S}},
        {keywords("and break do else elseif end false for function goto if in local nil not or repeat return then "
                  "true until while"),
         numbers()});
    return grammars;
}

// Built by the first call; C++ makes concurrent first calls wait for it. Pointers into the table
// stay valid, as it is not changed afterwards.
const Grammars& grammars()
{
    static const Grammars built = buildGrammars();
    return built;
}

// Counts the bytes without encoding the text: "aé€" gives 1 + 2 + 3 = 6.
qsizetype utf8Length(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype bytes = 0;
    qsizetype at = 0;
    // A surrogate pair is four bytes: two for each half.
    const auto add = [&](qsizetype end) {
        for (; at < end; ++at) {
            const char16_t unit = units[at];
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
        }
    };
    // Four ASCII units at a time, as most of a source text is.
    constexpr std::uint64_t kAbove7Bits = 0xFF80FF80FF80FF80;
    for (std::uint64_t four; at + 4 <= size;) {
        // Copied because the units need not be aligned for a 64-bit read. The mask repeats for
        // each unit, so the byte order does not matter.
        std::memcpy(&four, units + at, sizeof four);
        if (four & kAbove7Bits) {
            // One unit of 0x80 or more sends the four through the slow count, which also moves
            // `at` past them.
            add(at + 4);
            continue;
        }
        bytes += 4;
        at += 4;
    }
    // The last units, fewer than four.
    add(size);
    return bytes;
}

// Calls `found(start, length)` for each keyword of `text` standing whole
// between word boundaries.
template <typename Found>
void visitKeywords(QStringView text, const Keywords& keywords, Found found)
{
    const auto isWordUnit = [](char16_t unit) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
            || unit == u'_';
    };
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = 0;
    // Large enough: a run of 64 or more characters, the size of `firsts`, is rejected before it is
    // copied.
    char word[64];
    while (at < size) {
        if (!isWordUnit(units[at])) {
            ++at;
            continue;
        }
        // Keywords are ASCII: one can only be a whole run of ASCII word
        // characters, and is one if the characters around the run are no
        // word characters.
        const qsizetype start = at;
        while (at < size && isWordUnit(units[at]))
            ++at;
        const qsizetype length = at - start;
        // The length tests must come first, as the length then indexes the arrays. With the
        // keywords "if" and "in", "of" fails on its first character and "is" on its last, with no
        // hashing. `at` is already past the run, so it is not read again.
        if (length > keywords.longest || length >= qsizetype(keywords.firsts.size())
            || !(keywords.firsts[length] & wordUnitBit(units[start]))
            || !(keywords.lasts[length] & wordUnitBit(units[at - 1])))
            continue;
        for (qsizetype k = 0; k < length; ++k)
            word[k] = char(units[start + k]);
        if (!keywords.lookup.contains(std::string_view(word, size_t(length))))
            continue;
        if (isWordBoundary(text, start) && isWordBoundary(text, at))
            found(start, length);
    }
}

// The spans of `text`, which lies at `offset` of the text coloured.
QList<SyntaxSpan> spansOf(QStringView text, qsizetype offset, const Grammar& grammar)
{
    QList<SyntaxSpan> spans;
    // Skeleton matches come left to right without overlapping, so the masked
    // ranges are sorted as they are added.
    std::vector<std::pair<qsizetype, qsizetype>> masked;
    // Such a grammar has no skeleton and no rules, so the steps below add nothing and the spans
    // keep the scanner's order.
    if (grammar.markup)
        MarkupSpans::append(text, offset, spans);
    const auto mask = [&](qsizetype start, qsizetype length, int part) {
        spans.append({offset + start, length, grammar.skeletonTokens[part]});
        masked.emplace_back(start, start + length);
    };
    std::vector<CodeScans::Match> found;
    if (grammar.skeletonScan) {
        grammar.skeletonScan(text, found);
        for (const CodeScans::Match& match : found)
            mask(match.start, match.length, match.part);
    }
    if (grammar.skeleton) {
        // Group 0 is the whole match, so a part's group is its index plus one. A group that took
        // no part has a negative start; the first that did names the token.
        grammar.skeleton->visitMatches(text, [&](const QList<Range>& match) {
            for (int part = 0; part < int(grammar.skeletonTokens.size()); ++part) {
                const Range range = match[part + 1];
                if (range.start < 0)
                    continue;
                mask(range.start, range.length, part);
                return;
            }
        });
    }
    // Each rule finds its matches left to right, so a cursor over the
    // masked ranges only moves forward; each source's spans come sorted.
    std::size_t cursor = 0;
    // Positions must not decrease between calls, except after the cursor is reset. Ranges exclude
    // their end: with 5 to 9 masked, 8 is masked and 9 is not. Only a match's start is tested, so
    // one that begins before a string and runs into it is kept.
    const auto isMasked = [&masked, &cursor](qsizetype position) {
        while (cursor < masked.size() && masked[cursor].second <= position)
            ++cursor;
        return cursor < masked.size() && masked[cursor].first <= position;
    };
    std::vector<qsizetype> ruleStarts;
    for (const Rule& each : grammar.rules) {
        // The next rule starts again from the left of the text.
        cursor = 0;
        // Marks where this rule's run of spans begins, for the merge at the end.
        ruleStarts.push_back(spans.size());
        if (each.scan) {
            // Emptied so that matches of an earlier scan are not taken for this rule's.
            found.clear();
            each.scan(text, found);
            for (const CodeScans::Match& match : found)
                if (!isMasked(match.start))
                    spans.append({offset + match.start, match.length, each.token});
            continue;
        }
        if (each.keywords) {
            visitKeywords(text, *each.keywords, [&](qsizetype start, qsizetype length) {
                if (!isMasked(start))
                    spans.append({offset + start, length, each.token});
            });
            continue;
        }
        each.regex->visitMatches(text, [&](const QList<Range>& match) {
            const Range range = match[each.group];
            // An optional group that took no part, or an empty one, leaves nothing to colour.
            if (range.start < 0 || range.length == 0 || isMasked(range.start))
                return;
            spans.append({offset + range.start, range.length, each.token});
        });
    }
    // Merging the sorted runs in the order they were found keeps spans that
    // start together in that order, as a stable sort would.
    const auto byLocation = [](const SyntaxSpan& a, const SyntaxSpan& b) { return a.location < b.location; };
    // The closing bound of the last run. With 4 skeleton spans and two rules adding 3 and 0, the
    // list is 4, 7, 7: the first merge joins spans 0 to 4 with 4 to 7, the second adds an empty
    // run.
    ruleStarts.push_back(spans.size());
    for (std::size_t run = 0; run + 1 < ruleStarts.size(); ++run)
        std::inplace_merge(spans.begin(), spans.begin() + ruleStarts[run], spans.begin() + ruleStarts[run + 1],
                           byLocation);
    return spans;
}

// The language's expressions, or none for a text that is not coloured.
const Grammar* rulesFor(const QString& text, SyntaxLanguage language)
{
    // Tested before the table is touched, so a plain or too long text does not build it. The limit
    // counts UTF-8 bytes, and a text of exactly that size is still coloured.
    if (language == SyntaxLanguage::plain || utf8Length(text) > kLimit)
        return nullptr;
    const auto found = grammars().constFind(language);
    // A language without a grammar gives null, which both callers turn into an empty list.
    return found == grammars().constEnd() ? nullptr : found->get();
}

} // namespace

QList<SyntaxSpan> highlight(const QString& text, SyntaxLanguage language)
{
    const Grammar* rules = rulesFor(text, language);
    return rules ? spansOf(text, 0, *rules) : QList<SyntaxSpan>();
}

// Widens the range to whole lines and scans those alone, so "^" and lookbehinds see the first of
// them as the start of the text. The size limit still applies to the whole text.
QList<SyntaxSpan> highlightLines(const QString& text, SyntaxLanguage language, qsizetype from, qsizetype to)
{
    const Grammar* rules = rulesFor(text, language);
    if (!rules)
        return {};
    // `from` is clamped first and then bounds `to`, so negative, too large or swapped positions
    // still give a valid range.
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    // Position 0 is handled apart because lastIndexOf takes -1 as the last character. Without an
    // earlier line feed the result is -1 + 1 = 0. In "ab\ncd\nef" with both ends at 4, the start
    // is 3 and the end 5, giving "cd".
    const qsizetype start = from == 0 ? 0 : text.lastIndexOf(u'\n', from - 1) + 1;
    const qsizetype newline = text.indexOf(u'\n', to);
    const qsizetype end = newline < 0 ? text.size() : newline;
    // Passing `start` as the offset makes the locations count from the beginning of the whole
    // text.
    return spansOf(QStringView(text).sliced(start, end - start), start, *rules);
}

} // namespace tarnwick::SyntaxHighlighter
