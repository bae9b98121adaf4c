#pragma once
// A small topic for the posting tests: numbered questions with fresh or repeating keys, optionally
// with a figure that turns every body into pictures, and a document made of such sets.  The class
// record is implemented once, in test_mdividopostrecords.cpp.
#include "document/mdocument.h"
#include "document/mheading.h"
#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/bytes/mdigest.h"
#include "foundation/objects/carchive.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "notation/mmathobject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>
#include <memory>

class MDividoTestTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MDividoTestTopic)
public:
    MDividoTestTopic()
    {
        setStandardDirections("Evaluate.");
        setDescription("posting test");
    }

    void Serialize(CArchive& ar) override
    {
        MGenerator::Serialize(ar);
        if (ar.isStoring())
            ar << level << distinct << withFigure << custom;
        else
            ar >> level >> distinct >> withFigure >> custom;
    }

    // Key k: problem k, choices k + 10 .. k + 14 with the first correct, duplicate key (77, k, level).
    // The figure has the given number of line segments.
    static MExpQuestion* question(int k, int level, bool withFigure, int segments = 1)
    {
        auto* q = new MExpQuestion;
        q->setProblem(MMathList(MMathObject(MExpression(k))));
        for (int i = 0; i < 5; ++i)
            q->setChoice(i, MMathObject(MExpression(k + 10 + i)), i == 0);
        q->setAvailableChoices(5);
        if (withFigure) {
            auto* shape = new MShape;
            shape->addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(1200 + 60 * (k % 5), 600)));
            for (int i = 1; i < segments; ++i)
                shape->addChild(new MSimpleLineSegment(MPoint(i % 97, 0), MPoint(i % 89, 600)));
            q->setMultipleChoiceShape(shape);
        }
        q->setDuplicateKey(77, k, level);
        return q;
    }

    MQuestion* generateQuestion() override
    {
        int k = counter++;
        if (distinct > 0)
            k %= distinct;
        return question(k, level, withFigure != 0, qMax(1, withFigure));
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }
    bool isCustomQuestionSet() const override { return custom != 0; }

    // Fills the set with questions of keys first .. first + n - 1, numbered from number.
    void fill(int first, int n)
    {
        for (int i = 0; i < n; ++i)
            acceptQuestion(question(first + i, level, withFigure != 0, qMax(1, withFigure)));
    }

    qint32 level = 1;
    // Keys 0 .. distinct - 1 in turn; 0: every question new.
    qint32 distinct = 0;
    // 0: no figure; n: a figure of n line segments.
    qint32 withFigure = 0;
    qint32 custom = 0;
    static std::atomic<int> counter;
};

// The digest the tests name pictures by: no signing key needed, equal pictures equal names.
inline QByteArray testPictureDigest(const QByteArray& compressed)
{
    return sha256Digest(compressed.constData(), compressed.size());
}

// Picture names depend on fonts and the compressor: golden files carry "picture-1", "picture-2", ...
// in the order of first appearance, so equal pictures still share a name.
inline QByteArray normalisedJson(const QJsonObject& object)
{
    QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    static const QRegularExpression image("\"Image\": \"([A-Za-z0-9_-]+)\"");
    QStringList seen;
    QString out;
    int last = 0;
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!seen.contains(m.captured(1)))
            seen.append(m.captured(1));
        out += text.mid(last, m.capturedStart(1) - last);
        out += QString("picture-%1").arg(seen.indexOf(m.captured(1)) + 1);
        last = m.capturedEnd(1);
    }
    out += text.mid(last);
    return out.toUtf8();
}

// A document of three sets: plain questions, questions with figures, a teacher's own set.
inline std::unique_ptr<MDocument> smallDocument(int perSet = 2)
{
    auto doc = std::make_unique<MDocument>();
    MHeading heading = doc->heading();
    heading.title = CString("Quiz 4");
    heading.subtitle = CString("Fractions");
    doc->setHeading(heading);
    auto* plain = new MDividoTestTopic;
    plain->fill(1, perSet);
    auto* figures = new MDividoTestTopic;
    figures->level = 2;
    figures->withFigure = 1;
    figures->fill(1, perSet);
    auto* custom = new MDividoTestTopic;
    custom->level = 3;
    custom->custom = 1;
    custom->fill(50, 1);
    doc->appendSet(plain);
    doc->appendSet(figures);
    doc->appendSet(custom);
    doc->renumberQuestions();
    return doc;
}
