// Typed maths text into the right kind of maths object (the recognition order of the container's
// reader, and the tuple syntax), texts cut at their line feeds, and the expression a graph plots.
#include "foundation/text/mscanning.h"
#include "notation/mfancytext.h"
#include "notation/mheldmaths.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <vector>

namespace {

// Simplification the reader applies to the maths it reads.
const MTransformOp kReadSimplification = MTransformOp::TidyLeaves;

bool isBlank(const CString& text)
{
    return text.toByteArray().trimmed().isEmpty();
}

} // namespace

bool MMathObject::readTidiedExpression(const CString& text, MExpression& out)
{
    if (isBlank(text))
        return false;
    MExpression e(text.constData());
    if (!e.isValid())
        return false;
    e.transform(kReadSimplification);
    if (!e.isValid())
        return false;
    out = std::move(e);
    return true;
}

namespace {

// A styled run of the text in the plain look of a question's words.
MFancyText plainRun(const CString& text)
{
    return MFancyText(text, 0, 12, "Times New Roman", 0);
}

} // namespace

void MMathObject::parse(const CString& original)
{
    clear();
    if (original.isEmpty() || original == "[") {
        setText(original);
        return;
    }
    CString t1 = original;
    if (t1.startsWith("["))
        t1.removeRange(0, 1);
    if (t1.endsWith("]"))
        t1.chopEnd(1);
    t1.replace("\r\n", "");
    t1.removeChar('\n');
    t1.removeChar('\t');
    CString t2 = t1;
    t2.removeChar(' ');

    MHeldMaths::RelationRead relation;
    if (std::unique_ptr<MHeldMaths> maths = MHeldMaths::readRelation(t1, t2, relation)) {
        setHeldMaths(std::move(maths));
        return;
    }
    if (relation == MHeldMaths::RelationRead::NoRelation && t2.find(',') > 0 && parseTuple(t2))
        return;
    if (kind() == EmptyKind) {
        MExpression e;
        if (readTidiedExpression(t1, e)) {
            *this = MMathObject(e);
            return;
        }
    }
    clear();
    *this = MMathObject(plainRun(original));
}

bool MMathObject::parseTuple(const CString& text)
{
    std::unique_ptr<MHeldMaths> maths = MHeldMaths::readTuple(text);
    if (!maths)
        return false;
    setHeldMaths(std::move(maths));
    return true;
}

void MMathObject::splitLines(MMathList& out) const
{
    const MFancyText* run = fancyText();
    if (m_kind != Text && !run) {
        out.append(*this);
        return;
    }
    const CString& text = run ? run->text() : m_text;
    const auto piece = [&](int start, int end) {
        if (end <= start)
            return;
        const CString part = text.substring(start, end - start);
        if (!run) {
            out.append(MMathObject(part));
            return;
        }
        MFancyText copy(*run);
        copy.setText(part);
        out.append(MMathObject(copy));
    };
    int start = 0;
    for (int at = text.find('\n'); at >= 0; at = text.find('\n', at + 1)) {
        piece(start, at);
        out.append(MMathObject("\n"));
        start = at + 1;
    }
    piece(start, text.length());
}
