#include "pseudo/Parser.h"

#include "pseudo/Error.h"
#include "pseudo/Lexer.h"

#include <QStringList>

namespace pseudo {

using namespace syntax;

namespace {

// Blocks and expressions nested deeper than any real program; the limit keeps reading and running
// it from exhausting the stack.
constexpr int nestingLimit = 100;

const QStringList blockClosers = {QStringLiteral("elseif"), QStringLiteral("else"), QStringLiteral("endif"),
                                  QStringLiteral("endwhile"), QStringLiteral("endfor")};

QString openerOf(const QString &closer)
{
    if (closer == QLatin1String("endwhile"))
        return QStringLiteral("while");
    if (closer == QLatin1String("endfor"))
        return QStringLiteral("for");
    return QStringLiteral("if");
}

// A block in the making, to say which one was left open.
struct Opening {
    QString keyword;
    int line = 0;
    int indent = 0;
    QStringList closers;  // words that end the block, left for the caller
    QString closer;       // as the message names it
    bool isProcedure = false;
    bool isDoBody = false;
};

class Reader {
public:
    Reader(const QString &source, bool isEntry)
        : m_source(source), m_isEntry(isEntry), m_t(Lexer::tokenize(source, isEntry))
    {
    }

    std::unique_ptr<ProgramTree> program()
    {
        auto tree = std::make_unique<ProgramTree>();
        while (true) {
            skipNewlines();
            if (tok().kind == Token::Kind::End)
                return tree;
            if (at(u"○"))
                tree->procedures.push_back(procedure(nullptr));
            else if (at(u"大域"))
                global(*tree);
            else if (at(u"class"))
                classDecl(*tree);
            else
                fail(tok(), QStringLiteral("ここに書けるのは ○ で始まる関数・手続、「大域:」の変数、class だけです"));
        }
    }

    Entry entry()
    {
        Entry e;
        while (true) {
            skipNewlines();
            if (tok().kind == Token::Kind::End)
                break;
            StmtPtr s = statement();
            if (!std::holds_alternative<Assignment>(s->node) && !std::holds_alternative<CallStatement>(s->node))
                fail(tok(), QStringLiteral("呼び出し式に書けるのは、関数・手続の呼び出しと大域変数への代入だけです"));
            e.statements.push_back(std::move(s));
        }
        if (e.statements.empty() || !std::holds_alternative<CallStatement>(e.statements.back()->node))
            throw Error(0, QStringLiteral("呼び出し式の最後には、関数・手続の呼び出しを書きます"));
        return e;
    }

private:
    // Tokens ---------------------------------------------------------------------------------

    const Token &tok() const { return m_t[m_pos]; }
    const Token &ahead(size_t n) const { return m_t[std::min(m_pos + n, m_t.size() - 1)]; }
    static bool is(const Token &t, QStringView word) { return t.kind == Token::Kind::Word && t.text == word; }
    bool at(QStringView word) const { return is(tok(), word); }
    const Token &take() { return m_t[m_pos < m_t.size() - 1 ? m_pos++ : m_pos]; }
    bool accept(QStringView word)
    {
        if (!at(word))
            return false;
        take();
        return true;
    }
    void expect(QStringView word)
    {
        if (!accept(word))
            fail(tok(), QStringLiteral("「%1」が必要です（%2）").arg(word.toString(), found(tok())));
    }
    QString expectName()
    {
        if (tok().kind != Token::Kind::Name)
            fail(tok(), QStringLiteral("名前が必要です（%1）").arg(found(tok())));
        return take().text;
    }
    void skipNewlines()
    {
        while (tok().kind == Token::Kind::Newline)
            take();
    }
    void endStatement()
    {
        if (tok().kind == Token::Kind::End)
            return;
        if (tok().kind != Token::Kind::Newline)
            fail(tok(), QStringLiteral("文の終わりに余分な「%1」があります").arg(written(tok())));
        take();
    }

    QString written(const Token &t) const { return m_source.mid(t.start, t.end - t.start); }
    QString found(const Token &t) const
    {
        if (t.kind == Token::Kind::Newline)
            return QStringLiteral("行が終わっています");
        if (t.kind == Token::Kind::End)
            return m_isEntry ? QStringLiteral("呼び出し式が終わっています")
                             : QStringLiteral("プログラムが終わっています");
        return QStringLiteral("「%1」があります").arg(written(t));
    }
    [[noreturn]] void fail(const Token &t, const QString &message) const { throw Error(t.line, message); }

    // Declarations ---------------------------------------------------------------------------

    void global(ProgramTree &tree)
    {
        take();
        expect(u":");
        if (!atType())
            fail(tok(), QStringLiteral("「大域:」の後には変数の宣言を書きます"));
        tree.globalDeclarations.push_back(declaration());
    }

    void classDecl(ProgramTree &tree)
    {
        const Token &opener = take();
        auto decl = std::make_unique<ClassDecl>();
        decl->line = opener.line;
        decl->name = expectName();
        endStatement();
        while (true) {
            skipNewlines();
            if (accept(u"endclass")) {
                endStatement();
                break;
            }
            if (tok().kind == Token::Kind::End)
                fail(opener, QStringLiteral("class %1 に対応する endclass がありません").arg(decl->name));
            if (at(u"○")) {
                if (ahead(1).text != decl->name)
                    fail(tok(), QStringLiteral("class の中の ○ は、クラスと同じ名前のコンストラクタ %1(…) だけです")
                                    .arg(decl->name));
                if (decl->constructor)
                    fail(tok(), QStringLiteral("コンストラクタは 1 つだけ書けます"));
                decl->constructor = procedure(decl.get());
            } else if (atType()) {
                StmtPtr s = declaration();
                auto &d = std::get<Declaration>(s->node);
                for (Declarator &name : d.names) {
                    decl->members.push_back({name.name, d.type, s->line});
                    decl->initials.push_back(std::move(name.initial));
                }
            } else {
                fail(tok(), QStringLiteral("class の中に書けるのは、メンバ変数の宣言とコンストラクタだけです"));
            }
        }
        tree.classes.push_back(std::move(decl));
    }

    std::unique_ptr<Procedure> procedure(const ClassDecl *owner)
    {
        const Token &opener = take();
        auto p = std::make_unique<Procedure>();
        p->line = opener.line;
        p->owner = owner;
        if (!owner && atType()) {
            p->returnType = type();
            expect(u":");
        }
        p->name = expectName();
        expect(u"(");
        if (!at(u")")) {
            do {
                Parameter parameter;
                if (!atType())
                    fail(tok(), QStringLiteral("引数は「整数型: n」のように型と名前で書きます"));
                parameter.type = type();
                expect(u":");
                parameter.name = expectName();
                p->parameters.push_back(parameter);
            } while (accept(u","));
        }
        expect(u")");
        endStatement();
        p->body = block({QStringLiteral("○"), opener.line, opener.indent, {}, {}, true, false});
        return p;
    }

    // A type word, or a class name used as one.
    bool atType() const
    {
        static const QStringList words = {QStringLiteral("整数型"), QStringLiteral("実数型"), QStringLiteral("文字型"),
                                          QStringLiteral("文字列型"), QStringLiteral("論理型")};
        if (tok().kind == Token::Kind::Word)
            return words.contains(tok().text);
        return tok().kind == Token::Kind::Name &&
               (is(ahead(1), u":") || is(ahead(1), u"配列") ||
                (is(ahead(1), u"の") && (is(ahead(2), u"配列") || is(ahead(2), u"二次元配列"))));
    }

    Type type()
    {
        Type t;
        const Token &base = take();
        if (base.kind == Token::Kind::Name) {
            t.base = Type::Base::Class;
            t.className = base.text;
        } else {
            t.base = base.text == QStringLiteral("整数型")     ? Type::Base::Integer
                     : base.text == QStringLiteral("実数型")   ? Type::Base::Real
                     : base.text == QStringLiteral("文字型")   ? Type::Base::Character
                     : base.text == QStringLiteral("文字列型") ? Type::Base::String
                                                               : Type::Base::Boolean;
        }
        if (at(u"の") && (is(ahead(1), u"配列") || is(ahead(1), u"二次元配列"))) {
            take();
            t.dimensions = take().text == QStringLiteral("配列") ? 1 : 2;
        } else if (at(u"配列") && is(ahead(1), u"の") && is(ahead(2), u"配列")) {
            take();
            take();
            take();
            t.dimensions = 2;
        }
        return t;
    }

    StmtPtr declaration()
    {
        auto s = std::make_unique<Stmt>();
        s->line = tok().line;
        Declaration d;
        d.type = type();
        expect(u":");
        do {
            Declarator name;
            name.name = expectName();
            if (accept(u"←"))
                name.initial = expression();
            d.names.push_back(std::move(name));
        } while (accept(u","));
        endStatement();
        s->node = std::move(d);
        return s;
    }

    // Statements -----------------------------------------------------------------------------

    Block block(const Opening &opening)
    {
        Nesting nesting(*this);
        Block statements;
        while (true) {
            skipNewlines();
            const Token &t = tok();
            if (t.kind == Token::Kind::End || at(u"○") || at(u"class") || at(u"endclass") || at(u"大域")) {
                if (opening.isProcedure)
                    return statements;
                throw Error(opening.line,
                            QStringLiteral("%1 に対応する %2 がありません").arg(opening.keyword, opening.closer));
            }
            if (opening.isDoBody && at(u"while") && t.indent <= opening.indent)
                return statements;
            if (t.kind == Token::Kind::Word && opening.closers.contains(t.text))
                return statements;
            if (t.kind == Token::Kind::Word && blockClosers.contains(t.text)) {
                if (opening.isProcedure)
                    fail(t, QStringLiteral("%1 に対応する %2 がありません").arg(t.text, openerOf(t.text)));
                fail(t, QStringLiteral("%1 の前に、%2行目の %3 を %4 で閉じます")
                            .arg(t.text)
                            .arg(opening.line)
                            .arg(opening.keyword, opening.closer));
            }
            statements.push_back(statement());
        }
    }

    StmtPtr statement()
    {
        const Token &first = tok();
        if (atType())
            return declaration();
        if (at(u"if"))
            return ifStatement();
        if (at(u"while"))
            return whileStatement();
        if (at(u"do"))
            return doStatement();
        if (at(u"for"))
            return forStatement();
        auto s = std::make_unique<Stmt>();
        s->line = first.line;
        if (accept(u"return")) {
            Return r;
            if (tok().kind != Token::Kind::Newline && tok().kind != Token::Kind::End)
                r.value = expression();
            s->node = std::move(r);
        } else {
            s->node = simpleStatement();
        }
        endStatement();
        return s;
    }

    decltype(Stmt::node) simpleStatement()
    {
        const Token &first = tok();
        ExprPtr e = expression();
        if (accept(u"←")) {
            if (!std::holds_alternative<Name>(e->node) && !std::holds_alternative<Index>(e->node) &&
                !std::holds_alternative<Member>(e->node))
                fail(first, QStringLiteral("← の左側には、変数、配列の要素、メンバのどれかを書きます"));
            return Assignment{std::move(e), expression()};
        }
        if (at(u"の") && is(ahead(1), u"末尾")) {
            take();
            take();
            expect(u"に");
            Append append{std::move(e), expression()};
            skipValueWord();
            expect(u"を");
            expect(u"追加する");
            return append;
        }
        if (at(u"の") || at(u"と") || at(u"を")) {
            Output output;
            output.values.push_back(std::move(e));
            skipValueWord();
            while (accept(u"と")) {
                output.values.push_back(expression());
                skipValueWord();
            }
            expect(u"を");
            expect(u"出力する");
            return output;
        }
        if (!std::holds_alternative<Call>(e->node))
            fail(first, QStringLiteral("この行は文になっていません（代入や、関数・手続の呼び出しを書きます）"));
        return CallStatement{std::move(e)};
    }

    // 「x の値」「(a + b) の結果」: the words only say that the value is meant.
    void skipValueWord()
    {
        if (at(u"の") && (is(ahead(1), u"値") || is(ahead(1), u"結果"))) {
            take();
            take();
        }
    }

    ExprPtr condition(const QString &keyword)
    {
        if (!at(u"("))
            fail(tok(), QStringLiteral("%1 の条件は ( ) で囲みます").arg(keyword));
        return expression();
    }

    StmtPtr ifStatement()
    {
        auto s = std::make_unique<Stmt>();
        const Token &opener = take();
        s->line = opener.line;
        If node;
        const Opening opening{QStringLiteral("if"),
                              opener.line,
                              opener.indent,
                              {QStringLiteral("elseif"), QStringLiteral("else"), QStringLiteral("endif")},
                              QStringLiteral("endif"),
                              false,
                              false};
        int line = opener.line;
        QString keyword = QStringLiteral("if");
        while (true) {
            Branch branch;
            branch.line = line;
            branch.condition = condition(keyword);
            endStatement();
            branch.body = block(opening);
            node.branches.push_back(std::move(branch));
            if (!at(u"elseif"))
                break;
            line = take().line;
            keyword = QStringLiteral("elseif");
        }
        if (accept(u"else")) {
            if (at(u"if"))
                fail(tok(), QStringLiteral("else if ではなく elseif と続けて書きます"));
            endStatement();
            Opening elseOpening = opening;
            elseOpening.closers = {QStringLiteral("endif")};
            node.otherwise = block(elseOpening);
        }
        expect(u"endif");
        endStatement();
        s->node = std::move(node);
        return s;
    }

    StmtPtr whileStatement()
    {
        auto s = std::make_unique<Stmt>();
        const Token &opener = take();
        s->line = opener.line;
        While node;
        node.condition = condition(QStringLiteral("while"));
        endStatement();
        node.body = block({QStringLiteral("while"),
                           opener.line,
                           opener.indent,
                           {QStringLiteral("endwhile")},
                           QStringLiteral("endwhile"),
                           false,
                           false});
        expect(u"endwhile");
        endStatement();
        s->node = std::move(node);
        return s;
    }

    // The while that ends a do stands at the do's indentation (or further left); a deeper while
    // starts a loop inside the body.
    StmtPtr doStatement()
    {
        auto s = std::make_unique<Stmt>();
        const Token &opener = take();
        s->line = opener.line;
        endStatement();
        DoWhile node;
        node.body =
            block({QStringLiteral("do"), opener.line, opener.indent, {}, QStringLiteral("while (…)"), false, true});
        node.conditionLine = take().line;
        node.condition = condition(QStringLiteral("while"));
        endStatement();
        s->node = std::move(node);
        return s;
    }

    StmtPtr forStatement()
    {
        auto s = std::make_unique<Stmt>();
        const Token &opener = take();
        s->line = opener.line;
        For node;
        expect(u"(");
        const size_t variableAt = m_pos;
        const QString variable = expectName();
        node.variable = make(variableAt, Name{variable, {}});
        expect(u"を");
        node.from = expression();
        expect(u"から");
        node.to = expression();
        expect(u"まで");
        node.step = expression();
        expect(u"ずつ");
        if (accept(u"減らす"))
            node.down = true;
        else if (!accept(u"増やす"))
            fail(tok(), QStringLiteral("「ずつ」の後には「増やす」か「減らす」を書きます"));
        expect(u")");
        endStatement();
        node.body = block({QStringLiteral("for"),
                           opener.line,
                           opener.indent,
                           {QStringLiteral("endfor")},
                           QStringLiteral("endfor"),
                           false,
                           false});
        expect(u"endfor");
        endStatement();
        s->node = std::move(node);
        return s;
    }

    // Expressions ----------------------------------------------------------------------------

    template <typename Node>
    ExprPtr make(size_t startPos, Node node) const
    {
        auto e = std::make_unique<Expr>();
        e->line = m_t[startPos].line;
        const Token &last = m_t[m_pos > startPos ? m_pos - 1 : startPos];
        e->text = m_source.mid(m_t[startPos].start, last.end - m_t[startPos].start);
        e->node = std::move(node);
        return e;
    }

    class Nesting {
    public:
        explicit Nesting(Reader &r) : m_r(r)
        {
            if (++m_r.m_depth > nestingLimit)
                m_r.fail(m_r.tok(), QStringLiteral("入れ子が深すぎます"));
        }
        ~Nesting() { --m_r.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Reader &m_r;
    };

    ExprPtr expression()
    {
        Nesting nesting(*this);
        const size_t start = m_pos;
        ExprPtr left = conjunction();
        while (accept(u"or"))
            left = make(start, Binary{BinaryOp::Or, std::move(left), conjunction()});
        return left;
    }

    ExprPtr conjunction()
    {
        const size_t start = m_pos;
        ExprPtr left = relation();
        while (accept(u"and"))
            left = make(start, Binary{BinaryOp::And, std::move(left), relation()});
        return left;
    }

    std::optional<BinaryOp> relationAt() const
    {
        static const std::pair<const char16_t *, BinaryOp> ops[] = {
            {u"=", BinaryOp::Equal},     {u"≠", BinaryOp::NotEqual}, {u"<", BinaryOp::Less},
            {u"≤", BinaryOp::LessEqual}, {u">", BinaryOp::Greater},  {u"≥", BinaryOp::GreaterEqual},
        };
        for (const auto &[word, op] : ops)
            if (at(word))
                return op;
        return std::nullopt;
    }

    ExprPtr relation()
    {
        const size_t start = m_pos;
        ExprPtr left = sum();
        if (const auto op = relationAt()) {
            take();
            left = make(start, Binary{*op, std::move(left), sum()});
            if (relationAt())
                fail(tok(), QStringLiteral("比較は続けて書けません（a < b and b < c のように and でつなぎます）"));
        }
        return left;
    }

    ExprPtr sum()
    {
        const size_t start = m_pos;
        ExprPtr left = product();
        while (at(u"+") || at(u"−")) {
            const BinaryOp op = take().text == QLatin1String("+") ? BinaryOp::Add : BinaryOp::Subtract;
            left = make(start, Binary{op, std::move(left), product()});
        }
        return left;
    }

    ExprPtr product()
    {
        const size_t start = m_pos;
        ExprPtr left = unary();
        while (at(u"×") || at(u"÷") || at(u"mod")) {
            const QString word = take().text;
            const BinaryOp op = word == QStringLiteral("×")   ? BinaryOp::Multiply
                                : word == QStringLiteral("÷") ? BinaryOp::Divide
                                                              : BinaryOp::Modulo;
            left = make(start, Binary{op, std::move(left), unary()});
        }
        return left;
    }

    ExprPtr unary()
    {
        const size_t start = m_pos;
        if (at(u"not") || at(u"+") || at(u"−")) {
            Nesting nesting(*this);
            const QString word = take().text;
            const UnaryOp op = word == QLatin1String("not") ? UnaryOp::Not
                               : word == QLatin1String("+") ? UnaryOp::Plus
                                                            : UnaryOp::Minus;
            ExprPtr operand = unary();
            return make(start, Unary{op, std::move(operand)});
        }
        return postfix();
    }

    std::optional<Measure> measureAfterNo() const
    {
        if (!at(u"の"))
            return std::nullopt;
        const Token &word = ahead(1);
        if (is(word, u"要素数"))
            return Measure::Elements;
        if (is(word, u"文字数"))
            return Measure::Characters;
        if (is(word, u"行数"))
            return Measure::Rows;
        if (is(word, u"列数"))
            return Measure::Columns;
        return std::nullopt;
    }

    ExprPtr postfix()
    {
        const size_t start = m_pos;
        ExprPtr e = primary();
        while (true) {
            if (accept(u"[")) {
                ExprPtr number = expression();
                while (accept(u",")) {
                    // a[i, j] is a[i][j]: the row, then the element in it.
                    const QString text = e->text + QLatin1Char('[') + number->text + QLatin1Char(']');
                    e = make(start, Index{std::move(e), std::move(number)});
                    e->text = text;
                    number = expression();
                }
                expect(u"]");
                e = make(start, Index{std::move(e), std::move(number)});
            } else if (accept(u".")) {
                const QString member = expectName();
                e = make(start, Member{std::move(e), member});
            } else if (const auto measure = measureAfterNo()) {
                take();
                take();
                e = make(start, Count{*measure, std::move(e)});
            } else {
                return e;
            }
        }
    }

    ExprPtr primary()
    {
        const size_t start = m_pos;
        const Token &t = tok();
        switch (t.kind) {
        case Token::Kind::Integer:
            take();
            return make(start, Literal{Value::integer(t.integer)});
        case Token::Kind::Real:
            take();
            return make(start, Literal{Value::real(t.real)});
        case Token::Kind::Text:
            take();
            return make(start, Literal{Value::string(t.text)});
        case Token::Kind::Character:
            take();
            return make(start, Literal{Value::character(t.text.at(0))});
        case Token::Kind::Name: {
            const QString name = take().text;
            if (!accept(u"("))
                return make(start, Name{name, {}});
            Call call{name, {}, nullptr, nullptr};
            if (!at(u")")) {
                do
                    call.arguments.push_back(expression());
                while (accept(u","));
            }
            expect(u")");
            return make(start, std::move(call));
        }
        default:
            break;
        }
        if (accept(u"true"))
            return make(start, Literal{Value::boolean(true)});
        if (accept(u"false"))
            return make(start, Literal{Value::boolean(false)});
        if (accept(u"未定義")) {
            skipValueWord();
            return make(start, Literal{Value()});
        }
        if (accept(u"(")) {
            ExprPtr inner = expression();
            expect(u")");
            return inner;
        }
        if (accept(u"{"))
            return arrayLiteral(start);
        fail(t, QStringLiteral("式が必要です（%1）").arg(found(t)));
    }

    ExprPtr arrayLiteral(size_t start)
    {
        ArrayLiteral literal;
        if (accept(u"}"))
            return make(start, std::move(literal));
        ExprPtr first = expression();
        if (accept(u"個")) {
            expect(u"の");
            ExprPtr element = expression();
            expect(u"}");
            return make(start, RepeatedArray{std::move(first), std::move(element)});
        }
        literal.elements.push_back(std::move(first));
        while (accept(u","))
            literal.elements.push_back(expression());
        expect(u"}");
        return make(start, std::move(literal));
    }

    const QString &m_source;
    bool m_isEntry;
    std::vector<Token> m_t;
    size_t m_pos = 0;
    int m_depth = 0;
};

}  // namespace

std::unique_ptr<ProgramTree> Parser::parseProgram(const QString &source)
{
    return Reader(source, false).program();
}

Entry Parser::parseEntry(const QString &source)
{
    return Reader(source, true).entry();
}

}  // namespace pseudo
