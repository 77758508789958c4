#pragma once

#include "pseudo/Type.h"
#include "pseudo/Value.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The program as the parser reads it. The resolver then fills in where each name lives and which
// procedure each call reaches, so the machine never looks a name up while it runs.
namespace pseudo::syntax {

struct Expr;
struct Stmt;
struct Procedure;
struct ClassDecl;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct Slot {
    enum class Scope { Local, Member, Global };
    Scope scope = Scope::Local;
    int index = -1;
};

enum class UnaryOp { Not, Plus, Minus };
enum class BinaryOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or
};
enum class Measure { Elements, Characters, Rows, Columns };  // の要素数, の文字数, の行数, の列数

struct Literal {
    Value value;
};
struct Name {
    QString name;
    Slot slot;
};
struct ArrayLiteral {
    std::vector<ExprPtr> elements;
};
struct RepeatedArray {
    ExprPtr count;
    ExprPtr element;
};  // {n個の x}
struct Index {
    ExprPtr array;
    ExprPtr number;
};  // a[i, j] is read as a[i][j]
struct Member {
    ExprPtr object;
    QString name;
};
struct Call {
    QString name;
    std::vector<ExprPtr> arguments;
    const Procedure *procedure = nullptr;  // for a class: its constructor, if it has one
    const ClassDecl *constructs = nullptr;
};
struct Unary {
    UnaryOp op;
    ExprPtr operand;
};
struct Binary {
    BinaryOp op;
    ExprPtr left;
    ExprPtr right;
};
struct Count {
    Measure measure;
    ExprPtr operand;
};

struct Expr {
    int line = 0;
    QString text;  // as written, to name the expression in messages
    std::variant<Literal, Name, ArrayLiteral, RepeatedArray, Index, Member, Call, Unary, Binary, Count> node;
};

struct Declarator {
    QString name;
    ExprPtr initial;  // none: the variable starts 未定義
    Slot slot;
};
struct Declaration {
    Type type;
    std::vector<Declarator> names;
};
struct Assignment {
    ExprPtr target;
    ExprPtr value;
};
struct Append {
    ExprPtr array;
    ExprPtr value;
};
struct Output {
    std::vector<ExprPtr> values;
};
struct CallStatement {
    ExprPtr call;
};
struct Branch {
    int line = 0;
    ExprPtr condition;
    Block body;
};
struct If {
    std::vector<Branch> branches;
    Block otherwise;
};
struct While {
    ExprPtr condition;
    Block body;
};
struct DoWhile {
    Block body;
    int conditionLine = 0;
    ExprPtr condition;
};
struct For {
    ExprPtr variable;
    ExprPtr from;
    ExprPtr to;
    ExprPtr step;
    bool down = false;
    Block body;
};
struct Return {
    ExprPtr value;
};

struct Stmt {
    int line = 0;
    std::variant<Declaration, Assignment, Append, Output, CallStatement, If, While, DoWhile, For, Return> node;
};

// A parameter, local, member or global variable as declared.
struct Variable {
    QString name;
    Type type;
    int line = 0;
};

struct Parameter {
    Type type;
    QString name;
};

struct Procedure {
    QString name;
    int line = 0;
    std::optional<Type> returnType;  // none for a procedure without a value
    std::vector<Parameter> parameters;
    Block body;
    const ClassDecl *owner = nullptr;  // set for a constructor
    std::vector<Variable> locals;      // filled by the resolver: the parameters, then each declared name
};

struct ClassDecl {
    QString name;
    int line = 0;
    std::vector<Variable> members;
    std::vector<ExprPtr> initials;  // one per member, may be empty
    std::unique_ptr<Procedure> constructor;
    std::shared_ptr<const ClassShape> shape;  // filled by the resolver
};

struct ProgramTree {
    Block globalDeclarations;  // run in order at the start of every run
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ClassDecl>> classes;
    std::vector<Variable> globals;  // filled by the resolver
};

// The text of a run: assignments to globals, then the call whose value is the result.
struct Entry {
    Block statements;
};

}  // namespace pseudo::syntax
