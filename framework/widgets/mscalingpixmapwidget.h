#pragma once
// A widget that paints one picture scaled to its size, keeping the picture's aspect as asked.
#include <QPixmap>
#include <QWidget>

class MScalingPixmapWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap m_Pixmap READ pixmap WRITE setPixmap)
public:
    explicit MScalingPixmapWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

    const QPixmap& pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap);
    Qt::AspectRatioMode aspectRatioMode() const { return m_mode; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture's size in logical pixels (each side over its device pixel ratio, halves away).
    QSize logicalSize() const;

    QPixmap m_pixmap;
    Qt::AspectRatioMode m_mode = Qt::KeepAspectRatio;
};
