/*
 * Stands in for a question set of another program or class, keeping that set's record as bytes it
 * does not interpret. Loading restores the source's names and builds a tagged description from
 * them. Whether the record came with settings bytes decides how the set identifies itself: with
 * them it answers under the source's class, without them under a marked name and a digest of the
 * options. restoreSourceSet turns the kept bytes back into a live set and hands the questions over
 * to it.
 */
#include "framework/mreadonlygenerator.h"

#include "foundation/bytes/mdigest.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"
#include "framework/dialogs/mreadonlygeneratordlg.h"
#include "framework/mexpquestion.h"

#include <QBuffer>
#include <QCoreApplication>

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MReadOnlyGenerator, CObject, 1)

namespace {
struct EditionRow
{
    const char* displayName;
    const char* abbreviation;
    const char* code;
};

// The editions of the product family this program knows; this edition's row first.
const EditionRow kEditions[] = {
    {"Duveri Raz-Iduzedo", "Kelbor", "VK"},
};

// Ignores case. Null means an unknown program, for which each caller has its own substitute text.
const EditionRow* findEdition(const CString& program)
{
    for (const EditionRow& row : kEditions)
        if (program.compareNoCase(row.displayName) == 0)
            return &row;
    return nullptr;
}

// Asked of a set made by the class: a wrapper knows its source by class name only.
bool classIsCustomQuestionSet(const CRuntimeClass* sourceClass)
{
    // A null class is accepted and answers false. The object made below exists only for the
    // question and is deleted on return.
    if (!sourceClass || !sourceClass->canCreate())
        return false;
    std::unique_ptr<CObject> made(sourceClass->createObject());
    auto* set = dynamic_cast<MGenerator*>(made.get());
    return set && set->isCustomQuestionSet();
}
} // namespace

// restoreSourceSet compares the source program with this name, so the order of the table affects
// which sets can be restored.
CString programDisplayName()
{
    return CString(kEditions[0].displayName);
}

MReadOnlyGenerator::MReadOnlyGenerator() = default;

MReadOnlyGenerator::~MReadOnlyGenerator() = default;

MQueryOptions* MReadOnlyGenerator::makeOptionsDialog(QWidget*)
{
    return new MReadOnlyGeneratorDlg(nullptr);
}

void MReadOnlyGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kSchema;
        MSerializeHelper helper;
        helper.putInt("ProblemType", m_problemType);
        helper.putString("ImportedFrom", m_sourceProgram);
        helper.putString("OriginalDescription", m_sourceDescription);
        helper.putString("OriginalClass", m_sourceClass);
        helper.putBytes("OriginalSettingsForDivido", m_settingsBytes);
        // The key is left out when there is no record, so that loading can tell a missing record
        // from an empty one.
        if (m_sourceOptions)
            helper.putBytes("OriginalOptions", m_sourceOptions->data());
        helper.store(ar);
        return;
    }
    const qint32 schema = ar.readInt32();
    if (schema > kSchema)
        throwFutureVersion();
    MSerializeHelper helper;
    helper.load(ar);
    // Everything is emptied before reading, as the object may hold values from before. The options
    // buffer above all: it is made only when its key is found, so an old one would otherwise
    // survive.
    m_problemType = 0;
    m_sourceProgram.empty();
    m_sourceDescription.empty();
    m_sourceClass.empty();
    m_sourceOptions.reset();
    m_settingsBytes.clear();
    helper.getInt("ProblemType", m_problemType);
    helper.getString("ImportedFrom", m_sourceProgram);
    helper.getString("OriginalDescription", m_sourceDescription);
    helper.getString("OriginalClass", m_sourceClass);
    helper.getBytes("OriginalSettingsForDivido", m_settingsBytes, true);
    QByteArray options;
    if (helper.getBytes("OriginalOptions", options, true)) {
        m_sourceOptions = std::make_unique<QBuffer>();
        m_sourceOptions->setData(options);
    }
    // The description is rebuilt at each load and replaces the one the base class read. A source
    // called Fractions from a program not in the table shows as "[Unknown] Fractions".
    const EditionRow* edition = findEdition(m_sourceProgram);
    CString shown("[");
    shown.append(edition ? edition->abbreviation : "Unknown");
    shown.append("] ");
    shown.append(m_sourceDescription);
    setDescription(shown);
    settingsToDialog();
}

// Formats other than these two are ignored completely, the base class included. The problem type
// is 1 for multiple choice and 0 for free response, and generateQuestion reads it back that way.
void MReadOnlyGenerator::setAnswerFormat(int format)
{
    if (format != MQuestion::MultipleChoice && format != MQuestion::FreeResponse)
        return;
    MGenerator::setAnswerFormat(format);
    m_problemType = format == MQuestion::MultipleChoice ? 1 : 0;
    settingsToDialog();
}

// The question carries only the format and the revealed state, nothing from the source set. The
// caller owns it.
MQuestion* MReadOnlyGenerator::generateQuestion()
{
    auto* q = new MExpQuestion;
    q->setAnswerFormat(m_problemType == 0 ? MQuestion::FreeResponse : MQuestion::MultipleChoice);
    q->setAnswersRevealed(answersRevealed());
    return q;
}

QByteArray MReadOnlyGenerator::settingsBytes()
{
    if (!m_settingsBytes.isEmpty())
        return m_settingsBytes;
    // Without either record there is nothing to tell such sets apart by: an empty text.
    if (!m_sourceOptions)
        return QByteArray();
    const QByteArray& data = m_sourceOptions->data();
    // The digest has 32 bytes whatever the size of the options, and equal options give equal
    // digests.
    return sha256Digest(data.constData(), qint32(data.size()));
}

CString MReadOnlyGenerator::importedFrom() const
{
    if (const EditionRow* edition = findEdition(m_sourceProgram))
        return CString(edition->code);
    if (m_sourceProgram.isEmpty())
        return CString("?");
    // Cut as decoded text and not as bytes, so that a letter of several bytes is not split: twenty
    // two-byte letters come out as sixteen, in 32 bytes.
    return CString(
        QString::fromUtf8(m_sourceProgram.constData(), m_sourceProgram.length()).left(16).toUtf8());
}

// Without settings bytes settingsBytes gives a digest or nothing, so the prefix keeps such a set
// apart from real settings of the class: Fractions becomes RO-Fractions.
CString MReadOnlyGenerator::className() const
{
    if (!m_settingsBytes.isEmpty())
        return m_sourceClass;
    CString name("RO-");
    name.append(m_sourceClass);
    return name;
}

QByteArray MReadOnlyGenerator::sourceOptions() const
{
    return m_sourceOptions ? m_sourceOptions->data() : QByteArray();
}

bool MReadOnlyGenerator::isCustomQuestionSet() const
{
    // The settings bytes are tested first, so no object of the source class is made when they are
    // missing.
    return !m_settingsBytes.isEmpty() && classIsCustomQuestionSet(findRuntimeClass(m_sourceClass));
}

// Gives a new set owned by the caller, or null when the record is absent, refused or unreadable.
// This wrapper is not deleted here.
MGenerator* MReadOnlyGenerator::restoreSourceSet()
{
    if (!m_sourceOptions)
        return nullptr;
    // The record comes from a file: the object in it must be a set of exactly the class the
    // wrapper names, or nothing is made of it.
    CRuntimeClass* required = findRuntimeClass(m_sourceClass);
    if (!required || !required->canCreate())
        return nullptr;
    // A set from another program is restored only when its class is a custom question set; one
    // from this program needs no such test.
    if (m_sourceProgram.compareNoCase(programDisplayName().constData()) != 0
        && !classIsCustomQuestionSet(required))
        return nullptr;
    if (!m_sourceOptions->isOpen())
        m_sourceOptions->open(QIODevice::ReadWrite);
    // The buffer stays open between calls, so a second attempt must start from the beginning
    // again.
    m_sourceOptions->seek(0);
    std::unique_ptr<CObject> object;
    try {
        CArchive ar(m_sourceOptions.get(), CArchive::Loading);
        // The record begins with its own version number, and only 1 is accepted.
        if (ar.readInt32() != 1)
            return nullptr;
        object.reset(ar.readOwnedObject(required));
    } catch (const MLoadingFutureVersionException& e) {
        MLogFile::addFormatted(programLog(), MLogFile::Information,
            "Loading future version exception while trying to convert a read-only generator back to its "
            "original "
            "form: '%s'",
            e.what());
        return nullptr;
    } catch (const MException& e) {
        MLogFile::addFormatted(programLog(), MLogFile::Information,
            "Exception while trying to convert a read-only generator back to its original form: '%s'",
            e.what());
        return nullptr;
    }
    // Both pointers mean the same object, which the smart pointer owns until the checks are
    // passed, so a mismatch deletes it.
    auto* set = dynamic_cast<MGenerator*>(object.get());
    if (!set || !CString(object->runtimeClass()->name()).equals(m_sourceClass))
        return nullptr;
    (void)object.release();
    // The questions move only after the last check, so a refused record leaves them with the
    // wrapper.
    CObList questions;
    moveQuestionsTo(questions);
    set->restoreQuestions(questions);
    set->setAnswersRevealed(answersRevealed());
    return set;
}
