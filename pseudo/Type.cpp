#include "pseudo/Type.h"

namespace pseudo {

QString Type::name() const
{
    QString base;
    switch (this->base) {
    case Base::Integer:
        base = QStringLiteral("整数型");
        break;
    case Base::Real:
        base = QStringLiteral("実数型");
        break;
    case Base::Character:
        base = QStringLiteral("文字型");
        break;
    case Base::String:
        base = QStringLiteral("文字列型");
        break;
    case Base::Boolean:
        base = QStringLiteral("論理型");
        break;
    case Base::Class:
        base = className;
        break;
    }
    if (dimensions == 1)
        return base + QStringLiteral("の配列");
    if (dimensions == 2)
        return base + QStringLiteral("配列の配列");
    return base;
}

}  // namespace pseudo
