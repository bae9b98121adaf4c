#pragma once
// MReadOnlyGenerator: a set that keeps its questions but cannot make new ones.  It is the stored
// form of every set (holding the source set's own record, class name, description and settings)
// and the form in which sets this program cannot turn back stay in an assignment.
#include "framework/mgenerator.h"

#include <QByteArray>

#include <memory>

class QBuffer;

class MReadOnlyGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MReadOnlyGenerator)
public:
    static constexpr qint32 kSchema = 1;

    MReadOnlyGenerator();
    ~MReadOnlyGenerator() override;

    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override { }
    void dialogToSettings() override { }
    QByteArray settingsBytes() override;
    CString description() const override { return m_sourceDescription; }
    CString importedFrom() const override;
    CString className() const override;
    // As its source set, when the wrapper stands for it (it holds the source's settings).
    bool isCustomQuestionSet() const override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // A new set of the source class holding the wrapper's questions (the wrapper keeps none), or
    // null when the wrapper must stay read-only.
    MGenerator* restoreSourceSet();

    int problemType() const { return m_problemType; }
    const CString& sourceProgram() const { return m_sourceProgram; }
    const CString& sourceClass() const { return m_sourceClass; }
    const QByteArray& storedSettings() const { return m_settingsBytes; }
    QByteArray sourceOptions() const;

private:
    friend class MGenerator;
    qint32 m_problemType = 0;
    CString m_sourceProgram;
    CString m_sourceDescription;
    std::unique_ptr<QBuffer> m_sourceOptions;
    CString m_sourceClass;
    QByteArray m_settingsBytes;
};

// This edition's display name: "Duveri Raz-Iduzedo".
CString programDisplayName();
