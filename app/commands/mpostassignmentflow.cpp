/*
 * Takes an assignment from its preparation to the posted notice. start() runs the steps in a fixed
 * order: wait, refusal check, sign-in, options, additional questions, then the requests. A step
 * that fails or is cancelled ends the flow through finish(false); once the requests are sent, the
 * outcome arrives in postingFinished(). The functions in the unnamed namespace are the default
 * steps, which the setters can replace before start() is called.
 */
#include "app/commands/mpostassignmentflow.h"

#include "online/post/mdividoadditionalquestions.h"
#include "online/post/mdividoassignment.h"
#include "online/post/mdividoassignmentoptionsdlg.h"
#include "online/post/mdividocourseref.h"
#include "online/post/mexporttodividothreadcontroller.h"
#include "online/service/mdividointerface.h"
#include "online/widgets/mmessagewithdetailsdlg.h"

#include <QMessageBox>
#include <QThread>

namespace {

// Blocks the calling thread with short sleeps first, then hands over to a modal dialog if the work
// is still going on.
void waitShowingProgress(QWidget* parent, MExportToDividoThreadController& preparation)
{
    // A short preparation ends within the wait without any dialog; one expected to take longer
    // shows the progress dialog after at most about three quarters of a second.
    qint64 elapsed = preparation.elapsedMs();
    // Waits until about 100 ms have passed since the preparation began, so the first estimate has
    // some work behind it: at 30 ms it sleeps 70.
    if (elapsed < 90)
        QThread::msleep(unsigned(100 - elapsed));
    qint64 remaining = preparation.estimatedRemainingMs();
    elapsed = preparation.elapsedMs();
    const qint64 total0 = remaining + elapsed;
    qint64 total = total0;
    if (remaining > 0) {
        // Polls while the whole job is expected to stay under 600 ms. With 100 ms gone and 300
        // left, total0 is 400 and polling starts; an estimate that grows past 500 breaks off. With
        // 700 left the total is 800, and the dialog comes at once.
        while (elapsed < 750 && total < 600) {
            QThread::msleep(50);
            remaining = preparation.estimatedRemainingMs();
            elapsed = preparation.elapsedMs();
            total = remaining + elapsed;
            if (total - total0 > 100 || remaining <= 0)
                break;
        }
    }
    if (!preparation.isFinished()) {
        MExportToDividoProgressDlg dialog(&preparation, parent);
        dialog.exec();
    }
}

bool askOptions(
    QWidget* parent, MDividoInterface& service, bool additionalAvailable, MDividoAssignment& assignment)
{
    MDividoAssignmentOptionsDlg dialog(parent, new MDividoCourseListPicker(&service));
    if (!additionalAvailable)
        dialog.setAdditionalQuestionsAvailable(false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The assignment is written only after the dialog was accepted, so a cancelled one leaves it
    // unchanged.
    assignment.startDate = dialog.startDate();
    assignment.dueDate = dialog.dueDate();
    assignment.options = dialog.options();
    assignment.courses = dialog.selectedCourses();
    return true;
}

bool runAdditional(QWidget* parent, MDividoGenerateAdditionalQuestionsThreadController& controller)
{
    MDividoGenerateAdditionalQuestionsDialog dialog(parent);
    dialog.setController(&controller);
    return dialog.exec() == QDialog::Accepted;
}

void showNotice(QWidget* parent, const MPostNotice& notice)
{
    if (notice.kind == MPostNotice::Failed) {
        MMessageWithDetailsDlg box(notice.text, notice.details, notice.title, parent);
        box.exec();
    } else {
        QMessageBox::information(parent, notice.title, notice.text, QMessageBox::Ok);
    }
}

} // namespace

MPostAssignmentFlow::MPostAssignmentFlow(QWidget* parent, MDocument* document, MDividoInterface* client)
    : m_parent(parent)
    , m_assignment(std::make_unique<MDividoAssignment>(document))
    , m_waiter(waitShowingProgress)
    , m_signIn([](QWidget* p, MDividoInterface& service) { return service.askToSignIn(p); })
    , m_options(askOptions)
    , m_additional(runAdditional)
    , m_notify(showNotice)
{
    if (client)
        m_assignment->setClient(client);
    // Connected before any request can go out, so no outcome is missed.
    connect(m_assignment.get(), &MDividoAssignment::finished, this, &MPostAssignmentFlow::postingFinished);
}

// Defined here because unique_ptr needs the complete MDividoAssignment to delete it, and the
// header only declares the class.
MPostAssignmentFlow::~MPostAssignmentFlow() = default;

bool MPostAssignmentFlow::start()
{
    m_waiter(m_parent.data(), m_assignment->preparation());
    // Asked only after the wait, since the reasons for a refusal may come from the preparation.
    const MDividoRefusal refused = m_assignment->refusal();
    if (!refused.isEmpty()) {
        m_notify(m_parent.data(), {MPostNotice::Refused, refused.title, refused.text, QString()});
        finish(false);
        return false;
    }
    MDividoInterface* service = m_assignment->client();
    // Without a client the flow ends with no notice. The sign-in is asked for only when the client
    // is not signed in yet.
    if (!service || (!service->isSignedIn() && !m_signIn(m_parent.data(), *service))) {
        finish(false);
        return false;
    }
    if (!m_options(
            m_parent.data(), *service, m_assignment->canGenerateAdditionalQuestions(), *m_assignment)) {
        finish(false);
        return false;
    }
    // A null controller means there is nothing to generate, and the flow goes straight to posting.
    // After a generation the pictures are checked again, because the questions have changed since
    // the first refusal check.
    if (auto controller = m_assignment->additionalQuestions()) {
        if (!m_additional(m_parent.data(), *controller)) {
            finish(false);
            return false;
        }
        const MDividoRefusal pictures = m_assignment->pictureRefusal();
        if (!pictures.isEmpty()) {
            m_notify(m_parent.data(), {MPostNotice::Refused, pictures.title, pictures.text, QString()});
            finish(false);
            return false;
        }
    }
    m_assignment->startPosting(service);
    return true;
}

void MPostAssignmentFlow::postingFinished(bool success, const QString& errorMessage)
{
    const QString title = tr("Duro Revoz");
    if (success)
        m_notify(
            m_parent.data(), {MPostNotice::Posted, title, tr("Assignment successfully posted."), QString()});
    else
        m_notify(m_parent.data(),
            {MPostNotice::Failed, title, tr("There was an error posting the assignment."), errorMessage});
    // Comes after the notice, so with the default boxes ended() is sent once the teacher has
    // closed the message.
    finish(success);
}

void MPostAssignmentFlow::finish(bool posted)
{
    // Set before the signal, so a receiver already sees hasEnded() true. The signal can be sent
    // from inside start(), so a receiver must not delete the flow directly; deleteLater() is the
    // way.
    m_ended = true;
    emit ended(posted);
}
