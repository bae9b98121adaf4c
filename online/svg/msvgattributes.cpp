/*
 * Holds one constant table of attribute records and a hash from name to record. Both live in a
 * single function-local static, which the lookup, the plain table access and the start-up call all
 * reach through table(), so whichever comes first builds it.
 */
#include "online/svg/msvgattributes.h"

#include <QHash>

namespace {

struct AttributeTable
{
    // The array size is fixed by the header: an extra record does not compile, but a missing one
    // would leave an empty record at the end.
    SvgAttributeInfo records[kSvgAttributeCount] = {
        {QStringLiteral("fill"), QStringLiteral("#000"), true},
        {QStringLiteral("fill-opacity"), QStringLiteral("1"), true},
        {QStringLiteral("fill-rule"), QStringLiteral("nonzero"), true},
        {QStringLiteral("font-family"), QStringLiteral("<Depends>"), true},
        {QStringLiteral("font-size"), QStringLiteral("medium"), true},
        {QStringLiteral("font-style"), QStringLiteral("normal"), true},
        {QStringLiteral("font-variant"), QStringLiteral("normal"), true},
        {QStringLiteral("font-weight"), QStringLiteral("400"), true},
        {QStringLiteral("stroke"), QStringLiteral("none"), true},
        {QStringLiteral("stroke-dasharray"), QStringLiteral("none"), true},
        {QStringLiteral("stroke-dashoffset"), QStringLiteral("0"), true},
        {QStringLiteral("stroke-linecap"), QStringLiteral("butt"), true},
        {QStringLiteral("stroke-linejoin"), QStringLiteral("miter"), true},
        {QStringLiteral("stroke-miterlimit"), QStringLiteral("4"), true},
        {QStringLiteral("stroke-opacity"), QStringLiteral("1"), true},
        {QStringLiteral("stroke-width"), QStringLiteral("1"), true},
        {QStringLiteral("transform"), QStringLiteral("none"), false},
        {QStringLiteral("vector-effect"), QStringLiteral("none"), false},
        {QStringLiteral("xml:space"), QStringLiteral("default"), false},
    };
    // Points into records of the same object, so a copied AttributeTable would still refer to the
    // original; it is handed out by reference only.
    QHash<QString, const SvgAttributeInfo*> index;

    AttributeTable()
    {
        for (const SvgAttributeInfo& record : records)
            index.insert(record.name, &record);
    }
};

// Made once, thread-safely, by the first caller; only read afterwards.
const AttributeTable& table()
{
    static const AttributeTable instance;
    return instance;
}

} // namespace

// The array has no end marker; callers must stop at kSvgAttributeCount.
const SvgAttributeInfo* svgAttributeTable()
{
    return table().records;
}

// The match is exact and case-sensitive.
const SvgAttributeInfo* findSvgAttribute(const QString& name)
{
    const AttributeTable& t = table();
    const auto it = t.index.constFind(name);
    return it == t.index.constEnd() ? nullptr : it.value();
}

void buildSvgAttributeIndex()
{
    table();
}
