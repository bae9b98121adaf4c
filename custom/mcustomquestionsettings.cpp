#include "mcustomquestionsettings.h"

#include "notation/mbracketparts.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <QCoreApplication>

namespace {

bool hasUnreadItem(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (item->hasUnreadBracketLook())
            return true;
        if (const MVerticalList* lines = item->verticalList())
            for (int l = 0; l < lines->lineCount(); ++l)
                if (hasUnreadItem(*lines->lineAt(l)))
                    return true;
    }
    return false;
}

} // namespace

bool MCustomQuestionSettings::anyWrongChoice() const
{
    for (int slot = 1; slot < kSlots; ++slot)
        if (slotHasContent(slot))
            return true;
    return false;
}

int MCustomQuestionSettings::firstUnreadText(QString* message) const
{
    static const char* const kFields[kSlots + 1]
        = {QT_TRANSLATE_NOOP("MCustomQuestionOptions", "The question"),
            QT_TRANSLATE_NOOP("MCustomQuestionOptions", "The answer"),
            QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Choice A"),
            QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Choice B"),
            QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Choice C"),
            QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Choice D")};
    for (int field = 0; field <= kSlots; ++field) {
        const CString& text = field == 0 ? questionText : slotText(field - 1);
        int line = 0, column = 0;
        QString part;
        if (findUnreadBracketPart(text, &line, &column, &part)) {
            if (message)
                *message = unreadBracketMessage(
                    QCoreApplication::translate("MCustomQuestionOptions", kFields[field]), line, column, part);
            return field;
        }
    }
    return -1;
}

bool findUnreadBracketPart(const CString& text, int* line, int* column, QString* part)
{
    const QString whole = text.toQString();
    int cursor = 0;
    for (const MBracketPiece& piece : splitBracketText(text)) {
        const QString typed = piece.text.toQString();
        const int at = whole.indexOf(typed, cursor);
        if (at >= 0)
            cursor = at + typed.size();
        if (!piece.isMath)
            continue;
        MMathList read;
        read.appendBracketPart(piece.text);
        if (!hasUnreadItem(read))
            continue;
        const int start = qMax(at, 0);
        const int lineStart = whole.lastIndexOf(QLatin1Char('\n'), start - 1) + 1;
        if (line)
            *line = whole.left(start).count(QLatin1Char('\n')) + 1;
        if (column)
            *column = start - lineStart + 1;
        if (part)
            *part = typed;
        return true;
    }
    return false;
}

QString unreadBracketMessage(const QString& field, int line, int column, const QString& part)
{
    QString shown = part;
    if (shown.size() > 40)
        shown = shown.left(37) + QStringLiteral("...");
    return QCoreApplication::translate("MCustomQuestionOptions",
        "%1, line %2, character %3: the maths %4 cannot be read.  Check its brackets and symbols.")
        .arg(field)
        .arg(line)
        .arg(column)
        .arg(shown);
}
