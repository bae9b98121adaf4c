#pragma once
// What every registered topic and preset promises, checked without a line of test per topic:
// seeded sets at each preset of the dialog and in both answer formats give valid questions with
// distinct printed problems, the key among the choices and the wrong choices distinct in value (numerals
// written as text too), no decimal choice beside a fraction key; a stored set loads back to the same bytes;
// values outside a field's range in a file come back in range; the options dialog builds offscreen with four
// examples.  Include it from a test folder that links every topic library and call the checks.
#include "archivesupport.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mreadonlygenerator.h"
#include "framework/topic/mtopicsettings.h"
#include "framework/widgets/mnumberfield.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace topiccontract {

// Every topic on the kit that can be made by name, presets included (test topics of a folder are
// left out: they are not on the kit).
inline std::vector<CRuntimeClass*> questionSetClasses()
{
    std::vector<CRuntimeClass*> out;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        if (!record->canCreate() || QByteArray(record->name()) == "MReadOnlyGenerator")
            continue;
        // Records name their base loosely, so a question set is what the factory makes.
        std::unique_ptr<CObject> object(record->createObject());
        const auto* set = dynamic_cast<MGenerator*>(object.get());
        if (set && set->fieldTable())
            out.push_back(record);
    }
    return out;
}

inline std::unique_ptr<MGenerator> make(const CRuntimeClass* record)
{
    return std::unique_ptr<MGenerator>(static_cast<MGenerator*>(record->createObject()));
}

enum Preset { AsMade, Easy, Medium, Hard };
inline const char* presetName(int p)
{
    static const char* const names[] = {"as made", "Easy", "Medium", "Hard"};
    return names[p];
}

// The dialog's preset taken into the set as OK would.
inline void applyPreset(MGenerator& set, int preset)
{
    MQueryOptions* dialog = set.optionsDialog();
    if (!dialog)
        return;
    set.settingsToDialog();
    if (preset == Easy)
        dialog->setEasyOptions();
    else if (preset == Medium)
        dialog->setMediumOptions();
    else if (preset == Hard)
        dialog->setHardOptions();
    set.dialogToSettings();
}

inline int fill(MGenerator& set, int count, int tries)
{
    for (int i = 0; i < tries && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The value of an expression, or of a numeral written as text ("1,234.50", "6.0").
inline bool valueOf(const MMathList& list, double& v)
{
    if (const MExpression* e = list.singleExpression())
        return e->evaluate(v) && std::isfinite(v);
    if (list.count() != 1 || list.itemAt(0)->textValue().isEmpty())
        return false;
    QString digits = QString::fromUtf8(list.itemAt(0)->textValue().constData());
    digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    static const QRegularExpression numeral(
        QRegularExpression::anchoredPattern(QStringLiteral("-?\\d+(\\.\\d*)?")));
    if (!numeral.match(digits).hasMatch())
        return false;
    bool ok = false;
    v = digits.toDouble(&ok);
    return ok;
}

// A decimal number anywhere in the choice's expression.
inline bool hasDecimal(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().coefficientRef().kind() == MNumber::Real;
    for (int i = 0; i < e.childCount(); ++i)
        if (e.child(i) && hasDecimal(*e.child(i)))
            return true;
    return false;
}

// A key written as a fraction or a mixed number.
inline bool isFractionKey(const MExpression& e)
{
    return e.isSignedConstantFraction() || e.isMixedNumberLeaf();
}

// The questions of one seeded set.
inline void checkQuestions(const MGenerator& set, bool multipleChoice)
{
    std::set<std::string> problems;
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        ASSERT_NE(q, nullptr);
        const std::string problem = text(q->problemText());
        SCOPED_TRACE("question " + std::to_string(i + 1) + ": " + problem);
        EXPECT_FALSE(q->hasInvalidContent());
        // A problem that has no text form (an underlined digit) is judged by its stored items; a
        // figure printed beside the problem to work on is part of what the student reads.
        std::string printed
            = q->canEditAsText() ? problem : testsupport::storeRecord(q->problemRef()).toHex().toStdString();
        if (const MShape* work = q->workShape())
            printed += " " + testsupport::storeRecord(*work).toHex().toStdString();
        EXPECT_TRUE(problems.insert(printed).second) << "printed twice";
        EXPECT_EQ(q->answerFormat(), multipleChoice ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
        if (!multipleChoice)
            continue;
        const int shown = q->choicesShown();
        ASSERT_GE(shown, 2);
        ASSERT_GE(q->correctIndex(), 0);
        ASSERT_LT(q->correctIndex(), shown);
        EXPECT_FALSE(q->choiceRef(q->correctIndex()).isEmpty()) << "the key is not among the choices";
        // Decimals among fractions give the key away.
        const MExpression* key = q->choiceRef(q->correctIndex()).singleExpression();
        const bool fractionKey = key && isFractionKey(*key);
        std::set<std::string> texts;
        std::vector<double> values;
        for (int c = 0; c < shown; ++c) {
            // A choice with a figure (a number line) has no text: its record tells it apart.
            const std::string shownAs = q->choiceRef(c).canWriteBracketText(true)
                ? text(q->choiceText(c))
                : testsupport::storeRecord(q->choiceRef(c)).toHex().toStdString();
            EXPECT_TRUE(texts.insert(shownAs).second) << "choice " << c << " shown twice";
            const MExpression* choice = q->choiceRef(c).singleExpression();
            EXPECT_FALSE(fractionKey && choice && hasDecimal(*choice))
                << "choice " << c << " " << text(q->choiceText(c)) << " is a decimal beside a fraction key";
            double v = 0;
            if (valueOf(q->choiceRef(c), v)) {
                for (double w : values) {
                    // Relative between two small nonzero values (2 x 10^-11 and 3 x 10^-11 differ);
                    // against zero, rounding noise still counts as equal.
                    const double scale = std::max(std::fabs(v), std::fabs(w));
                    const bool bothSmall = scale < 1 && v != 0 && w != 0;
                    EXPECT_GT(std::fabs(v - w), 1e-9 * (bothSmall ? scale : std::max(1.0, scale)))
                        << "choice " << c << " " << text(q->choiceText(c)) << " equals another in value";
                }
                values.push_back(v);
            }
        }
    }
    for (const CString& t : {set.effectiveDirections(), set.description()})
        EXPECT_EQ(text(t).find("NOT SET"), std::string::npos) << text(t);
}

// Seeded sets of every preset in both formats, and their records.
inline void checkGeneration(const CRuntimeClass* record, int questions = 10)
{
    for (int preset = AsMade; preset <= Hard; ++preset) {
        for (bool multipleChoice : {false, true}) {
            SCOPED_TRACE(std::string(record->name()) + ", " + presetName(preset)
                + (multipleChoice ? ", multiple choice" : ", free response"));
            std::unique_ptr<MGenerator> set = make(record);
            applyPreset(*set, preset);
            set->setAnswerFormat(multipleChoice ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
            seedRandom(unsigned(700 + 10 * preset + multipleChoice));
            // A set whose settings admit only a few problems may stop short; it must give some.
            EXPECT_GT(fill(*set, questions, 40 * questions), 0);
            checkQuestions(*set, multipleChoice);
            EXPECT_EQ(set->runtimeClass(), record);

            const QByteArray bytes = testsupport::storeRecord(*set);
            std::unique_ptr<MGenerator> loaded = make(record);
            ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
            EXPECT_EQ(testsupport::storeRecord(*loaded), bytes) << "store, load and store differ";
            EXPECT_EQ(testsupport::storeObject(loaded.get()), testsupport::storeObject(set.get()));

            // A save lends the set's own questions to the wrapper the file holds: the same bytes as
            // a wrapper of copies, and the set has them back after.
            const std::unique_ptr<MReadOnlyGenerator> copied(set->toReadOnly());
            const int count = set->questionCount();
            const MQuestion* first = count > 0 ? set->questionAt(0) : nullptr;
            const std::unique_ptr<MReadOnlyGenerator> lent(set->lendToReadOnly());
            EXPECT_EQ(set->questionCount(), 0);
            EXPECT_EQ(testsupport::storeObject(lent.get()), testsupport::storeObject(copied.get()));
            set->takeBackQuestions(*lent);
            EXPECT_EQ(lent->questionCount(), 0);
            EXPECT_EQ(set->questionCount(), count);
            EXPECT_EQ(count > 0 ? set->questionAt(0) : nullptr, first);
        }
    }
}

// A record whose topic fields all lie outside their ranges (below, then above) loads, and the
// values it stores again are in range.
inline void checkOutOfRangeFields(const CRuntimeClass* record)
{
    std::unique_ptr<MGenerator> fresh = make(record);
    const topickit::FieldTable* table = fresh->fieldTable();
    if (!table)
        return;
    const QByteArray stored = testsupport::storeRecord(*fresh);
    for (const topickit::Field& f : table->fields())
        ASSERT_TRUE(f.isInteger()) << record->name() << " " << f.member.name << ": a field without a range";
    const int tail = 4 + table->storedBytes(0x7fffffff);
    ASSERT_GE(stored.size(), tail);
    const QByteArray head = stored.left(stored.size() - tail);
    for (qint32 shift : {-1000, 1000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(std::string(record->name()) + " fields shifted by " + std::to_string(shift));
        QByteArray bytes = head;
        bytes += stored.mid(stored.size() - tail, 4); // today's version number
        bytes += testsupport::storeBytes([&](CArchive& ar) {
            for (const topickit::Field& f : table->fields())
                for (int i = 0; i < f.member.count; ++i) {
                    // A one-byte bool is out of range at any byte above 1.
                    if (f.width == topickit::Width::Bool) {
                        ar << quint8(shift > 0 ? 255 : 2);
                        continue;
                    }
                    const qint64 v = shift > 0 ? qint64(f.high) + shift : qint64(f.low) + shift;
                    ar << qint32(qBound(qint64(-2147483647 - 1), v, qint64(2147483647)));
                }
        });
        std::unique_ptr<MGenerator> loaded = make(record);
        ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
        const QByteArray again = testsupport::storeRecord(*loaded);
        ASSERT_EQ(again.size(), stored.size());
        QByteArray values = again.right(tail - 4);
        testsupport::loadBytes(values, [&](CArchive& ar) {
            for (const topickit::Field& f : table->fields())
                for (int i = 0; i < f.member.count; ++i) {
                    qint32 v = 0;
                    if (f.width == topickit::Width::Bool) {
                        quint8 b = 0;
                        ar >> b;
                        v = b;
                    } else {
                        ar >> v;
                    }
                    EXPECT_GE(v, f.low) << f.member.name;
                    EXPECT_LE(v, f.high) << f.member.name;
                }
        });
        // Generating from the values read back ends: every value at one end of its range may admit no
        // question at all (no rounding place ticked), and then the set gives up within its cap.
        seedRandom(31);
        fill(*loaded, 3, 200);
    }
}

// The dialog builds offscreen and shows four examples.
inline void checkDialog(const CRuntimeClass* record)
{
    SCOPED_TRACE(record->name());
    std::unique_ptr<MGenerator> set = make(record);
    MQueryOptions* dialog = set->optionsDialog();
    ASSERT_NE(dialog, nullptr);
    set->settingsToDialog();
    dialog->syncData(false);
    seedRandom(5);
    dialog->updateExamples();
    ASSERT_EQ(dialog->exampleCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(dialog->example(i), nullptr) << "example " << i + 1;
        EXPECT_FALSE(dialog->example(i)->hasInvalidContent()) << "example " << i + 1;
    }
    EXPECT_FALSE(dialog->windowTitle().isEmpty());
    // Opened for a new set, as the catalogue opens it: nothing is refused before the teacher types.
    dialog->setQuantity(0);
    dialog->show();
    QCoreApplication::processEvents();
    if (MNumberField* quantity = dialog->quantityField())
        EXPECT_TRUE(quantity->messageLabel()->isHidden()) << quantity->messageLabel()->text().toStdString();
    dialog->hide();

    // Tab goes through the topic's controls before the directions and the buttons below them.
    QWidget* directions = dialog->directionsEdit();
    ASSERT_NE(directions, nullptr);
    bool pastDirections = false;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        if (w == directions) {
            pastDirections = true;
            continue;
        }
        if (pastDirections && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton*>(w))
            ADD_FAILURE() << "tab reaches " << w->objectName().toStdString() << " after the directions";
    }
}

} // namespace topiccontract
