#include "foundation/painting/mscratchpainter.h"

#include "foundation/painting/mfonts.h"

#include <QPainter>

MScratchPainter::MScratchPainter(QPainter*& painter)
{
    if (painter)
        return;
    m_image = QImage(5, 5, QImage::Format_ARGB32_Premultiplied);
    m_painter = std::make_unique<QPainter>(&m_image);
    setupPainter(m_painter.get(), 0, 1.0);
    painter = m_painter.get();
}

// The painter ends before the image it paints on goes.
MScratchPainter::~MScratchPainter()
{
    m_painter.reset();
}
