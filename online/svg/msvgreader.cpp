/*
 * Loads an SVG into a DOM tree after checking it against limits, and provides the root edits and
 * the tree queries that the passes build on. The constructor does all the reading; when it fails,
 * the document is left empty and m_error says why. The edits of the root do nothing on an empty
 * document. The queries work on plain nodes, and the paint tests combine an element's own
 * attribute with what inheritedValue finds above it.
 */
#include "online/svg/msvgsimplifier.h"

#include <QXmlStreamReader>

MSvgSimplifier::MSvgSimplifier(const QByteArray& svg)
{
    // A failure can come after the tree was partly or fully set, so the document is reset.
    if (!read(svg))
        m_document = QDomDocument();
}

// A streaming look first, so that the tree is only built for a document within the limits: no
// document type (so no entity can expand), bounded depth, element count and attribute sizes.
bool MSvgSimplifier::read(const QByteArray& svg)
{
    if (svg.size() > kMaximumBytes) {
        m_error = QStringLiteral("the SVG is larger than %1 bytes").arg(kMaximumBytes);
        return false;
    }
    QXmlStreamReader reader(svg);
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            m_error = QStringLiteral("the SVG has a document type declaration, which is not accepted");
            return false;
        case QXmlStreamReader::EntityReference:
            m_error = QStringLiteral("the SVG refers to an entity, which is not accepted");
            return false;
        case QXmlStreamReader::StartElement: {
            // Counted before comparing, with the root at depth 1, so a document exactly at the
            // limit is still accepted.
            if (++depth > kMaximumDepth) {
                m_error = QStringLiteral("the SVG nests elements deeper than %1").arg(kMaximumDepth);
                return false;
            }
            if (++elements > kMaximumElements) {
                m_error = QStringLiteral("the SVG has more than %1 elements").arg(kMaximumElements);
                return false;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.value().size() > kMaximumAttributeLength) {
                    m_error = QStringLiteral("the SVG has an attribute value longer than %1 characters")
                                  .arg(kMaximumAttributeLength);
                    return false;
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // atEnd is also true after an error, so leaving the loop does not yet mean the document was
    // read to its end.
    if (reader.hasError()) {
        m_error = QStringLiteral("the SVG is not well-formed XML: %1 (line %2, column %3)")
                      .arg(reader.errorString())
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber());
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off, so prefixed names such as "xml:space" remain ordinary attribute
    // names, which is how the passes look them up.
    if (!m_document.setContent(svg, false, &message, &line, &column)) {
        m_error = QStringLiteral("the SVG could not be read: %1 (line %2, column %3)")
                      .arg(message)
                      .arg(line)
                      .arg(column);
        return false;
    }
    if (root().isNull()) {
        m_error = QStringLiteral("the SVG has no root element");
        return false;
    }
    return true;
}

void MSvgSimplifier::setSize(const MIntPoint& size)
{
    QDomElement svg = root();
    if (svg.isNull())
        return;
    svg.setAttribute(QStringLiteral("width"), QString::number(size.x));
    svg.setAttribute(QStringLiteral("height"), QString::number(size.y));
}

void MSvgSimplifier::setViewBox(const MIntRect& box)
{
    QDomElement svg = root();
    if (svg.isNull())
        return;
    // The box includes its right and bottom edges, hence the + 1: left 0 and right 99 give a width
    // of 100. Widening to 64 bits before subtracting keeps extreme coordinates from overflowing
    // int.
    svg.setAttribute(QStringLiteral("viewBox"),
        QStringLiteral("%1 %2 %3 %4")
            .arg(box.left)
            .arg(box.top)
            .arg(qint64(box.right) - box.left + 1)
            .arg(qint64(box.bottom) - box.top + 1));
}

QList<QDomElement> MSvgSimplifier::elementsNamed(const QString& tag) const
{
    // A copy of the handles: the passes remove and move nodes while they walk.
    QList<QDomElement> elements;
    const QDomNodeList list = m_document.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        elements << list.at(i).toElement();
    return elements;
}

// The search begins at the parent, so the node's own value is ignored; a caller that cares about
// it has to look first, as paintsNone does. The nearest ancestor wins, and without one the default
// applies.
QString MSvgSimplifier::inheritedValue(const QDomNode& node, const SvgAttributeInfo& record)
{
    for (QDomNode up = node.parentNode(); !up.isNull(); up = up.parentNode()) {
        if (!up.isElement())
            break;
        const QDomElement element = up.toElement();
        if (element.hasAttribute(record.name))
            return element.attribute(record.name);
    }
    return record.defaultValue;
}

namespace {

bool paintsNone(const QDomElement& element, const QString& name)
{
    if (element.hasAttribute(name))
        return element.attribute(name) == QLatin1String("none");
    // The record is used without a null test, so name must be in the attribute table; the callers
    // pass only "stroke" and "fill". With neither set anywhere, stroke counts as none by its
    // default, while fill is "#000" and does not.
    return MSvgSimplifier::inheritedValue(element, *findSvgAttribute(name)) == QLatin1String("none");
}

} // namespace

bool MSvgSimplifier::strokeIsNone(const QDomElement& element)
{
    return paintsNone(element, QStringLiteral("stroke"));
}

bool MSvgSimplifier::fillIsNone(const QDomElement& element)
{
    return paintsNone(element, QStringLiteral("fill"));
}

bool MSvgSimplifier::isTextElement(const QDomNode& node)
{
    return node.isElement()
        && (node.nodeName() == QLatin1String("text") || node.nodeName() == QLatin1String("textarea"));
}

// Looks at descendants only; the node itself is not tested.
bool MSvgSimplifier::containsTextElement(const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (isTextElement(child) || containsTextElement(child))
            return true;
    return false;
}

// Equal counts plus a one-way comparison are enough to show that b has nothing extra. The count
// includes the excepted attribute, so when a name is given both elements must have it, as
// mergeAdjacentPaths checks beforehand.
bool MSvgSimplifier::sameAttributesExcept(const QDomElement& a, const QDomElement& b, const QString& name)
{
    const QDomNamedNodeMap attributes = a.attributes();
    if (attributes.count() != b.attributes().count())
        return false;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (!name.isEmpty() && attribute.name() == name)
            continue;
        if (!b.hasAttribute(attribute.name()) || b.attribute(attribute.name()) != attribute.value())
            return false;
    }
    return true;
}

int MSvgSimplifier::elementSiblingCount(const QDomNode& node)
{
    int count = 0;
    for (QDomNode child = node.parentNode().firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement())
            ++count;
    // The element itself was counted among its parent's children, so an only child gives 0.
    return count - 1;
}

// True for space at the start or two spaces in a row: " a" and "a  b" need preserving, "a b" and
// "a " do not. Tabs, newlines and no-break spaces count as spaces here.
bool MSvgSimplifier::needsSpacePreserve(const QString& text)
{
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QChar(0xA0);
    };
    if (text.isEmpty())
        return false;
    if (isSpace(text.at(0)))
        return true;
    for (int i = 1; i < text.size(); ++i)
        if (isSpace(text.at(i - 1)) && isSpace(text.at(i)))
            return true;
    return false;
}
