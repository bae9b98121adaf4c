#pragma once
// Texts a dialog may take: no more UTF-8 bytes than the assignment file keeps of them
// (pagelimits::maxTextBytes), so what the teacher types is what the file gives back.
#include "foundation/text/cstring.h"
#include "framework/mpagelimits.h"

#include <QPlainTextEdit>
#include <QValidator>

#include <climits>

class QLineEdit;
class QMimeData;

namespace textlimit {

// Whether the text is within the bytes the file keeps.
inline bool fits(const QString& text)
{
    return CString(text).length() <= pagelimits::maxTextBytes;
}

// The teacher's message for a text of field past the limit, empty when it fits.
QString overlongMessage(const QString& field, const QString& text);

// Gives the line edit a validator that refuses an edit making it longer than the file keeps: the
// keystroke or paste does not go in, as with any full field.
void limitLineEdit(QLineEdit* edit);

// Qt wraps a run of text without a place to break by measuring it to its end for every line it
// fills, so such a run costs time in the square of its length.  While the edit holds a run longer
// than longestRun characters it wraps anywhere, which lays each line out once; otherwise it wraps
// as it was set to.  Decided before each change is laid out.
constexpr int longestRun = 256;
void keepWrappingLinear(QPlainTextEdit* edit);
// Whether the text holds a run of more than longestRun characters without a space.
bool hasLongRun(const QString& text);

} // namespace textlimit

class MTextLimitValidator : public QValidator
{
    Q_OBJECT
public:
    explicit MTextLimitValidator(QObject* parent = nullptr);
    State validate(QString& input, int& position) const override;
};

// A plain-text box that refuses a paste or drop that would take it past maxBytes UTF-8 bytes (by
// default no limit): a text that long could not be kept, and laying it out would hold the dialog
// for as long as the teacher would wait.  Typing is never refused; the dialog says what to shorten.
class MLimitedPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MLimitedPlainTextEdit(QWidget* parent = nullptr);

    void setMaxBytes(int bytes) { m_maxBytes = bytes; }
    int maxBytes() const { return m_maxBytes; }
    // How many pastes and drops were refused (tests).
    int refusedInserts() const { return m_refused; }

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_maxBytes = INT_MAX;
    int m_refused = 0;
};
