/*
 * Turns question sets into JSON and gathers the pictures which that JSON refers to. A piece of
 * content is either markup text, written out in full, or a picture, written as its digest only;
 * collectImages enters the picture itself in a table under the same digest. MDividoContentMaker is
 * handed to a question and supplies its record and parts, which is what the static casts here rely
 * on. A generator walks its questions for output and for checks whose question numbers run on from
 * one set to the next.
 */
#include "online/post/mdividocontent.h"

#include "foundation/bytes/mdigest.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"
#include "notation/mmathlist.h"
#include "online/service/mdividoencoding.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Sets that ask the student to construct a figure: nothing to choose from.
const char* const kConstructionClasses[] = {"MConstructCirclesGenerator", "MConstructAnglesGenerator",
    "MConstructAngleBisectorGenerator", "MConstructAltitudesGenerator", "MConstructTrianglesGenerator",
    "MConstructPerpBisectorGenerator", "MConstructMediansGenerator", "MConstructLineSegmentsGenerator"};

// The whole name must match, including case; a class derived from one of these is not recognised
// under its own name.
bool isConstruction(const QString& className)
{
    for (const char* name : kConstructionClasses)
        if (className == QLatin1String(name))
            return true;
    return false;
}

// A missing part becomes an empty Html string, so the key it is stored under is still present. The
// cast holds only for parts made as MDividoContent.
QJsonObject contentJson(const MDividoPart* part)
{
    return part ? static_cast<const MDividoContent*>(part)->toJson() : QJsonObject {{"Html", QString()}};
}

void collectFrom(const MDividoPart* part, MDividoImageTable& table)
{
    if (part)
        static_cast<const MDividoContent*>(part)->collectImages(table);
}

bool unwritten(const MDividoPart* part)
{
    return part && static_cast<const MDividoContent*>(part)->isUnwrittenPicture();
}

} // namespace

// ---- MDividoContent ----

MDividoContent::MDividoContent(MDividoImage* picture)
    : m_picture(picture)
{
}

// Markup is preferred; a picture is made only when the printable cannot be written in the given
// form.
MDividoContent::MDividoContent(
    const MPrintable& printable, DelimitedForm form, const MDividoImage::Digest& digest)
{
    if (hasDelimitedMarkup(printable, form)) {
        m_text = printable.delimitedMarkup(form).toQString();
        return;
    }
    // Drawing may fill layout caches: the picture is made from a copy when the part is a list.
    if (const auto* list = dynamic_cast<const MMathList*>(&printable)) {
        // The copy dies at the end of this branch while m_picture lives on, so the image must not
        // use the pointer after its constructor.
        MMathList copy(*list);
        m_picture = std::make_unique<MDividoImage>(&copy, digest);
    } else {
        // Other printables are drawn from the object itself, so const is cast away and drawing may
        // change the caller's object.
        m_picture = std::make_unique<MDividoImage>(const_cast<MPrintable*>(&printable), digest);
    }
}

MDividoContent::~MDividoContent() = default;

// Text is hashed as UTF-8 up to the first zero byte, so "ab", a zero and "cd" hash like "ab"
// alone, although toJson writes the whole text.
QByteArray MDividoContent::hash() const
{
    if (isPicture())
        return m_picture->digest();
    QByteArray utf8 = m_text.toUtf8();
    const int zero = utf8.indexOf('\0');
    if (zero >= 0)
        utf8.truncate(zero);
    return sha256Digest(utf8.constData(), utf8.size());
}

QJsonObject MDividoContent::toJson() const
{
    if (isPicture())
        return {{"Image", toBase64Url(m_picture->digest())}};
    return {{"Html", m_text}};
}

// The table gets a plain pointer and the content stays the owner, so the content must outlive the
// use of the table.
void MDividoContent::collectImages(MDividoImageTable& table) const
{
    if (isPicture())
        table.insert(m_picture->digest(), m_picture.get());
}

// ---- MDividoContentMaker ----

MDividoContentMaker::MDividoContentMaker(MDividoImage::Digest digest)
    : m_digest(std::move(digest))
{
}

MDividoPart* MDividoContentMaker::fromList(const MMathList& list, DelimitedForm form)
{
    return new MDividoContent(list, form, m_digest);
}

// This makes a picture without trying for markup first, unlike fromList.
MDividoPart* MDividoContentMaker::fromPicture(MPrintable& printable)
{
    return new MDividoContent(new MDividoImage(&printable, m_digest));
}

MDividoQuestionRecord* MDividoContentMaker::newRecord()
{
    return new MDividoQuestion;
}

MDividoQuestion* makeDividoQuestion(MQuestion& question, const MDividoImage::Digest& digest)
{
    MDividoContentMaker maker(digest);
    // The maker makes every record the question asks for.
    return static_cast<MDividoQuestion*>(question.makeDividoRecord(maker));
}

// ---- MDividoQuestion ----

QJsonObject MDividoQuestion::toJson() const
{
    QJsonObject out;
    // A question has either one body for all uses or four variants. The first flag of variant()
    // asks for free response, the second for the answer.
    if (body()) {
        out.insert("Body", contentJson(body()));
    } else {
        out.insert("Body",
            QJsonObject {{"FreeResponse", contentJson(variant(true, false))},
                {"FreeResponseWithAnswer", contentJson(variant(true, true))},
                {"MultipleChoice", contentJson(variant(false, false))},
                {"MultipleChoiceWithAnswer", contentJson(variant(false, true))}});
    }
    QJsonArray choices;
    // Empty choice slots are left out, not written as empty entries; without choices the array is
    // still written, but empty.
    for (int i = 0; i < 5; ++i)
        if (choice(i))
            choices.append(contentJson(choice(i)));
    out.insert("Choice", choices);
    out.insert("AnswerIndex", answerIndex());
    out.insert("IdConsts", toBase64Url(idConsts()));
    if (modifiedByUser())
        out.insert("ModifiedByUser", true);
    return out;
}

void MDividoQuestion::collectImages(MDividoImageTable& table) const
{
    // The branches must stay in step with toJson, or the JSON would name a digest whose picture is
    // not in the table.
    if (body()) {
        collectFrom(body(), table);
    } else {
        // The loop needs the four variant slots to be consecutive. this-> is required because the
        // loop variable hides the method of the same name.
        for (int slot = FreeResponse; slot <= MultipleChoiceWithAnswer; ++slot)
            collectFrom(this->slot(slot), table);
    }
    for (int i = 0; i < 5; ++i)
        collectFrom(choice(i), table);
}

bool MDividoQuestion::hasUnwrittenPicture() const
{
    for (int slot = Body; slot < kSlots; ++slot)
        if (unwritten(this->slot(slot)))
            return true;
    return false;
}

// ---- MDividoGenerator ----

MDividoGenerator::MDividoGenerator(MGenerator* set)
    : m_set(set)
{
}

// The questions belong to this object; m_set is only referred to and is not deleted here.
MDividoGenerator::~MDividoGenerator()
{
    qDeleteAll(m_questions);
    qDeleteAll(m_additional);
}

QJsonObject MDividoGenerator::toJson() const
{
    QJsonObject out {{"ClassName", className}, {"Directions", directions}, {"Description", description},
        {"Settings", toBase64Url(settings)}, {"Preferences", preferencesJson()}};
    if (modifiedByUser)
        out.insert("ModifiedByUser", true);
    if (!sourceProduct.isEmpty())
        out.insert("OriginalProduct", sourceProduct);
    QJsonArray questions;
    for (const MDividoQuestion* q : m_questions)
        questions.append(q->toJson());
    out.insert("Question", questions);
    if (!m_additional.isEmpty()) {
        QJsonArray additional;
        for (const MDividoQuestion* q : m_additional)
            additional.append(q->toJson());
        out.insert("AdditionalQuestions", additional);
    }
    return out;
}

// Apart from the number of choices, a preference is written only if the set makes use of it.
QJsonObject MDividoGenerator::preferencesJson() const
{
    const MPreferences& prefs = preferences();
    QJsonObject out {{"NumChoices", choiceCount}};
    if (noneOfThese != 0)
        out.insert("NoneOfThese", QString::fromLatin1(noneOfTheseName(noneOfThese)));
    if (usesGreatestInteger)
        out.insert("GreatestIntStyle", QString::fromLatin1(greatIntStyleName(prefs.GreatIntStyle)));
    if (usesCombinatorics)
        out.insert(
            "CombinatoricsStyle", QString::fromLatin1(combinatoricsStyleName(prefs.CombinatoricsStyle)));
    if (usesVectors)
        out.insert("VectorNotationStyle", QString::fromLatin1(vectorStyleName(prefs.VectorStyle)));
    // The factor is sent as a whole percentage in a string: 1.25 becomes "125". Rounding matters,
    // since 0.29 * 100.0 falls just below 29 and would be cut to 28.
    if (hasLineArt)
        out.insert("LineThicknessFactor", QString::number(std::lround(prefs.LineThickness * 100.0)));
    return out;
}

void MDividoGenerator::collectImages(MDividoImageTable& table) const
{
    for (const MDividoQuestion* q : m_questions)
        q->collectImages(table);
    for (const MDividoQuestion* q : m_additional)
        q->collectImages(table);
}

// The null test comes first because the last call goes through the pointer.
bool MDividoGenerator::canGenerateAdditionalQuestions() const
{
    return m_set && !dynamic_cast<MReadOnlyGenerator*>(m_set) && !m_set->isCustomQuestionSet();
}

// number is the count of questions before this set and is raised for each question, listed or not.
// If it comes in as 10 and the second of three questions qualifies, "12" is added and 13 is left
// for the next set.
void MDividoGenerator::freeResponseOnlyQuestions(QStringList& out, int& number) const
{
    const bool construction = isConstruction(className);
    for (const MDividoQuestion* q : m_questions) {
        ++number;
        if (construction || !q->choicesDistinct)
            out.append(QString::number(number));
    }
}

// Questions with equal settings and constants share one entry, also across sets: if 2 and 7 agree,
// their entry lists both. An entry with more than one number therefore marks duplicates.
void MDividoGenerator::addIdenticalKeys(MDividoKeyTable& table, int& number) const
{
    for (const MDividoQuestion* q : m_questions) {
        ++number;
        table[settings + q->idConsts()].append(number);
    }
}

void MDividoGenerator::unwrittenPictureQuestions(QStringList& out, int& number) const
{
    for (const MDividoQuestion* q : m_questions) {
        ++number;
        if (q->hasUnwrittenPicture())
            out.append(QString::number(number));
    }
}

// Additional questions carry no running number, so the answer is a plain yes or no.
bool MDividoGenerator::hasUnwrittenAdditionalPicture() const
{
    for (const MDividoQuestion* q : m_additional)
        if (q->hasUnwrittenPicture())
            return true;
    return false;
}
