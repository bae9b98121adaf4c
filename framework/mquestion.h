#pragma once
// MQuestion: what every question has whatever it shows: its space for working, number, answer
// format, choice counts, "None of these" position, choice letters, cached size and placement,
// modification status and seven-number duplicate key, with its stored record.  MExpQuestion is
// the one concrete question.
//
// Units: twips on a painter prepared by setupPainter, y up; a question lies below its origin.
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "framework/mplacedbox.h"
#include "values/mprintable.h"

#include <QDateTime>

#include <array>

class CArchive;
class MDividoPartMaker;
class MDividoQuestionRecord;
class QPainter;

class MQuestion : public CObject, public MPrintable
{
public:
    enum AnswerFormat : qint32 { MultipleChoice = 8, FreeResponse = 9, FormatNotSet = 10, MixedFormats = 11 };
    enum ModificationStatus : qint32 { ChangedByTeacher = 0, AsGenerated = 1, Undetermined = 2 };
    static constexpr qint32 kSchema = 4;
    static constexpr int kDefaultSpace = 480;

    MQuestion();
    MQuestion(const MQuestion& other);
    MQuestion& operator=(const MQuestion&) = delete;
    ~MQuestion() override;

    void Serialize(CArchive& ar) override;
    // A deep copy of the question's own class, owned by the caller.  Stored and loaded through its
    // class record, so every stored field of any class comes along; archive exceptions pass on.
    virtual MQuestion* clone() const;

    // n outside 2..5: 0, nothing changed.  Otherwise shows min(n, available) and returns that.
    virtual int setChoiceCount(int n);
    virtual void invalidateLayout();
    virtual bool hasInvalidContent() const = 0;
    virtual bool containsNodeType(int kind) const;
    virtual bool containsGraphics() const;
    // The question's record for the assessment service, its parts made by maker; owned by the
    // caller.  The question changes itself while it paints its answer states and puts everything
    // back, so no other thread may use it meanwhile: the export works on a copy.  The base gives
    // the identity, answer index and modification flag alone.
    virtual MDividoQuestionRecord* makeDividoRecord(MDividoPartMaker& maker);
    virtual void scrambleChoices(bool singlePass) = 0;
    // The size (width, height) of the question below origin; measuring paints nothing.
    virtual MIntPoint paintQuestion(
        QPainter* painter, MIntPoint origin, bool measureOnly, bool printNumber, bool gridChoices)
        = 0;
    virtual MIntPoint paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly) = 0;

    // Printable: the question without its number, as a box whose depth is its height.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;

    // ---- Fields ----
    // Spaces beyond this come only from damaged files (or endless widening): a layout adding one to
    // a page position must stay inside int.
    static constexpr int kMaxSpace = 1440 * 1000;
    int space() const { return m_space; }
    // Kept within 0..kMaxSpace.
    int setSpace(int n);
    void adjustSpace(int delta);
    int number() const { return m_number; }
    // n < 1: 0, number kept.
    int setNumber(int n);
    bool isNumbered() const { return m_numbered != 0; }
    void setNumbered(bool numbered);
    int answerFormat() const { return m_answerFormat; }
    // f outside 8..10: 0.
    int setAnswerFormat(int f);
    int choicesShown() const { return m_choicesShown; }
    int choicesAvailable() const { return m_choicesAvailable; }
    // n outside 2..5: 0; the shown count and the layout are left alone.
    int setAvailableChoices(int n);
    int choiceIsNoneOfThese() const { return m_choiceIsNoneOfThese; }
    void setChoiceIsNoneOfThese(int position)
    {
        m_choiceIsNoneOfThese = position;
        touchContent();
    }
    bool allowsNoneOfThese() const { return m_allowChoiceIsNoneOfThese != 0; }
    void setAllowNoneOfThese(bool allow)
    {
        m_allowChoiceIsNoneOfThese = allow ? 1 : 0;
        touchContent();
    }
    // Draws a shown position for "None of these" when allowed and more than two choices exist.
    void pickNoneOfThese();
    void choiceLetters(char out[5]) const;
    void setChoiceLetters(const char letters[5]);
    char choiceLetter(int position) const;
    const CString& instruction() const { return m_instruction; }
    void setInstruction(const char* text)
    {
        m_instruction = CString(text);
        touchContent();
    }
    bool answersRevealed() const { return m_answersRevealed != 0; }
    void setAnswersRevealed(bool revealed);
    bool instructionShown() const { return m_instructionShown != 0; }
    void setInstructionShown(bool shown)
    {
        m_instructionShown = shown ? 1 : 0;
        touchContent();
    }
    bool isLayoutValid() const { return m_layoutValid != 0; }
    MPlacedBox& placement() { return m_placement; }
    const MPlacedBox& placement() const { return m_placement; }
    int modificationStatus() const { return m_modificationStatus; }
    const QDateTime& lastModified() const { return m_lastModifiedDateTime; }
    void setLastModified(const QDateTime& when);

    void setDuplicateKey(
        qint32 k1, qint32 k2 = 0, qint32 k3 = 0, qint32 k4 = 0, qint32 k5 = 0, qint32 k6 = 0, qint32 k7 = 0);
    const std::array<qint32, 7>& duplicateKey() const { return m_duplicateKey; }
    bool sameDuplicateKey(const MQuestion& other) const { return m_duplicateKey == other.m_duplicateKey; }

    // Placement contains p on page; r is then the placement's rectangle.
    bool hitTest(int page, const MIntPoint& p, MIntRect& r) const;
    // The device pixels the question inks at the zoom, relative to its origin, its blank space
    // below included.  Renders on a private image: safe on any thread.
    MIntRect pixelBounds(int zoom, bool gridChoices);

    // Moves with every change of a stored field but the numbering, and never takes a value twice in
    // the process (whatever the question): the undo history keeps a question's record under it.
    quint64 contentRevision() const { return m_revision; }
    // What renumbering rewrites in every question after an edit.
    struct Numbering
    {
        qint32 number = 0;
        char letters[5] = {'A', 'B', 'C', 'D', 'E'};
        bool operator==(const Numbering& other) const;
        bool operator!=(const Numbering& other) const { return !(*this == other); }
    };
    Numbering numbering() const;
    // As given, unchecked: the undo history puts back what it took.
    void setNumbering(const Numbering& numbering);

    // Every field back to its default except the placement's page.
    void setDefaults();
    // Every field but the placement's page; the cached size only when it is valid.
    void copyFields(const MQuestion& other);

protected:
    void clearLayout()
    {
        m_layoutValid = 0;
        touchContent();
    }
    // Every change of a stored field but the numbering ends here (a change of the look clears the
    // layout, which does it too).
    void touchContent();
    // The painting routine stores its measured size here.
    void storeMeasuredSize(const MIntPoint& size);

private:
    qint32 m_space = kDefaultSpace;
    qint32 m_number = 0;
    qint32 m_numbered = 1;
    qint32 m_answerFormat = FormatNotSet;
    qint32 m_choicesShown = 4;
    qint32 m_choicesAvailable = 5;
    qint32 m_choiceIsNoneOfThese = -1;
    qint32 m_allowChoiceIsNoneOfThese = 1;
    char m_choiceLetters[5] = {'A', 'B', 'C', 'D', 'E'};
    CString m_instruction;
    qint32 m_answersRevealed = 0;
    qint32 m_instructionShown = 0;
    qint32 m_layoutValid = 0;
    MPlacedBox m_placement;
    qint32 m_modificationStatus = AsGenerated;
    QDateTime m_lastModifiedDateTime;
    std::array<qint32, 7> m_duplicateKey {};
    quint64 m_revision = 0;
};
