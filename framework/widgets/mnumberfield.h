#pragma once
// A whole-number line edit that takes whatever digits and signs are typed or pasted, so nothing is
// cut short or dropped, and says in a label beside the edit why a value cannot be used.  The dialog
// reads acceptable() (or listens to acceptableChanged) to enable its OK button.
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

class MNumberField : public QObject
{
    Q_OBJECT
public:
    // Without a label given the field puts one of its own just after the edit in the edit's box
    // layout, shown only while there is something to say; a given label is only written to.
    MNumberField(QLineEdit* edit, int minimum, int maximum, QLabel* message = nullptr);

    // What the maximum is, for the refusal of a larger number ("the largest allowed" when empty).
    void setRange(int minimum, int maximum, const QString& largestIs = QString());
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    bool acceptable() const { return m_refusal.isEmpty(); }
    // The value typed, meaningful while acceptable().
    int value() const { return m_value; }
    // Why the text cannot be used; empty while it can.
    QString refusal() const { return m_refusal; }
    QLabel* messageLabel() const { return m_message; }

    // The reason a text is refused for [minimum, maximum], or an empty text with value set.
    static QString refusalFor(const QString& text, int minimum, int maximum, int* value = nullptr,
        const QString& largestIs = QString());

signals:
    void acceptableChanged(bool acceptable);

private:
    void check();
    void onInputRejected();

    QLineEdit* m_edit = nullptr;
    QLabel* m_message = nullptr;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    QString m_refusal;
    QString m_largestIs;
    bool m_known = false;
    bool m_ownLabel = false;
    // Set by the first edit the teacher makes; until then an empty box has nothing to explain.
    bool m_edited = false;
};
