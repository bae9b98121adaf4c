#pragma once
// The records a question and a question set give the assessment-service export.  The framework
// decides what each part of a question is (its problem, its choices, or a picture of the whole
// question in one of four answer states); the export supplies the parts through a maker, because
// what a part becomes (markup text or a compressed picture) is the export's business.
//
// Threads: a question fills its record on the calling thread and changes itself while it does
// (answer format, answers shown, layout cache), so the export hands it a private copy.
#include "values/mmarkupformat.h"

#include <QByteArray>
#include <QString>

#include <array>

class MMathList;
class MPrintable;

// Whether every piece of the printable can be written in the delimited form (for the shorter form:
// each piece in LaTeX or AsciiMath).
bool hasDelimitedMarkup(const MPrintable& printable, DelimitedForm form);

// One part of a question as the service receives it.
class MDividoPart
{
public:
    virtual ~MDividoPart() = default;
    // Equal for parts the service would show alike.
    virtual QByteArray hash() const = 0;
};

class MDividoQuestionRecord;

class MDividoPartMaker
{
public:
    virtual ~MDividoPartMaker() = default;
    // The list's markup in the form when it has one, else a picture of it; owned by the caller.
    virtual MDividoPart* fromList(const MMathList& list, DelimitedForm form) = 0;
    // A picture of the printable as it draws now; owned by the caller.
    virtual MDividoPart* fromPicture(MPrintable& printable) = 0;
    // The empty record the question fills; owned by the caller.
    virtual MDividoQuestionRecord* newRecord();
};

class MDividoQuestionRecord
{
public:
    enum Slot {
        Body = 0,
        FreeResponse,
        FreeResponseWithAnswer,
        MultipleChoice,
        MultipleChoiceWithAnswer,
        FirstChoice
    };
    static constexpr int kSlots = FirstChoice + 5;

    MDividoQuestionRecord() = default;
    MDividoQuestionRecord(const MDividoQuestionRecord&) = delete;
    MDividoQuestionRecord& operator=(const MDividoQuestionRecord&) = delete;
    virtual ~MDividoQuestionRecord();

    // Each setter releases what the slot held and owns the new part (null empties the slot).  A
    // part held by two slots is deleted when the last of them lets it go.
    void setBody(MDividoPart* part) { setSlot(Body, part); }
    void setVariant(MDividoPart* part, bool freeResponse, bool withAnswer);
    void setChoice(int index, MDividoPart* part);

    MDividoPart* body() const { return m_slots[Body]; }
    MDividoPart* variant(bool freeResponse, bool withAnswer) const;
    MDividoPart* choice(int index) const;
    MDividoPart* slot(int slot) const { return m_slots[slot]; }

    void setAnswerIndex(int index) { m_answerIndex = index; }
    int answerIndex() const { return m_answerIndex; }
    // Six little-endian int32 in a fresh 24-byte array.
    void setIdConsts(const std::array<qint32, 6>& values);
    QByteArray idConsts() const { return m_idConsts; }
    void setModifiedByUser(bool modified) { m_modifiedByUser = modified; }
    bool modifiedByUser() const { return m_modifiedByUser; }
    bool choicesDistinct = true;

private:
    void setSlot(int slot, MDividoPart* part);
    void releaseSlot(int slot);

    std::array<MDividoPart*, kSlots> m_slots {};
    qint32 m_answerIndex = -1;
    QByteArray m_idConsts;
    bool m_modifiedByUser = false;
};

// What a question set tells the service about itself; its questions travel separately.
struct MDividoGeneratorRecord
{
    QString className;
    QByteArray settings;
    QString directions;
    QString description;
    QString sourceProduct;
    qint32 choiceCount = 0;
    bool modifiedByUser = false;
    bool usesGreatestInteger = false;
    bool usesCombinatorics = false;
    bool usesVectors = false;
    bool hasLineArt = false;
    // 0 no question offers "None of these", 1 some do, 2 all do.
    qint32 noneOfThese = 0;
};
