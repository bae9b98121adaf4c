#pragma once
// The small pictures of the graph forms, drawn rather than loaded: the warning dot, the three line
// thicknesses and the add-graph, configure and print icons.
#include <QIcon>
#include <QPixmap>

namespace graphicons {

// An 8 x 8 orange disc.
QPixmap warningDot();
// 50 x 10 with a horizontal line 1, 2 or 3 pixels thick (index 0, 1, 2).
QPixmap thickness(int index);
QIcon addGraphIcon();
QIcon configureIcon();
QIcon printIcon();

} // namespace graphicons
