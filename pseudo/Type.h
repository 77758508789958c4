#pragma once

#include <QString>

namespace pseudo {

// A declared type: what a variable, parameter, member, return value or array element may hold.
// Values carry their own kind; the type is checked each time a value is stored, so a learner's
// wrong choice shows up as an error on the line that stores it.
struct Type {
    enum class Base { Integer, Real, Character, String, Boolean, Class };

    Base base = Base::Integer;
    QString className;   // for Base::Class
    int dimensions = 0;  // 0 a single value, 1 an array, 2 an array of arrays

    bool isArray() const { return dimensions > 0; }
    Type element() const
    {
        Type t = *this;
        --t.dimensions;
        return t;
    }
    // As the program writes it: 整数型, 整数型の配列, 整数型配列の配列, ListElement
    QString name() const;

    friend bool operator==(const Type &, const Type &) = default;
};

}  // namespace pseudo
