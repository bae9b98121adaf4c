#include "online/post/mdividoassignment.h"

#include "document/mdocument.h"
#include "framework/mgenerator.h"
#include "online/post/mdividoadditionalquestions.h"
#include "online/post/mdividoassignmentoptionsdlg.h"
#include "online/post/mpostdividoassignmenttask.h"
#include "online/service/mdividoencoding.h"
#include "online/service/mdividointerface.h"
#include "online/widgets/mmessagewithdetailsdlg.h"

#include <QJsonArray>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QThread>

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
    : m_preparation(digest ? std::move(digest) : MDividoImage::Digest(keyedDigest))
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

// ---- Posting ----

void MDividoAssignment::setClient(MDividoInterface* client)
{
    m_client = client;
}

MDividoInterface* MDividoAssignment::client() const
{
    return m_client ? m_client.data() : MDividoInterface::installed();
}

void MDividoAssignment::abandon()
{
    deleteLater();
}

bool MDividoAssignment::post()
{
    QWidget* parent = MGenerator::dialogParent();
    waitForPreparation();

    findIdenticalQuestions();
    if (!m_identicalGroups.isEmpty()) {
        QString text = tr(
            "The assignment cannot be posted because the following questions are identical to each other:");
        for (const QString& group : qAsConst(m_identicalGroups))
            text += "\n\t\t\t" + group;
        QMessageBox::information(parent, tr("Identical Questions"), text, QMessageBox::Ok);
        abandon();
        return false;
    }
    const QStringList freeOnly = freeResponseOnlyQuestions();
    if (!freeOnly.isEmpty()) {
        QMessageBox::information(parent, tr("Free Response Only"),
            tr("The assignment cannot be posted because the following questions are only free response:\n")
                + freeOnly.join(", "),
            QMessageBox::Ok);
        abandon();
        return false;
    }
    MDividoInterface* service = client();
    if (!service || (!service->isSignedIn() && !service->askToSignIn(parent))) {
        abandon();
        return false;
    }

    {
        MDividoAssignmentOptionsDlg dialog(parent, new MDividoCourseListPicker(service));
        if (!canGenerateAdditionalQuestions())
            dialog.setAdditionalQuestionsAvailable(false);
        if (dialog.exec() != QDialog::Accepted) {
            abandon();
            return false;
        }
        startDate = dialog.startDate();
        dueDate = dialog.dueDate();
        options = dialog.options();
        courses = dialog.selectedCourses();
    }

    if (options.content == 1 || options.askAdditionalQuestions) {
        if (!generateAdditionalQuestions(options.content == 1, options.askAdditionalQuestions)) {
            abandon();
            return false;
        }
    }
    collectImages();
    m_task = new MPostDividoAssignmentTask(this, service);
    connect(m_task, &MPostDividoAssignmentTask::finished, this, &MDividoAssignment::postingFinished);
    m_task->start();
    return true;
}

void MDividoAssignment::waitForPreparation()
{
    // A short preparation ends within the wait without any dialog; one expected to take longer
    // shows the progress dialog after at most about three quarters of a second.
    qint64 elapsed = m_preparation.elapsedMs();
    if (elapsed < 90)
        QThread::msleep(unsigned(100 - elapsed));
    qint64 remaining = m_preparation.estimatedRemainingMs();
    elapsed = m_preparation.elapsedMs();
    const qint64 total0 = remaining + elapsed;
    qint64 total = total0;
    if (remaining > 0) {
        while (elapsed < 750 && total < 600) {
            QThread::msleep(50);
            remaining = m_preparation.estimatedRemainingMs();
            elapsed = m_preparation.elapsedMs();
            total = remaining + elapsed;
            if (total - total0 > 100 || remaining <= 0)
                break;
        }
    }
    if (!m_preparation.isFinished()) {
        MExportToDividoProgressDlg dialog(&m_preparation, MGenerator::dialogParent());
        dialog.exec();
    }
}

bool MDividoAssignment::generateAdditionalQuestions(bool differentQuestions, bool additionalQuestions)
{
    MDividoGenerateAdditionalQuestionsThreadController controller(
        m_identicalKeys, differentQuestions, additionalQuestions, nullptr, m_preparation.digest());
    for (MDividoGenerator* record : qAsConst(m_sets))
        if (record->canGenerateAdditionalQuestions())
            controller.addGenerator(record);
    MDividoGenerateAdditionalQuestionsDialog dialog(MGenerator::dialogParent());
    dialog.setController(&controller);
    return dialog.exec() == QDialog::Accepted;
}

void MDividoAssignment::postingFinished(bool success)
{
    QWidget* parent = MGenerator::dialogParent();
    if (success) {
        QMessageBox::information(
            parent, tr("Duro Revoz"), tr("Assignment successfully posted."), QMessageBox::Ok);
    } else {
        MMessageWithDetailsDlg box(tr("There was an error posting the assignment."),
            m_task ? m_task->errorMessage() : QString(), tr("Duro Revoz"), parent);
        box.exec();
    }
    m_task = nullptr;
    deleteLater();
}
