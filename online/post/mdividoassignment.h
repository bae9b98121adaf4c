#pragma once
// One posting of the open assignment to the assessment service: its title, one record per question
// set, the dates, options and courses chosen for it, the pictures to upload and the document as it
// is stored.  Making one starts the preparation of the question records on worker threads.  It asks
// the teacher nothing: the shell's posting command shows its refusals, options and outcome.
#include "online/post/mdividocontent.h"
#include "online/post/mdividocourseref.h"
#include "online/post/mexporttodividothreadcontroller.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class MDividoGenerateAdditionalQuestionsThreadController;
class MDividoInterface;
class MDocument;
class MPostDividoAssignmentTask;

// Why an assignment cannot be posted, in the words the teacher reads; empty when it can.
struct MDividoRefusal
{
    QString title;
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};

struct MDividoAssignmentOptions
{
    // 0 every student gets the same questions, 1 students get different questions.
    qint32 content = 0;
    bool scrambleQuestions = false;
    bool scrambleChoices = false;
    bool delayChoices = false;
    // Seconds.
    qint32 choiceDelay = 10;
    bool askAdditionalQuestions = false;
    // Of the set's length that must be answered correctly, 1..100 once the dialog set it.
    qint32 percentRequired = 0;
    bool hideAnswers = false;

    // Only while the choices are delayed, and only a positive number of seconds.
    void setChoiceDelay(int seconds);
    QJsonObject toJson() const;
};

class MDividoAssignment : public QObject
{
    Q_OBJECT
public:
    // Saves the document's bytes, builds the set records and starts the preparation.  Pictures are
    // named by the service's keyed digest unless the caller gives another.
    explicit MDividoAssignment(MDocument* document, MDividoImage::Digest digest = {});
    // Waits for a preparation still running.
    ~MDividoAssignment() override;

    QJsonObject toJson() const;
    QList<QByteArray> imageHashes() const { return m_pictures.keys(); }
    MDividoImageTable images() const { return m_pictures; }
    QByteArray documentBytes() const { return m_documentBytes; }

    // Fills the identical groups: "{3, 7}" for questions 3 and 7, numbered through the assignment.
    void findIdenticalQuestions();
    const QStringList& identicalGroups() const { return m_identicalGroups; }
    MDividoKeyTable& identicalKeys() { return m_identicalKeys; }
    QStringList freeResponseOnlyQuestions() const;
    bool canGenerateAdditionalQuestions() const;
    void collectImages();

    const QList<MDividoGenerator*>& setRecords() const { return m_sets; }
    MExportToDividoThreadController& preparation() { return m_preparation; }

    // ---- Posting ----
    // The service client; the program's installed one unless set.
    void setClient(MDividoInterface* client);
    MDividoInterface* client() const;
    // Once the preparation has finished: identical questions, questions that can only be free
    // response, and pictures too large to write.  Fills the identical groups on the way.
    MDividoRefusal refusal();
    // The questions (main and additional) with a part whose picture could not be written.
    MDividoRefusal pictureRefusal() const;
    // The generation of the additional questions the options ask for, loaded with every set that
    // can make more; null when the options ask for none.  Not started.
    std::unique_ptr<MDividoGenerateAdditionalQuestionsThreadController> additionalQuestions();
    // Collects the pictures and sends the requests through the client; finished() tells the end,
    // also when nothing could be sent.
    void startPosting(MDividoInterface* service);
    MPostDividoAssignmentTask* task() const { return m_task; }

    QString title;
    QString subtitle;
    QDateTime startDate;
    QDateTime dueDate;
    MDividoAssignmentOptions options;
    // Copies: signing out deletes the client's courses while a posting may still run.
    QList<MDividoCourseRef> courses;

signals:
    // errorMessage: the service's or the network's reason when the posting failed.
    void finished(bool success, const QString& errorMessage);

private:
    QList<MDividoGenerator*> m_sets;
    MDividoImageTable m_pictures;
    MDividoKeyTable m_identicalKeys;
    QStringList m_identicalGroups;
    MExportToDividoThreadController m_preparation;
    QByteArray m_documentBytes;
    MPostDividoAssignmentTask* m_task = nullptr;
    QPointer<MDividoInterface> m_client;
};

// UTC in ISO 8601 with "Z", whole seconds.
QString dividoDateText(const QDateTime& when);
