#include "pseudo/Value.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace pseudo {

namespace {

// Past this depth a long linked list would make a text nobody reads, and the writer below
// recurses once per level.
constexpr int displayDepthLimit = 64;

QString realText(double v)
{
    if (v == 0)
        return QStringLiteral("0.0");  // also -0.0
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // A whole real keeps a decimal point so that it never reads as an integer.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && std::isfinite(v))
        text += QStringLiteral(".0");
    return text;
}

class DisplayWriter {
public:
    explicit DisplayWriter(int elementLimit) : m_elementLimit(elementLimit) {}

    void write(const Value &value)
    {
        switch (value.kind()) {
        case Value::Kind::Undefined:
            m_text += QStringLiteral("未定義");
            return;
        case Value::Kind::Integer:
            m_text += QString::number(value.toInteger());
            return;
        case Value::Kind::Real:
            m_text += realText(value.toReal());
            return;
        case Value::Kind::Character:
            m_text += QLatin1Char('\'') + value.toCharacter() + QLatin1Char('\'');
            return;
        case Value::Kind::String:
            m_text += QLatin1Char('"') + value.toText() + QLatin1Char('"');
            return;
        case Value::Kind::Boolean:
            m_text += value.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
            return;
        case Value::Kind::Array:
            writeArray(*value.toArray());
            return;
        case Value::Kind::Object:
            writeObject(*value.toObject());
            return;
        }
    }

    QString text() const { return m_text; }

private:
    bool enter(const void *container)
    {
        if (m_path.size() >= displayDepthLimit || std::find(m_path.begin(), m_path.end(), container) != m_path.end()) {
            m_text += QStringLiteral("…");
            return false;
        }
        m_path.push_back(container);
        return true;
    }

    void writeArray(const ArrayData &array)
    {
        if (!enter(&array))
            return;
        m_text += QLatin1Char('{');
        const qsizetype count = qsizetype(array.elements.size());
        const qsizetype shown = m_elementLimit < 0 ? count : std::min<qsizetype>(count, m_elementLimit);
        for (qsizetype i = 0; i < shown; ++i) {
            if (i > 0)
                m_text += QStringLiteral(", ");
            write(array.elements[size_t(i)]);
        }
        if (shown < count)
            m_text += QStringLiteral(", …（全%1個）").arg(count);
        m_text += QLatin1Char('}');
        m_path.pop_back();
    }

    void writeObject(const ObjectData &object)
    {
        m_text += object.shape->name;
        if (!enter(&object))
            return;
        m_text += QLatin1Char('{');
        for (size_t i = 0; i < object.members.size(); ++i) {
            if (i > 0)
                m_text += QStringLiteral(", ");
            m_text += object.shape->memberNames[qsizetype(i)] + QStringLiteral(": ");
            write(object.members[i]);
        }
        m_text += QLatin1Char('}');
        m_path.pop_back();
    }

    int m_elementLimit;
    QString m_text;
    std::vector<const void *> m_path;
};

}  // namespace

QString Value::displayText() const
{
    return displayText(-1);
}

QString Value::displayText(int elementLimit) const
{
    DisplayWriter writer(elementLimit);
    writer.write(*this);
    return writer.text();
}

QString Value::description() const
{
    switch (kind()) {
    case Kind::Undefined:
        return QStringLiteral("未定義の値");
    case Kind::Integer:
        return QStringLiteral("整数 ") + displayText();
    case Kind::Real:
        return QStringLiteral("実数 ") + displayText();
    case Kind::Character:
        return QStringLiteral("文字 ") + displayText();
    case Kind::String:
        return QStringLiteral("文字列 ") + displayText();
    case Kind::Boolean:
        return QStringLiteral("論理型の値 ") + displayText();
    case Kind::Array:
        return QStringLiteral("配列 ") + displayText(5);
    case Kind::Object:
        return toObject()->shape->name + QStringLiteral(" のオブジェクト");
    }
    return {};
}

QString Value::outputText() const
{
    return isText() ? toText() : displayText();
}

}  // namespace pseudo
