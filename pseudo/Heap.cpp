#include "pseudo/Heap.h"

namespace pseudo {

Heap::~Heap()
{
    for (const auto &array : m_arrays)
        array->elements.clear();
    for (const auto &object : m_objects)
        object->members.clear();
}

Value Heap::newArray(std::vector<Value> elements)
{
    auto array = std::make_shared<ArrayData>();
    array->elements = std::move(elements);
    m_arrays.push_back(array);
    return Value::array(std::move(array));
}

Value Heap::newObject(std::shared_ptr<const ClassShape> shape, std::vector<Value> members)
{
    auto object = std::make_shared<ObjectData>();
    object->shape = std::move(shape);
    object->members = std::move(members);
    m_objects.push_back(object);
    return Value::object(std::move(object));
}

}  // namespace pseudo
