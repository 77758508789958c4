#pragma once

#include "pseudo/Value.h"

#include <memory>
#include <vector>

namespace pseudo {

// Owns every array and object one run makes. They may refer to each other in circles (a ring
// list is a fair exam topic), which reference counting alone would leak; and a list of a hundred
// thousand elements would be freed by as many nested destructors. So the heap keeps each one
// and, when the run's results are let go, empties them all before releasing them. A value
// kept beyond its heap therefore reads as an empty array or an object with no members.
class Heap {
public:
    Heap() = default;
    Heap(const Heap &) = delete;
    Heap &operator=(const Heap &) = delete;
    ~Heap();

    Value newArray(std::vector<Value> elements);
    Value newObject(std::shared_ptr<const ClassShape> shape, std::vector<Value> members);

private:
    std::vector<std::shared_ptr<ArrayData>> m_arrays;
    std::vector<std::shared_ptr<ObjectData>> m_objects;
};

}  // namespace pseudo
