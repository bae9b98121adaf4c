#pragma once
// The question and question-set records of the assessment service and their JSON.  A part with
// maths markup travels as HTML text; any other part as a picture named by its digest, whose bytes
// are uploaded separately when the service asks for them.
#include "framework/mdividorecord.h"
#include "online/mdividoimage.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class MGenerator;
class MQuestion;

using MDividoImageTable = QHash<QByteArray, MDividoImage*>;
// Settings bytes followed by IdConsts, to the questions' running numbers.
using MDividoKeyTable = QMap<QByteArray, QList<int>>;

class MDividoContent : public MDividoPart
{
public:
    // Owns the picture.
    explicit MDividoContent(MDividoImage* picture);
    // The printable's delimited markup in the form when it has one, else a picture of it.
    MDividoContent(
        const MPrintable& printable, DelimitedForm form, const MDividoImage::Digest& digest = pictureDigest);
    ~MDividoContent() override;

    // A content with text is text, whatever the picture.
    bool isPicture() const { return m_text.isEmpty() && m_picture; }
    const QString& text() const { return m_text; }
    MDividoImage* picture() const { return m_picture.get(); }
    QByteArray hash() const override;
    QJsonObject toJson() const;
    void collectImages(MDividoImageTable& table) const;
    // A picture that could not be written.
    bool isUnwrittenPicture() const { return isPicture() && !m_picture->isWritten(); }

private:
    QString m_text;
    std::unique_ptr<MDividoImage> m_picture;
};

// Makes MDividoContent parts and MDividoQuestion records for the framework.
class MDividoContentMaker : public MDividoPartMaker
{
public:
    explicit MDividoContentMaker(MDividoImage::Digest digest = pictureDigest);
    MDividoPart* fromList(const MMathList& list, DelimitedForm form) override;
    MDividoPart* fromPicture(MPrintable& printable) override;
    MDividoQuestionRecord* newRecord() override;

private:
    MDividoImage::Digest m_digest;
};

class MDividoQuestion : public MDividoQuestionRecord
{
public:
    QJsonObject toJson() const;
    void collectImages(MDividoImageTable& table) const;
    // Some part of it is a picture that could not be written.
    bool hasUnwrittenPicture() const;
};

// The record of the question, its pictures drawn on the calling thread.  The question changes
// while it paints its answer states: give a copy that no other thread sees.
MDividoQuestion* makeDividoQuestion(MQuestion& question, const MDividoImage::Digest& digest = pictureDigest);

class MDividoGenerator : public MDividoGeneratorRecord
{
public:
    // Fields empty; the set is not owned.
    explicit MDividoGenerator(MGenerator* set);
    MDividoGenerator(const MDividoGenerator&) = delete;
    MDividoGenerator& operator=(const MDividoGenerator&) = delete;
    ~MDividoGenerator();

    MGenerator* set() const { return m_set; }
    QByteArray settingsBytes() const { return settings; }
    const QList<MDividoQuestion*>& questions() const { return m_questions; }
    const QList<MDividoQuestion*>& additionalQuestions() const { return m_additional; }
    // Both take ownership.
    void addQuestion(MDividoQuestion* question) { m_questions.append(question); }
    void addAdditionalQuestion(MDividoQuestion* question) { m_additional.append(question); }

    QJsonObject toJson() const;
    // The styles come from the current preferences, not from the set.
    QJsonObject preferencesJson() const;
    void collectImages(MDividoImageTable& table) const;
    // Imported and custom-question sets cannot make more questions.
    bool canGenerateAdditionalQuestions() const;
    // Appends the running numbers (counted through the whole assignment) of the questions that can
    // only be asked as free response: constructions, and questions whose shown choices look alike.
    void freeResponseOnlyQuestions(QStringList& out, int& number) const;
    void addIdenticalKeys(MDividoKeyTable& table, int& number) const;
    // Appends the running numbers of the questions with a picture that could not be written.
    void unwrittenPictureQuestions(QStringList& out, int& number) const;
    bool hasUnwrittenAdditionalPicture() const;

private:
    MGenerator* m_set;
    QList<MDividoQuestion*> m_questions;
    QList<MDividoQuestion*> m_additional;
};
