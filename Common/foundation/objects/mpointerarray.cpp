#include "foundation/objects/mpointerarray.h"

#include <cstdlib>
#include <new>

namespace mpointerarray_detail {

void* resizeBlock(void* old, std::size_t bytes)
{
    void* block = old != nullptr ? std::realloc(old, bytes) : std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc(); // the process's out-of-memory condition
    return block;
}

void freeBlock(void* block)
{
    std::free(block);
}

} // namespace mpointerarray_detail
