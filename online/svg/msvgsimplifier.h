#pragma once
// Shrinks the SVG of one question picture: reads the generator's verbose document into a tree,
// rewrites the tree into a smaller one that renders the same, and writes it as compact text.
//
// The bytes are outside input to the reader (a picture may come from anywhere in tests and fuzzing),
// so it refuses, with a reason, documents that are too large, too deep, carry a document type
// (entities) or do not parse; a refused document has no root, every step does nothing and the
// written result is empty.
//
// One instance serves one picture on one thread; the attribute table is shared read-only.
#include "foundation/painting/mintrect.h"
#include "online/svg/msvgattributes.h"

#include <QByteArray>
#include <QDomDocument>
#include <QHash>
#include <QMap>
#include <QString>

class MSvgSimplifier
{
public:
    // Limits of what the reader takes.
    static constexpr int kMaximumBytes = 16 * 1024 * 1024;
    static constexpr int kMaximumDepth = 64;
    static constexpr int kMaximumElements = 20000;
    static constexpr int kMaximumAttributeLength = 1024 * 1024;

    explicit MSvgSimplifier(const QByteArray& svg);

    // Empty when the bytes were read; otherwise why they were refused.
    QString errorString() const { return m_error; }
    bool isValid() const { return m_error.isEmpty(); }
    const QDomDocument& document() const { return m_document; }

    // Text spaces and the miter limit, before simplify.
    void prepare();
    // Regroups when the tree allows it, otherwise cleans it keeping its groups.
    void simplify();
    // The root's width and height, and its view box from an inclusive rectangle.
    void setSize(const MIntPoint& size);
    void setViewBox(const MIntRect& box);
    // indentation < 0: no white space at all; 0: each element on its own line; n: n spaces per level.
    QByteArray toByteArray(int indentation) const;

    // ---- Tree helpers -------------------------------------------------------------------------
    // What the node inherits for the attribute: the nearest ancestor's value, or the default.
    static QString inheritedValue(const QDomNode& node, const SvgAttributeInfo& record);
    static bool strokeIsNone(const QDomElement& element);
    static bool fillIsNone(const QDomElement& element);
    static bool isTextElement(const QDomNode& node);
    // Some descendant (not the node itself) is a text element.
    static bool containsTextElement(const QDomNode& node);
    // Equal attribute counts, and every attribute of a other than name found in b with its value.
    static bool sameAttributesExcept(const QDomElement& a, const QDomElement& b, const QString& name);
    // Element children of the node's parent, minus one.
    static int elementSiblingCount(const QDomNode& node);
    // The text has a leading white space or two in a row (space, tab, line feed, no-break space).
    static bool needsSpacePreserve(const QString& text);

    // ---- Passes (in the orders simplify runs them) --------------------------------------------
    void protectTextSpaces();
    void normalizeMiterLimit();
    void simplifyKeepingGroups();
    void removeEmptyGroups();
    void removeMetadata();
    void normalizeColors();
    void simplifyPaths();
    void convertPolylines();
    void simplifyTransforms();
    void removeNeedlessSpacePreserve();
    void removeInheritedAttributes();
    void removeUnusedFontAttributes();
    void mergeEqualSiblingGroups(QDomElement start);
    void mergeAdjacentPaths(QDomElement start);
    void hoistCommonAttributes(QDomElement group);
    void unwrapSingleChildGroups();
    // Dissolves every group inside the element and, when it is a group, the element itself; a
    // null element means the root.
    void ungroup(QDomElement element);

    // ---- Regrouping ---------------------------------------------------------------------------
    using AttributeHistogram = QMap<QString, QMap<QString, int>>;
    void simplifyByRegrouping();
    bool groupsHaveOnlyGroupableAttributes() const;
    bool hasNoNestedTransforms(const QDomElement& element, bool transformAllowed) const;
    bool groupsHaveOnlyElementChildren() const;
    void removeTopLevelDefaults();
    // A run of sibling elements from first: length of them, or all following ones for 0.
    AttributeHistogram attributeHistogram(const QDomElement& first, int length) const;
    // The characters that grouping the run would save; performs it unless estimating.
    int groupRun(QDomElement first, int length, bool estimateOnly);
    int optimizeGrouping(QDomElement parent);

private:
    bool read(const QByteArray& svg);
    QDomElement root() const { return m_document.documentElement(); }
    QList<QDomElement> elementsNamed(const QString& tag) const;
    // Appends the node; false, at once, for a node the writer does not know.
    bool writeNode(
        const QDomNode& node, const QByteArray& prefix, const QByteArray& step, QByteArray& out) const;

    QDomDocument m_document;
    QString m_error;
    // Elements the regrouping may still look at in its estimates: a bound on its work for
    // hostile trees, far above what a real picture needs.
    qint64 m_regroupingBudget = 1000000;
};
