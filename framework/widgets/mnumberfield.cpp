#include "framework/widgets/mnumberfield.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Signs, digits and the separators people paste ("1,000", "1 000"); anything else is refused on the
// key and reported.  A decimal point is let in so that "12.5" is refused in words instead of being
// read as 125.  No length limit: a long number must stay whole to be refused in words.
const QRegularExpression& typedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[-+\\x{2212}]?[0-9 ,.]*"));
    return pattern;
}

QBoxLayout* boxHolding(QWidget* widget, int* index)
{
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    const QList<QBoxLayout*> boxes = parent->findChildren<QBoxLayout*>();
    for (QBoxLayout* box : boxes) {
        const int at = box->indexOf(widget);
        if (at >= 0) {
            *index = at;
            return box;
        }
    }
    return nullptr;
}

QString rangeText(int minimum, int maximum)
{
    return MNumberField::tr("Enter a whole number from %1 to %2.").arg(minimum).arg(maximum);
}

} // namespace

MNumberField::MNumberField(QLineEdit* edit, int minimum, int maximum, QLabel* message)
    : QObject(edit)
    , m_edit(edit)
    , m_message(message)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    if (!m_message) {
        m_ownLabel = true;
        m_message = new QLabel(edit->parentWidget());
        m_message->setObjectName(edit->objectName() + QStringLiteral("Refusal"));
        int at = 0;
        if (QBoxLayout* box = boxHolding(edit, &at))
            box->insertWidget(at + 1, m_message);
    }
    m_message->setStyleSheet(QStringLiteral("QLabel{color:#a00000;}"));
    // Wrapped, and hidden until there is something to say, so the message never widens a dialog
    // that sizes itself around its controls.
    m_message->setWordWrap(true);
    if (m_ownLabel)
        m_message->hide();
    edit->setValidator(new QRegularExpressionValidator(typedPattern(), edit));
    connect(edit, &QLineEdit::textChanged, this, &MNumberField::check);
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (!m_edited) {
            m_edited = true;
            check();
        }
    });
    connect(edit, &QLineEdit::inputRejected, this, &MNumberField::onInputRejected);
    check();
    // The text the field starts with was not typed: nothing to explain yet.
    if (m_ownLabel)
        m_message->hide();
}

void MNumberField::setRange(int minimum, int maximum, const QString& largestIs)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_largestIs = largestIs;
    check();
}

QString MNumberField::refusalFor(
    const QString& text, int minimum, int maximum, int* value, const QString& largestIs)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(' '));
    digits.remove(QLatin1Char(','));
    digits.replace(QChar(0x2212), QLatin1Char('-'));
    if (digits.isEmpty() || digits == QLatin1String("-") || digits == QLatin1String("+"))
        return rangeText(minimum, maximum);
    if (digits.contains(QLatin1Char('.')))
        return tr("%1 is not a whole number. ").arg(text.trimmed()) + rangeText(minimum, maximum);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative || digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    for (const QChar c : digits)
        if (!c.isDigit())
            return tr("Only digits can be used here. ") + rangeText(minimum, maximum);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Longer than any int: judged by its length, so the number is never cut to fit.
    const bool fits = digits.size() <= 9;
    const qlonglong n = fits ? (negative ? -digits.toLongLong() : digits.toLongLong()) : 0;
    const QString shown = (negative ? QStringLiteral("-") : QString()) + digits;
    if (negative && n != 0 && minimum >= 0)
        return tr("Negative numbers cannot be used here. ") + rangeText(minimum, maximum);
    if ((!fits && !negative) || n > maximum)
        return tr("%1 is more than %2, %3.")
            .arg(shown)
            .arg(maximum)
            .arg(largestIs.isEmpty() ? tr("the largest allowed") : largestIs);
    if (!fits || n < minimum)
        return tr("%1 is less than %2, the smallest allowed.").arg(shown).arg(minimum);
    if (value)
        *value = int(n);
    return QString();
}

void MNumberField::check()
{
    int value = 0;
    const QString refusal = refusalFor(m_edit->text(), m_minimum, m_maximum, &value, m_largestIs);
    const bool wasAcceptable = acceptable();
    m_refusal = refusal;
    if (refusal.isEmpty())
        m_value = value;
    // A box left empty by the program (a new set, before the count is known) is not the teacher's
    // mistake; the range may change meanwhile without a word.
    const bool untouchedEmpty = !m_edited && m_edit->text().trimmed().isEmpty();
    m_message->setText(untouchedEmpty ? QString() : refusal);
    if (m_ownLabel)
        m_message->setVisible(!refusal.isEmpty() && !untouchedEmpty);
    if (!m_known || wasAcceptable != acceptable())
        emit acceptableChanged(acceptable());
    m_known = true;
}

void MNumberField::onInputRejected()
{
    m_message->setText(tr("Only digits can be typed here. ") + rangeText(m_minimum, m_maximum));
    m_message->setVisible(true);
}
