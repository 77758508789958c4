#pragma once

// One value of the language. Integers, reals, characters, strings and booleans are copied;
// arrays and objects are shared, so a callee that changes an array changes the caller's.
// displayText() is the canonical text that answers are compared with.

#include "pseudo/Type.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pseudo {

struct ArrayData;
struct ObjectData;

class Value {
public:
    enum class Kind { Undefined, Integer, Real, Character, String, Boolean, Array, Object };

    Value() = default;
    static Value integer(qint64 v) { return Value(std::in_place_index<1>, v); }
    static Value real(double v) { return Value(std::in_place_index<2>, v); }
    static Value character(QChar v) { return Value(std::in_place_index<3>, v); }
    static Value string(const QString &v) { return Value(std::in_place_index<4>, v); }
    static Value boolean(bool v) { return Value(std::in_place_index<5>, v); }
    static Value array(std::shared_ptr<ArrayData> v) { return Value(std::in_place_index<6>, std::move(v)); }
    static Value object(std::shared_ptr<ObjectData> v) { return Value(std::in_place_index<7>, std::move(v)); }

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isText() const { return kind() == Kind::Character || kind() == Kind::String; }

    qint64 toInteger() const { return std::get<1>(m_data); }
    double toReal() const { return kind() == Kind::Integer ? double(toInteger()) : std::get<2>(m_data); }
    QChar toCharacter() const { return std::get<3>(m_data); }
    QString toText() const { return kind() == Kind::Character ? QString(toCharacter()) : std::get<4>(m_data); }
    bool toBoolean() const { return std::get<5>(m_data); }
    ArrayData *toArray() const { return kind() == Kind::Array ? std::get<6>(m_data).get() : nullptr; }
    ObjectData *toObject() const { return kind() == Kind::Object ? std::get<7>(m_data).get() : nullptr; }
    const std::shared_ptr<ObjectData> &sharedObject() const { return std::get<7>(m_data); }

    // Integers 5, reals 2.5 and 3.0, characters 'a', strings "abc", true, {1, {2}}, 未定義,
    // ListElement{val: 'a', next: 未定義}. An array or object met again inside itself, or
    // nested deeper than the text can usefully show, is written "…".
    QString displayText() const;
    // The same with at most `elementLimit` elements of each array, for views of a running program.
    QString displayText(int elementLimit) const;
    // As a message names it: 実数 2.5, 文字列 "abc", ListElement のオブジェクト.
    QString description() const;
    // What an output statement writes: strings and characters without their quotes.
    QString outputText() const;

private:
    using Data = std::variant<std::monostate, qint64, double, QChar, QString, bool, std::shared_ptr<ArrayData>,
                              std::shared_ptr<ObjectData>>;
    template <size_t I, typename T>
    Value(std::in_place_index_t<I> kind, T &&v) : m_data(kind, std::forward<T>(v))
    {
    }

    Data m_data;
};

// What an array holds. A literal has no element type until it is first stored in a typed place;
// from then on every element stored in it is checked against that type.
struct ArrayData {
    std::optional<Type> elementType;
    std::vector<Value> elements;
};

// The name and members of a class, shared by all its objects.
struct ClassShape {
    QString name;
    QStringList memberNames;
    std::vector<Type> memberTypes;
};

struct ObjectData {
    std::shared_ptr<const ClassShape> shape;
    std::vector<Value> members;
};

}  // namespace pseudo
