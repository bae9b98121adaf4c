/*
 * Keeps command lines with their look, runs them on a graph and stores them in an archive.
 * drawOnto hands the elements in list order to drawUserElement, which runs one line through
 * runCommand and writes the result back into that element as a child index and an error text. The
 * list owns its elements through unique_ptr, so copying the list copies each element. The list's
 * Serialize wraps that of its elements, and fields must be read in the order they were written.
 */
#include "graphs/musergraphelements.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphcommands.h"

void MUserGraphElement::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeString(m_text);
        ar.writeInt32(m_color);
        ar.writeDouble(m_width);
        ar.writeString(m_name);
        return;
    }
    if (ar.readInt32() > kVersion)
        throwFutureVersion();
    ar.readString(m_text);
    m_color = ar.readInt32();
    m_width = ar.readDouble();
    ar.readString(m_name);
    // One check after the last read covers the whole record; by then the fields already hold what
    // was read, so a failed load leaves this element changed.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_errorText.empty();
    m_drawnIndex = -1;
}

void MUserGraphElement::setDrawn(const MGeometryGraph& graph, const MGeometryElement* drawn)
{
    m_drawnIndex = -1;
    for (int i = 0; drawn && i < graph.childCount(); ++i) {
        if (graph.childAt(i) == drawn) {
            m_drawnIndex = i;
            return;
        }
    }
}

MGeometryElement* MUserGraphElement::drawnObject(const MGeometryGraph& graph) const
{
    // With m_drawnIndex 4 and a graph of three children the answer is null; an index still in
    // range gives whatever child stands there now.
    if (m_drawnIndex < 0 || m_drawnIndex >= graph.childCount())
        return nullptr;
    return graph.childAt(m_drawnIndex);
}

MUserGraphElementList::MUserGraphElementList(const MUserGraphElementList& other)
{
    *this = other;
}

MUserGraphElementList& MUserGraphElementList::operator=(const MUserGraphElementList& other)
{
    // Without this test clear() would empty the source before it is copied.
    if (this == &other)
        return *this;
    m_elements.clear();
    for (const auto& e : other.m_elements)
        m_elements.push_back(std::make_unique<MUserGraphElement>(*e));
    return *this;
}

void MUserGraphElementList::append(MUserGraphElement* element)
{
    if (element)
        m_elements.emplace_back(element);
}

void MUserGraphElementList::append(std::unique_ptr<MUserGraphElement> element)
{
    if (element)
        m_elements.push_back(std::move(element));
}

MUserGraphElement* MUserGraphElementList::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_elements[size_t(index)].get();
}

std::vector<std::unique_ptr<MUserGraphElement>> MUserGraphElementList::detachAll()
{
    std::vector<std::unique_ptr<MUserGraphElement>> out;
    out.swap(m_elements);
    return out;
}

void MUserGraphElementList::ensureCount(int n)
{
    while (count() < n)
        m_elements.push_back(std::make_unique<MUserGraphElement>());
}

void MUserGraphElementList::setAllColors(int color)
{
    for (auto& e : m_elements)
        e->setColor(color);
}

void MUserGraphElementList::setAllTexts(const CString& text)
{
    for (auto& e : m_elements)
        e->setText(text);
}

void MUserGraphElementList::setAllWidths(double width)
{
    for (auto& e : m_elements)
        e->setWidth(width);
}

int MUserGraphElementList::drawOnto(MGeometryGraph& graph)
{
    CString error;
    int drawn = 0;
    for (auto& e : m_elements) {
        // A line that returns null is not counted, and the loop goes on to the next.
        if (drawUserElement(graph, *e, error))
            ++drawn;
    }
    return drawn;
}

void MUserGraphElementList::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(qint32(m_elements.size()));
        for (auto& e : m_elements)
            e->Serialize(ar);
        return;
    }
    if (ar.readInt32() > kVersion)
        throwFutureVersion();
    // Cleared only after the version test, so a future version leaves the old elements in place.
    m_elements.clear();
    const qint32 n = ar.readInt32();
    // A damaged count must not drive a long loop: each element takes at least its smallest record.
    if (ar.hasReadPastEnd() || n < 0 || qint64(n) > ar.bytesLeft() / kMinElementBytes)
        MArchiveEndOfFile().raise();
    for (qint32 i = 0; i < n; ++i) {
        auto e = std::make_unique<MUserGraphElement>();
        e->Serialize(ar);
        // Added only once fully read, so an element that raises is freed by its unique_ptr and
        // never joins the list.
        m_elements.push_back(std::move(e));
    }
}

MGeometryElement* drawUserElement(MGeometryGraph& graph, MUserGraphElement& element, CString& error)
{
    MGeometryElement* drawn
        = runCommand(graph, element.text(), element.color(), element.width(), element.name(), error);
    // Called with null too, which erases the index of an earlier run.
    element.setDrawn(graph, drawn);
    element.setErrorText(error);
    return drawn;
}
