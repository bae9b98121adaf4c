/*
 * Decides how an SVG tree is made smaller and carries out the way that dissolves its groups and
 * builds new ones. Regrouping first flattens the tree under the root, then counts how often each
 * attribute value occurs in a run of siblings and moves values that are shared often enough to a
 * new group around the run. One routine both estimates and performs a grouping, so the search can
 * try several run lengths on the unchanged tree before it commits to one. A budget held in the
 * object bounds that search and is shared by its recursion.
 */
#include "online/svg/msvgsimplifier.h"

#include <QStringList>

namespace {

// Key in the value counts for elements that take the attribute from an ancestor or the default; it
// is skipped when a value is chosen, so it never reaches the tree.
const QString kInherited = QStringLiteral("zt-Inherited");
const QString kTransform = QStringLiteral("transform");

bool hasTransform(const QDomElement& element)
{
    return element.hasAttribute(kTransform) && element.attribute(kTransform) != QLatin1String("none");
}

bool isGroup(const QDomNode& node)
{
    return node.isElement() && node.nodeName() == QLatin1String("g");
}

// What the histogram notes of an element at its place in the tree.
struct RunNotes
{
    bool strokeNone = false;
    bool fillNone = false;
    // A group counts like text because text inside it may take its font from the group.
    bool textOrGroup = false;

    explicit RunNotes(const QDomElement& element)
        : strokeNone(MSvgSimplifier::strokeIsNone(element))
        , fillNone(MSvgSimplifier::fillIsNone(element))
        , textOrGroup(MSvgSimplifier::isTextElement(element) || isGroup(element))
    {
    }

    // Attributes that cannot change how the element looks are neither counted nor given to it.
    bool leavesOut(const QString& name) const
    {
        // The hyphen in the prefixes matters: "stroke" and "fill" themselves stay counted, while
        // "stroke-width" is left out for an element without a stroke.
        return (strokeNone && name.startsWith(QLatin1String("stroke-")))
            || (!textOrGroup && name.startsWith(QLatin1String("font-")))
            || (fillNone && name.startsWith(QLatin1String("fill-")));
    }
};

QList<QDomElement> runOf(const QDomElement& first, int length)
{
    QList<QDomElement> run;
    for (QDomElement e = first; !e.isNull() && (length <= 0 || run.size() < length);
         e = e.nextSiblingElement())
        run << e;
    return run;
}

} // namespace

void MSvgSimplifier::simplify()
{
    if (root().isNull())
        return;
    // One unfit group anywhere sends the whole document down the path that keeps groups. A
    // non-inherited attribute such as opacity acts on a group as a whole and would look different
    // if handed to each child.
    if (groupsHaveOnlyGroupableAttributes() && hasNoNestedTransforms(root(), true)
        && groupsHaveOnlyElementChildren())
        simplifyByRegrouping();
    else
        simplifyKeepingGroups();
}

void MSvgSimplifier::simplifyByRegrouping()
{
    // Grouping compares values as plain text, so the passes that rewrite values run first.
    // Ungrouping must come before the last four steps, which work on the direct children of the
    // root.
    removeEmptyGroups();
    removeMetadata();
    normalizeColors();
    simplifyPaths();
    convertPolylines();
    simplifyTransforms();
    removeNeedlessSpacePreserve();
    ungroup(root());
    removeTopLevelDefaults();
    mergeAdjacentPaths(root().firstChildElement());
    groupRun(root().firstChildElement(), 0, false);
    optimizeGrouping(QDomElement());
}

bool MSvgSimplifier::groupsHaveOnlyGroupableAttributes() const
{
    for (const QDomElement& group : elementsNamed(QStringLiteral("g"))) {
        const QDomNamedNodeMap attributes = group.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).nodeName();
            const SvgAttributeInfo* record = findSvgAttribute(name);
            // A name the attribute table does not know gives a null record and counts as not
            // groupable.
            if (name != kTransform && !(record && record->inherited))
                return false;
        }
    }
    return true;
}

bool MSvgSimplifier::hasNoNestedTransforms(const QDomElement& element, bool transformAllowed) const
{
    if (hasTransform(element)) {
        if (!transformAllowed)
            return false;
        // The flag is passed by value, so it closes only the subtree below this element: siblings
        // may each carry a transform, but no path from the root down may carry two.
        transformAllowed = false;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (!hasNoNestedTransforms(child, transformAllowed))
            return false;
    return true;
}

bool MSvgSimplifier::groupsHaveOnlyElementChildren() const
{
    for (const QDomElement& group : elementsNamed(QStringLiteral("g")))
        for (QDomNode child = group.firstChild(); !child.isNull(); child = child.nextSibling())
            if (!child.isElement())
                return false;
    return true;
}

void MSvgSimplifier::removeTopLevelDefaults()
{
    static const QStringList fonts = {QStringLiteral("font-family"), QStringLiteral("font-size"),
        QStringLiteral("font-style"), QStringLiteral("font-variant"), QStringLiteral("font-weight")};
    static const QStringList strokes = {QStringLiteral("stroke-dasharray"),
        QStringLiteral("stroke-dashoffset"), QStringLiteral("stroke-linecap"),
        QStringLiteral("stroke-linejoin"), QStringLiteral("stroke-miterlimit"),
        QStringLiteral("stroke-opacity"), QStringLiteral("stroke-width")};
    static const QStringList fills = {QStringLiteral("fill-rule"), QStringLiteral("fill-opacity")};
    // Looks at direct children of the root only and so relies on the tree having been flattened.
    for (QDomElement e = root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!isTextElement(e))
            for (const QString& name : fonts)
                e.removeAttribute(name);
        if (strokeIsNone(e))
            for (const QString& name : strokes)
                e.removeAttribute(name);
        if (fillIsNone(e))
            for (const QString& name : fills)
                e.removeAttribute(name);
        const SvgAttributeInfo* table = svgAttributeTable();
        for (int i = 0; i < kSvgAttributeCount; ++i)
            if (e.hasAttribute(table[i].name) && e.attribute(table[i].name) == table[i].defaultValue)
                e.removeAttribute(table[i].name);
    }
}

MSvgSimplifier::AttributeHistogram MSvgSimplifier::attributeHistogram(
    const QDomElement& first, int length) const
{
    AttributeHistogram histogram;
    const SvgAttributeInfo* table = svgAttributeTable();
    // Merely naming the key creates an empty entry, so transform and each inherited attribute
    // appear in the result even when no element of the run counts for them.
    histogram[kTransform];
    for (int i = 0; i < kSvgAttributeCount; ++i)
        if (table[i].inherited)
            histogram[table[i].name];
    for (const QDomElement& e : runOf(first, length)) {
        const RunNotes notes(e);
        ++histogram[kTransform]
                   [e.hasAttribute(kTransform) ? e.attribute(kTransform) : QStringLiteral("none")];
        for (int i = 0; i < kSvgAttributeCount; ++i) {
            const SvgAttributeInfo& record = table[i];
            if (!record.inherited || notes.leavesOut(record.name))
                continue;
            // An explicit copy of the inherited value counts as inheriting. With black inherited
            // for fill, the fills red, red, black and none given yield red 2 and inherited 2.
            if (!e.hasAttribute(record.name) || e.attribute(record.name) == inheritedValue(e, record))
                ++histogram[record.name][kInherited];
            else
                ++histogram[record.name][e.attribute(record.name)];
        }
    }
    return histogram;
}

int MSvgSimplifier::groupRun(QDomElement first, int length, bool estimateOnly)
{
    if (first.isNull())
        first = root().firstChildElement();
    // Whether any element sibling exists (elementSiblingCount above 0), without counting them all.
    if (first.isNull() || (first.nextSiblingElement().isNull() && first.previousSiblingElement().isNull()))
        return 0;
    const AttributeHistogram histogram = attributeHistogram(first, length);
    QMap<QString, QString> chosen;
    QMap<QString, QString> inherited;
    int saving = 0;
    for (auto entry = histogram.cbegin(); entry != histogram.cend(); ++entry) {
        const QString& name = entry.key();
        const QMap<QString, int>& counts = entry.value();
        if (name == kTransform) {
            // A transform moves to the group only if the whole run has the same one; an element
            // without it would otherwise be transformed too.
            if (counts.size() == 1 && counts.firstKey() != QLatin1String("none")) {
                chosen.insert(name, counts.firstKey());
                // The 13 is the space, the nine letters of the name, the equals sign and two
                // quotes. For "scale(.5)" on three elements this gives (9 + 13) * 2 = 44, as one
                // copy remains on the group.
                saving += (counts.firstKey().size() + 13) * (counts.first() - 1);
            }
            continue;
        }
        const int inheritedCount = counts.value(kInherited, 0);
        int best = 0;
        for (auto value = counts.cbegin(); value != counts.cend(); ++value) {
            if (value.key() == kInherited || value.value() < 2)
                continue;
            if (!inherited.contains(name))
                inherited.insert(name, inheritedValue(first, *findSvgAttribute(name)));
            // Each element that inherited so far must then spell out its old value, which costs
            // characters. Four elements with stroke "red" and one inheriting "none" give (6 + 3 +
            // 4) * 3 - (6 + 4 + 4) * 1 = 25.
            const int s = (name.size() + value.key().size() + 4) * (value.value() - 1)
                - (name.size() + inherited.value(name).size() + 4) * inheritedCount;
            if (s > best) {
                best = s;
                chosen.insert(name, value.key());
            }
        }
        saving += best;
    }
    // The group's own tags, "<g>" and "</g>", cost 7 characters, so the 25 above would leave 18.
    saving = qMax(0, saving - 7);
    if (estimateOnly || saving == 0)
        return saving;

    // The run is collected before anything moves, because appending an element to the group
    // changes its sibling links.
    const QList<QDomElement> run = runOf(first, length);
    QDomElement group = m_document.createElement(QStringLiteral("g"));
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        group.setAttribute(it.key(), it.value());
    first.parentNode().insertBefore(group, first);
    for (QDomElement e : run) {
        // Taken before the loop below changes the element, so that every chosen name is judged by
        // the element as it stood.
        const RunNotes notes(e);
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
            if (notes.leavesOut(it.key()))
                continue;
            // The old inherited value is written out to shield the element from the group's value.
            // This never meets a transform, which is chosen only when all elements carry it; an
            // element with a third value simply keeps it.
            if (!e.hasAttribute(it.key()))
                e.setAttribute(it.key(), inherited.value(it.key()));
            else if (e.attribute(it.key()) == it.value())
                e.removeAttribute(it.key());
        }
        group.appendChild(e);
    }
    return saving;
}

int MSvgSimplifier::optimizeGrouping(QDomElement parent)
{
    if (parent.isNull()) {
        parent = root();
        if (parent.isNull())
            return 0;
        // When the preceding call wrapped everything in one group, the search goes on inside that
        // group.
        if (parent.childNodes().size() == 1 && isGroup(parent.firstChild()))
            parent = parent.firstChild().toElement();
    }
    int b = parent.childNodes().size();
    if (b < 2)
        return 0;
    int total = 0;
    int passSaving = 0;
    // The children are walked by their siblings, not by index: an indexed child list is rebuilt
    // after every change, which made long runs quadratic.
    do {
        passSaving = 0;
        int i = 0;
        for (QDomNode node = parent.firstChild(); !node.isNull() && i < b - 1;
             node = node.nextSibling(), ++i) {
            const QDomElement run = node.toElement();
            if (run.isNull())
                continue;
            int bestSaving = 0;
            int bestLength = 1;
            for (int n = 2; i + n <= b && m_regroupingBudget > 0; ++n) {
                // Each estimate walks n elements, so it is charged n; a spent budget ends the
                // search, and groups already made stay.
                m_regroupingBudget -= n;
                const int s = groupRun(run, n, true);
                // The first length that does not improve on the last ends the search from this
                // element, so a pair that saves nothing means no longer run is tried here.
                if (s <= bestSaving)
                    break;
                bestSaving = s;
                bestLength = n;
            }
            if (bestSaving <= 0)
                continue;
            passSaving += bestSaving;
            total += bestSaving;
            groupRun(run, bestLength, false);
            // Continues from the new group, whose next sibling is the first node after the run.
            // The run's nodes now count as one: six children with a run of three leave 6 + 1 - 3 =
            // 4.
            node = run.parentNode();
            b = b + 1 - bestLength;
            // A longer run may hold shorter runs that share more among themselves. Another pass
            // follows while savings are found, as new groups can be grouped in turn.
            if (bestLength > 2)
                total += optimizeGrouping(node.toElement());
        }
    } while (passSaving > 0 && m_regroupingBudget > 0);
    return total;
}
