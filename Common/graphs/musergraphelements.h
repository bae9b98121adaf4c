#pragma once
// A teacher's graph kept as command lines, each with its own colour and line-width factor.  After a
// run each line remembers the error text it gave and which child of the graph it drew, so that the
// editor can mark the lines that failed and find what each line drew.  Neither class is a stored
// class of its own: the object holding them calls Serialize.
//
// What a line drew is kept as the index of the graph's child, not as a pointer: the graph may be
// gone or rebuilt long before the editor asks, and an index is checked against the graph it is
// asked of.
#include "foundation/text/cstring.h"

#include <memory>
#include <vector>

class CArchive;
class MGeometryElement;
class MGeometryGraph;

class MUserGraphElement
{
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kDefaultColor = 0xAA0000;

    MUserGraphElement() = default;
    MUserGraphElement(const MUserGraphElement& other) = default;
    MUserGraphElement& operator=(const MUserGraphElement& other) = default;
    virtual ~MUserGraphElement() = default;

    // Version 1, text, colour, width, name.  Loading clears the error text and what was drawn; a
    // later version raises the future-version error.
    virtual void Serialize(CArchive& ar);

    const CString& text() const { return m_text; }
    void setText(const CString& text) { m_text = text; }
    int color() const { return m_color; }
    void setColor(int color) { m_color = color; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    const CString& name() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    const CString& errorText() const { return m_errorText; }
    void setErrorText(const CString& text) { m_errorText = text; }

    // Records the run's result: drawn must be null or a direct child of graph.
    void setDrawn(const MGeometryGraph& graph, const MGeometryElement* drawn);
    void clearDrawn() { m_drawnIndex = -1; }
    bool hasDrawn() const { return m_drawnIndex >= 0; }
    // What the last run drew, looked up in the graph it drew on; null when nothing was drawn or the
    // graph no longer has that child.
    MGeometryElement* drawnObject(const MGeometryGraph& graph) const;

private:
    CString m_text;
    qint32 m_color = kDefaultColor;
    double m_width = 1.0;
    CString m_name;
    CString m_errorText;
    int m_drawnIndex = -1;
};

class MUserGraphElementList
{
public:
    static constexpr qint32 kVersion = 1;
    // Bytes of the smallest element record: version, two empty texts, colour, width.
    static constexpr qint64 kMinElementBytes = 4 + 4 + 8 + 2;

    MUserGraphElementList() = default;
    MUserGraphElementList(const MUserGraphElementList& other);
    MUserGraphElementList& operator=(const MUserGraphElementList& other);
    virtual ~MUserGraphElementList() = default;

    // Version 1, count, the element records.  Loading replaces the elements; a future version or a
    // damaged count raises, keeping the elements read before.
    virtual void Serialize(CArchive& ar);

    int count() const { return int(m_elements.size()); }
    // Takes ownership.
    void append(MUserGraphElement* element);
    void append(std::unique_ptr<MUserGraphElement> element);
    // Null for an index out of range.
    MUserGraphElement* at(int index) const;
    // Hands every element to the caller, who takes ownership; the list is then empty.
    std::vector<std::unique_ptr<MUserGraphElement>> detachAll();
    // Appends default elements until there are at least n; never removes any.
    void ensureCount(int n);
    void setAllColors(int color);
    void setAllTexts(const CString& text);
    void setAllWidths(double width);

    // Runs every line on the graph, each keeping its own result and error; the number of lines that
    // returned an element (function and piecewise lines draw without returning one).
    int drawOnto(MGeometryGraph& graph);

private:
    std::vector<std::unique_ptr<MUserGraphElement>> m_elements;
};

// Runs the element's line on the graph and records the result and the error in it.
MGeometryElement* drawUserElement(MGeometryGraph& graph, MUserGraphElement& element, CString& error);
