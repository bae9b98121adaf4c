/*
 * Decides whether a printable can be written as markup and keeps the parts of one exported
 * question. The record holds its parts as raw pointers in a slot array; setters go through
 * setSlot, and a replaced part goes through releaseSlot. One part may sit in several slots, so
 * deletion depends on a scan of the array, not on a count.
 */
#include "framework/mdividorecord.h"

#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "values/mprintable.h"

#include <QDataStream>
#include <QIODevice>

namespace {

bool hasOneForm(const MPrintable& printable, DelimitedForm form)
{
    switch (form) {
    case DelimitedForm::Latex:
        return printable.hasMarkup(MarkupFormat::Latex);
    case DelimitedForm::AsciiMath:
        return printable.hasMarkup(MarkupFormat::AsciiMath);
    case DelimitedForm::Shorter:
        return printable.hasMarkup(MarkupFormat::Latex) || printable.hasMarkup(MarkupFormat::AsciiMath);
    }
    return false;
}

} // namespace

bool hasDelimitedMarkup(const MPrintable& printable, DelimitedForm form)
{
    // A list writes the shorter form item by item, so each item only needs one of the two.
    if (const auto* list = dynamic_cast<const MMathList*>(&printable)) {
        // One item without the markup spoils the whole list, while an empty list passes.
        for (int i = 0; i < list->count(); ++i)
            if (!hasOneForm(*list->itemAt(i), form))
                return false;
        return true;
    }
    return hasOneForm(printable, form);
}

MDividoQuestionRecord* MDividoPartMaker::newRecord()
{
    return new MDividoQuestionRecord;
}

MDividoQuestionRecord::~MDividoQuestionRecord()
{
    for (int slot = 0; slot < kSlots; ++slot)
        releaseSlot(slot);
}

// The two flags pick one of four slots; setBody and setChoice reach the others.
void MDividoQuestionRecord::setVariant(MDividoPart* part, bool freeResponse, bool withAnswer)
{
    setSlot(freeResponse ? (withAnswer ? FreeResponseWithAnswer : FreeResponse)
                         : (withAnswer ? MultipleChoiceWithAnswer : MultipleChoice),
        part);
}

MDividoPart* MDividoQuestionRecord::variant(bool freeResponse, bool withAnswer) const
{
    return m_slots[freeResponse ? (withAnswer ? FreeResponseWithAnswer : FreeResponse)
                                : (withAnswer ? MultipleChoiceWithAnswer : MultipleChoice)];
}

void MDividoQuestionRecord::setChoice(int index, MDividoPart* part)
{
    Q_ASSERT_X(index >= 0 && index < 5, "MDividoQuestionRecord::setChoice", "a choice outside 0..4");
    setSlot(FirstChoice + index, part);
}

MDividoPart* MDividoQuestionRecord::choice(int index) const
{
    return index >= 0 && index < 5 ? m_slots[FirstChoice + index] : nullptr;
}

void MDividoQuestionRecord::setIdConsts(const std::array<qint32, 6>& values)
{
    // Version and byte order are fixed, so the same values give the same bytes on any machine.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out.setByteOrder(QDataStream::LittleEndian);
    for (qint32 v : values)
        out << v;
    m_idConsts = bytes;
}

void MDividoQuestionRecord::setSlot(int slot, MDividoPart* part)
{
    // Without this test, storing a part again would delete it and keep the dangling pointer.
    if (m_slots[slot] == part)
        return;
    releaseSlot(slot);
    m_slots[slot] = part;
}

void MDividoQuestionRecord::releaseSlot(int slot)
{
    MDividoPart* part = m_slots[slot];
    // Emptied before the scan, or the slot would find its own part and nothing would ever be
    // deleted.
    m_slots[slot] = nullptr;
    if (!part)
        return;
    for (MDividoPart* other : m_slots)
        if (other == part)
            return;
    delete part;
}
