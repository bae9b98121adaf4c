#pragma once
// The About box: a banner, the product's name and version, the copyright notice and the toolkit's
// attribution with a link to the toolkit's own About box.
#include "framework/dialogs/mfixedsizedialog.h"

class MScalingPixmapWidget;
class QLabel;
class QPushButton;

class MAboutBox : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MAboutBox(QWidget* parent = nullptr);

    MScalingPixmapWidget* banner() const { return m_banner; }
    // The banner picture for a device pixel ratio: the double-size one at exactly 2 when present.
    static QPixmap bannerPicture(qreal devicePixelRatio);

private slots:
    void on_qtLabel_linkActivated(const QString& link);
    void on_labelMacOnly_linkActivated(const QString& link);

private:
    MScalingPixmapWidget* m_banner = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_qtLabel = nullptr;
    QLabel* m_labelMacOnly = nullptr;
    QPushButton* m_pushButton = nullptr;
};
