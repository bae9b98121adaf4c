/*
 * Rewrites an SVG tree in place through a series of passes that make it smaller. prepare adjusts
 * text spaces and the miter limit, and simplifyKeepingGroups runs the other passes in an order
 * where each relies on the earlier ones. The passes share only the document: QDom handles refer to
 * the same nodes, so a change made through one is seen through all. Passes that remove, move or
 * rename elements work from the copied lists of elementsNamed or step carefully along siblings.
 */
#include "online/svg/msvgsimplifier.h"

#include "online/svg/msvgvalues.h"

#include <QStringList>

#include <functional>

namespace {

const QString kGroup = QStringLiteral("g");
const QStringList kFontAttributes = {QStringLiteral("font-family"), QStringLiteral("font-size"),
    QStringLiteral("font-style"), QStringLiteral("font-variant"), QStringLiteral("font-weight")};

QDomElement firstChildGroup(const QDomElement& element)
{
    return element.firstChildElement(kGroup);
}

bool isGroup(const QDomNode& node)
{
    return node.isElement() && node.nodeName() == kGroup;
}

bool isPathWithData(const QDomElement& element)
{
    return element.tagName() == QLatin1String("path") && element.hasAttribute(QStringLiteral("d"));
}

// Visits a parent before its children. The next sibling is looked up after the visit, so the
// visitor may change attributes but must not detach the element, or the walk would end there.
void forEachElement(QDomElement element, const std::function<void(QDomElement&)>& visit)
{
    visit(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        forEachElement(child, visit);
}

// Joined subpaths are filled as one shape, so overlapping pieces would cancel under the even-odd
// rule or under opposite windings, and translucent strokes would no longer add up where they cross;
// only opaque strokes without fill join safely.
bool joinsSafely(const QDomElement& path)
{
    if (!MSvgSimplifier::fillIsNone(path))
        return false;
    // Both are looked for on the path and on its ancestors, since a translucent group matters as
    // much as a translucent path. The comparison is by text, so "1.0" also prevents joining.
    for (const char* name : {"stroke-opacity", "opacity"}) {
        const QString key = QString::fromLatin1(name);
        for (QDomNode up = path; up.isElement(); up = up.parentNode()) {
            const QDomElement e = up.toElement();
            if (e.hasAttribute(key) && e.attribute(key) != QLatin1String("1"))
                return false;
        }
    }
    return true;
}

// Collects text at any depth in document order: "a" followed by a tspan holding " b" gives "a b".
QString textOf(const QDomNode& node)
{
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += (child.isText() || child.isCDATASection()) ? child.nodeValue() : textOf(child);
    return text;
}

// The nearest xml:space decides, so an inner "default" overrides an outer "preserve".
bool preservesSpaces(const QDomElement& element)
{
    for (QDomNode up = element; up.isElement(); up = up.parentNode()) {
        const QDomElement e = up.toElement();
        if (e.hasAttribute(QStringLiteral("xml:space")))
            return e.attribute(QStringLiteral("xml:space")) == QLatin1String("preserve");
    }
    return false;
}

bool hasTransform(const QDomElement& element)
{
    return element.hasAttribute(QStringLiteral("transform"))
        && element.attribute(QStringLiteral("transform")) != QLatin1String("none");
}

} // namespace

void MSvgSimplifier::prepare()
{
    protectTextSpaces();
    normalizeMiterLimit();
}

void MSvgSimplifier::protectTextSpaces()
{
    for (QDomElement text : elementsNamed(QStringLiteral("text"))) {
        // A text element without content draws nothing and is dropped.
        if (!text.hasChildNodes()) {
            text.parentNode().removeChild(text);
            continue;
        }
        QDomNode first = text.firstChild();
        // Where spaces are preserved already, a no-break space only changes the advance (the
        // renderers give it another width), so such text keeps its own spaces.
        if (!first.isText() || preservesSpaces(text))
            continue;
        // Every run of plain spaces is broken up so that it does not collapse to one. With _ for a
        // no-break space, "a   b" becomes "a _ b", and a leading "  a" becomes "_ a". Only a text
        // node that comes first in the element is treated.
        QString value = first.nodeValue();
        if (value.startsWith(QLatin1Char(' ')))
            value[0] = QChar(0xA0);
        value.replace(QLatin1String("  "), QStringLiteral(" \u00A0"));
        first.setNodeValue(value);
    }
}

void MSvgSimplifier::normalizeMiterLimit()
{
    QDomElement group = firstChildGroup(root());
    if (group.isNull())
        return;
    const QString name = QStringLiteral("stroke-miterlimit");
    group.setAttribute(name, QStringLiteral("5"));
    // Starts at the children, so the value just set on the group stays and the elements below
    // inherit it.
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        forEachElement(child, [&name](QDomElement& e) { e.removeAttribute(name); });
}

// The order matters. Values get their short spelling first, because later comparisons are by text.
// Polylines become paths before paths are joined. Redundant attributes go before merging, since
// they could make otherwise equal elements look different. Groups merge before paths, so that
// paths from two groups become neighbours. Hoisting skips groups with one child, and those are
// dissolved last.
void MSvgSimplifier::simplifyKeepingGroups()
{
    removeEmptyGroups();
    removeMetadata();
    normalizeColors();
    simplifyPaths();
    convertPolylines();
    simplifyTransforms();
    removeNeedlessSpacePreserve();
    removeInheritedAttributes();
    removeUnusedFontAttributes();
    mergeEqualSiblingGroups(firstChildGroup(root()));
    mergeAdjacentPaths(root().firstChildElement());
    hoistCommonAttributes(firstChildGroup(root()));
    unwrapSingleChildGroups();
}

void MSvgSimplifier::removeEmptyGroups()
{
    // In document order an outer group is seen before the groups inside it, so one walk leaves a
    // group that only empties on the way.
    for (QDomElement group : elementsNamed(kGroup))
        if (!group.hasChildNodes())
            group.parentNode().removeChild(group);
}

void MSvgSimplifier::removeMetadata()
{
    QDomElement svg = root();
    if (svg.isNull())
        return;
    svg.removeAttribute(QStringLiteral("xmlns:xlink"));
    // Takes at most one element per tag, and only directly under the root; a title inside a group
    // stays.
    for (const char* tag : {"title", "desc", "defs"}) {
        QDomElement element = svg.firstChildElement(QString::fromLatin1(tag));
        if (!element.isNull())
            svg.removeChild(element);
    }
}

void MSvgSimplifier::normalizeColors()
{
    if (root().isNull())
        return;
    forEachElement(root(), [](QDomElement& e) {
        for (const char* name : {"stroke", "fill"}) {
            const QString key = QString::fromLatin1(name);
            if (e.hasAttribute(key))
                e.setAttribute(key, shortColor(e.attribute(key)));
        }
    });
}

void MSvgSimplifier::simplifyPaths()
{
    for (QDomElement path : elementsNamed(QStringLiteral("path")))
        path.setAttribute(QStringLiteral("d"), shortPathData(path.attribute(QStringLiteral("d")), true));
}

void MSvgSimplifier::convertPolylines()
{
    for (QDomElement polyline : elementsNamed(QStringLiteral("polyline"))) {
        const QString data = pointsToPathData(polyline.attribute(QStringLiteral("points")));
        // Points the conversion does not understand keep their polyline.
        if (data.isEmpty())
            continue;
        polyline.removeAttribute(QStringLiteral("points"));
        polyline.setAttribute(QStringLiteral("d"), data);
        // Only the geometry attribute and the tag change. The stroke and other attributes stay, so
        // the new path can be joined with its neighbours by mergeAdjacentPaths.
        polyline.setTagName(QStringLiteral("path"));
    }
}

void MSvgSimplifier::simplifyTransforms()
{
    if (root().isNull())
        return;
    const QString name = QStringLiteral("transform");
    forEachElement(root(), [&name](QDomElement& e) {
        if (e.hasAttribute(name))
            e.setAttribute(name, shortTransform(e.attribute(name)));
    });
}

void MSvgSimplifier::removeNeedlessSpacePreserve()
{
    const QString name = QStringLiteral("xml:space");
    for (QDomElement text : elementsNamed(QStringLiteral("text")))
        if (text.hasAttribute(name) && !needsSpacePreserve(textOf(text)))
            text.removeAttribute(name);
}

void MSvgSimplifier::removeInheritedAttributes()
{
    const QDomElement group = firstChildGroup(root());
    if (group.isNull())
        return;
    // Parents are cleaned before their children, which then compare against the cleaned values.
    forEachElement(group, [](QDomElement& e) {
        const QDomNamedNodeMap attributes = e.attributes();
        // Names are collected first because the attribute map is live: removing during the loop
        // would shift the positions and skip entries.
        QStringList removed;
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const SvgAttributeInfo* record = findSvgAttribute(attribute.name());
            if (!record)
                continue;
            // An inherited attribute is redundant when it repeats what would reach the element
            // anyway: fill "red" goes inside a red group, but fill "#000" must stay there although
            // it is the default. An attribute that is not inherited is compared with its default
            // alone.
            const QString reference = record->inherited ? inheritedValue(e, *record) : record->defaultValue;
            if (attribute.value() == reference)
                removed << attribute.name();
        }
        for (const QString& name : removed)
            e.removeAttribute(name);
    });
}

void MSvgSimplifier::removeUnusedFontAttributes()
{
    // Font settings on a group only matter to text below it, so a group with no text at any depth
    // can lose them.
    for (QDomElement group : elementsNamed(kGroup))
        if (!containsTextElement(group))
            for (const QString& name : kFontAttributes)
                group.removeAttribute(name);
}

void MSvgSimplifier::mergeEqualSiblingGroups(QDomElement start)
{
    if (start.isNull())
        return;
    QDomElement current = start;
    QDomElement next = current.nextSiblingElement();
    while (!next.isNull()) {
        // The children of next go behind those of current, which keeps the drawing order. current
        // then stays in place, so a third equal group is merged into it as well.
        if (isGroup(current) && isGroup(next) && sameAttributesExcept(current, next, QString())) {
            while (next.hasChildNodes())
                current.appendChild(next.firstChild());
            next.parentNode().removeChild(next);
            next = current.nextSiblingElement();
        } else {
            current = next;
            next = current.nextSiblingElement();
        }
    }
    // Each child becomes the start of its own run. A call only removes siblings after its start,
    // never the start itself, so stepping on from child remains valid.
    for (QDomElement child = start.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        mergeEqualSiblingGroups(child);
}

// Joins runs of neighbouring paths that differ only in their data: "M0 0h5" and "M9 9h5" become
// one path with "M0 0h5M9 9h5". Then it does the same inside the sibling groups.
void MSvgSimplifier::mergeAdjacentPaths(QDomElement start)
{
    if (start.isNull())
        return;
    const QString dName = QStringLiteral("d");
    const auto closes
        = [](const QString& d) { return d.contains(QLatin1Char('z')) || d.contains(QLatin1Char('Z')); };
    // The joined data grows in one buffer and is written once the path can take no more: appending
    // to the attribute itself would copy it for every piece.
    QString joined;
    bool pending = false;
    // Must run before current moves on; otherwise the pieces collected in joined would be lost,
    // although their elements are already removed.
    const auto flush = [&](QDomElement& path) {
        if (pending)
            path.setAttribute(dName, joined);
        pending = false;
    };
    QDomElement current = start;
    QDomElement next = current.nextSiblingElement();
    while (!next.isNull()) {
        // An element that is not a path with data ends the run, so no path is moved across it and
        // the drawing order holds. The search resumes at the next path, if there is one.
        if (!isPathWithData(next)) {
            flush(current);
            current = next.nextSiblingElement(QStringLiteral("path"));
            if (current.isNull())
                break;
            next = current.nextSiblingElement();
            continue;
        }
        const QString nextData = next.attribute(dName);
        // Once a join is pending, the pieces in the buffer have already passed the test for
        // closing commands, so only nextData is examined. Testing current alone with joinsSafely
        // is enough: next has the same parent and the same attributes apart from the data, hence
        // the same fill and opacities.
        if (isPathWithData(current) && sameAttributesExcept(current, next, dName)
            && !closes(pending ? QString() : current.attribute(dName)) && !closes(nextData)
            && (nextData.startsWith(QLatin1Char('M')) || nextData.startsWith(QLatin1Char('m')))
            && joinsSafely(current)) {
            if (!pending)
                joined = current.attribute(dName);
            joined += nextData;
            pending = true;
            current.parentNode().removeChild(next);
            next = current.nextSiblingElement();
        } else {
            flush(current);
            current = next;
            next = current.nextSiblingElement();
        }
    }
    // current is null when the loop stopped because no further path was found; the buffer was
    // flushed before that.
    if (!current.isNull())
        flush(current);
    // start is never removed by the loop, so it still leads to the parent.
    const QDomNode parent = start.parentNode();
    for (QDomElement group = parent.firstChildElement(kGroup); !group.isNull();
         group = group.nextSiblingElement(kGroup))
        if (!group.firstChildElement().isNull())
            mergeAdjacentPaths(group.firstChildElement());
}

void MSvgSimplifier::hoistCommonAttributes(QDomElement group)
{
    if (group.isNull())
        return;
    const QDomNodeList children = group.childNodes();
    const int count = children.size();
    // Inner groups go first, so an attribute shared throughout can rise one level at a time up to
    // this group.
    for (int i = 0; i < count && i < children.size(); ++i)
        if (isGroup(children.at(i)))
            hoistCommonAttributes(children.at(i).toElement());
    if (children.size() < 2)
        return;
    // Starts from the first child's inherited attributes and strikes out those the other children
    // do not share. With three children that all have fill "red", two of them also stroke "blue",
    // fill moves to the group and stroke stays. Attributes that are not inherited would not reach
    // the children from the group.
    QMap<QString, QString> candidates;
    const QDomNamedNodeMap first = children.at(0).attributes();
    for (int i = 0; i < first.count(); ++i) {
        const QDomAttr attribute = first.item(i).toAttr();
        const SvgAttributeInfo* record = findSvgAttribute(attribute.name());
        if (record && record->inherited)
            candidates.insert(attribute.name(), attribute.value());
    }
    for (int i = 1; i < children.size() && !candidates.isEmpty(); ++i) {
        const QDomNode child = children.at(i);
        const QDomElement element = child.toElement();
        for (auto it = candidates.begin(); it != candidates.end();) {
            // A child that is not an element, such as text or a comment, clears all candidates.
            if (!child.isElement() || !element.hasAttribute(it.key())
                || element.attribute(it.key()) != it.value())
                it = candidates.erase(it);
            else
                ++it;
        }
    }
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        // Replacing a value the group already had is harmless to the children, because each of
        // them was overriding it with its own.
        group.setAttribute(it.key(), it.value());
        for (QDomElement child = group.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            child.removeAttribute(it.key());
    }
}

void MSvgSimplifier::unwrapSingleChildGroups()
{
    // ungroup also dissolves the groups nested inside its argument. Those may still be in this
    // list, but they no longer have a parent, so they are skipped.
    for (QDomElement group : elementsNamed(kGroup))
        if (!group.parentNode().isNull() && group.childNodes().size() == 1)
            ungroup(group);
}

// A null element stands for the whole document: all groups directly or indirectly nested in groups
// under the root are dissolved, and the root itself stays.
void MSvgSimplifier::ungroup(QDomElement element)
{
    if (element.isNull())
        element = root();
    if (element.isNull())
        return;
    // Each call removes the group it is given, so asking for the first child group again moves on
    // to the next until none is left.
    for (QDomElement inner = firstChildGroup(element); !inner.isNull(); inner = firstChildGroup(element))
        ungroup(inner);
    if (element.tagName() != kGroup)
        return;
    QDomNode parent = element.parentNode();
    if (parent.isNull())
        return;
    const QDomNamedNodeMap attributes = element.attributes();
    const QString transformName = QStringLiteral("transform");
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Noted before the copying below. A child without a transform attribute receives the
        // group's by copy, and testing afterwards would apply it twice. With "translate(5)" on the
        // group and "scale(2)" on the child, the result is "translate(5) scale(2)".
        const bool ownTransform = hasTransform(child);
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!child.hasAttribute(attribute.name()))
                child.setAttribute(attribute.name(), attribute.value());
        }
        // The group's transform applies outside the child's own: the two compose, in that order,
        // instead of the child's replacing it.
        if (ownTransform && hasTransform(element))
            child.setAttribute(transformName,
                element.attribute(transformName) + QLatin1Char(' ') + child.attribute(transformName));
    }
    // Inserting a node that already has a parent moves it. Each first child lands just before the
    // group, so the children keep their order and take the group's place.
    while (element.hasChildNodes())
        parent.insertBefore(element.firstChild(), element);
    parent.removeChild(element);
}
