#pragma once
// "Change Directions": one line of directions text for a set, edited in place.
#include "foundation/text/cstring.h"

#include <QDialog>

class QLineEdit;

class MChangeDirectionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MChangeDirectionsDlg(QWidget* parent = nullptr);
    void setDirections(const CString& text);
    CString directions() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit = nullptr;
};
