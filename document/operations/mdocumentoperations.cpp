#include "document/operations/mdocumentoperations.h"

#include "document/mdocument.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace docops {

namespace {

QString tr(const char* text, int n = -1)
{
    return QCoreApplication::translate("MDocument", text, nullptr, n);
}

QList<MGenerator*> documentSets(const MDocument& document)
{
    QList<MGenerator*> out;
    out.reserve(document.setCount());
    for (ListPosition pos = document.sets().headPosition(); pos;)
        out.append(static_cast<MGenerator*>(document.sets().nextValue(pos)));
    return out;
}

// The document's sets become exactly these, in this order.
void setDocumentSets(MDocument& document, const QList<MGenerator*>& sets)
{
    for (MGenerator* s : documentSets(document))
        document.takeSet(s);
    for (MGenerator* s : sets)
        document.appendSet(s);
}

// Moving questions between sets must not go through acceptQuestion: two sets of equal settings may
// hold equal questions, and a refused question would be lost.  The question list is protected; a
// member pointer taken through a derived class reaches it without touching the framework.
struct QuestionListAccess : MGenerator
{
    static CObList& of(MGenerator& set)
    {
        const CObList& (MGenerator::*get)() const = &QuestionListAccess::questionList;
        return const_cast<CObList&>((set.*get)());
    }
};

void appendQuestion(MGenerator& set, MQuestion* q)
{
    QuestionListAccess::of(set).append(q);
}

QString directionsKey(const MGenerator& set)
{
    return set.effectiveDirections().toQString();
}

class WaitCursor
{
public:
    WaitCursor() { set(); }
    ~WaitCursor() { restore(); }
    void set()
    {
        if (!m_on && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_on = true;
        }
    }
    void restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = false;
};

double measure(MDocument& document)
{
    return document.measurePageCount(false, false);
}

void adjustEverySet(MDocument& document, int delta)
{
    for (MGenerator* s : documentSets(document))
        s->adjustSpacing(delta);
}

int lowestBottom(const QList<MQuestion*>& questions)
{
    int low = 0;
    for (const MQuestion* q : questions)
        low = std::min(low, q->placement().top - q->placement().height);
    return low;
}

} // namespace

// ---- Fitting to a page count ----

QList<int> questionSpaces(const MDocument& document)
{
    QList<int> out;
    for (MGenerator* s : documentSets(document))
        for (int i = 0; i < s->questionCount(); ++i)
            out.append(s->questionAt(i)->space());
    return out;
}

void restoreQuestionSpaces(MDocument& document, const QList<int>& spaces)
{
    int k = 0;
    for (MGenerator* s : documentSets(document))
        for (int i = 0; i < s->questionCount() && k < spaces.size(); ++i)
            s->questionAt(i)->setSpace(spaces.at(k++));
}

MSpaceSnapshot spaceSnapshot(const MDocument& document)
{
    MSpaceSnapshot snapshot;
    snapshot.questionSpaces = questionSpaces(document);
    for (MGenerator* s : documentSets(document))
        snapshot.setSpacings.append(s->spacing());
    return snapshot;
}

void restoreSpaceSnapshot(MDocument& document, const MSpaceSnapshot& snapshot)
{
    const QList<MGenerator*> sets = documentSets(document);
    // The set level first: setSpacing also sets every question, which the list then corrects.
    for (int i = 0; i < sets.size() && i < snapshot.setSpacings.size(); ++i)
        sets.at(i)->setSpacing(snapshot.setSpacings.at(i));
    restoreQuestionSpaces(document, snapshot.questionSpaces);
    document.invalidateLayout();
}

int offeredLength(double shortest)
{
    int r = ceilToInt(shortest);
    if (std::fabs(shortest - r) < 0.1)
        ++r;
    return r;
}

FitOutcome fitToPageCount(MDocument& document, double desired, const LengthAsker& ask)
{
    FitOutcome out;
    WaitCursor cursor;
    const MSpaceSnapshot saved = spaceSnapshot(document);
    for (MGenerator* s : documentSets(document))
        s->setSpacing(0);
    const double shortest = measure(document);
    out.pages = shortest;
    if (desired <= shortest) {
        if (!ask) {
            out.reached = approxEqual(desired, shortest);
            if (!out.reached)
                out.message = tr("The shortest the assignment can be is %1 pages.").arg(shortest, 0, 'f', 2);
            return out;
        }
        const int roundUp = offeredLength(shortest);
        cursor.restore();
        const int answer = ask(shortest, roundUp);
        cursor.set();
        if (answer == LengthShortest)
            return out;
        if (answer != LengthRoundUp) {
            restoreSpaceSnapshot(document, saved);
            out.pages = measure(document);
            out.applied = false;
            return out;
        }
        desired = roundUp;
    }

    // Grow in steps of 50 up to nearly a page's height of space per question; a document that is
    // still too short then stays as long as it got.
    double g = shortest;
    int added = 0;
    if (desired > shortest) {
        const int limit = document.printableSize().y - 298;
        while (added < limit) {
            adjustEverySet(document, 50);
            added += 50;
            g = measure(document);
            if (g >= desired)
                break;
        }
    }
    if (g < desired && !approxEqual(g, desired)) {
        out.reached = false;
        out.message = tr("The assignment can be at most %1 pages long: more space below its questions "
                         "does not make it longer.")
                          .arg(g, 0, 'f', 2);
    }
    // Shrinking gives back the last growth step in steps of 5; the bound covers every added twip.
    for (int i = 0; g > desired && i <= added / 5 + 1; ++i) {
        adjustEverySet(document, -5);
        g = measure(document);
    }

    const int n = int(desired + 0.0005);
    if (n > 0)
        spreadPages(document, n);
    if (!approxEqual(double(n), desired))
        spreadPage(document, n + 1, desired - n);
    out.pages = measure(document);
    if (!out.reached && ask) {
        cursor.restore();
        MDocument::showMessage(tr("Assignment Length"), out.message);
    }
    return out;
}

namespace {

// The spreading of one page, with the pass that measures again and the page's questions given:
// a whole pass for one page, a pass over that page alone when all pages are spread in turn.
template <class Measure, class Collect>
void spreadPageWith(MDocument& document, double fraction, Measure measureAgain, Collect collect)
{
    const QList<MQuestion*> qs = collect();
    if (qs.isEmpty())
        return;
    QList<int> spaces;
    for (const MQuestion* q : qs)
        spaces.append(q->space());
    const MIntRect r = document.printableRect();
    const int keep = std::max(74, roundToInt(std::abs(double(r.bottom) - r.top) * (1.0 - fraction)));
    const int free = lowestBottom(qs) - r.bottom - keep;
    const int step = free / qs.size();
    if (step == 0)
        return;
    for (MQuestion* q : qs)
        q->adjustSpace(step);
    measureAgain();
    // How often the step showed up in the page's height tells how many of the questions still
    // stack on it; the rest of the free band is shared among those.
    const int free2 = lowestBottom(qs) - r.bottom - keep;
    const int k = (free - free2) / step;
    if (k != 0) {
        for (MQuestion* q : qs)
            q->adjustSpace(free2 / k);
        measureAgain();
    }
    // Directions and side-by-side columns can make a share too large for the page: a question
    // pushed onto the next page would move every page after it, so the page keeps its old spaces.
    // Questions that move up onto a page that shrank are what shrinking is for.
    const QList<MQuestion*> after = collect();
    bool kept = after.size() >= qs.size();
    for (int i = 0; kept && i < qs.size(); ++i)
        kept = after.at(i) == qs.at(i);
    if (!kept) {
        for (int j = 0; j < qs.size(); ++j)
            qs.at(j)->setSpace(spaces.at(j));
        measureAgain();
    }
}

} // namespace

void spreadPage(MDocument& document, int page, double fraction)
{
    spreadPageWith(
        document, fraction, [&document] { measure(document); },
        [&document, page] {
            CPtrList found;
            document.questionsOnPage(page, found);
            QList<MQuestion*> qs;
            for (ListPosition pos = found.headPosition(); pos;)
                qs.append(static_cast<MQuestion*>(found.nextValue(pos)));
            return qs;
        });
}

void spreadPages(MDocument& document, int count)
{
    const double pages = measure(document);
    if (count <= 0)
        count = ceilToInt(pages);
    // Spreading a page moves only its own questions (a page that would lose one keeps its spaces),
    // so every pass starts at the set holding the page's first question and ends with the page:
    // the whole is linear in the pages, where a full pass per page was quadratic.
    QVector<MGenerator*> sets;
    for (ListPosition pos = document.sets().headPosition(); pos;)
        sets.append(static_cast<MGenerator*>(document.sets().nextValue(pos)));
    QVector<MDocument::SetStart> starts;
    document.layoutFrom(0, INT_MAX, 0, starts);
    int first = 0;
    for (int page = 1; page <= count; ++page) {
        // The first set with a question on this page or later.
        for (; first < sets.size(); ++first) {
            const MGenerator* s = sets.at(first);
            if (s->questionCount() > 0 && s->questionAt(s->questionCount() - 1)->placement().page >= page)
                break;
        }
        const int from = first;
        auto collect = [&] {
            QList<MQuestion*> qs;
            for (int i = from; i < sets.size(); ++i) {
                const MGenerator* s = sets.at(i);
                if (s->questionCount() > 0 && s->questionAt(0)->placement().page > page)
                    break;
                for (int q = 0; q < s->questionCount(); ++q) {
                    if (s->questionAt(q)->placement().page == page)
                        qs.append(s->questionAt(q));
                }
            }
            return qs;
        };
        // Each pass goes at least as far as the one before: no set keeps a place from a pass that
        // was taken back.
        int atLeastTo = 0;
        auto measureAgain
            = [&] { atLeastTo = std::max(atLeastTo, document.layoutFrom(from, page, atLeastTo, starts)); };
        spreadPageWith(document, 1.0, measureAgain, collect);
    }
    measure(document);
}

// ---- Regrouping, consolidating, scrambling ----

bool isCustomQuestionSet(const MGenerator& set)
{
    return set.isCustomQuestionSet();
}

bool consolidateSets(MDocument& document, QList<MGenerator*>& sets)
{
    // Custom sets stay out of the table: each is unique however alike its text.
    QHash<QByteArray, MGenerator*> first;
    bool merged = false;
    for (int i = 0; i < sets.size();) {
        MGenerator* s = sets.at(i);
        if (isCustomQuestionSet(*s)) {
            ++i;
            continue;
        }
        const QByteArray key = s->bytesWithoutQuestions();
        MGenerator* earlier = first.value(key);
        if (!earlier) {
            first.insert(key, s);
            ++i;
            continue;
        }
        CObList moved;
        s->moveQuestionsTo(moved);
        for (ListPosition pos = moved.headPosition(); pos;)
            appendQuestion(*earlier, static_cast<MQuestion*>(moved.nextValue(pos)));
        document.takeSet(s);
        sets.removeAt(i);
        delete s;
        merged = true;
    }
    if (merged)
        document.invalidateLayout();
    return merged;
}

bool consolidate(MDocument& document)
{
    QList<MGenerator*> sets = documentSets(document);
    const bool merged = consolidateSets(document, sets);
    if (merged)
        document.renumberQuestions();
    return merged;
}

bool regroupByDirections(MDocument& document)
{
    QList<MGenerator*> out;
    QHash<QString, int> lastOfGroup;
    bool changed = false;
    for (MGenerator* s : documentSets(document)) {
        const QString key = directionsKey(*s);
        auto it = lastOfGroup.find(key);
        if (it == lastOfGroup.end()) {
            out.append(s);
            lastOfGroup.insert(key, out.size() - 1);
            continue;
        }
        const int at = it.value() + 1;
        if (at != out.size())
            changed = true;
        out.insert(at, s);
        for (int& v : lastOfGroup)
            if (v >= at)
                ++v;
        lastOfGroup[key] = at;
    }
    setDocumentSets(document, out);
    document.renumberQuestions();
    return changed;
}

namespace {

// A shuffle drawn before anything moves, so that one that would make more sets than a file holds
// is refused with the document untouched.  Consolidation merges sets of equal settings, so the
// questions are labelled by the first set of their settings.
struct ScramblePlan
{
    bool shuffles = false;
    // Question k of the consolidated order goes to place k of the shuffled one: order[k].
    QVector<int> order;
    // The sets the scramble adds: runs of one set after its first become copies.
    int addedSets = 0;
    // Sets that consolidation removes.
    int mergedSets = 0;
};

ScramblePlan planScramble(const QList<MGenerator*>& sets)
{
    ScramblePlan plan;
    if (sets.isEmpty() || (sets.size() == 1 && sets.first()->questionCount() == 1))
        return plan;
    plan.shuffles = true;
    QHash<QByteArray, int> groupOfKey;
    QVector<int> groupSize;
    for (MGenerator* s : sets) {
        int group = -1;
        if (!isCustomQuestionSet(*s)) {
            const QByteArray key = s->bytesWithoutQuestions();
            group = groupOfKey.value(key, -1);
            if (group < 0)
                groupOfKey.insert(key, groupSize.size());
            else
                ++plan.mergedSets;
        }
        if (group < 0) {
            group = groupSize.size();
            groupSize.append(0);
        }
        groupSize[group] += s->questionCount();
    }
    QVector<int> labels;
    int groupsWithQuestions = 0;
    for (int g = 0; g < groupSize.size(); ++g) {
        groupsWithQuestions += groupSize[g] > 0 ? 1 : 0;
        labels.insert(labels.size(), groupSize[g], g);
    }
    const int n = labels.size();
    plan.order.resize(n);
    for (int k = 0; k < n; ++k)
        plan.order[k] = k;
    for (int i = 0; i < n - 1; ++i) {
        const int j = randomInt(i, n - 1);
        if (i != j)
            std::swap(plan.order[i], plan.order[j]);
    }
    int runs = 0;
    for (int k = 0; k < n; ++k)
        runs += (k == 0 || labels[plan.order[k]] != labels[plan.order[k - 1]]) ? 1 : 0;
    plan.addedSets = runs - groupsWithQuestions;
    return plan;
}

bool refuseOverfullScramble(const MDocument& document, const QList<ScramblePlan>& plans)
{
    qint64 total = document.setCount();
    for (const ScramblePlan& p : plans)
        total += p.addedSets - p.mergedSets;
    if (total <= MDocument::maxSetsPerFile)
        return false;
    MDocument::showMessage(MDocument::tooManySetsTitle(),
        QCoreApplication::translate("MDocument",
            "Scrambling would split the questions into %1 question sets, but an assignment can hold "
            "at most %2.  Scramble within sets, or remove some question sets first.")
            .arg(total)
            .arg(MDocument::maxSetsPerFile));
    return true;
}

bool applyScramble(MDocument& document, QList<MGenerator*>& sets, const ScramblePlan& plan)
{
    if (!plan.shuffles)
        return false;
    consolidateSets(document, sets);

    const QList<MGenerator*> holding = sets;
    sets.clear();
    QVector<std::pair<MQuestion*, MGenerator*>> consolidated;
    QList<MGenerator*> empty;
    for (MGenerator* s : holding) {
        if (s->questionCount() == 0)
            empty.append(s);
        CObList taken;
        s->moveQuestionsTo(taken);
        for (ListPosition pos = taken.headPosition(); pos;)
            consolidated.append({static_cast<MQuestion*>(taken.nextValue(pos)), s});
    }
    Q_ASSERT(consolidated.size() == plan.order.size());
    QVector<std::pair<MQuestion*, MGenerator*>> sequence;
    sequence.reserve(consolidated.size());
    for (const int k : plan.order)
        sequence.append(consolidated[k]);

    QSet<MGenerator*> used;
    MGenerator* current = nullptr;
    MGenerator* previous = nullptr;
    for (const auto& [q, from] : sequence) {
        if (from == previous) {
            appendQuestion(*current, q);
        } else if (used.contains(from)) {
            QList<MGenerator*> copies;
            from->makeWorkingCopies(copies, 1);
            current = copies.first();
            appendQuestion(*current, q);
            sets.append(current);
        } else {
            used.insert(from);
            appendQuestion(*from, q);
            sets.append(from);
            current = from;
        }
        previous = from;
    }
    // Sets without questions keep their place in the document's list, after the rebuilt ones.
    sets.append(empty);
    document.invalidateLayout();
    return true;
}

} // namespace

bool scrambleAcrossSets(MDocument& document, QList<MGenerator*>& sets)
{
    const ScramblePlan plan = planScramble(sets);
    if (refuseOverfullScramble(document, {plan}))
        return false;
    return applyScramble(document, sets, plan);
}

bool scrambleAll(MDocument& document)
{
    QList<MGenerator*> sets = documentSets(document);
    if (!scrambleAcrossSets(document, sets))
        return false;
    setDocumentSets(document, sets);
    document.renumberQuestions();
    return true;
}

bool scrambleByDirections(MDocument& document)
{
    const QList<MGenerator*> all = documentSets(document);
    if (all.isEmpty() || (all.size() == 1 && all.first()->questionCount() == 1))
        return false;
    QList<QList<MGenerator*>> groups;
    QString groupKey;
    for (MGenerator* s : all) {
        const QString key = directionsKey(*s);
        if (groups.isEmpty() || key != groupKey)
            groups.append(QList<MGenerator*>());
        groups.last().append(s);
        groupKey = key;
    }
    // Every group is drawn before any moves, so that the whole command is refused or done.
    QList<ScramblePlan> plans;
    for (const QList<MGenerator*>& group : groups)
        plans.append(planScramble(group));
    if (refuseOverfullScramble(document, plans))
        return false;
    QList<MGenerator*> finished;
    for (int g = 0; g < groups.size(); ++g) {
        applyScramble(document, groups[g], plans[g]);
        finished.append(groups[g]);
    }
    setDocumentSets(document, finished);
    document.renumberQuestions();
    return true;
}

void applyVariation(MDocument& document, int flags)
{
    if (flags & VaryRegenerate)
        document.regenerateAll();
    if (flags & VaryScrambleChoices)
        document.scrambleChoices();
    if (flags & VaryScrambleWithinSets)
        document.scrambleQuestions();
    if (flags & VaryScrambleByDirections)
        scrambleByDirections(document);
    if (flags & VaryScrambleAll)
        scrambleAll(document);
    document.renumberQuestions();
}

// ---- Scaling to a number of questions ----

static_assert(MScaleLimit().maximum == MGeneratorThreadController::maxCount);

QList<MScaleLimit> scaleLimits(const MDocument& document)
{
    QList<MScaleLimit> out;
    for (MGenerator* s : documentSets(document)) {
        MScaleLimit limit;
        limit.count = s->numberedQuestionCount();
        if (isCustomQuestionSet(*s)) {
            limit.maximum = 1;
            limit.weight = 1.0;
        } else if (dynamic_cast<MReadOnlyGenerator*>(s)) {
            limit.maximum = limit.count;
            limit.readOnly = true;
        }
        out.append(limit);
    }
    return out;
}

void scaleRange(const MDocument& document, int& total, int& minimum, int& maximum)
{
    total = minimum = maximum = 0;
    for (const MScaleLimit& l : scaleLimits(document)) {
        total += l.count;
        minimum += l.minimum;
        maximum += l.maximum;
    }
}

QList<int> proportionalCounts(const QList<MScaleLimit>& limits, int t, QString* errorTitle)
{
    int total = 0;
    for (const MScaleLimit& l : limits)
        total += l.count;
    const double ratio = total > 0 ? double(t) / total : 0.0;
    QList<int> counts;
    QList<double> weights;
    int sum = 0;
    for (const MScaleLimit& l : limits) {
        int c = l.count;
        double w = l.weight;
        if (approxEqual(w, 0.0)) {
            w = l.count * ratio;
            c = roundToInt(w);
            // A set scaled to nothing still weighs something, so the corrections can choose it.
            if (approxEqual(w, 0.0))
                w = 0.75;
            c = std::max(std::min(c, l.maximum), l.minimum);
        }
        counts.append(c);
        weights.append(w);
        sum += c;
    }
    const auto correct = [&](int direction) {
        int best = -1;
        double bestScore = 0.0;
        for (int i = 0; i < counts.size(); ++i) {
            const bool can = direction > 0 ? counts[i] < limits[i].maximum : counts[i] > limits[i].minimum;
            if (!can)
                continue;
            const double score = std::fabs(weights[i] - (counts[i] + direction)) / weights[i];
            if (best < 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (best >= 0)
            counts[best] += direction;
        return best >= 0;
    };
    for (; sum < t; ++sum)
        if (!correct(1)) {
            if (errorTitle)
                *errorTitle = QStringLiteral("Scaling Error 1");
            return counts;
        }
    for (; sum > t; --sum)
        if (!correct(-1)) {
            if (errorTitle)
                *errorTitle = QStringLiteral("Scaling Error 2");
            return counts;
        }
    return counts;
}

bool scaleToQuestionCount(MDocument& document, int t, const GenerationRunner& runWorkers)
{
    if (document.setCount() == 0)
        return false;
    int total = 0, minimum = 0, maximum = 0;
    scaleRange(document, total, minimum, maximum);
    if (t == total)
        return false;
    if (t < minimum) {
        MDocument::showMessage(tr("Quantity Too Low"),
            tr("The minimum number of questions that you can scale to is %1.").arg(minimum)
                + QLatin1Char('\n')
                + tr("Shorten the assignment by deleting some question sets and then try again."));
        return false;
    }
    if (t > maximum) {
        MDocument::showMessage(tr("Quantity Too High"),
            tr("You can only scale the number of questions into the range %1 to %2.")
                    .arg(minimum)
                    .arg(maximum)
                + QLatin1Char('\n') + tr("Custom questions cannot be duplicated.") + QLatin1Char('\n')
                + tr("Question sets from other programs can only be shortened."));
        return false;
    }
    const QList<MScaleLimit> limits = scaleLimits(document);
    QString error;
    const QList<int> counts = proportionalCounts(limits, t, &error);
    if (!error.isEmpty()) {
        MDocument::showMessage(tr(error.toLatin1().constData()),
            error.endsWith(QLatin1Char('1')) ? tr("Unable to make that many questions.")
                                             : tr("Unable to make so few questions."));
        return true;
    }

    MRegenerateThreadController controller(1);
    const QList<MGenerator*> sets = documentSets(document);
    for (int i = 0; i < sets.size(); ++i) {
        MGenerator* s = sets.at(i);
        if (!limits.at(i).readOnly) {
            controller.addJob(s, counts.at(i));
            continue;
        }
        while (s->numberedQuestionCount() > counts.at(i)) {
            if (!s->deleteLastQuestion()) {
                MDocument::showMessage(
                    tr("Scaling Error 3"), tr("Failed to shorten read-only question set."));
                break;
            }
        }
    }
    // With no work there is nothing to wait for, so no progress is shown at all.
    if (controller.wantedCount() > 0) {
        if (runWorkers)
            runWorkers(controller);
        else
            MDocument::runGeneration(controller);
    }
    document.invalidateLayout();
    return true;
}

} // namespace docops
