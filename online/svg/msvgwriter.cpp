/*
 * Turns the cleaned tree into UTF-8 text by walking it recursively and appending to one buffer.
 * The line prefix grows by one step per level, and a node of an unexpected kind stops the walk,
 * whereupon the whole text is made by Qt's own writer instead.
 */
#include "online/svg/msvgsimplifier.h"

#include "foundation/program/mlogfile.h"

#include <QStringList>

namespace {

QByteArray escapedAttribute(const QString& value)
{
    QString text = value;
    // The ampersand must be replaced first, or those of the entities added after it would be
    // escaped again. Single quotes may stay because the writer puts values in double quotes.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text.toUtf8();
}

// "]]>" may not stand in character data, so its ">" is escaped as well.
QByteArray escapedText(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
    return text.toUtf8();
}

} // namespace

QByteArray MSvgSimplifier::toByteArray(int indentation) const
{
    if (!isValid()) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "SVG clean-up refused its input: %s",
            m_error.toLocal8Bit().constData());
        return QByteArray();
    }
    // The line feed is part of the prefix, so an indentation of 2 gives "\n" for the root and "\n
    // " for its children.
    const QByteArray prefix = indentation < 0 ? QByteArray() : QByteArray("\n");
    const QByteArray step = indentation <= 0 ? QByteArray() : QByteArray(indentation, ' ');
    QByteArray body;
    // Whatever was appended before the failure is dropped with the buffer.
    if (!writeNode(root(), prefix, step, body)) {
        QByteArray fallback = m_document.toByteArray(indentation);
        const int at = fallback.indexOf(" standalone='no'");
        // The text removed is 16 characters long, and the limit confines the removal to the XML
        // declaration at the start.
        if (at >= 0 && at < 40)
            fallback.remove(at, 16);
        return fallback;
    }
    return QByteArray("<?xml version='1.0' encoding='UTF-8'?>") + body;
}

bool MSvgSimplifier::writeNode(
    const QDomNode& node, const QByteArray& prefix, const QByteArray& step, QByteArray& out) const
{
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        const QByteArray tag = element.tagName().toUtf8();
        out += prefix;
        out += '<';
        out += tag;
        const QDomNamedNodeMap attributes = element.attributes();
        QStringList names;
        for (int i = 0; i < attributes.count(); ++i)
            names << attributes.item(i).nodeName();
        // QDom keeps attributes in a hash, so sorting is what makes equal trees give equal bytes.
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            out += ' ';
            out += name.toUtf8();
            out += "=\"";
            out += escapedAttribute(element.attribute(name));
            out += '"';
        }
        if (!element.hasChildNodes()) {
            out += "/>";
            return true;
        }
        out += '>';
        const QByteArray inner = prefix + step;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            if (!writeNode(child, inner, step, out))
                return false;
        // A line break before the closing tag of a text element would become part of its
        // characters.
        if (tag != "text")
            out += prefix;
        out += "</";
        out += tag;
        out += '>';
        return true;
    }
    if (node.isText() || node.isCDATASection()) {
        // A CDATA section comes out as ordinary escaped text.
        out += escapedText(node.nodeValue());
        return true;
    }
    if (node.isComment())
        return true;
    MLogFile::addFormatted(programLog(), MLogFile::Warning,
        "Unexpected SVG node type: %i, nodeName='%s', nodeValue='%s'", int(node.nodeType()),
        node.nodeName().toLocal8Bit().constData(), node.nodeValue().toLocal8Bit().constData());
    return false;
}
