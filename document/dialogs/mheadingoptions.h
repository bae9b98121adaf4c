#pragma once
// "Modify Heading": edits a copy of the assignment's heading, shown live in MHeadingWidget, a
// preview of the heading on a white sheet of the page's width as it appears on page 1.
#include "document/mheading.h"
#include "framework/dialogs/mfixedsizedialog.h"
#include "framework/mpapersizes.h"

#include <QFrame>

class MDocument;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

class MHeadingWidget : public QFrame
{
    Q_OBJECT
public:
    explicit MHeadingWidget(QWidget* parent = nullptr);

    // Page width and printable area (twips) of the document whose page the sheet shows.
    void setPage(int pageWidthTwips, const MIntRect& printableRect);
    const MHeading* heading() const { return m_heading; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The white sheet inside a widget of this size (pixels).
    QRect sheetRect(const QSize& widgetSize) const;

public slots:
    // Not owned.
    void setHeading(MHeading* heading);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MHeading* m_heading = nullptr;
    int m_pageWidth = papersizes::letterWidthTwips;
    MIntRect m_area;
};

class MHeadingOptions : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MHeadingOptions(MDocument* document, QWidget* parent = nullptr);

    // The working copy; the caller gives it to the document after OK.
    const MHeading& heading() const { return m_heading; }
    MHeadingWidget* preview() const { return m_preview; }
    QLineEdit* title1() const { return m_title1; }
    QLineEdit* title2() const { return m_title2; }
    QCheckBox* showName() const { return m_showName; }
    QLineEdit* nameLabel() const { return m_nameLabel; }
    QSpinBox* version() const { return m_version; }
    QCheckBox* showVersion() const { return m_showVersion; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

private:
    void fillControls();
    // Stores a change into the working copy and repaints the preview.
    template <typename T> void bind(T& field, const T& value);

    MHeading m_heading;
    MHeadingWidget* m_preview = nullptr;
    QLineEdit* m_title1 = nullptr;
    QLineEdit* m_title2 = nullptr;
    QCheckBox* m_showName = nullptr;
    QLineEdit* m_nameLabel = nullptr;
    QCheckBox* m_showDate = nullptr;
    QLineEdit* m_dateLabel = nullptr;
    QCheckBox* m_showPeriod = nullptr;
    QLineEdit* m_periodLabel = nullptr;
    QCheckBox* m_showAdditional = nullptr;
    QLineEdit* m_additionalLabel = nullptr;
    QSpinBox* m_version = nullptr;
    QCheckBox* m_showVersion = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};

namespace docops {
// The modify-heading command: true when the teacher pressed OK and the heading changed (the
// document is then marked modified).
bool runHeadingCommand(MDocument& document, QWidget* parent);
} // namespace docops
