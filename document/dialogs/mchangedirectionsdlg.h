#pragma once
// "Change Directions": the directions of a question set in the bracketed maths text, with a bold
// preview wrapped as the page prints them.  MMathListWidget is the preview: one printable line of
// maths at a zoom, with padding (pixels), an alignment and an opaque background.
#include "foundation/text/cstring.h"
#include "framework/dialogs/mtextlimit.h"
#include "notation/mmathlist.h"

#include <QDialog>
#include <QRgb>

class MDocument;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

class MMathListWidget : public QWidget
{
    Q_OBJECT
public:
    // Alignment bits; a later bit wins on its axis.
    enum {
        AlignLeft = 1,
        AlignRight = 2,
        AlignHCenter = 4,
        AlignTop = 8,
        AlignBottom = 0x20,
        AlignVCenter = 0x40
    };

    explicit MMathListWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const MMathList& list() const { return m_list; }
    int alignment() const { return m_alignment; }
    // The list's top-left corner in page units for a widget of this size (pixels).
    MIntPoint listOrigin(QPainter* painter, const QSize& size) const;

public slots:
    void setList(const MMathList& list);
    void setAlignment(int alignment);
    void setZoom(int zoom);
    void setPadding(int padding);
    void setBackgroundColor(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_background = 0xFFFFFFFF;
    qint32 m_padding = 4;
    qint32 m_alignment = 9;
    qint32 m_zoom = 100;
    MMathList m_list;
};

class MChangeDirectionsDlg : public QDialog
{
    Q_OBJECT
public:
    // The preview wraps at 35/40 of the document's printable width (a Letter page with inch margins
    // without one).
    explicit MChangeDirectionsDlg(QWidget* parent = nullptr, const MDocument* document = nullptr);

    CString directions() const { return m_directions; }
    // Refuses a paste that would make the directions longer than the file keeps.
    MLimitedPlainTextEdit* plainTextEdit() const { return m_edit; }
    MMathListWidget* preview() const { return m_preview; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    int previewWidth() const { return m_previewWidth; }
    // Why OK is refused (directions longer than the file keeps); hidden when they fit.
    QLabel* problemLabel() const { return m_problem; }
    void accept() override;

public slots:
    void setDirections(const CString& text);
    void on_plainTextEdit_textChanged();
    void on_MChangeDirectionsDlg_accepted();

private:
    void updatePreview(const CString& text);

    CString m_directions;
    int m_previewWidth = 0;
    MLimitedPlainTextEdit* m_edit = nullptr;
    MMathListWidget* m_preview = nullptr;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
