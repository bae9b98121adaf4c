#pragma once
// Post assignment...: the shell's side of a posting to the assessment service.  The record and its
// requests are plain (online/post); this flow waits for the preparation, shows why an assignment
// cannot go, asks for the sign-in and the options, runs the generation of additional questions and
// tells the outcome.  Every step that asks the teacher can be replaced, so tests answer in code.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class MDividoAssignment;
class MDividoGenerateAdditionalQuestionsThreadController;
class MDividoInterface;
class MDocument;
class MExportToDividoThreadController;

// What the flow tells the teacher.
struct MPostNotice
{
    enum Kind { Refused, Posted, Failed };
    Kind kind = Refused;
    QString title;
    QString text;
    // The service's or the network's reason of a failure.
    QString details;
};

class MPostAssignmentFlow : public QObject
{
    Q_OBJECT
public:
    // Waits until the preparation has finished; the default shows its progress dialog when it
    // takes long.
    using PreparationWaiter = std::function<void(QWidget* parent, MExportToDividoThreadController&)>;
    // True once signed in; the default is the client's sign-in dialog.
    using SignInAsker = std::function<bool(QWidget* parent, MDividoInterface&)>;
    // Fills the dates, options and courses of the assignment; false when the teacher cancelled.
    // additionalAvailable: some set can make more questions.
    using OptionsAsker = std::function<bool(
        QWidget* parent, MDividoInterface&, bool additionalAvailable, MDividoAssignment&)>;
    // Runs the generation to its end; false when the teacher cancelled.
    using AdditionalRunner
        = std::function<bool(QWidget* parent, MDividoGenerateAdditionalQuestionsThreadController&)>;
    using Notifier = std::function<void(QWidget* parent, const MPostNotice&)>;

    // Makes the record at once: it saves the document's bytes and copies the sets before its
    // workers start.  client: the service client, the program's installed one when null.
    MPostAssignmentFlow(QWidget* parent, MDocument* document, MDividoInterface* client = nullptr);
    ~MPostAssignmentFlow() override;

    void setPreparationWaiter(PreparationWaiter waiter) { m_waiter = std::move(waiter); }
    void setSignInAsker(SignInAsker asker) { m_signIn = std::move(asker); }
    void setOptionsAsker(OptionsAsker asker) { m_options = std::move(asker); }
    void setAdditionalRunner(AdditionalRunner runner) { m_additional = std::move(runner); }
    void setNotifier(Notifier notifier) { m_notify = std::move(notifier); }

    MDividoAssignment& assignment() const { return *m_assignment; }
    // Runs the steps up to the requests; true when they were sent off.  ended() follows either
    // way, at once when nothing was sent.
    bool start();
    bool hasEnded() const { return m_ended; }

signals:
    void ended(bool posted);

private:
    void finish(bool posted);
    void postingFinished(bool success, const QString& errorMessage);

    // The window may close while the requests are under way.
    QPointer<QWidget> m_parent;
    std::unique_ptr<MDividoAssignment> m_assignment;
    PreparationWaiter m_waiter;
    SignInAsker m_signIn;
    OptionsAsker m_options;
    AdditionalRunner m_additional;
    Notifier m_notify;
    bool m_ended = false;
};
