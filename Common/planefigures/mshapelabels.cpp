/*
 * Answers questions about a figure's labels by walking its child tree into one flat list and
 * scanning that list. The pointers are borrowed from the tree, so a list is good only while those
 * children stay in place. No list is kept between calls; each question collects again and sees the
 * current children.
 */
#include "planefigures/mshapelabels.h"

#include "figures/mshape.h"
#include "notation/mlabel.h"

#include <algorithm>

namespace {

struct LabelBox
{
    // Wider than the int bounds they come from, so adding or subtracting the margin cannot
    // overflow.
    qint64 left, right, bottom, top;
};

bool overlap(const LabelBox& a, const LabelBox& b, qint64 margin)
{
    // Both boxes grow, so a gap of up to twice the margin counts: with margin 5, a right edge at
    // 100 and a left edge at 110 meet at 105.
    return a.left - margin <= b.right + margin && b.left - margin <= a.right + margin
        && a.bottom - margin <= b.top + margin && b.bottom - margin <= a.top + margin;
}

} // namespace

void appendLabelsTo(const MShape& shape, std::vector<MLabel*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        MGeometryElement* child = shape.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child))
            appendLabelsTo(*sub, out);
        else if (auto* label = dynamic_cast<MLabel*>(child))
            out.push_back(label);
    }
}

std::vector<MLabel*> collectLabels(const MShape& shape)
{
    std::vector<MLabel*> labels;
    appendLabelsTo(shape, labels);
    return labels;
}

bool hasOverlappingLabels(const MShape& shape, int margin, bool inkBounds)
{
    // Each label is measured once: measuring lays out its maths.
    std::vector<LabelBox> boxes;
    for (const MLabel* label : collectLabels(shape)) {
        int l = 0, r = 0, b = 0, t = 0;
        // A label that reports no bounds gets no box and so takes no part in the pair test.
        if (label->bounds(0, 0, &l, &r, &b, &t, inkBounds))
            boxes.push_back({l, r, b, t});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (overlap(boxes[i], boxes[j], margin))
                return true;
    return false;
}

bool hasInvalidContent(const MShape& shape)
{
    const std::vector<MLabel*> labels = collectLabels(shape);
    return std::any_of(labels.begin(), labels.end(), [](const MLabel* l) { return l->hasIllegalContent(); });
}

bool containsNodeType(const MShape& shape, int kind)
{
    const std::vector<MLabel*> labels = collectLabels(shape);
    return std::any_of(
        labels.begin(), labels.end(), [kind](const MLabel* l) { return l->content().containsKind(kind); });
}

void invalidateTextLayout(MShape& shape)
{
    for (MLabel* label : collectLabels(shape))
        label->invalidateTextLayout();
}

bool largestNumber(const MShape& shape, double& out)
{
    const std::vector<MLabel*> labels = collectLabels(shape);
    if (labels.empty())
        return false;
    bool any = false;
    double best = 0;
    for (const MLabel* label : labels) {
        double v = 0;
        if (!label->largestNumber(v))
            return false;
        // The flag lets the first value in whatever its sign; compared with the initial 0 alone,
        // labels showing -7 and -3 would give 0 instead of -3.
        if (!any || v > best)
            best = v;
        any = true;
    }
    out = best;
    return true;
}
