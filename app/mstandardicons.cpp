#include "mstandardicons.h"
#include "app/commands/mactionnames.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace standardicons {

namespace {

// Where the style keeps the pictures of its standard icons, one file a size.
const char kBuiltInFolder[] = ":/qt-project.org/styles/commonstyle/images/";

struct BuiltInPictures
{
    QStyle::StandardPixmap pixmap;
    const char* name;
    int sizes[3]; // ascending; 0 past the last
};

// The sizes are those the style's own icon holds.
constexpr BuiltInPictures kBuiltIn[] = {
    {QStyle::SP_FileIcon, "file", {16, 32, 128}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    {QStyle::SP_FileLinkIcon, "filelink", {16, 32, 128}},
    {QStyle::SP_DriveHDIcon, "harddrive", {16, 0, 0}},
    {QStyle::SP_ArrowBack, "left", {16, 32, 128}},
    {QStyle::SP_ArrowForward, "right", {16, 32, 128}},
    {QStyle::SP_ArrowLeft, "left", {16, 32, 128}},
    {QStyle::SP_ArrowRight, "right", {16, 32, 128}},
    {QStyle::SP_ArrowUp, "up", {16, 32, 128}},
    {QStyle::SP_TitleBarMaxButton, "titlebar-max", {16, 32, 48}},
    {QStyle::SP_FileDialogInfoView, "fileinfo", {16, 32, 128}},
    {QStyle::SP_FileDialogListView, "viewlist", {16, 32, 128}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
    {QStyle::SP_FileDialogContentsView, "filecontents", {16, 32, 128}},
    {QStyle::SP_FileDialogNewFolder, "newdirectory", {16, 32, 128}},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply", {16, 32, 128}},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", {16, 32, 128}},
    {QStyle::SP_DialogResetButton, "standardbutton-clear", {16, 32, 128}},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {16, 32, 128}},
    {QStyle::SP_DialogOkButton, "standardbutton-ok", {16, 32, 128}},
    {QStyle::SP_MediaSkipForward, "media-skip-forward", {16, 32, 0}},
    {QStyle::SP_MediaSeekForward, "media-seek-forward", {16, 32, 0}},
    {QStyle::SP_BrowserReload, "refresh", {24, 32, 0}},
    {QStyle::SP_DesktopIcon, "desktop", {16, 0, 0}},
    {QStyle::SP_DriveCDIcon, "cdr", {16, 32, 128}},
};

const BuiltInPictures* builtInPictures(QStyle::StandardPixmap pixmap)
{
    for (const BuiltInPictures& p : kBuiltIn) {
        if (p.pixmap == pixmap)
            return &p;
    }
    return nullptr;
}

QString builtInFile(const BuiltInPictures& pictures, int size)
{
    return QLatin1String(kBuiltInFolder) + QLatin1String(pictures.name) + QLatin1Char('-')
        + QString::number(size) + QLatin1String(".png");
}

// One of the style's built-in icons that decodes a picture only when a size is painted: the
// style's own icon decodes every size it has (128 pixels too) when it is made, which for the
// toolbar's icons was most of building the window.  It picks and scales as the style's icon does.
class BuiltInIconEngine : public QIconEngine
{
public:
    BuiltInIconEngine(const BuiltInPictures& pictures, QStyle* style, QStyle::StandardPixmap standard)
        : m_pictures(pictures)
        , m_style(style)
        , m_standard(standard)
    {
    }

    QIconEngine* clone() const override { return new BuiltInIconEngine(*this); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIcon* own = stylesOwn())
            return own->actualSize(size, mode, state);
        return fitted(knownSize(bestMatch(size)), size);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        if (QIcon* own = const_cast<BuiltInIconEngine*>(this)->stylesOwn())
            return own->availableSizes(mode, state);
        QList<QSize> sizes;
        for (int side : m_pictures.sizes) {
            if (side)
                sizes << QSize(side, side);
        }
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIcon* own = stylesOwn())
            return own->pixmap(size, mode, state);
        const int side = bestMatch(size);
        auto read = m_read.find(side);
        if (read == m_read.end())
            read = m_read.insert(side, QPixmap(builtInFile(m_pictures, side), "PNG"));
        const QSize wanted = fitted(read->size(), size);
        // By the file too: which file a size is drawn from can change once a picture is read.
        const quint64 key = (quint64(side) << 48) | (quint64(wanted.width() & 0xffff) << 32)
            | (quint64(wanted.height() & 0xffff) << 16) | quint64(mode);
        const auto kept = m_made.constFind(key);
        if (kept != m_made.constEnd())
            return *kept;
        QPixmap made = *read;
        if (!made.isNull() && made.size() != wanted)
            made = made.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!made.isNull() && mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            made = QApplication::style()->generatedIconPixmap(mode, made, &option);
        }
        m_made.insert(key, made);
        return made;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : qreal(1);
        const QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        painter->drawPixmap(rect, shown);
    }

    QString key() const override { return QStringLiteral("BuiltInIconEngine"); }

private:
    // The style's own icon, once the style turned out to draw other pictures.
    QIcon* stylesOwn();

    // A picture larger than size is scaled down into it; a smaller one is not scaled up.
    static QSize fitted(QSize picture, const QSize& size)
    {
        if (picture.width() > size.width() || picture.height() > size.height())
            picture.scale(size, Qt::KeepAspectRatio);
        return picture;
    }

    // A file's picture size: the size its name gives until it is read, then its own (a few
    // pictures are a pixel or more narrower).
    QSize knownSize(int side) const
    {
        const auto read = m_read.constFind(side);
        return read == m_read.constEnd() ? QSize(side, side) : read->size();
    }

    // The file whose picture is the smallest at least as large as size, or else the largest.
    int bestMatch(const QSize& size) const
    {
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        const qint64 wanted = area(size);
        int best = 0;
        for (int side : m_pictures.sizes) {
            if (!side)
                break;
            if (!best) {
                best = side;
                continue;
            }
            const qint64 a = area(knownSize(side)), b = area(knownSize(best));
            const qint64 chosen = qMin(a, b) >= wanted ? qMin(a, b) : qMax(a, b);
            if (chosen == a)
                best = side;
        }
        return best;
    }

    const BuiltInPictures& m_pictures;
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_standard;
    QIcon m_own;
    QHash<int, QPixmap> m_read; // by file size, decoded when first painted
    QHash<quint64, QPixmap> m_made;
};

// Whether a style's standard icons are its built-in pictures, as they are where no icon theme and
// no style of the desktop draws its own.
struct Judgement
{
    enum State { Unknown, Assumed, Yes, No };
    QPointer<QStyle> style;
    QString theme;
    State state = Unknown;
};

Judgement& judgement()
{
    static Judgement j;
    return j;
}

// Told by the first icon, made in full and held against its file.
bool showsBuiltInPictures(QStyle* style)
{
    const BuiltInPictures& probe = kBuiltIn[0];
    const QImage shown = style->standardIcon(probe.pixmap).pixmap(16, 16).toImage();
    const QImage own = QImage(builtInFile(probe, 16), "PNG");
    return !own.isNull()
        && shown.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        == own.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool styleShowsBuiltInPictures(QStyle* style)
{
    Judgement& j = judgement();
    if (j.style != style || j.theme != QIcon::themeName())
        j = {style, QIcon::themeName(), Judgement::Unknown};
    if (j.state == Judgement::Unknown) {
        // The toolkit's own styles under the fallback icon theme: the telling icon would load the
        // theme's index and the image plug-ins before the first paint, so it is told after it.
        const QString name = style->objectName();
        const bool ownStyle = name == QLatin1String("fusion") || name == QLatin1String("windows");
        const bool fallbackTheme = j.theme.isEmpty() || j.theme == QLatin1String("hicolor");
        if (ownStyle && fallbackTheme)
            j.state = Judgement::Assumed;
        else
            j.state = showsBuiltInPictures(style) ? Judgement::Yes : Judgement::No;
    }
    return j.state != Judgement::No;
}

QIcon* BuiltInIconEngine::stylesOwn()
{
    const Judgement& j = judgement();
    if (!m_style || j.style != m_style || j.state != Judgement::No)
        return nullptr;
    if (m_own.isNull())
        m_own = m_style->standardIcon(m_standard);
    return &m_own;
}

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

QIcon styleIcon(QStyle::StandardPixmap pixmap, QStyle* style)
{
    // Right to left, the style turns its arrows and media pictures round.
    const BuiltInPictures* pictures
        = QGuiApplication::layoutDirection() == Qt::LeftToRight ? builtInPictures(pixmap) : nullptr;
    if (pictures && styleShowsBuiltInPictures(style))
        return QIcon(new BuiltInIconEngine(*pictures, style, pixmap));
    return style->standardIcon(pixmap);
}

void confirmBuiltInPictures()
{
    Judgement& j = judgement();
    if (j.state != Judgement::Assumed || !j.style)
        return;
    j.state = showsBuiltInPictures(j.style) ? Judgement::Yes : Judgement::No;
    if (j.state == Judgement::No) {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->update();
    }
}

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
        return styleIcon(*s, style);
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
