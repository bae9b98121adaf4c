#include "framework/dialogs/mtextlimit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace textlimit {

QString overlongMessage(const QString& field, const QString& text)
{
    const int bytes = CString(text).length();
    if (bytes <= pagelimits::maxTextBytes)
        return QString();
    return QCoreApplication::translate("MTextLimit",
        "%1 take %2 bytes, but the assignment keeps at most %3 (a letter outside plain English "
        "takes two or more).  Shorten them.")
        .arg(field)
        .arg(bytes)
        .arg(pagelimits::maxTextBytes);
}

void limitLineEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    // No shorter maxLength: the edit would cut a long paste to it instead of refusing it.
    edit->setValidator(new MTextLimitValidator(edit));
}

bool hasLongRun(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestRun)
            return true;
    }
    return false;
}

namespace {

bool documentHasLongRun(const QTextDocument* document)
{
    // Block by block: no copy of the whole text at each keystroke.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.length() > longestRun && hasLongRun(block.text()))
            return true;
    return false;
}

} // namespace

void keepWrappingLinear(QPlainTextEdit* edit)
{
    if (!edit)
        return;
    const QTextOption::WrapMode own = edit->wordWrapMode();
    const auto update = [edit, own] {
        const QTextOption::WrapMode wanted
            = documentHasLongRun(edit->document()) ? QTextOption::WrapAnywhere : own;
        if (edit->wordWrapMode() != wanted)
            edit->setWordWrapMode(wanted);
    };
    // Sent before the layout takes the change in.
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, update);
    update();
}

} // namespace textlimit

MTextLimitValidator::MTextLimitValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State MTextLimitValidator::validate(QString& input, int&) const
{
    return textlimit::fits(input) ? Acceptable : Invalid;
}

MLimitedPlainTextEdit::MLimitedPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

void MLimitedPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (m_maxBytes < INT_MAX && source && source->hasText()) {
        // The selection gives way to what comes in; its paragraphs end in U+2029, one byte as '\n'.
        QString selected = textCursor().selectedText();
        selected.replace(QChar(0x2029), QLatin1Char('\n'));
        const qint64 after = qint64(CString(toPlainText()).length()) - CString(selected).length()
            + CString(source->text()).length();
        if (after > m_maxBytes) {
            ++m_refused;
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
