/*
 * Makes pictures whose pixels lie in a memory mapping of their own, which the image's cleanup
 * function unmaps.
 */
#include "platform/forms/cached_look.h"
#include <sys/mman.h>

namespace
{
struct Mapping {
    void* Memory;
    size_t Bytes;
};
}

QImage Scratch_Picture(QSize size)
{
    // A width or height of zero or less gives a null picture, as does a failed mapping; callers
    // test isNull().
    if (size.isEmpty())
        return {};
    const qsizetype line = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(line) * size_t(size.height());
    // Anonymous memory is zero: a clear picture.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return {};
    // munmap needs the length too, so this record travels with the image until the cleanup deletes
    // it.
    auto* mapping = new Mapping { memory, bytes };
    return QImage(
        static_cast<uchar*>(memory), size.width(), size.height(), line, QImage::Format_ARGB32_Premultiplied,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            munmap(m->Memory, m->Bytes);
            delete m;
        },
        mapping);
}
