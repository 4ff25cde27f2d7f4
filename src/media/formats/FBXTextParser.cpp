/*
 * Reads FBX text into a tree of nodes in one pass, holding a single token at a time. The tokenizer
 * cuts the bytes up on request, parseNodes gathers sibling nodes, and parseNode reads one node's
 * properties and calls parseNodes again for a brace block. They share current_, the token not yet
 * used: a function that stops at a token it does not own leaves it there for its caller. The
 * budget is charged as nodes and values are made and is never given back.
 */
#include "media/formats/FBXTextParser.h"

#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>

namespace tarnwick {

namespace {

using Kind = FBXTextParser::Token::Kind;

// These bytes end a bare word. A star is not among them, so a count such as *12 arrives as one
// word; the colon is, and next() looks at it to tell a key from a value.
bool isDelimiter(char byte)
{
    switch (byte) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case '{':
    case '}':
    case ':':
    case ';':
    case '"':
        return true;
    default:
        return false;
    }
}

// A word in C-locale number syntax, read whole; none when any of it is left.
std::optional<double> numberOf(QByteArrayView word)
{
    // std::from_chars takes no leading plus, which C's conversion allows.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-' && word[1] != '+')
        word = word.sliced(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.isEmpty())
        return std::nullopt;
    return value;
}

// Words such as "inf" read as numbers without being integers; they and
// integers beyond 64 bits stay numbers.
std::optional<std::int64_t> exactInteger(QByteArrayView word)
{
    // Only words that numberOf has accepted come here, so a leading plus is not followed by a
    // second sign.
    if (word.size() > 1 && word.front() == '+')
        word = word.sliced(1);
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), integer);
    if (error == std::errc() && end == word.data() + word.size())
        return integer;
    return std::nullopt;
}

FBXTextParser::Token token(Kind kind, QString text = {})
{
    FBXTextParser::Token made;
    made.kind = kind;
    made.text = std::move(text);
    return made;
}

} // namespace

// Each pass of the loop returns or moves at_ forward, so the text is used up in the end. A colon
// on its own has no case: it reaches the word code as an empty word, gives a key with an empty
// name and is stepped over there.
std::optional<FBXTextParser::Token> FBXTextParser::Tokenizer::next()
{
    const qsizetype size = data_.size();
    while (at_ < size) {
        const char byte = data_[at_];
        switch (byte) {
        case '\n':
            ++at_;
            return token(Kind::newline);
        case '"': {
            // The search for the closing quote ignores delimiters, so a string may hold braces,
            // colons, semicolons and line ends.
            const qsizetype close = data_.indexOf('"', at_ + 1);
            const qsizetype end = close < 0 ? size : close;
            Token string = token(Kind::string, FBXReader::string(data_.sliced(at_ + 1, end - at_ - 1)));
            at_ = close < 0 ? size : close + 1;
            return string;
        }
        case ',':
            ++at_;
            return token(Kind::comma);
        case '{':
            ++at_;
            return token(Kind::open);
        case '}':
            ++at_;
            return token(Kind::close);
        case ';': {
            // The line end stays, so the comment's line still ends.
            const qsizetype lineEnd = data_.indexOf('\n', at_);
            if (lineEnd < 0) {
                at_ = size;
                return std::nullopt;
            }
            at_ = lineEnd;
            continue;
        }
        case ' ':
        case '\t':
        case '\r':
            ++at_;
            continue;
        default:
            break;
        }
        const qsizetype start = at_;
        while (at_ < size && !isDelimiter(data_[at_]))
            ++at_;
        const QByteArrayView word = data_.sliced(start, at_ - start);
        // The colon has to touch the word: "Count: 3" starts with a key, while "Count : 3" gives a
        // word and then a nameless key.
        if (at_ < size && data_[at_] == ':') {
            ++at_;
            return token(Kind::key, FBXReader::string(word));
        }
        // The length after the star is dropped; an array is as long as the values actually read.
        if (word.startsWith('*'))
            return token(Kind::count);
        if (const std::optional<double> value = numberOf(word)) {
            Token number = token(Kind::number);
            number.number = *value;
            // So 12 becomes an integer, 12.0 and 12e0 stay numbers, and 9223372036854775808, one
            // past the largest signed 64-bit integer, keeps only its double.
            const bool written = !word.contains('.') && !word.contains('e') && !word.contains('E');
            if (written) {
                if (const auto integer = exactInteger(word)) {
                    number.isInteger = true;
                    number.integer = *integer;
                }
            }
            return number;
        }
        return token(Kind::word, FBXReader::string(word));
    }
    return std::nullopt;
}

std::vector<FBXTextParser::Token> FBXTextParser::tokenize(QByteArrayView utf8)
{
    std::vector<Token> tokens;
    Tokenizer tokenizer(utf8);
    while (std::optional<Token> token = tokenizer.next())
        tokens.push_back(std::move(*token));
    return tokens;
}

std::vector<FBXNode> FBXTextParser::parseDocument(QByteArrayView data)
{
    // Both markers are ASCII, which UTF-8 and Latin 1 spell alike, so the
    // bytes answer for the decoded text.
    if (!data.contains(QByteArrayView("FBXHeaderExtension")) && !data.contains(QByteArrayView("Objects:")))
        throw FBXError::notFBX();
    // decode() does its work when its result is turned into a QString, so the discarded string is
    // what gives hasError() an answer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8.decode(data));
    // The parser keeps a view of the bytes, not a copy, so the recoded text must live as long as
    // the parser does. A lone Latin 1 byte E9, for example, becomes the two bytes C3 A9 here.
    QByteArray recoded;
    if (utf8.hasError()) {
        recoded = QString::fromLatin1(data).toUtf8();
        data = recoded;
    }
    FBXTextParser parser(data);
    parser.skipNewlines();
    // The constructor has already fetched the first token, so nothing here means the text holds
    // only blanks, comments and line ends.
    if (!parser.current_)
        return {};
    return parser.parseNodes(1);
}

void FBXTextParser::skipNewlines()
{
    while (at(Kind::newline))
        advance();
}

std::vector<FBXNode> FBXTextParser::parseNodes(int depth)
{
    std::vector<FBXNode> nodes;
    skipNewlines();
    while (current_) {
        if (current_->kind == Kind::key) {
            // The name is moved out first because advance() replaces the token it lives in.
            QString name = std::move(current_->text);
            advance();
            nodes.push_back(parseNode(std::move(name), depth));
        } else if (current_->kind == Kind::close) {
            // The brace stays current: the parseNode call that took the opening brace steps over
            // it.
            break;
        } else {
            advance();
        }
        skipNewlines();
    }
    return nodes;
}

FBXNode FBXTextParser::parseNode(QString name, int depth)
{
    // Top-level nodes have depth 1, so level 257 is the first refused, before the recursion goes
    // any deeper.
    if (depth > FBX::kMostNodeDepth)
        throw FBXError::corrupt(QStringLiteral("node depth"));
    budget_.takeNode();
    // A QString holds two bytes per UTF-16 unit, so a name of 18 units costs 36 bytes on top of
    // the node itself.
    budget_.take(2 * std::uint64_t(name.size()));
    FBXNode node{std::move(name), {}, {}};
    while (current_) {
        // This refers to the storage inside current_, so a branch must take what it needs from the
        // token before it calls advance().
        Token& token = *current_;
        switch (token.kind) {
        // Neither token belongs to this node, so both are left for parseNodes: "A: 1 B: 2" on one
        // line gives two siblings.
        case Kind::key:
        case Kind::close:
            return node;
        case Kind::newline:
            advance();
            return node;
        case Kind::number:
            budget_.takeValue();
            if (token.isInteger)
                node.props.emplace_back(token.integer);
            else
                node.props.emplace_back(token.number);
            advance();
            break;
        case Kind::string:
        case Kind::word:
            budget_.takeValue();
            budget_.take(2 * std::uint64_t(token.text.size()));
            node.props.emplace_back(std::move(token.text));
            advance();
            break;
        case Kind::comma:
            // A property list goes on after a comma at a line's end.
            advance();
            skipNewlines();
            break;
        case Kind::open:
            advance();
            node.children = parseNodes(depth + 1);
            if (at(Kind::close))
                advance();
            return node;
        // For "*3 { a: 0,0.5,1 }" the block is parsed as ordinary nodes one level down, then
        // folded into a single array property. Unlike a plain block it does not end the node, so
        // more properties may follow it.
        case Kind::count:
            advance();
            skipNewlines();
            if (at(Kind::open)) {
                advance();
                std::vector<FBXNode> block = parseNodes(depth + 1);
                if (at(Kind::close))
                    advance();
                node.props.push_back(arrayProperty(std::move(block)));
            }
            break;
        }
    }
    return node;
}

FBXValue FBXTextParser::arrayProperty(std::vector<FBXNode> block)
{
    const auto values = std::find_if(block.begin(), block.end(), [](const FBXNode& node) {
        return node.name == QLatin1String("a");
    });
    // An empty array still takes the property's place, so the properties after it keep their
    // positions.
    if (values == block.end())
        return std::vector<std::int64_t>();
    const std::vector<FBXValue>& props = values->props;
    // This also holds for an "a" with no values, which gives an empty integer array.
    const bool allIntegers = std::all_of(props.begin(), props.end(), [](const FBXValue& value) {
        return std::holds_alternative<std::int64_t>(value);
    });
    if (allIntegers) {
        std::vector<std::int64_t> integers;
        integers.reserve(props.size());
        for (const FBXValue& value : props)
            integers.push_back(std::get<std::int64_t>(value));
        return integers;
    }
    // One fraction turns the whole array into doubles: 0, 0.5, 1 becomes 0.0, 0.5, 1.0. Texts are
    // left out, and integers beyond 2^53 may be rounded.
    std::vector<double> numbers;
    numbers.reserve(props.size());
    for (const FBXValue& value : props) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            numbers.push_back(double(*integer));
        else if (const auto* number = std::get_if<double>(&value))
            numbers.push_back(*number);
    }
    return numbers;
}

} // namespace tarnwick
