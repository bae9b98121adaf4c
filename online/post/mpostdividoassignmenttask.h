#pragma once
// Carries one prepared assignment to the assessment service: asks which of its pictures the
// service lacks, uploads only those, then posts the record with the document.  The first failure
// ends the chain; the task deletes itself after it reported.
#include "online/service/mdividointerface.h"

#include <QList>
// The client's header holds a guarded pointer to the manager, which needs the whole class.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

class MDividoAssignment;

class MPostDividoAssignmentTask : public QObject
{
    Q_OBJECT
public:
    // The client's replies of the three kinds are taken as this task's: one posting at a time.
    MPostDividoAssignmentTask(MDividoAssignment* assignment, MDividoInterface* client);

    void start();
    QString errorMessage() const { return m_errorMessage; }

signals:
    void finished(bool success);

private slots:
    void doneQueryImages(MDividoActionResult result, QList<QByteArray> neededImages);
    void doneUploadImages(MDividoActionResult result);
    void donePostAssignment(MDividoActionResult result);

private:
    void post();
    void fail(const MDividoActionResult& result);

    MDividoAssignment* m_assignment;
    QPointer<MDividoInterface> m_client;
    QList<QByteArray> m_neededImages;
    QString m_errorMessage;
};
