#include "foundation/painting/mscratchpainter.h"

#include "foundation/painting/mfonts.h"

#include <QImage>
#include <QMutex>
#include <QPainter>

#include <vector>

struct MScratchPainter::Scratch
{
    QImage image {5, 5, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
};

namespace {

using Pool = std::vector<MScratchPainter::Scratch*>;

// Starting a painter on a new image was a tenth of laying out a question, so each thread keeps
// the scratch painters it has finished with.  Like the metrics caches, they live until the process
// ends (a painter's font reaches its thread's font cache); the registry keeps them reachable for
// the leak checker.
struct ScratchRegistry
{
    QMutex mutex;
    std::vector<Pool*> pools;
};

Pool& freeScratches()
{
    thread_local Pool* pool = nullptr;
    if (!pool) {
        static ScratchRegistry* registry = new ScratchRegistry;
        pool = new Pool;
        QMutexLocker lock(&registry->mutex);
        registry->pools.push_back(pool);
    }
    return *pool;
}

} // namespace

MScratchPainter::MScratchPainter(QPainter*& painter)
{
    if (painter)
        return;
    Pool& pool = freeScratches();
    if (pool.empty()) {
        m_scratch = new Scratch;
        m_scratch->painter.begin(&m_scratch->image);
        setupPainter(&m_scratch->painter, 0, 1.0);
    } else {
        m_scratch = pool.back();
        pool.pop_back();
    }
    // Whatever the measuring changes (font, pen, transform, clip) is undone before the next use.
    m_scratch->painter.save();
    painter = &m_scratch->painter;
}

MScratchPainter::~MScratchPainter()
{
    if (!m_scratch)
        return;
    m_scratch->painter.restore();
    freeScratches().push_back(m_scratch);
}
