/*
 * Posts one assignment as a chain of client calls, each started by the reply to the one before:
 * query the pictures, upload the needed ones, post the record. Steps with nothing to do are
 * skipped, and either a failed reply or the reply to the post ends the chain with finished. The
 * task keeps plain pointers to data it does not own, so the assignment must outlive it.
 */
#include "online/post/mpostdividoassignmenttask.h"

#include "online/post/mdividoassignment.h"

MPostDividoAssignmentTask::MPostDividoAssignmentTask(MDividoAssignment* assignment, MDividoInterface* client)
    : m_assignment(assignment)
    , m_client(client)
{
    // Deletion waits for the event loop, so receivers of finished can still read errorMessage.
    connect(this, &MPostDividoAssignmentTask::finished, this, &QObject::deleteLater);
    connect(client, &MDividoInterface::doneQueryImages, this, &MPostDividoAssignmentTask::doneQueryImages);
    connect(client, &MDividoInterface::doneUploadImages, this, &MPostDividoAssignmentTask::doneUploadImages);
    connect(
        client, &MDividoInterface::donePostAssignment, this, &MPostDividoAssignmentTask::donePostAssignment);
}

// Can emit finished before it returns, so connect to the signal first.
void MPostDividoAssignmentTask::start()
{
    if (!m_client) {
        m_errorMessage = tr("The service client is gone.");
        emit finished(false);
        return;
    }
    const QList<QByteArray> hashes = m_assignment->imageHashes();
    if (hashes.isEmpty())
        post();
    else
        m_client->queryImages(hashes);
}

void MPostDividoAssignmentTask::fail(const MDividoActionResult& result)
{
    m_errorMessage = result.message;
    emit finished(false);
}

void MPostDividoAssignmentTask::doneQueryImages(MDividoActionResult result, QList<QByteArray> neededImages)
{
    if (result.failed) {
        fail(result);
        return;
    }
    if (neededImages.isEmpty()) {
        post();
        return;
    }
    m_neededImages = neededImages;
    MDividoImageTable table = m_assignment->images();
    // Keeps only the requested pictures: with A, B and C in the table and B needed, A and C are
    // erased. erase returns the next position, so the loop advances in one of the two branches.
    for (auto it = table.begin(); it != table.end();)
        it = m_neededImages.contains(it.key()) ? std::next(it) : table.erase(it);
    m_client->uploadImages(table);
}

void MPostDividoAssignmentTask::doneUploadImages(MDividoActionResult result)
{
    if (result.failed)
        fail(result);
    else
        post();
}

void MPostDividoAssignmentTask::post()
{
    if (!m_client) {
        m_errorMessage = tr("The service client is gone.");
        emit finished(false);
        return;
    }
    m_client->postAssignment(m_assignment->toJson(), m_assignment->documentBytes());
}

void MPostDividoAssignmentTask::donePostAssignment(MDividoActionResult result)
{
    if (result.failed)
        m_errorMessage = result.message;
    emit finished(!result.failed);
}
