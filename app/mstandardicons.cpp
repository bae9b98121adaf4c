#include "mstandardicons.h"
#include "app/commands/mactionnames.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace standardicons {

namespace {

// Panes of the presentation layouts, on a 2 × 2 grid: which of top-left, top-right, bottom-left,
// bottom-right show a question, and whether a pane fills its whole column.
struct PaneLayout
{
    bool panes[4];
    bool fullHeight;
};

QIcon paneIcon(const PaneLayout& layout)
{
    QIcon icon;
    for (int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const qreal unit = side / 16.0;
        const QRectF sheet(unit, 2 * unit, 14 * unit, 12 * unit);
        painter.fillRect(sheet, QColor(250, 250, 250));
        painter.setPen(QPen(QColor(60, 60, 60), unit));
        painter.drawRect(sheet);
        const qreal w = sheet.width() / 2, h = sheet.height() / 2;
        const bool twoColumns = layout.panes[1] || layout.panes[3];
        for (int i = 0; i < 4; ++i) {
            if (!layout.panes[i])
                continue;
            const qreal x = sheet.left() + (i % 2) * w;
            const qreal y = sheet.top() + (i / 2) * h;
            QRectF pane(x, y, twoColumns ? w : sheet.width(), layout.fullHeight ? sheet.height() : h);
            pane.adjust(1.5 * unit, 1.5 * unit, -1.5 * unit, -1.5 * unit);
            painter.fillRect(pane, QColor(70, 110, 190));
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon iconForAction(const QString& objectName, QStyle* style)
{
    static const QHash<QString, QStyle::StandardPixmap> standard = {
        {actionname::New, QStyle::SP_FileIcon},
        {actionname::Open, QStyle::SP_DialogOpenButton},
        {actionname::Save, QStyle::SP_DialogSaveButton},
        {actionname::Merge, QStyle::SP_FileLinkIcon},
        {actionname::Print, QStyle::SP_DriveHDIcon},
        {actionname::Undo, QStyle::SP_ArrowBack},
        {actionname::Redo, QStyle::SP_ArrowForward},
        {actionname::Scale, QStyle::SP_TitleBarMaxButton},
        {actionname::ModifyHeading, QStyle::SP_FileDialogInfoView},
        {actionname::StartingNumber, QStyle::SP_FileDialogListView},
        {actionname::ToggleAnswers, QStyle::SP_DialogApplyButton},
        {actionname::ScrambleQuestions, QStyle::SP_MediaSkipForward},
        {actionname::ScrambleChoices, QStyle::SP_MediaSeekForward},
        {actionname::RegenerateAll, QStyle::SP_BrowserReload},
        {actionname::AllMultipleChoice, QStyle::SP_FileDialogDetailedView},
        {actionname::AllFreeResponse, QStyle::SP_FileDialogContentsView},
        {actionname::PresentationView, QStyle::SP_DesktopIcon},
        {actionname::PunchHoles, QStyle::SP_DriveCDIcon},
        {actionname::Help, QStyle::SP_DialogHelpButton},
        // The presentation view's commands.
        {QStringLiteral("actionShowNumbers"), QStyle::SP_FileDialogListView},
        {QStringLiteral("actionShowDirections"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("actionShowLines"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("actionShowAnswers"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("actionAutoHide"), QStyle::SP_DialogResetButton},
        {QStringLiteral("actionRegenerate"), QStyle::SP_BrowserReload},
        {QStringLiteral("actionDiscard"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("actionReplace"), QStyle::SP_DialogOkButton},
        {QStringLiteral("actionAdd"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("actionPrevious"), QStyle::SP_ArrowLeft},
        {QStringLiteral("actionNext"), QStyle::SP_ArrowRight},
        {QStringLiteral("actionJump"), QStyle::SP_ArrowUp},
    };
    static const QHash<QString, PaneLayout> panes = {
        {QStringLiteral("actionShowOneQuestion"), {{true, false, false, false}, true}},
        {QStringLiteral("actionShowTwoQuestionsLeftRight"), {{true, true, false, false}, true}},
        {QStringLiteral("actionShowTwoQuestionsTopBottom"), {{true, false, true, false}, false}},
        {QStringLiteral("actionShowThreeQuestions"), {{true, true, true, false}, false}},
        {QStringLiteral("actionShowFourQuestions"), {{true, true, true, true}, false}},
    };
    const auto s = standard.constFind(objectName);
    if (s != standard.constEnd())
        return style->standardIcon(*s);
    const auto p = panes.constFind(objectName);
    if (p != panes.constEnd())
        return paneIcon(*p);
    return QIcon();
}

void fillMissingIcons(QWidget* window)
{
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->icon().pixmap(16, 16).isNull()) {
            const QIcon icon = iconForAction(a->objectName(), window->style());
            if (!icon.isNull())
                a->setIcon(icon);
        }
    }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            if (a->isCheckable())
                a->setIconVisibleInMenu(false);
        }
    }
}

} // namespace standardicons
