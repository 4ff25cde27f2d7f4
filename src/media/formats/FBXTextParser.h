#pragma once

#include "media/formats/FBXNode.h"
#include "media/formats/FBXTreeBudget.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace tarnwick {

// The text form of FBX: "Name: value, value {" lines, ";" comments and
// "*N { a: … }" arrays, read into the same tree as the binary form. The
// tokens are made one at a time as the parser asks for them, so a large
// file never holds its token list. Apart from refusing what is not FBX text
// and nesting beyond FBX::kMostNodeDepth, it reports nothing: stray tokens
// are skipped, an unterminated string takes the rest of the file, and a
// closing brace at the top ends the read. Synchronous; any thread.
class FBXTextParser {
public:
    struct Token {
        enum class Kind { key, string, number, word, count, comma, open, close, newline };

        Kind kind = Kind::newline;
        QString text;       // a key's, string's or word's
        double number = 0;  // a number's value
        // A number written without a decimal point or exponent; `integer`
        // holds it exactly when it fits in 64 bits.
        bool isInteger = false;
        std::int64_t integer = 0;

        bool operator==(const Token&) const = default;
    };

    // The top-level nodes of FBX text: UTF-8, or ISO Latin 1 when it is not
    // valid UTF-8, that holds "FBXHeaderExtension" or "Objects:". Throws
    // FBXError::notFBX, FBXError::corrupt "node depth" and FBXError::tooLarge.
    static std::vector<FBXNode> parseDocument(QByteArrayView data);

    // Every token of UTF-8 text.
    static std::vector<Token> tokenize(QByteArrayView utf8);

private:
    // Makes the tokens of the text one by one.
    class Tokenizer {
    public:
        explicit Tokenizer(QByteArrayView utf8) : data_(utf8) {}
        std::optional<Token> next();

    private:
        QByteArrayView data_;
        qsizetype at_ = 0;
    };

    explicit FBXTextParser(QByteArrayView utf8) : tokens_(utf8) { advance(); }

    std::vector<FBXNode> parseNodes(int depth);
    FBXNode parseNode(QString name, int depth);
    void skipNewlines();
    bool at(Token::Kind kind) const { return current_ && current_->kind == kind; }
    void advance() { current_ = tokens_.next(); }
    FBXValue arrayProperty(std::vector<FBXNode> block);

    Tokenizer tokens_;
    std::optional<Token> current_;
    FBX::TreeBudget budget_;
};

} // namespace tarnwick
