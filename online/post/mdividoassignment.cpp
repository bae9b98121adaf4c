/*
 * Builds one posting of a document, checks it and hands it to the task that sends it. The
 * constructor makes a record for each set, queues its preparation and starts the workers. After
 * they finish, refusal() looks for reasons not to post and fills the key table on the way.
 * additionalQuestions() lends that same table to its controller, so refusal() or
 * findIdenticalQuestions() has to come first. startPosting() gathers the pictures last and passes
 * the task's outcome on as a signal.
 */
#include "online/post/mdividoassignment.h"

#include "document/mdocument.h"
#include "framework/mgenerator.h"
#include "online/post/mdividoadditionalquestions.h"
#include "online/post/mpostdividoassignmenttask.h"
#include "online/service/mdividoencoding.h"
#include "online/service/mdividointerface.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

// A time of 09:30 two hours ahead of UTC is written as 07:30:00Z.
QString dividoDateText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

// ---- Options ----

void MDividoAssignmentOptions::setChoiceDelay(int seconds)
{
    // delayChoices must be set before this is called. Otherwise, or with 0 or fewer seconds, the
    // earlier delay stays, which is 10 at the start.
    if (delayChoices && seconds > 0)
        choiceDelay = seconds;
}

QJsonObject MDividoAssignmentOptions::toJson() const
{
    // Apart from Content, a key is written only when its option is on, so a missing key means off.
    // The percentage and the delay go out only together with the option they belong to.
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
    : m_preparation(digest ? std::move(digest) : MDividoImage::Digest(keyedDigest))
{
    title = document->heading().title.toQString();
    subtitle = document->heading().subtitle.toQString();
    for (int i = 0; i < document->setCount(); ++i) {
        MGenerator* set = document->setAt(i);
        auto* record = new MDividoGenerator(set);
        set->makeDividoRecord(*record);
        m_sets.append(record);
        // The jobs work with the record made here while m_sets keeps ownership, so no record may
        // be deleted before the preparation ends.
        m_preparation.addJobs(set, record);
    }
    // Before any worker starts: the workers have copies of the questions, but the bytes must show
    // the document as it was when the teacher asked to post it.
    m_documentBytes = document->uploadBytes();
    m_preparation.start();
}

MDividoAssignment::~MDividoAssignment()
{
    // The wait must come before the deletion, or a running worker would be left with a pointer to
    // a deleted record.
    m_preparation.waitForFinished(-1);
    qDeleteAll(m_sets);
}

QJsonObject MDividoAssignment::toJson() const
{
    QJsonObject out {{"Title", title}, {"Subtitle", subtitle}, {"Options", options.toJson()}};
    // An unset date is an invalid QDateTime; its key is left out instead of being sent empty. The
    // list of courses is treated the same way.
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
    // Both results are rebuilt from nothing, so the call can be repeated. It also drops the keys
    // of additional questions that a controller entered in the table, so it should not run between
    // generating them and generating more.
    m_identicalGroups.clear();
    m_identicalKeys.clear();
    int number = 0;
    // One counter runs on through the sets, so the numbers count from the start of the assignment,
    // not of each set.
    for (const MDividoGenerator* set : qAsConst(m_sets))
        set->addIdenticalKeys(m_identicalKeys, number);
    for (auto it = m_identicalKeys.cbegin(); it != m_identicalKeys.cend(); ++it) {
        // A key with a single number belongs to a unique question. Numbers 2, 5 and 9 under one
        // key become the group "{2, 5, 9}".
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

// ---- Posting ----

void MDividoAssignment::setClient(MDividoInterface* client)
{
    m_client = client;
}

MDividoInterface* MDividoAssignment::client() const
{
    // The client is held by a QPointer, so one that has been deleted reads as null and the
    // installed client is used again.
    return m_client ? m_client.data() : MDividoInterface::installed();
}

// The first reason found is the only one returned: free response questions are looked for only
// when no questions are identical, and pictures only when both checks pass.
MDividoRefusal MDividoAssignment::refusal()
{
    findIdenticalQuestions();
    if (!m_identicalGroups.isEmpty()) {
        QString text = tr(
            "The assignment cannot be posted because the following questions are identical to each other:");
        for (const QString& group : qAsConst(m_identicalGroups))
            text += "\n\t\t\t" + group;
        return {tr("Identical Questions"), text};
    }
    const QStringList freeOnly = freeResponseOnlyQuestions();
    if (!freeOnly.isEmpty()) {
        return {tr("Free Response Only"),
            tr("The assignment cannot be posted because the following questions are only free response:\n")
                + freeOnly.join(", ")};
    }
    return pictureRefusal();
}

// This reads the records as they are now and does not need the key table, so it can be asked again
// after additional questions were made.
MDividoRefusal MDividoAssignment::pictureRefusal() const
{
    QStringList questions;
    QStringList sets;
    int number = 0;
    for (int i = 0; i < m_sets.size(); ++i) {
        m_sets.at(i)->unwrittenPictureQuestions(questions, number);
        // Additional questions are reported by their set's position, counted from 1, and not by a
        // question number. Both lists can be filled at once, and the text then holds both
        // messages.
        if (m_sets.at(i)->hasUnwrittenAdditionalPicture())
            sets.append(QString::number(i + 1));
    }
    if (questions.isEmpty() && sets.isEmpty())
        return {};
    // An empty picture would reach the students as a blank question: nothing is sent.
    QString text;
    if (!questions.isEmpty())
        text = tr("The assignment cannot be posted because the pictures of the following questions are too "
                  "large:\n")
            + questions.join(", ");
    if (!sets.isEmpty()) {
        if (!text.isEmpty())
            text += "\n";
        text += tr("The assignment cannot be posted because a picture of an additional question of the "
                   "following question sets is too large:\n")
            + sets.join(", ");
    }
    return {tr("Picture Too Large"), text};
}

std::unique_ptr<MDividoGenerateAdditionalQuestionsThreadController> MDividoAssignment::additionalQuestions()
{
    const bool different = options.content == 1;
    if (!different && !options.askAdditionalQuestions)
        return nullptr;
    // The controller keeps a reference to m_identicalKeys, so it must not outlive this assignment.
    // It gets no parent because the returned unique_ptr owns it.
    auto controller = std::make_unique<MDividoGenerateAdditionalQuestionsThreadController>(
        m_identicalKeys, different, options.askAdditionalQuestions, nullptr, m_preparation.digest());
    // When no set can make more, the controller is still returned, without jobs; null means only
    // that the options ask for nothing.
    for (MDividoGenerator* record : qAsConst(m_sets))
        if (record->canGenerateAdditionalQuestions())
            controller->addGenerator(record);
    return controller;
}

void MDividoAssignment::startPosting(MDividoInterface* service)
{
    collectImages();
    m_task = new MPostDividoAssignmentTask(this, service);
    // Gone with the record, should the record go before the replies.
    m_task->setParent(this);
    // Connected before start(), so an end reported from within start() is not lost.
    connect(m_task, &MPostDividoAssignmentTask::finished, this, [this](bool success) {
        // The message is fetched while the task pointer is still set. The pointer is cleared
        // before the signal goes out, so a listener already sees task() as null.
        const QString message = m_task ? m_task->errorMessage() : QString();
        m_task = nullptr;
        emit finished(success, message);
    });
    m_task->start();
}
