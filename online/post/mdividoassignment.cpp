#include "online/post/mdividoassignment.h"

#include "document/mdocument.h"
#include "framework/mgenerator.h"

#include <QJsonArray>

QString dividoDateText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

// ---- Options ----

void MDividoAssignmentOptions::setChoiceDelay(int seconds)
{
    if (delayChoices && seconds > 0)
        choiceDelay = seconds;
}

QJsonObject MDividoAssignmentOptions::toJson() const
{
    QJsonObject out {{"Content", content == 0 ? "SameQuestions" : "DifferentQuestions"}};
    // Different questions for every student leave nothing to scramble.
    if (content == 0 && scrambleQuestions)
        out.insert("ScrambleQuestions", true);
    if (content == 0 && scrambleChoices)
        out.insert("ScrambleChoices", true);
    if (askAdditionalQuestions) {
        out.insert("AskAdditionalQuestions", true);
        out.insert("AdditionalQuestionsRule", QJsonObject {{"PercentRequired", percentRequired}});
    }
    if (delayChoices) {
        out.insert("DelayChoices", true);
        out.insert("ChoiceDelay", choiceDelay);
    }
    if (hideAnswers)
        out.insert("HideAnswers", true);
    return out;
}

// ---- Assignment ----

MDividoAssignment::MDividoAssignment(MDocument* document, MDividoImage::Digest digest)
    : m_preparation(std::move(digest))
{
    title = document->heading().title.toQString();
    subtitle = document->heading().subtitle.toQString();
    for (int i = 0; i < document->setCount(); ++i) {
        MGenerator* set = document->setAt(i);
        auto* record = new MDividoGenerator(set);
        set->makeDividoRecord(*record);
        m_sets.append(record);
        m_preparation.addJobs(set, record);
    }
    // Before any worker starts: the workers have copies of the questions, but the bytes must show
    // the document as it was when the teacher asked to post it.
    m_documentBytes = document->uploadBytes();
    m_preparation.start();
}

MDividoAssignment::~MDividoAssignment()
{
    m_preparation.waitForFinished(-1);
    qDeleteAll(m_sets);
}

QJsonObject MDividoAssignment::toJson() const
{
    QJsonObject out {{"Title", title}, {"Subtitle", subtitle}, {"Options", options.toJson()}};
    if (startDate.isValid())
        out.insert("StartDate", dividoDateText(startDate));
    if (dueDate.isValid())
        out.insert("DueDate", dividoDateText(dueDate));
    if (!courses.isEmpty()) {
        QJsonArray ids;
        for (const MDividoCourseRef& c : courses)
            ids.append(c.courseId);
        out.insert("Courses", ids);
    }
    QJsonArray sets;
    for (const MDividoGenerator* set : m_sets)
        sets.append(set->toJson());
    out.insert("Generator", sets);
    return out;
}

void MDividoAssignment::findIdenticalQuestions()
{
    m_identicalGroups.clear();
    m_identicalKeys.clear();
    int number = 0;
    for (const MDividoGenerator* set : qAsConst(m_sets))
        set->addIdenticalKeys(m_identicalKeys, number);
    for (auto it = m_identicalKeys.cbegin(); it != m_identicalKeys.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        QStringList numbers;
        for (int n : it.value())
            numbers.append(QString::number(n));
        m_identicalGroups.append("{" + numbers.join(", ") + "}");
    }
}

QStringList MDividoAssignment::freeResponseOnlyQuestions() const
{
    QStringList out;
    int number = 0;
    for (const MDividoGenerator* set : m_sets)
        set->freeResponseOnlyQuestions(out, number);
    return out;
}

bool MDividoAssignment::canGenerateAdditionalQuestions() const
{
    for (const MDividoGenerator* set : m_sets)
        if (set->canGenerateAdditionalQuestions())
            return true;
    return false;
}

void MDividoAssignment::collectImages()
{
    m_pictures.clear();
    for (const MDividoGenerator* set : qAsConst(m_sets))
        set->collectImages(m_pictures);
}
