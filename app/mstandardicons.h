#pragma once
// Pictures for the toolbar and menu actions whose own pictures this build does not carry: the
// style's standard icons, and drawn pane layouts where the style has nothing alike.
#include <QIcon>
#include <QSize>
#include <QStyle>

class QWidget;

namespace standardicons {

// The style's standard icon.
QIcon styleIcon(QStyle::StandardPixmap pixmap, QStyle* style);
// Where the icons above were made on the assumption that the style shows its built-in pictures
// (its usual case, told for sure only at some cost), tells it for sure, and where it does not,
// has them draw the style's own and repaints the windows.  Called after the first paint.
void confirmBuiltInPictures();
// The icon for an action of the main window or the presentation view, by its object name; a null
// icon for names without a picture.
QIcon iconForAction(const QString& objectName, QStyle* style);
// Gives every action under window whose picture does not draw the icon above.  Checkable actions
// in menus show their check mark instead of the picture, so their state reads at a glance.
void fillMissingIcons(QWidget* window);

} // namespace standardicons
